/*
 * Runs actions that start after an optional delay and report their end through a callback. A
 * container installs its own callback on each child: ActSerial uses it to step to the next child,
 * ActParallel to collect the children that have ended, and both call their own Finish when none is
 * left. The UI actions add a tween component to an element and finish when the tween does. Timers
 * and tweens call back later, so their lambdas carry a weak token and check it before touching the
 * action. While m_playing is set, the child list is closed to adding and removing.
 */
#include "foundation/Actions.h"

#include <algorithm>

#include "engine/core/Log.h"

using eng::Log;

// ---------------------------------------------------------------- Act

Act::Act() : m_alive(std::make_shared<char>(0)) {}
// Dropping m_alive expires the weak tokens held by timer and tween lambdas, which is how they
// learn that the action is gone.
Act::~Act() = default;

// Without a world there is no scheduler, so the delay is skipped and the action plays at once.
void Act::BeginPlay() {
    if (m_delayTime > 0 && eng::World::Exists()) {
        std::weak_ptr<char> alive = m_alive;
        m_timer = eng::W().Schedule(m_delayTime, [alive, this] {
            if (!alive.expired()) Play();
        });
        return;
    }
    Play();
}

// Only clears the flags so that the action can finish and be released again. Nothing here leads to
// Finish; that is left to derived classes or the caller.
void Act::Play() {
    m_finish = false;
    m_release = false;
}

// Cancels a start that is still waiting for its delay. It does not mark the action finished or run
// the callback.
void Act::Stop() {
    if (m_timer && eng::World::Exists() && eng::W().IsPending(m_timer)) {
        eng::W().Cancel(m_timer);
        m_timer = {};
    }
}

void Act::Finish() {
    if (m_finish) return;
    // Set before the callback runs, so a nested Finish returns at once and the end is reported
    // once per Play.
    m_finish = true;
    if (m_finishCallBack) {
        OnFinishCallBack cb = m_finishCallBack;  // the callback may replace itself
        cb(this);
    }
}

void Act::Release() {
    if (m_release) return;
    m_finishCallBack = nullptr;
    m_timer = {};  // forgotten, not cancelled
    m_release = true;
    m_delayTime = 0;
}

bool Act::IsStartPending() const { return m_timer && eng::World::Exists() && eng::W().IsPending(m_timer); }

// ---------------------------------------------------------------- ActList

void ActList::AddChildAct(const ActPtr& act) {
    if (!act) {
        Log::Error("行为节点为空");
        return;
    }
    if (m_playing) {
        Log::Error("行为正在播放中，不能新增子节点");
        return;
    }
    // Adding the same action twice is silently ignored, so each child is started and counted once.
    if (std::find(m_childAct.begin(), m_childAct.end(), act) != m_childAct.end()) return;
    std::weak_ptr<char> alive = Alive();
    // Replaces any finish callback the action already had. The child may outlive this container
    // through another owner, hence the token.
    act->SetFinishCallBack([alive, this](Act* a) {
        if (!alive.expired()) OnChildActFinishCallBack(a);
    });
    m_childAct.push_back(act);
    Log::Info("新增行为节点");
}

void ActList::AddChildAct(const ActVector* actList) {
    if (!actList) {
        Log::Error("行为节点列表为空");
        return;
    }
    if (m_playing) {
        Log::Error("行为正在播放中，不能新增子节点列表");
        return;
    }
    // A null entry is logged and skipped by the single version, and the rest are still added.
    for (const ActPtr& a : *actList) AddChildAct(a);
}

void ActList::RemoveChildAct(const ActPtr& act) {
    if (!act) {
        Log::Error("要移除的子节点为null");
        return;
    }
    if (m_playing) {
        Log::Error("行为正在播放，不能移除子节点");
        return;
    }
    auto it = std::find(m_childAct.begin(), m_childAct.end(), act);
    if (it != m_childAct.end()) m_childAct.erase(it);
}

void ActList::RemoveChildAct(const ActVector* listAct) {
    if (!listAct) {
        Log::Error("行为节点列表为空");
        return;
    }
    if (m_playing) {
        Log::Error("行为正在播放中，不能移除子节点列表");
        return;
    }
    for (const ActPtr& a : *listAct) RemoveChildAct(a);
}

// ---------------------------------------------------------------- ActParallel

void ActParallel::Play() {
    if (m_playing) {
        Log::Error("行为正在播放中");
        return;
    }
    if (m_childAct.empty()) Log::Error("该行为没有子行为节点");
    m_finish = false;
    m_release = false;
    ActVector children = m_childAct;  // a child may finish, and so change this container, while starting
    for (const ActPtr& c : children)
        if (c) c->BeginPlay();
    m_playing = true;
}

// Counts each child once, however often it reports. With three children, the second report gives 2
// >= 3, which is false, and the third ends the container.
void ActParallel::OnChildActFinishCallBack(Act* act) {
    if (!act) return;
    if (std::find(m_finishChildAct.begin(), m_finishChildAct.end(), act) != m_finishChildAct.end()) return;
    m_finishChildAct.push_back(act);
    if (IsAllFinish()) Finish();
}

// Children that already ended are left alone. The others are stopped and recorded as ended, but
// Finish is not called, so the container's callback does not run.
void ActParallel::Stop() {
    Act::Stop();
    for (const ActPtr& c : m_childAct) {
        if (!c || std::find(m_finishChildAct.begin(), m_finishChildAct.end(), c.get()) != m_finishChildAct.end()) continue;
        c->Stop();
        m_finishChildAct.push_back(c.get());
    }
    m_playing = false;
}

void ActParallel::Finish() {
    // The callback runs before m_playing drops, so a callback that tries to change the children of
    // a playing container is still refused.
    Act::Finish();
    m_playing = false;
}

void ActParallel::Release() {
    Act::Release();
    for (const ActPtr& c : m_childAct)
        if (c) c->Release();
    m_childAct.clear();
    // These are raw pointers used for identity, so they are dropped together with the children
    // they name.
    m_finishChildAct.clear();
    m_playing = false;
}

// ---------------------------------------------------------------- ActSerial

void ActSerial::Play() {
    if (m_playing) return;
    m_curIndex = 0;
    PlayNextAct();
    // Set after the first child started: an empty container has already reported its finish here.
    m_finish = false;
    m_release = false;
    m_playing = true;
}

// Starts the child at m_curIndex, or finishes when the index is past the end. With two children,
// the first one's end moves the index to 1 and starts the second, whose end moves it to 2 and
// finishes the container.
void ActSerial::PlayNextAct() {
    if (m_curIndex >= 0 && m_curIndex < int(m_childAct.size()))
        if (ActPtr c = m_childAct[size_t(m_curIndex)]) c->BeginPlay();
    // A child that ends inside BeginPlay re-enters this method through its callback, so the end
    // may be reached again as the calls unwind. The m_finish test in Act::Finish absorbs the
    // repeat.
    if (IsAllFinish()) Finish();
}

void ActSerial::OnChildActFinishCallBack(Act*) {
    ++m_curIndex;
    PlayNextAct();
}

void ActSerial::Stop() {
    Act::Stop();
    // Children before the index have ended already, so only the current one and those after it are
    // stopped.
    for (size_t i = size_t(std::max(m_curIndex, 0)); i < m_childAct.size(); ++i)
        if (m_childAct[i]) m_childAct[i]->Stop();
    // Moving the index past the end makes IsAllFinish true without calling Finish, so stopping
    // runs no callback.
    m_curIndex = int(m_childAct.size());
    m_playing = false;
}

void ActSerial::Finish() {
    Act::Finish();
    m_playing = false;
}

void ActSerial::Release() {
    Act::Release();
    m_playing = false;
    for (const ActPtr& c : m_childAct)
        if (c) c->Release();
    m_childAct.clear();
}

// ---------------------------------------------------------------- UI actions

namespace {

// Only its address serves as the key; the value is not used.
const char kFinishKey = 0;  // identifies the finish listener of a UI action

// Adds a fresh tween component of the property to the element and plays it forward.
template <class TW, class V>
void StartUITween(UIAct& act, const char* who, const eng::Ref<eng::GameObject>& element, eng::Ref<TW>& slot, V from, V to,
                  float duration, bool freshEvent, std::function<void()> finish) {
    eng::GameObject* go = element.get();
    if (!go) {
        Log::Error(std::string(who) + ".Play: the UI element is missing");
        return;
    }
    TW* tw = go->AddComponent<TW>();
    // Kept so that Stop and Release can reach the component later.
    slot = tw;
    tw->ease = act.easeType;
    tw->style = act.loopStyle;
    tw->from = from;
    tw->to = to;
    tw->duration = duration;
    // Discards the listeners the new component starts with, so that only the one added next
    // remains.
    if (freshEvent) tw->onFinished = eng::TweenFinishedEvent{};
    // Added before PlayForward, so the listener is in place when the tween starts.
    tw->onFinished.AddListener(eng::TweenFinishedEvent::Listener::From(&act, &kFinishKey, std::move(finish)));
    tw->PlayForward();
}

// Disables the tween but keeps both the component and the slot, so TweenComponent() can still
// return it. An empty slot, as before the first Play, is fine.
template <class TW>
void StopUITween(const eng::Ref<TW>& slot) {
    if (TW* tw = slot.get()) tw->SetEnabled(false);
}

template <class TW>
void ReleaseUITween(eng::Ref<TW>& slot) {
    if (TW* tw = slot.get()) eng::W().Destroy(tw);
    slot.Reset();
}

}  // namespace

// Keeps the game object rather than the transform, because the tween component is added to it. A
// null transform gives an empty reference, which Play reports in the log.
UIActColor::UIActColor(eng::Transform* rectTransform, eng::Color startColor, eng::Color endColor, float duration)
    : m_rectTransform(rectTransform ? rectTransform->gameObject() : nullptr),
      m_startColor(startColor),
      m_endColor(endColor),
      m_duration(duration) {}

// The base call clears the finished flag first; otherwise the Finish made by the tween's end would
// be ignored on a replay.
void UIActColor::Play() {
    Act::Play();
    std::weak_ptr<char> alive = Alive();
    StartUITween(*this, "UIActColor", m_rectTransform, m_tweenColor, m_startColor, m_endColor, m_duration, false, [alive, this] {
        if (!alive.expired()) Finish();
    });
}

// Covers both phases: a running tween is disabled, and a start still waiting for its delay is
// cancelled.
void UIActColor::Stop() {
    StopUITween(m_tweenColor);
    Act::Stop();
}

void UIActColor::Finish() { Act::Finish(); }

// The base call drops the finish callback before the tween is destroyed. The element reference
// goes too, so a later Play only logs that the element is missing.
void UIActColor::Release() {
    Act::Release();
    ReleaseUITween(m_tweenColor);
    m_rectTransform.Reset();
}

UIActPosition::UIActPosition(eng::Transform* rectTransform, eng::Vec3 startPosition, eng::Vec3 endPosition, float duration)
    : m_rectTransform(rectTransform ? rectTransform->gameObject() : nullptr),
      m_startPosition(startPosition),
      m_endPosition(endPosition),
      m_duration(duration) {}

// Passes false for freshEvent, so the finish listener joins whatever the new component's event
// already holds.
void UIActPosition::Play() {
    Act::Play();
    std::weak_ptr<char> alive = Alive();
    StartUITween(*this, "UIActPosition", m_rectTransform, m_tweenPosition, m_startPosition, m_endPosition, m_duration, false,
                 [alive, this] {
                     if (!alive.expired()) Finish();
                 });
}

void UIActPosition::Stop() {
    StopUITween(m_tweenPosition);
    Act::Stop();
}

void UIActPosition::Finish() { Act::Finish(); }

void UIActPosition::Release() {
    Act::Release();
    ReleaseUITween(m_tweenPosition);
    m_rectTransform.Reset();
}

UIActScale::UIActScale(eng::Transform* rectTransform, float startScale, float endScale, float duration)
    : m_rectTransform(rectTransform ? rectTransform->gameObject() : nullptr),
      m_startScale(startScale),
      m_endScale(endScale),
      m_duration(duration) {}

void UIActScale::Play() {
    Act::Play();
    std::weak_ptr<char> alive = Alive();
    // One factor scales all three axes: 1.5 becomes (1.5, 1.5, 1.5).
    eng::Vec3 one{1, 1, 1};
    // Unlike the colour and position actions, this one passes true for freshEvent and so starts
    // from an empty finish event.
    StartUITween(*this, "UIActScale", m_rectTransform, m_tweenScale, one * m_startScale, one * m_endScale, m_duration, true,
                 [alive, this] {
                     if (!alive.expired()) Finish();
                 });
}

void UIActScale::Stop() {
    StopUITween(m_tweenScale);
    Act::Stop();
}

void UIActScale::Finish() { Act::Finish(); }

// Afterwards the action holds neither tween nor element, so it cannot animate again.
void UIActScale::Release() {
    Act::Release();
    ReleaseUITween(m_tweenScale);
    m_rectTransform.Reset();
}
