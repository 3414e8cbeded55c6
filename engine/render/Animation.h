#pragma once
// Frame animation: SpriteAnimator plays one list of sprites; Animator runs a state machine whose states
// each play a sprite list and whose transitions test bool/float/int/trigger parameters set by name.
// Both drive the sprite of a SpriteRenderer (or any ISpriteTarget, e.g. a UI Image) on their object.
//
// Animator controllers are JSON resources ("Anim/Unit" is assets/Anim/Unit.json):
//   { "kind": "animator",
//     "parameters": { "Moving": "bool", "Jumping": "bool", "SpeedY": "float", "AttackID": "int" },
//     "default": "Idle",
//     "states": [ { "name": "Idle", "sprites": ["Art/world/unit_idle"], "fps": 8, "loop": true }, ... ],
//     "transitions": [ { "from": "Idle", "to": "Walk", "when": ["Moving", "!Jumping"] },
//                      { "from": "*", "to": "Fall", "when": ["SpeedY < -0.1"] },
//                      { "from": "Attack", "to": "Idle", "exitTime": 1 } ] }
// A condition is "Name" (true or trigger set), "!Name", or "Name op value" with op one of > < == !=.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/SpriteTarget.h"

namespace eng {

class SpriteAnimator : public Component {
public:
    std::vector<std::string> sprites;
    float fps = 10;
    bool loop = true;
    bool playOnAwake = true;

    void Awake() override;
    void Update() override;
    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }
    int frame() const { return frame_; }

private:
    bool playing_ = false;
    double t_ = 0;
    int frame_ = -1;
};

struct AnimatorController {
    enum class ParamType { Bool, Float, Int, Trigger };
    struct Param {
        std::string name;
        ParamType type;
    };
    enum class Op { If, IfNot, Greater, Less, Equals, NotEqual };
    struct Condition {
        std::string param;
        Op op;
        float value;
    };
    struct State {
        std::string name;
        std::vector<std::string> sprites;
        float fps = 10;
        bool loop = true;
    };
    struct Transition {
        int from = -1;  // -1: any state
        int to = 0;
        std::vector<Condition> conditions;
        float exitTime = -1;  // normalised time of the state (>= 0: also needed)
    };
    std::vector<Param> params;
    std::vector<State> states;
    std::vector<Transition> transitions;
    int defaultState = 0;

    int FindState(std::string_view name) const;
    const Param* FindParam(std::string_view name) const;
    // Parses the JSON form; false with messages in `errors`.
    static bool Parse(std::string_view json, const std::string& file, AnimatorController& out, std::vector<std::string>& errors);
    static bool ParseCondition(std::string_view text, Condition& out);
    // Loaded and cached by resource name; nullptr (errors logged) when missing or bad.
    static std::shared_ptr<const AnimatorController> Load(const std::string& name);
};

class Animator : public Component {
public:
    std::string controller;  // resource name
    float speed = 1;

    void Awake() override;
    void Update() override;

    void SetController(std::shared_ptr<const AnimatorController> c);
    const AnimatorController* runtimeController() const { return ctrl_.get(); }

    void SetBool(std::string_view name, bool v);
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float v);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int v);
    int GetInteger(std::string_view name) const;
    void SetTrigger(std::string name);
    void ResetTrigger(std::string name);
    // Jumps to a state by name.
    void Play(std::string state);
    const std::string& currentState() const;
    // Normalised time of the current state (1 = one pass of its sprites).
    float normalizedTime() const;
    int frame() const { return frame_; }
    // Evaluates transitions and advances by dt seconds (Update does this with the frame's delta time).
    void Step(float dt);

private:
    struct Value {
        std::string name;
        float v = 0;
    };
    Value* Find(std::string_view name, bool create);
    const Value* Find(std::string_view name) const;
    bool Test(const AnimatorController::Condition& c) const;
    void Enter(int state);
    void Apply();
    std::shared_ptr<const AnimatorController> ctrl_;
    std::vector<Value> values_;
    int state_ = -1;
    double t_ = 0;
    int frame_ = -1;
    std::string appliedSprite_;
};

}  // namespace eng
