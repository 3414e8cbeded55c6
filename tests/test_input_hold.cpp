// Input held for a script: outside feeds change nothing but the let-through keys and the release of
// a pointer already down; the script's own feeds go through; held-back pointer events are kept.
#include <gtest/gtest.h>

#include "engine/input/Input.h"

using namespace eng;

namespace {
class InputHoldTest : public ::testing::Test {
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
};

TEST_F(InputHoldTest, OutsideKeysAreHeldBackExceptTheLetThroughOnes) {
    Input::SetKey(Key::Right, true);  // held when the script takes over: released
    Input::HoldForScript(true, {Key::Escape});
    EXPECT_FALSE(Input::GetKey(Key::Right));
    EXPECT_TRUE(Input::GetKeyUp(Key::Right));
    Input::EndFrame();
    struct Case {
        Key key;
        bool script;
        bool reaches;
    };
    for (Case c : {Case{Key::Left, false, false}, Case{Key::Space, false, false}, Case{Key::Escape, false, true},
                   Case{Key::Left, true, true}, Case{Key::Right, true, true}}) {
        if (c.script) {
            Input::ScriptInput s;
            Input::SetKey(c.key, true);
        } else {
            Input::SetKey(c.key, true);
        }
        EXPECT_EQ(Input::GetKey(c.key), c.reaches) << Input::KeyName(c.key) << " script " << c.script;
        EXPECT_EQ(Input::GetKeyDown(c.key), c.reaches) << Input::KeyName(c.key);
        Input::ScriptInput s;
        Input::SetKey(c.key, false);
        Input::EndFrame();
    }
    Input::HoldForScript(false);
    Input::SetKey(Key::Left, true);
    EXPECT_TRUE(Input::GetKey(Key::Left));
}

TEST_F(InputHoldTest, OutsidePointersAreKeptAsideButAPressAlreadyDownCanEnd) {
    Input::Pointer({1, PointerPhase::Down, {10, 10}});
    Input::HoldForScript(true);
    Input::Pointer({2, PointerPhase::Down, {50, 60}});
    Input::Pointer({Input::kMouse, PointerPhase::Down, {5, 5}, 0});
    Input::Wheel(2);
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::wheelDelta(), 0);
    ASSERT_EQ(Input::heldBackEvents().size(), 2u);
    EXPECT_EQ(Input::heldBackEvents()[0].id, 2);
    Input::Pointer({1, PointerPhase::Up, {10, 10}});  // the finger down before the hold lifts
    EXPECT_EQ(Input::touchCount(), 0);
    {
        Input::ScriptInput s;
        Input::Pointer({0, PointerPhase::Down, {100, 100}});
    }
    EXPECT_EQ(Input::touchCount(), 1);
    Input::EndFrame();
    EXPECT_TRUE(Input::heldBackEvents().empty());
}
}  // namespace
