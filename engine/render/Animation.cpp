/*
 * Turns elapsed seconds into a frame index and hands the matching sprite name to a sprite target
 * on the same object, for a plain list or for the current state of a controller. Controllers are
 * parsed from JSON once, cached and shared as const data, with transitions referring to states by
 * index. Parameter values live in each Animator as floats. A Step tests transitions against them,
 * enters at most one new state, then adds the time and applies the frame.
 */
#include "engine/render/Animation.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/Register.h"

namespace eng {
namespace {

void SetSprite(Component* self, const std::string& sprite) {
    // Just the first sprite target in component order is changed; an object without one is left
    // alone.
    for (auto& c : self->gameObject()->components())
        if (auto* t = dynamic_cast<ISpriteTarget*>(c.get())) {
            t->SetAnimatedSprite(sprite);
            return;
        }
}

int FrameAt(double t, float fps, size_t count, bool loop) {
    if (count == 0) return -1;
    // The small offset keeps a time that rounding left just below a frame boundary from showing
    // the previous frame. With 4 sprites at 10 fps, t = 0.55 gives 5, which becomes frame 1 when
    // looping and frame 3 otherwise.
    long f = long(std::floor(t * double(fps) + 1e-9));
    // Time can run below zero when Animator::speed is negative; the first frame is held then.
    if (f < 0) f = 0;
    if (loop) return int(f % long(count));
    return int(std::min<long>(f, long(count) - 1));
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

}  // namespace

// --- SpriteAnimator ---

void SpriteAnimator::Awake() {
    if (playOnAwake) Play();
}

void SpriteAnimator::Play() {
    playing_ = true;
    t_ = 0;
    // -1 matches no real frame, so the next Update sets the sprite even if frame 0 was already
    // showing.
    frame_ = -1;
}

// The sprite on display stays. A later Play starts again from the first frame rather than
// resuming.
void SpriteAnimator::Stop() { playing_ = false; }

void SpriteAnimator::Update() {
    if (!playing_ || sprites.empty()) return;
    // The frame is chosen before the time is added, so the first Update after Play shows frame 0
    // however long deltaTime is.
    int f = FrameAt(t_, fps, sprites.size(), loop);
    if (f != frame_) {
        frame_ = f;
        SetSprite(this, sprites[size_t(f)]);
    }
    t_ += W().deltaTime();
    // Ends once the last sprite has had its full time: 4 sprites at 8 fps stop at 0.5 s. The last
    // sprite is set again because a long deltaTime may have skipped it.
    if (!loop && t_ * fps >= double(sprites.size())) {
        playing_ = false;
        frame_ = int(sprites.size()) - 1;
        SetSprite(this, sprites.back());
    }
}

// --- controller ---

int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return int(i);
    return -1;
}

const AnimatorController::Param* AnimatorController::FindParam(std::string_view name) const {
    for (auto& p : params)
        if (p.name == name) return &p;
    return nullptr;
}

bool AnimatorController::ParseCondition(std::string_view text, Condition& out) {
    text = Trim(text);
    if (text.empty()) return false;
    // Operators are tried in this order and the first one found splits the text. ">=" is not
    // supported: "SpeedY >= 2" splits at ">" and leaves "= 2", which fails as a number.
    static const std::pair<const char*, Op> kOps[] = {{"==", Op::Equals}, {"!=", Op::NotEqual}, {">", Op::Greater}, {"<", Op::Less}};
    for (auto& [sym, op] : kOps) {
        size_t at = text.find(sym);
        if (at == std::string_view::npos) continue;
        std::string name(Trim(text.substr(0, at)));
        std::string value(Trim(text.substr(at + std::char_traits<char>::length(sym))));
        if (name.empty() || value.empty()) return false;
        if (value == "true" || value == "false") {
            bool b = value == "true";
            if (op != Op::Equals && op != Op::NotEqual) return false;
            // Boolean comparisons reduce to If or IfNot: "Moving != false" has b false and op not
            // Equals, the two sides match, and the result is If.
            out = {name, (b == (op == Op::Equals)) ? Op::If : Op::IfNot, 0};
            return true;
        }
        char* end = nullptr;
        float v = std::strtof(value.c_str(), &end);
        // The whole value must be a number, so "1x" is rejected.
        if (!end || *end) return false;
        out = {name, op, v};
        return true;
    }
    bool neg = text.front() == '!';
    std::string name(Trim(neg ? text.substr(1) : text));
    // With no operator present, a space inside the name means a malformed condition.
    if (name.empty() || name.find(' ') != std::string::npos) return false;
    out = {name, neg ? Op::IfNot : Op::If, 0};
    return true;
}

bool AnimatorController::Parse(std::string_view text, const std::string& file, AnimatorController& out, std::vector<std::string>& errors) {
    // With exceptions turned off, malformed text yields a discarded value, which is not an object
    // and so takes the error path below.
    auto j = nlohmann::json::parse(text, nullptr, false);
    // Most problems are collected while parsing goes on, so one run can report several; only a
    // non-object root or a missing state list returns early.
    auto err = [&](const std::string& m) { errors.push_back(file + ": " + m); };
    if (!j.is_object()) {
        err("not a JSON object");
        return false;
    }
    out = {};
    if (auto p = j.find("parameters"); p != j.end()) {
        if (!p->is_object()) err("\"parameters\" must map names to \"bool\", \"float\", \"int\" or \"trigger\"");
        else
            for (auto& [name, type] : p->items()) {
                std::string t = type.is_string() ? type.get<std::string>() : "";
                ParamType pt;
                if (t == "bool") pt = ParamType::Bool;
                else if (t == "float") pt = ParamType::Float;
                else if (t == "int") pt = ParamType::Int;
                else if (t == "trigger") pt = ParamType::Trigger;
                else {
                    err("parameter \"" + name + "\": unknown type \"" + t + "\"");
                    continue;
                }
                out.params.push_back({name, pt});
            }
    }
    // States come before "default" and "transitions", because both are resolved to indices into
    // out.states.
    auto states = j.find("states");
    if (states == j.end() || !states->is_array() || states->empty()) {
        err("\"states\" must be a non-empty list");
        return false;
    }
    for (auto& s : *states) {
        State st;
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) {
            err("every state needs a \"name\"");
            continue;
        }
        st.name = s["name"].get<std::string>();
        if (out.FindState(st.name) >= 0) err("state \"" + st.name + "\" is defined twice");
        if (auto sp = s.find("sprites"); sp != s.end() && sp->is_array())
            for (auto& n : *sp)
                if (n.is_string()) st.sprites.push_back(n.get<std::string>());
        // A missing fps or loop, or one of the wrong type, keeps the default of State without an
        // error.
        if (auto f = s.find("fps"); f != s.end() && f->is_number()) st.fps = f->get<float>();
        if (auto l = s.find("loop"); l != s.end() && l->is_boolean()) st.loop = l->get<bool>();
        out.states.push_back(std::move(st));
    }
    if (auto d = j.find("default"); d != j.end()) {
        int i = d->is_string() ? out.FindState(d->get<std::string>()) : -1;
        if (i < 0) err("\"default\" names no state");
        else out.defaultState = i;
    }
    if (auto ts = j.find("transitions"); ts != j.end()) {
        if (!ts->is_array()) err("\"transitions\" must be a list");
        else
            for (auto& t : *ts) {
                Transition tr;
                std::string from = t.value("from", std::string("*")), to = t.value("to", std::string());
                tr.from = from == "*" ? -1 : out.FindState(from);
                tr.to = out.FindState(to);
                // from is -1 both for "*" and for an unknown name, so the text has to be checked
                // as well.
                if ((from != "*" && tr.from < 0) || tr.to < 0) {
                    err("transition " + from + " -> " + to + ": unknown state");
                    continue;
                }
                if (auto w = t.find("when"); w != t.end() && w->is_array())
                    for (auto& c : *w) {
                        Condition cond;
                        if (!c.is_string() || !ParseCondition(c.get<std::string>(), cond)) {
                            err("transition " + from + " -> " + to + ": bad condition " + c.dump());
                            continue;
                        }
                        // Names are checked only if the controller declares parameters; without
                        // declarations any name is accepted.
                        if (!out.params.empty() && !out.FindParam(cond.param))
                            err("transition " + from + " -> " + to + ": unknown parameter \"" + cond.param + "\"");
                        tr.conditions.push_back(cond);
                    }
                if (auto e = t.find("exitTime"); e != t.end() && e->is_number()) tr.exitTime = e->get<float>();
                out.transitions.push_back(std::move(tr));
            }
    }
    // Messages already in the list count too, so the caller must pass an empty one to get a
    // meaningful result.
    return errors.empty();
}

std::shared_ptr<const AnimatorController> AnimatorController::Load(const std::string& name) {
    static std::map<std::string, std::shared_ptr<const AnimatorController>> cache;
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    std::string text;
    std::shared_ptr<AnimatorController> c;
    if (!Resources::ReadText(name, ".json", text)) {
        Log::Error("Animator controller \"" + name + "\" not found (" + name + ".json)");
    } else {
        c = std::make_shared<AnimatorController>();
        std::vector<std::string> errors;
        if (!Parse(text, name + ".json", *c, errors)) {
            for (auto& e : errors) Log::Error(e);
            // Any error discards the whole controller, so a partly parsed one is never handed out.
            c.reset();
        }
    }
    // A failure is cached as null too, so a bad or missing resource is logged once and not read
    // again.
    cache[name] = c;
    return c;
}

// --- Animator ---

void Animator::Awake() {
    // A controller set before Awake wins over the resource name.
    if (!ctrl_ && !controller.empty()) SetController(AnimatorController::Load(controller));
}

void Animator::SetController(std::shared_ptr<const AnimatorController> c) {
    ctrl_ = std::move(c);
    // A null or empty controller leaves the state at -1, which makes Step do nothing. Parameter
    // values survive the change.
    state_ = -1;
    if (ctrl_ && !ctrl_->states.empty()) Enter(ctrl_->defaultState);
}

Animator::Value* Animator::Find(std::string_view name, bool create) {
    for (auto& v : values_)
        if (v.name == name) return &v;
    if (!create) return nullptr;
    // An undeclared name is reported but still stored, so later calls find it and do not log
    // again.
    if (ctrl_ && !ctrl_->params.empty() && !ctrl_->FindParam(name)) {
        Log::Error("Animator on " + gameObject()->Path() + ": parameter \"" + std::string(name) + "\" does not exist");
    }
    values_.push_back({std::string(name), 0});
    // The pointer holds only until the next value is added, since values_ may reallocate.
    return &values_.back();
}

const Animator::Value* Animator::Find(std::string_view name) const {
    for (auto& v : values_)
        if (v.name == name) return &v;
    return nullptr;
}

void Animator::SetBool(std::string_view name, bool v) { Find(name, true)->v = v ? 1.0f : 0.0f; }
bool Animator::GetBool(std::string_view name) const {
    const Value* v = Find(name);
    return v && v->v != 0;
}
void Animator::SetFloat(std::string_view name, float v) { Find(name, true)->v = v; }
float Animator::GetFloat(std::string_view name) const {
    const Value* v = Find(name);
    return v ? v->v : 0;
}
// Stored as a float, so integers are exact only up to 16777216 in magnitude.
void Animator::SetInteger(std::string_view name, int v) { Find(name, true)->v = float(v); }
int Animator::GetInteger(std::string_view name) const {
    const Value* v = Find(name);
    return v ? int(std::lround(v->v)) : 0;
}
void Animator::SetTrigger(std::string name) { Find(name, true)->v = 1; }
void Animator::ResetTrigger(std::string name) {
    // A trigger that was never set already reads as 0, so no entry is created.
    if (Value* v = Find(name, false)) v->v = 0;
}

void Animator::Play(std::string state) {
    int i = ctrl_ ? ctrl_->FindState(state) : -1;
    if (i < 0) {
        Log::Error("Animator on " + gameObject()->Path() + ": no state \"" + state + "\"");
        return;
    }
    // Playing the current state again restarts it from time 0.
    Enter(i);
}

const std::string& Animator::currentState() const {
    static const std::string none;
    // The reference points into the controller, so it should not be kept past a SetController
    // call.
    return ctrl_ && state_ >= 0 ? ctrl_->states[size_t(state_)].name : none;
}

float Animator::normalizedTime() const {
    if (!ctrl_ || state_ < 0) return 0;
    const auto& s = ctrl_->states[size_t(state_)];
    // A state without sprites counts as one frame long, which avoids dividing by zero. The result
    // grows past 1 when looping: 4 sprites at 8 fps give 2 after one second.
    size_t n = std::max<size_t>(1, s.sprites.size());
    return s.fps > 0 ? float(t_ * s.fps / double(n)) : 0;
}

bool Animator::Test(const AnimatorController::Condition& c) const {
    const Value* v = Find(c.param);
    // A parameter that was never set reads as 0, so "!Jumping" holds from the start.
    float x = v ? v->v : 0;
    using Op = AnimatorController::Op;
    switch (c.op) {
        case Op::If: return x != 0;
        case Op::IfNot: return x == 0;
        case Op::Greater: return x > c.value;
        case Op::Less: return x < c.value;
        case Op::Equals: return x == c.value;
        case Op::NotEqual: return x != c.value;
    }
    return false;
}

void Animator::Enter(int state) {
    state_ = state;
    t_ = 0;
    // Resetting the frame makes Apply look at the new state's sprite even when its index equals
    // the old one.
    frame_ = -1;
    Apply();
}

void Animator::Apply() {
    const auto& s = ctrl_->states[size_t(state_)];
    int f = FrameAt(t_, s.fps, s.sprites.size(), s.loop);
    // A state without sprites gives -1, the same as after Enter, so the previous sprite stays on
    // display.
    if (f == frame_) return;
    frame_ = f;
    // The last name is remembered across states, so changing to a state with the same sprite does
    // not set it again.
    if (f >= 0 && s.sprites[size_t(f)] != appliedSprite_) {
        appliedSprite_ = s.sprites[size_t(f)];
        SetSprite(this, appliedSprite_);
    }
}

void Animator::Step(float dt) {
    if (!ctrl_ || state_ < 0) return;
    // At most one transition per step: any-state transitions first, then the current state's.
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& tr : ctrl_->transitions) {
            // The first pass takes transitions from any state, the second those from the current
            // one; state_ is not negative here, so the two sets never overlap.
            if (pass == 0 ? tr.from != -1 : tr.from != state_) continue;
            // Otherwise an any-state transition whose conditions stay true would restart its own
            // target on every step.
            if (tr.from == -1 && tr.to == state_) continue;
            // Compares the time before dt is added: with exitTime 1, 4 sprites at 8 fps must have
            // played for 0.5 s by the previous step.
            if (tr.exitTime >= 0 && normalizedTime() < tr.exitTime) continue;
            bool ok = true;
            for (auto& c : tr.conditions) ok = ok && Test(c);
            if (!ok) continue;
            // Triggers are cleared only once the whole transition passes, so one that is blocked
            // by another condition stays set for later steps. Just parameters declared as triggers
            // are cleared.
            for (auto& c : tr.conditions) {
                const auto* p = ctrl_->FindParam(c.param);
                if (p && p->type == AnimatorController::ParamType::Trigger) ResetTrigger(c.param);
            }
            Enter(tr.to);
            goto advanced;
        }
advanced:
    // A state entered in this step also receives the full dt, so Apply may move it past the first
    // frame that Enter has just set.
    t_ += double(dt) * speed;
    Apply();
}

void Animator::Update() { Step(W().deltaTime()); }

TARVO_REGISTER(RegisterAnimation) {
    TypeBuilder<SpriteAnimator>("SpriteAnimator")
        .Doc("Plays a list of sprites at fps on its object's sprite renderer or image.")
        .Field("sprites", &SpriteAnimator::sprites)
        .Field("fps", &SpriteAnimator::fps)
        .Field("loop", &SpriteAnimator::loop)
        .Field("playOnAwake", &SpriteAnimator::playOnAwake)
        .Method<&SpriteAnimator::Play>("Play")
        .Method<&SpriteAnimator::Stop>("Stop");
    // A bound call passes a single Arg, which suits these one-string methods; SetBool, SetFloat
    // and SetInteger need both a name and a value.
    TypeBuilder<Animator>("Animator")
        .Doc("State machine of sprite animations (controller: a JSON resource, e.g. \"Anim/Unit\").")
        .Field("controller", &Animator::controller)
        .Field("speed", &Animator::speed)
        .Method<&Animator::Play>("Play")
        .Method<&Animator::SetTrigger>("SetTrigger")
        .Method<&Animator::ResetTrigger>("ResetTrigger");
}

}  // namespace eng
