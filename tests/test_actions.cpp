// Timed action sequences: delays, serial and parallel containers, UI actions, refusals.
#include <gtest/gtest.h>

#include "TestSupport.h"

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "foundation/Actions.h"

using namespace eng;

namespace {

// An action that records when it starts; the test finishes it.
class ProbeAct : public Act {
public:
    std::vector<double> starts;
    int stops = 0;
    // The base runs first and the time is noted after it, so each entry in starts is the world
    // time of one start. A delayed action adds its entry when its delay runs out, not at
    // BeginPlay.
    void Play() override {
        Act::Play();
        starts.push_back(W().time());
    }
    void Stop() override {
        ++stops;
        Act::Stop();
    }
};

using testsupport::LogCapture;

class ActionsTest : public ::testing::Test {
protected:
    World w;
    // Built from w, so it must stay declared after it: members are initialised in the order of
    // their declaration.
    GameObject* element = w.CreateObject("Panel");
    void Frames(int n) {
        for (int i = 0; i < n; ++i) w.Frame();
    }
    // Runs frames until the predicate holds (at most n); returns the world time then.
    template <class P>
    double RunUntil(P pred, int n = 300) {
        // The predicate is tested before each frame, so a condition that already holds costs no
        // time. When n frames pass without it, the current time is returned all the same, and the
        // caller's check on that time has to catch the miss.
        for (int i = 0; i < n && !pred(); ++i) w.Frame();
        return w.time();
    }
};

TEST_F(ActionsTest, DelayedStartGoesThroughTheSchedulerAndStopCancelsIt) {
    auto a = std::make_shared<ProbeAct>();
    a->SetDely(1.0f);
    a->BeginPlay();
    EXPECT_TRUE(a->starts.empty());
    EXPECT_TRUE(a->IsStartPending());
    // A frame advances the world by 1/30 s. After 29 frames about 0.967 s have passed and the
    // start is still due; the 30th reaches 1.0 s.
    Frames(29);
    EXPECT_TRUE(a->starts.empty());
    w.Frame();
    ASSERT_EQ(a->starts.size(), 1u);
    EXPECT_DOUBLE_EQ(a->starts[0], 1.0);

    auto b = std::make_shared<ProbeAct>();
    b->SetDely(0.5f);
    b->BeginPlay();
    b->Stop();
    EXPECT_FALSE(b->IsStartPending());
    // One second, twice the cancelled delay of 0.5 s, so a start left in the scheduler would have
    // shown by now.
    Frames(30);
    EXPECT_TRUE(b->starts.empty());

    auto c = std::make_shared<ProbeAct>();  // no delay: started inside the call
    c->BeginPlay();
    EXPECT_EQ(c->starts.size(), 1u);
}

TEST_F(ActionsTest, FinishReportsOnceAndReleaseForgetsWithoutCancelling) {
    auto a = std::make_shared<ProbeAct>();
    int reports = 0;
    // The callback runs inside Finish, which is why the counter can be read on the line after. It
    // captures a by reference; a copied pointer would make the action own itself.
    a->SetFinishCallBack([&](Act* who) {
        EXPECT_EQ(who, a.get());
        ++reports;
    });
    a->Finish();
    a->Finish();
    EXPECT_EQ(reports, 1);
    a->Play();  // a new run may report again
    a->Finish();
    EXPECT_EQ(reports, 2);

    a->SetDely(0.5f);
    a->BeginPlay();
    // Release drops the callback and zeroes the delay, but the start queued by BeginPlay stays in
    // the scheduler. It arrives at 0.5 s, the 15th frame, as the second entry after the direct
    // Play above.
    a->Release();
    EXPECT_TRUE(a->IsRelease());
    EXPECT_FALSE(a->HasFinishCallBack());
    EXPECT_EQ(a->DelayTime(), 0.0f);
    Frames(15);
    EXPECT_EQ(a->starts.size(), 2u);  // the forgotten start still happens
    // The run ends without a report, because Release has removed the callback; the count stays at
    // 2.
    a->Finish();
    EXPECT_EQ(reports, 2);
}

TEST_F(ActionsTest, ActionDestroyedWhilePendingIsNotCalled) {
    struct CountingAct : Act {
        // Points to a counter in the test that outlives the action, so a call made after its
        // destruction could still be seen.
        int* plays = nullptr;
        void Play() override { ++*plays; }
    };
    int plays = 0;
    auto a = std::make_shared<CountingAct>();
    a->plays = &plays;
    a->SetDely(0.2f);
    a->BeginPlay();
    // Drops the test's one owning pointer. If the scheduler kept the action alive, Play would run
    // at 0.2 s, the sixth frame, within the ten frames below.
    a.reset();
    Frames(10);
    EXPECT_EQ(plays, 0);
}

TEST_F(ActionsTest, SerialRunsChildrenInTurnWithTheirDelays) {
    auto serial = std::make_shared<ActSerial>();
    auto a = std::make_shared<UIActScale>(element->transform(), 0.0f, 1.0f, 0.5f);
    auto b = std::make_shared<UIActColor>(element->transform(), Color::White(), Color::Clear(), 0.5f);
    b->SetDely(1.0f);
    // The text is added after the colour action was built but before it starts. It is the
    // component whose colour the action changes, as the check near the end shows.
    element->AddComponent<Text>();
    serial->AddChildAct(a);
    serial->AddChildAct(b);
    int reports = 0;
    double reportedAt = -1;
    serial->SetFinishCallBack([&](Act*) {
        ++reports;
        reportedAt = w.time();
    });
    serial->BeginPlay();
    // The first child has no delay, so its tween exists as soon as BeginPlay returns. The second
    // has none until its turn has come and its own delay has passed.
    ASSERT_NE(a->TweenComponent(), nullptr);
    EXPECT_EQ(b->TweenComponent(), nullptr);
    double aDone = RunUntil([&] { return a->IsFinish(); });
    EXPECT_NEAR(aDone, 0.5, 1e-6);
    EXPECT_EQ(element->transform()->localScale(), Vec3(1, 1, 1));
    double bStart = RunUntil([&] { return b->TweenComponent() != nullptr; });
    // The delay counts from the end of the previous child, not from the start of the container.
    // The timeline is a from 0 to 0.5, a wait until 1.5, then b until 2.0.
    EXPECT_NEAR(bStart - aDone, 1.0, 1e-6);
    double bDone = RunUntil([&] { return b->IsFinish(); });
    EXPECT_NEAR(bDone - bStart, 0.5, 1e-6);
    EXPECT_EQ(element->GetComponent<Text>()->color, Color::Clear());
    EXPECT_EQ(reports, 1);
    // Equal times mean that the container reports in the same frame in which its last child
    // finishes, not a frame later.
    EXPECT_DOUBLE_EQ(reportedAt, bDone);
    EXPECT_FALSE(serial->IsPlaying());
    Frames(60);
    EXPECT_EQ(reports, 1);
}

TEST_F(ActionsTest, EmptySerialReportsDuringPlayAndStaysPlaying) {
    auto serial = std::make_shared<ActSerial>();
    int reports = 0;
    serial->SetFinishCallBack([&](Act*) { ++reports; });
    // With no child to wait for, the report comes before Play returns, so no frame is needed here.
    serial->Play();
    EXPECT_EQ(reports, 1);
    // The flags are reset after the report: playing, not finished.
    EXPECT_TRUE(serial->IsPlaying());
    EXPECT_FALSE(serial->IsFinish());
    serial->Play();  // playing: nothing
    EXPECT_EQ(reports, 1);
}

TEST_F(ActionsTest, SerialStopStopsTheRestWithoutReporting) {
    auto serial = std::make_shared<ActSerial>();
    auto a = std::make_shared<ProbeAct>(), b = std::make_shared<ProbeAct>(), c = std::make_shared<ProbeAct>();
    for (auto& x : {a, b, c}) serial->AddChildAct(x);
    int reports = 0;
    serial->SetFinishCallBack([&](Act*) { ++reports; });
    serial->Play();
    // Finishing the first child starts the second inside the same call; no frame is run in
    // between.
    a->Finish();
    ASSERT_EQ(b->starts.size(), 1u);
    // The finished child is left alone, while the running one and the one not yet started are both
    // stopped. The index moves from 1 to 3, past the last child, so nothing is left to start.
    serial->Stop();
    EXPECT_EQ(a->stops, 0);
    EXPECT_EQ(b->stops, 1);
    EXPECT_EQ(c->stops, 1);
    EXPECT_EQ(serial->CurIndex(), 3);
    EXPECT_FALSE(serial->IsPlaying());
    EXPECT_EQ(reports, 0);
}

TEST_F(ActionsTest, ParallelReportsWhenTheLastChildEndsAndCountsEachChildOnce) {
    auto par = std::make_shared<ActParallel>();
    auto a = std::make_shared<ProbeAct>(), b = std::make_shared<ProbeAct>();
    par->AddChildAct(a);
    par->AddChildAct(b);
    int reports = 0;
    par->SetFinishCallBack([&](Act*) { ++reports; });
    par->Play();
    EXPECT_EQ(a->starts.size(), 1u);
    EXPECT_EQ(b->starts.size(), 1u);
    a->Finish();
    // Replaying the child lets it finish a second time. Counting finishes instead of distinct
    // children would give two out of two here and report while b is still running.
    a->Play();
    a->Finish();  // the same child finishing again
    EXPECT_EQ(reports, 0);
    EXPECT_TRUE(par->IsPlaying());
    b->Finish();
    EXPECT_EQ(reports, 1);
    EXPECT_FALSE(par->IsPlaying());
}

TEST_F(ActionsTest, ParallelCountsChildrenStoppedBefore) {
    auto par = std::make_shared<ActParallel>();
    auto a = std::make_shared<ProbeAct>(), b = std::make_shared<ProbeAct>(), late = std::make_shared<ProbeAct>();
    par->AddChildAct(a);
    par->AddChildAct(b);
    int reports = 0;
    par->SetFinishCallBack([&](Act*) { ++reports; });
    par->Play();
    a->Finish();
    par->Stop();  // b is stopped and counted, but stopping reports nothing
    EXPECT_EQ(b->stops, 1);
    EXPECT_EQ(a->stops, 0);
    EXPECT_EQ(reports, 0);
    // Stopping has already counted this child, so its late finish changes nothing.
    b->Finish();
    EXPECT_EQ(reports, 0);
    par->AddChildAct(late);  // allowed again once stopped
    // The count carries over from the stopped run: a finished, b stopped, and now late makes three
    // of three. The container therefore reports although it was not played again.
    late->Finish();
    EXPECT_EQ(reports, 1);
}

TEST_F(ActionsTest, ParallelWithoutChildrenComplainsAndPlaysForEver) {
    LogCapture log;
    auto par = std::make_shared<ActParallel>();
    int reports = 0;
    par->SetFinishCallBack([&](Act*) { ++reports; });
    par->Play();
    // The message says that the action has no child nodes. The container still enters the playing
    // state, and with no child to end nothing can trigger its report.
    EXPECT_EQ(log.errors, std::vector<std::string>{"该行为没有子行为节点"});
    EXPECT_TRUE(par->IsPlaying());
    par->Play();
    EXPECT_EQ(log.errors.back(), "行为正在播放中");
    Frames(10);
    EXPECT_EQ(reports, 0);
}

TEST_F(ActionsTest, ChildManagementRefusals) {
    LogCapture log;
    auto serial = std::make_shared<ActSerial>();
    auto a = std::make_shared<ProbeAct>(), b = std::make_shared<ProbeAct>();
    // Adding and removing each have an overload for one action and one for a list; the typed nulls
    // pick between them. Both list calls log the same message.
    serial->AddChildAct(ActPtr{});
    serial->AddChildAct(static_cast<const ActVector*>(nullptr));
    serial->RemoveChildAct(ActPtr{});
    serial->RemoveChildAct(static_cast<const ActVector*>(nullptr));
    EXPECT_EQ(log.errors, (std::vector<std::string>{"行为节点为空", "行为节点列表为空", "要移除的子节点为null", "行为节点列表为空"}));

    serial->AddChildAct(a);
    serial->AddChildAct(a);  // already there: nothing
    EXPECT_EQ(serial->ChildActs().size(), 1u);
    // Adding the same child twice logs one line, so a duplicate is dropped silently and not as an
    // error.
    EXPECT_EQ(log.infos, std::vector<std::string>{"新增行为节点"});

    // Cleared so that the list below holds just the four refusals given while the container plays.
    log.errors.clear();
    serial->Play();
    ActVector more{b};
    serial->AddChildAct(b);
    serial->AddChildAct(&more);
    serial->RemoveChildAct(a);
    serial->RemoveChildAct(&more);
    EXPECT_EQ(log.errors, (std::vector<std::string>{"行为正在播放中，不能新增子节点", "行为正在播放中，不能新增子节点列表",
                                                    "行为正在播放，不能移除子节点", "行为正在播放中，不能移除子节点列表"}));
    EXPECT_EQ(serial->ChildActs(), ActVector{a});
    // Adding a child installs the container's callback on it. A refused add must leave the child
    // without one, or its finish would be reported to a container it does not belong to.
    EXPECT_FALSE(b->HasFinishCallBack());  // untouched by the refused add

    // Stopping lifts the refusal, and the same list that was turned down above is now accepted.
    serial->Stop();
    serial->AddChildAct(&more);
    EXPECT_EQ(serial->ChildActs(), (ActVector{a, b}));
    serial->RemoveChildAct(a);
    EXPECT_EQ(serial->ChildActs(), ActVector{b});
    EXPECT_TRUE(a->HasFinishCallBack());  // removal leaves the callback
}

TEST_F(ActionsTest, ReleaseEmptiesContainersAndReleasesChildren) {
    auto par = std::make_shared<ActParallel>();
    auto a = std::make_shared<ProbeAct>();
    par->AddChildAct(a);
    par->Play();
    // The test still holds its own pointer to the child, so the child can be inspected after the
    // container has let go of it.
    par->Release();
    EXPECT_TRUE(a->IsRelease());
    EXPECT_TRUE(par->ChildActs().empty());
    EXPECT_FALSE(par->IsPlaying());
}

TEST_F(ActionsTest, UIActionsDriveTweenComponentsAndCleanUp) {
    auto pos = std::make_shared<UIActPosition>(element->transform(), Vec3{0, 200, 0}, Vec3{0, 0, 0}, 1.0f);
    // Ease and style are set before BeginPlay, and the checks below find both on the component it
    // creates.
    pos->SetEaseType(Ease::InQuad);
    pos->SetLoopStyle(UITweenStyle::PingPong);
    auto scale = std::make_shared<UIActScale>(element->transform(), 0.5f, 2.0f, 1.0f);
    pos->BeginPlay();
    scale->BeginPlay();
    TweenPosition* tp = pos->TweenComponent();
    TweenScale* ts = scale->TweenComponent();
    ASSERT_NE(tp, nullptr);
    ASSERT_NE(ts, nullptr);
    EXPECT_EQ(tp->ease, Ease::InQuad);
    EXPECT_EQ(tp->style, UITweenStyle::PingPong);
    EXPECT_EQ(ts->from, Vec3(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(ts->to, Vec3(2, 2, 2));
    EXPECT_EQ(ts->ease, Ease::Linear);
    Frames(15);
    // At 15 frames half of the second has passed. The quadratic ease-in gives 0.25 progress, so y
    // is 200 - 50 = 150, while the linear scale is halfway from 0.5 to 2, at 1.25.
    EXPECT_NEAR(element->transform()->localPosition().y, 150, 1e-3f);
    EXPECT_NEAR(element->transform()->localScale().x, 1.25f, 1e-4f);

    pos->Stop();
    // Stopping switches the component off but leaves it on the element, so the pointer is still
    // usable here. After Release it must not be used.
    EXPECT_FALSE(tp->enabled());
    Frames(30);
    EXPECT_FALSE(pos->IsFinish());  // a ping-pong never finishes; a stopped one does not either
    EXPECT_TRUE(scale->IsFinish());

    pos->Release();
    scale->Release();
    // The components are looked up again after one more frame, which gives the removal asked for
    // by Release time to take effect.
    w.Frame();
    EXPECT_EQ(element->GetComponent<TweenPosition>(), nullptr);
    EXPECT_EQ(element->GetComponent<TweenScale>(), nullptr);
}

TEST_F(ActionsTest, UIActionOnAMissingElementLogsAndDoesNotStart) {
    LogCapture log;
    GameObject* gone = w.CreateObject("Gone");
    auto act = std::make_shared<UIActColor>(gone->transform(), Color::White(), Color::Black(), 0.5f);
    // The element goes away between building the action and starting it. The action therefore has
    // to check its target when it starts, not just when it is built.
    w.DestroyImmediate(gone);
    act->BeginPlay();
    EXPECT_EQ(act->TweenComponent(), nullptr);
    EXPECT_EQ(log.errors.size(), 1u);
}

}  // namespace
