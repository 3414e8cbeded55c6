// Component-style UI tweens (colour, position, scale) through the frame loop.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/assets/AssetLoader.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/Register.h"
#include "engine/tween/UITween.h"
#include "engine/ui/Text.h"

using namespace eng;

namespace {

// A stand-in for an element type of the UI toolkit: a colour and an anchored position of its own.
class FakeImage : public Component {
public:
    Color color = Color::White();
    // Kept apart from the transform's local position, so a test can tell which of the two a tween
    // wrote.
    Vec3 anchored;
};

// Counts the finished events of a tween, bound from an asset.
class FinishCounter : public Component {
public:
    int count = 0;
    void Count() { ++count; }
};

// Assets refer to the registered name TestFinishCounter, not to the C++ class name. Both position
// callbacks return false for a component that is not a FakeImage, which lets a tween on an object
// without one fall back to the transform.
TARVO_REGISTER(RegisterUITweenTestTypes) {
    TypeBuilder<FinishCounter>("TestFinishCounter").Method<&FinishCounter::Count>("Count");
    RegisterColorField<FakeImage>(&FakeImage::color);
    RegisterPositionAccessor(
        [](const Component* c, Vec3& out) {
            auto* img = dynamic_cast<const FakeImage*>(c);
            if (img) out = img->anchored;
            return img != nullptr;
        },
        [](Component* c, const Vec3& v) {
            auto* img = dynamic_cast<FakeImage*>(c);
            if (img) img->anchored = v;
            return img != nullptr;
        });
}

// The expected values rest on a frame step of 1/30 second: 15 frames take a one-second tween
// halfway and 30 finish it.
class UITweenTest : public ::testing::Test {
protected:
    // Must be declared before go, whose initializer already creates an object in this world.
    World w;
    GameObject* go = w.CreateObject("Element");
    void Frames(int n) {
        for (int i = 0; i < n; ++i) w.Frame();
    }
    template <class T>
    T* Make(float duration, UITweenStyle style = UITweenStyle::Once) {
        // Tests set from, to and ease after the component exists, so the tween must not depend on
        // those values before its first frame.
        T* t = go->AddComponent<T>();
        t->duration = duration;
        t->style = style;
        return t;
    }
};

TEST_F(UITweenTest, PositionRunsOnceThenDisablesAndReportsOnce) {
    auto* t = Make<TweenPosition>(1.0f);
    t->from = {0, 0, 0};
    t->to = {10, 0, 0};
    int finished = 0;
    t->onFinished.AddListener(TweenFinishedEvent::Listener::From(this, nullptr, [&] { ++finished; }));
    Frames(15);
    // Halfway in time is halfway in space, so the default ease here behaves linearly; OutQuad
    // would give 7.5.
    EXPECT_NEAR(go->transform()->localPosition().x, 5, 1e-4f);
    // This makes 29 frames, one short of the end, so neither the event nor the disabling may have
    // happened yet.
    Frames(14);
    EXPECT_EQ(finished, 0);
    EXPECT_TRUE(t->enabled());
    w.Frame();
    // Compared exactly: the last frame must land on the target without accumulated rounding.
    EXPECT_EQ(go->transform()->localPosition(), Vec3(10, 0, 0));
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(t->enabled());
    Frames(10);
    EXPECT_EQ(finished, 1);
}

TEST_F(UITweenTest, LoopStyles) {
    struct Case {
        UITweenStyle style;
        float at1_2;
        bool enabledAfter;
    };
    // After 36 frames, 1.2 seconds have passed. Once holds its end at 10, Loop wraps to 0.2 and
    // gives 2, and PingPong is 0.2 into its way back and gives 8.
    for (const Case& c : {Case{UITweenStyle::Once, 10, false}, Case{UITweenStyle::Loop, 2, true}, Case{UITweenStyle::PingPong, 8, true}}) {
        SCOPED_TRACE(int(c.style));
        auto* t = Make<TweenPosition>(1.0f, c.style);
        t->to = {10, 0, 0};
        Frames(36);
        EXPECT_NEAR(go->transform()->localPosition().x, c.at1_2, 1e-3f);
        EXPECT_EQ(t->enabled(), c.enabledAfter);
        // The next case adds its own tween to the same object, and a looping one left alive would
        // keep writing the same position.
        w.DestroyImmediate(t);
    }
}

TEST_F(UITweenTest, DisablingStopsAndPlayForwardContinues) {
    auto* t = Make<TweenScale>(1.0f);
    t->from = {0, 0, 0};
    t->to = {2, 2, 2};
    Frames(15);
    t->SetEnabled(false);
    Vec3 held = go->transform()->localScale();
    EXPECT_NEAR(held.x, 1, 1e-4f);
    Frames(20);
    EXPECT_EQ(go->transform()->localScale(), held);
    // Enables the tween again and resumes from the held progress. A restart would reach only scale
    // 1 in the next 15 frames, not 2.
    t->PlayForward();
    Frames(15);
    EXPECT_EQ(go->transform()->localScale(), Vec3(2, 2, 2));
}

TEST_F(UITweenTest, ResetToBeginningAndPlayReverse) {
    auto* t = Make<TweenPosition>(0.5f);
    t->from = {1, 1, 0};
    t->to = {3, 1, 0};
    int finished = 0;
    t->onFinished.AddListener(TweenFinishedEvent::Listener::From(this, nullptr, [&] { ++finished; }));
    Frames(15);
    ASSERT_EQ(finished, 1);
    t->PlayReverse();
    Frames(6);
    // Six frames are 0.2 of 0.5 seconds, or 0.4 of the way back: 3 - 0.4 * 2 = 2.2.
    EXPECT_NEAR(go->transform()->localPosition().x, 2.2f, 1e-4f);
    Frames(9);
    EXPECT_EQ(go->transform()->localPosition(), Vec3(1, 1, 0));
    // Reaching the start in reverse counts as a finish too.
    EXPECT_EQ(finished, 2);
    // Turns the direction forward again, so that the frames after the resets run towards x = 3.
    t->PlayForward();
    t->ResetToBeginning();  // applied at once
    EXPECT_EQ(go->transform()->localPosition(), Vec3(1, 1, 0));
    // The delay takes 6 frames and the movement 15, so the tween started by the next reset needs
    // 21 frames in total.
    t->delay = 0.2f;
    t->ResetToBeginning();
    Frames(6);
    EXPECT_EQ(go->transform()->localPosition(), Vec3(1, 1, 0));  // still waiting
    Frames(15);
    EXPECT_EQ(go->transform()->localPosition(), Vec3(3, 1, 0));
    EXPECT_EQ(finished, 3);
}

TEST_F(UITweenTest, ColourReachesTheRegisteredElementTypes) {
    GameObject* label = w.CreateObject("Label");
    auto* text = label->AddComponent<Text>();
    auto* img = go->AddComponent<FakeImage>();
    // One tween type drives two unrelated element types, the toolkit's Text and the FakeImage
    // registered above.
    for (GameObject* g : {label, go}) {
        auto* t = g->AddComponent<TweenColor>();
        t->from = Color::White();
        t->to = Color(1, 0, 0, 0);
        t->duration = 1;
        t->ease = Ease::InQuad;
    }
    Frames(15);
    // InQuad at half time is 0.25, so a channel going from 1 to 0 stands at 1 - 0.25 = 0.75.
    EXPECT_NEAR(text->color.g, 0.75f, 1e-4f);
    EXPECT_NEAR(img->color.a, 0.75f, 1e-4f);
    Frames(15);
    EXPECT_EQ(text->color, Color(1, 0, 0, 0));
    EXPECT_EQ(img->color, Color(1, 0, 0, 0));
    Color c;
    EXPECT_TRUE(GetObjectColor(label, c));
    EXPECT_EQ(c, Color(1, 0, 0, 0));
}

TEST_F(UITweenTest, ColourOnAnObjectWithoutColourIsReportedOnce) {
    std::vector<std::string> errors;
    Log::SetSink([&](LogLevel lv, std::string_view m) {
        if (lv == LogLevel::Error) errors.emplace_back(m);
    });
    Make<TweenColor>(0.5f);
    // The tween lasts 15 frames, so an error logged on each update would show up as many entries,
    // not one.
    Frames(20);
    // The sink captures the local vector by reference and has to be removed before that vector
    // goes out of scope.
    Log::SetSink(nullptr);
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(UITweenTest, PositionPrefersARegisteredAnchoredPosition) {
    auto* img = go->AddComponent<FakeImage>();
    // This value differs from both ends of the tween, so a stray write to the transform would
    // show.
    go->transform()->SetLocalPosition({5, 5, 0});
    auto* t = Make<TweenPosition>(0.5f);
    t->from = {0, 200, 0};
    t->to = {0, 0, 0};
    Frames(15);
    EXPECT_EQ(img->anchored, Vec3(0, 0, 0));
    EXPECT_EQ(go->transform()->localPosition(), Vec3(5, 5, 0));
}

TEST_F(UITweenTest, ReplacingTheFinishedEventDropsEarlierListeners) {
    auto* t = Make<TweenScale>(0.1f);
    int old = 0, fresh = 0;
    t->onFinished.AddListener(TweenFinishedEvent::Listener::From(this, nullptr, [&] { ++old; }));
    // Assigning a fresh event replaces the whole listener list, so only the listener added
    // afterwards runs.
    t->onFinished = TweenFinishedEvent{};
    t->onFinished.AddListener(TweenFinishedEvent::Listener::From(this, nullptr, [&] { ++fresh; }));
    Frames(5);
    EXPECT_EQ(old, 0);
    EXPECT_EQ(fresh, 1);
}

TEST_F(UITweenTest, LoadsFromAnAssetWithFieldsAndBindings) {
    // The binding names an object, a registered component and a method; here "." leads to the
    // counter on the same object. The positions give two numbers, and z stays 0.
    const char* text = R"({"kind":"prefab","root":{"name":"Tip","components":[
        {"type":"TestFinishCounter"},
        {"type":"TweenPosition","from":[0,0],"to":[0,60],"duration":0.5,"ease":"OutBack","style":"Once",
         "onFinished":[".:TestFinishCounter.Count"]}]}})";
    std::vector<std::string> errors;
    GameObject* root = AssetLoader::Build(text, "tip.json", errors);
    // The message tests for an empty list first, because front() on an empty vector is undefined.
    ASSERT_NE(root, nullptr) << (errors.empty() ? "" : errors.front());
    // The built object has to be adopted by the world before the frame loop can drive its tween.
    w.Adopt(root);
    auto* t = root->GetComponent<TweenPosition>();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->ease, Ease::OutBack);
    EXPECT_EQ(t->duration, 0.5f);
    // Eight frames are about 0.53 of the duration, where OutBack is near 1.1, so y is around 66.
    Frames(8);
    EXPECT_GT(root->transform()->localPosition().y, 60.0f);  // overshoots before settling
    Frames(7);
    EXPECT_EQ(root->transform()->localPosition(), Vec3(0, 60, 0));
    EXPECT_EQ(root->GetComponent<FinishCounter>()->count, 1);
    const TypeInfo* info = TypeRegistry::Get().Find("TweenColor");
    ASSERT_NE(info, nullptr);
    for (const char* f : {"from", "to", "duration", "delay", "ease", "style", "onFinished"}) EXPECT_NE(info->FindField(f), nullptr) << f;
    std::vector<const MethodInfo*> m;
    info->FindMethods("PlayForward", m);
    // Exactly one match, so a binding to PlayForward by name has a single candidate.
    EXPECT_EQ(m.size(), 1u);
}

}  // namespace
