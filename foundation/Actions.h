#pragma once
// Timed action sequences: an action starts after an optional delay, runs, and reports its end once
// through its finish callback; containers run their children one after another (ActSerial) or all at
// once (ActParallel). UIActColor/UIActPosition/UIActScale animate a UI element with a tween component.
//
// Actions are plain objects shared by their owners and containers (std::shared_ptr). Delayed starts and
// tween ends reach an action only while it exists.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/tween/Ease.h"
#include "engine/tween/UITween.h"

class Act {
public:
    using OnFinishCallBack = std::function<void(Act*)>;

    Act();
    virtual ~Act();
    Act(const Act&) = delete;
    Act& operator=(const Act&) = delete;

    // Play() after the delay (through the timer scheduler), or at once without a delay.
    void BeginPlay();
    void SetDely(float delyTime) { m_delayTime = delyTime; }
    void SetFinishCallBack(OnFinishCallBack callBack) { m_finishCallBack = std::move(callBack); }

    virtual void Play();
    virtual void Stop();
    virtual void Finish();
    virtual void Release();

    bool IsFinish() const { return m_finish; }
    bool IsRelease() const { return m_release; }
    float DelayTime() const { return m_delayTime; }
    bool HasFinishCallBack() const { return bool(m_finishCallBack); }
    bool IsStartPending() const;

protected:
    // A guard for deferred calls into this action: they do nothing once it is gone.
    std::weak_ptr<char> Alive() const { return m_alive; }

    OnFinishCallBack m_finishCallBack;
    eng::TimerHandle m_timer;
    float m_delayTime = 0;
    bool m_finish = false;
    bool m_release = false;

private:
    std::shared_ptr<char> m_alive;
};

using ActPtr = std::shared_ptr<Act>;
using ActVector = std::vector<ActPtr>;

class ActList : public Act {
public:
    void AddChildAct(const ActPtr& act);
    void AddChildAct(const ActVector* actList);
    void RemoveChildAct(const ActPtr& act);
    void RemoveChildAct(const ActVector* listAct);
    virtual void OnChildActFinishCallBack(Act* act) {}

    const ActVector& ChildActs() const { return m_childAct; }
    bool IsPlaying() const { return m_playing; }

protected:
    ActVector m_childAct;
    bool m_playing = false;
};

class ActParallel : public ActList {
public:
    bool IsAllFinish() const { return m_finishChildAct.size() >= m_childAct.size(); }
    void Play() override;
    void Stop() override;
    void Finish() override;
    void Release() override;
    void OnChildActFinishCallBack(Act* act) override;

protected:
    std::vector<Act*> m_finishChildAct;  // children that ended or were stopped (identity only)
};

class ActSerial : public ActList {
public:
    bool IsAllFinish() const { return m_curIndex >= int(m_childAct.size()); }
    void Play() override;
    void Stop() override;
    void Finish() override;
    void Release() override;
    void OnChildActFinishCallBack(Act* act) override;
    int CurIndex() const { return m_curIndex; }

protected:
    void PlayNextAct();
    int m_curIndex = 0;
};

class UIAct : public Act {
public:
    void SetEaseType(eng::Ease easeType) { this->easeType = easeType; }
    void SetLoopStyle(eng::UITweenStyle loopStyle) { this->loopStyle = loopStyle; }

    eng::Ease easeType = eng::Ease::Linear;
    eng::UITweenStyle loopStyle = eng::UITweenStyle::Once;
};

class UIActColor : public UIAct {
public:
    UIActColor(eng::Transform* rectTransform, eng::Color startColor, eng::Color endColor, float duration);
    void Play() override;
    void Stop() override;
    void Finish() override;
    void Release() override;
    eng::TweenColor* TweenComponent() const { return m_tweenColor.get(); }

protected:
    eng::Ref<eng::GameObject> m_rectTransform;
    eng::Color m_startColor;
    eng::Color m_endColor;
    float m_duration = 0;
    eng::Ref<eng::TweenColor> m_tweenColor;
};

class UIActPosition : public UIAct {
public:
    UIActPosition(eng::Transform* rectTransform, eng::Vec3 startPosition, eng::Vec3 endPosition, float duration);
    void Play() override;
    void Stop() override;
    void Finish() override;
    void Release() override;
    eng::TweenPosition* TweenComponent() const { return m_tweenPosition.get(); }

protected:
    eng::Ref<eng::GameObject> m_rectTransform;
    eng::Vec3 m_startPosition;
    eng::Vec3 m_endPosition;
    float m_duration = 0;
    eng::Ref<eng::TweenPosition> m_tweenPosition;
};

class UIActScale : public UIAct {
public:
    UIActScale(eng::Transform* rectTransform, float startScale, float endScale, float duration);
    void Play() override;
    void Stop() override;
    void Finish() override;
    void Release() override;
    eng::TweenScale* TweenComponent() const { return m_tweenScale.get(); }

protected:
    eng::Ref<eng::GameObject> m_rectTransform;
    float m_startScale = 1;
    float m_endScale = 1;
    float m_duration = 0;
    eng::Ref<eng::TweenScale> m_tweenScale;
};
