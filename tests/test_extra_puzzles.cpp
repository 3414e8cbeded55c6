// The extra levels' puzzles in a fixture level played through the real game: cards turned up with
// the mouse, the colour code, the counter to six, the battery circuit and the coloured doors.
#include "engine/render/Renderable.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "gadgets/ExtraPuzzles.h"
#include "scripting/UnitEvents.h"
#include "scripting/TriggerBase.h"
#include "test_gadgets_fixture.h"

using namespace eng;

namespace {
// Each test plays the fixture level afresh, finds its objects by path, drives one puzzle by clicks
// or by calling its methods, and steps frames where an effect needs time. Results are read back
// from active flags, trigger counts, sounds, colours and positions. Trigger counts add up over a
// test, so later expectations include earlier firings. The last test plays no level: it feeds
// broken components to the loader and reads the errors.
class ExtraPuzzles : public PropLevel {
protected:
    void SetUp() override {
        Play("extra");
        WithSounds({"SpineOut", "Right", "DoorOpen"});
    }
    int Fired(const std::string& path) { return Get<TriggerBase>(path)->triggerCount; }
    bool Active(const std::string& path) { return Obj(path)->activeSelf(); }
    // Null means that no card is waiting for a partner.
    Ex12Card* Waiting() { return Get<Ex12CardManager>("Cards")->curCard.get(); }
};
}  // namespace

TEST_F(ExtraPuzzles, AMismatchSpringsTheTrapAndAPairGoesCountingEachCard) {
    Click("Card3a");
    EXPECT_TRUE(Active("Card3a/Face"));
    EXPECT_EQ(Waiting(), Get<Ex12Card>("Card3a"));
    Click("Card5a");
    EXPECT_TRUE(Active("Card5a/Face"));
    EXPECT_TRUE(Active("Card5a/Trap"));
    EXPECT_EQ(Playing("SpineOut"), 1);
    // Only the second card of a mismatch springs its trap; the one that was waiting stays as it
    // was.
    EXPECT_FALSE(Active("Card3a/Trap"));
    EXPECT_EQ(Waiting(), Get<Ex12Card>("Card3a")) << "the first card still waits";
    Click("Card3b");
    // The manager lets go of the waiting card as soon as the pair is made, while both cards are
    // still on the table.
    EXPECT_EQ(Waiting(), nullptr);
    // Both go 0.2 s later; the removal trigger is asked once per card.
    EXPECT_TRUE(Active("Card3a") && Active("Card3b"));
    EXPECT_EQ(Fired("Removed"), 0);
    EXPECT_TRUE(RunUntil([this] { return !Active("Card3a"); }, 30));
    // Checked at the moment Card3a is gone, so neither card of a pair may outlast the other.
    EXPECT_FALSE(Active("Card3b"));
    EXPECT_TRUE(Active("Card5a"));
    EXPECT_EQ(Fired("Removed"), 2);
    // The mismatched card can still be paired; all four gone shows the prize.
    Click("Card5a");
    EXPECT_EQ(Waiting(), Get<Ex12Card>("Card5a"));
    Click("Card5b");
    EXPECT_TRUE(RunUntil([this] { return Active("Prize"); }, 30));
    EXPECT_EQ(Fired("Removed"), 4);
}

TEST_F(ExtraPuzzles, ACardIsNoPairWithItselfNorWithACardAlreadyGoing) {
    Click("Card3a");
    Click("Card3a");
    // Far longer than the 0.2 s a pair takes to go, so a card wrongly paired with itself would
    // have vanished by now.
    Frames(30);
    EXPECT_TRUE(Active("Card3a"));
    EXPECT_EQ(Fired("Removed"), 0);
    EXPECT_EQ(Waiting(), Get<Ex12Card>("Card3a"));
    // A going card tapped in its last 0.2 s does not wait for a partner it no longer has.
    Click("Card3b");
    Click("Card3a");
    EXPECT_EQ(Waiting(), nullptr);
    EXPECT_TRUE(RunUntil([this] { return Fired("Removed") == 2; }, 30));
    // Waits on after the second removal to catch a third one caused by the extra tap.
    Frames(30);
    EXPECT_EQ(Fired("Removed"), 2);
}

TEST_F(ExtraPuzzles, TheColourCodeFiresWheneverTheLettersContainIt) {
    auto* code = Get<Ex27>("Code");
    // The buttons are wired: one press of each.
    Click("BtnR");
    Click("BtnG");
    Click("BtnB");
    EXPECT_EQ(code->Entered(), "rgb");
    struct Case {
        const char* letters;  // entered after the "rgb" above
        std::vector<int> fired;   // Opened's count after each letter
    } cases[] = {{"grb", {0, 0, 1}}, {"rg", {2, 3}}};
    // After "rgb", the letters g, r, b complete "rgbgrb", so the count reads 0, 0, 1. The r and g
    // that follow leave the code contained in what was entered, and each fires once more: 2, then
    // 3.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.letters);
        for (size_t i = 0; c.letters[i]; ++i) {
            if (c.letters[i] == 'r') code->AddR();
            if (c.letters[i] == 'g') code->AddG();
            if (c.letters[i] == 'b') code->AddB();
            EXPECT_EQ(Fired("Opened"), c.fired[i]) << "after letter " << i;
        }
    }
}

TEST_F(ExtraPuzzles, TheCodeAfterWrongLettersStillOpensButNotALookAlike) {
    auto* code = Get<Ex27>("Code");
    struct Case {
        const char* letters;
        int fired;
    } cases[] = {{"rgbgr", 0}, {"g", 0}, {"brgbgrb", 1}};  // "rgbgrg" and then the code inside "b..."
    // The cases share one growing entry. "rgbgrg" differs from the code in its last letter only;
    // the third case makes it "rgbgrgbrgbgrb", whose last six letters are the code.
    for (const Case& c : cases) {
        // Whatever is not r or g is entered as b, so the case strings may hold only these three
        // letters.
        for (const char* l = c.letters; *l; ++l) (*l == 'r' ? code->AddR() : *l == 'g' ? code->AddG() : code->AddB());
        EXPECT_EQ(Fired("Opened"), c.fired) << "after " << code->Entered();
    }
}

TEST_F(ExtraPuzzles, TheCounterShowsItsCountAndFinishesOnTheSixthOnly) {
    auto* counter = Get<Ex30>("Count");
    auto* text = Get<TextMesh>("Count");
    EXPECT_EQ(text->text, "0") << "shown when it starts";
    // Runs one past six: the text goes on to "7" while the trigger count stays at 1.
    for (int i = 1; i <= 7; ++i) {
        counter->AddCount();
        EXPECT_EQ(text->text, std::to_string(i));
        EXPECT_EQ(Fired("Counted"), i >= 6 ? 1 : 0) << "after " << i;
    }
}

TEST_F(ExtraPuzzles, TheBatteryGreensTheWireUpToTheFirstOpenContactAndBringsThePipeOnce) {
    auto* battery = Get<ExBattery>("Battery");
    // Listed in the order the current runs, with the two contacts LineBox1 and LineBox2 in their
    // places; the count below depends on this order.
    const char* wires[] = {"Line1", "Line2", "LineBox1", "Line3", "Line4", "LineBox2", "Line5", "Line6", "PipeIcon"};
    // Counts the green pieces from the start and stops at the first that is not, so a green piece
    // beyond a gap is not counted.
    auto greens = [&] {
        int n = 0;
        for (const char* w : wires)
            if (Get<SpriteRenderer>(std::string("Battery/") + w)->color == Color{0, 1, 0, 1}) ++n;
            else break;
        return n;
    };
    // Taken before any contact closes, because the pipe's rise is measured from here.
    const float pipeY = Obj("Pipe")->transform()->position().y;
    // Box2 alone greens nothing, as the button is still open. The button greens Line1 and Line2,
    // up to the open LineBox1. Box1 then closes the last gap and, with Box2 already closed, all 9
    // turn green.
    struct Step {
        void (ExBattery::*close)();
        int greens;
    } steps[] = {{&ExBattery::Box2, 0}, {&ExBattery::BtnPress, 2}, {&ExBattery::Box1, 9}};
    int rights = 0;
    for (const Step& s : steps) {
        (battery->*s.close)();
        EXPECT_EQ(greens(), s.greens);
        // Every closing plays the sound, even the one that greens nothing. No frame passes between
        // the steps, so the count climbs 1, 2, 3.
        EXPECT_EQ(Playing("Right"), ++rights);
    }
    Frames(30);
    EXPECT_NEAR(Obj("Pipe")->transform()->position().y, pipeY + 2, 1e-3f);
    // Closing a contact again keeps the pipe where it came out.
    battery->Box1();
    Frames(30);
    EXPECT_NEAR(Obj("Pipe")->transform()->position().y, pipeY + 2, 1e-3f);
    battery->PipeShowCallBack();
    EXPECT_EQ(Get<SortingGroup>("Pipe")->sortingOrder, 4);
}

TEST_F(ExtraPuzzles, TheBatteryColoursNothingWithoutTheButton) {
    auto* battery = Get<ExBattery>("Battery");
    battery->Box1();
    battery->Box2();
    // The first and the last wire still match, and the next check shows that their common colour
    // is not green.
    EXPECT_EQ(Get<SpriteRenderer>("Battery/Line1")->color, Get<SpriteRenderer>("Battery/Line6")->color);
    EXPECT_NE(Get<SpriteRenderer>("Battery/Line1")->color, (Color{0, 1, 0, 1}));
    const float pipeY = Obj("Pipe")->transform()->position().y;
    // The same wait in which the pipe comes out once the circuit is closed.
    Frames(30);
    EXPECT_FLOAT_EQ(Obj("Pipe")->transform()->position().y, pipeY);
}

TEST_F(ExtraPuzzles, ADoorOpensOnlyForAKeyOfItsColourAndUsesItUp) {
    auto* keys = Get<EventShowKey>("Keys");
    // In order: each step starts where the one before left the doors and the key.
    struct Step {
        void (EventShowKey::*give)(bool);  // nullptr: no key
        const char* door;
        float from;
        // The second step brings a red key to the blue door, which must stay shut. The unit is set
        // down at x = from, so the red door can be tried while the blue one is still closed.
        bool opens;
    } steps[] = {{nullptr, "RedDoor", 8.5f, false},
                 {&EventShowKey::ShowKeyRed, "BlueDoor", 4.5f, false},
                 {&EventShowKey::ShowKeyRed, "RedDoor", 8.5f, true},
                 {&EventShowKey::ShowKeyBlue, "BlueDoor", 4.5f, true}};
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.door) + (s.give ? " with a key" : " without a key"));
        if (s.give) (keys->*s.give)(true);
        Unit()->transform()->SetPosition({s.from, 0.5f, 0});
        // Speed left from the previous step would otherwise carry over to the new place.
        Unit()->Rig()->SetVelocity({0, 0});
        Unit()->Move(1);
        // For a door that must stay shut, the wait has to run out its full 40, so false is the
        // expected result there.
        EXPECT_EQ(RunUntil([&] { return !Active(s.door); }, 40), s.opens);
        EXPECT_EQ(Playing("DoorOpen"), s.opens ? 1 : 0);
        Unit()->Move(0);
        // True only in the second step: without a key there is nothing to show, and in the last
        // two the door has taken it.
        EXPECT_EQ(Unit()->key->activeSelf(), s.give && !s.opens) << "the key is kept unless a door takes it";
        // A sound still playing would be counted in the next step's check.
        Frames(70);  // the sound ends
    }
}

TEST(ExtraLevelAssets, AMissingReferenceIsRefusedAtLoadNamingTheField) {
    World w;
    struct Case {
        const char* component;
        const char* field;
    } cases[] = {{R"({"type":"Ex12Card","cardContentObj":"."})", "field 'cardManager'"},
                 {R"({"type":"Ex12CardManager"})", "field 'finalEventTrigger'"},
                 {R"({"type":"Ex30"})", "field 'numberTextMesh'"},
                 {R"({"type":"EXScalePotion","pitionType":"N2B"})", "field 'esl'"},
                 {R"({"type":"EXScaleSpring"})", "field 'exScaleLevel'"},
                 {R"({"type":"EXScale15"})", "field 'cup1Collider'"},
                 {R"({"type":"ExBattery"})", "field 'line1'"}};
    for (const Case& c : cases) {
        const std::vector<std::string> errors = RefusedLevel(c.component);
        // Stops the test here, since front() on an empty vector is undefined.
        ASSERT_FALSE(errors.empty()) << c.component;
        // Only the first error is compared; a bare component may lack several references.
        EXPECT_NE(errors.front().find(c.field), std::string::npos) << c.component << ": " << errors.front();
    }
    // The battery's own wires are wired in its prefab: an instance needs only its pipe.
    Resources::SetRoot(TARVO_SOURCE_ASSETS);
    const std::vector<std::string> errors = RefusedLevel("", R"({"prefab":"Prefabs/Props/Battery","name":"B"})");
    // Exactly one error shows that line1, which the bare ExBattery above was refused for, is
    // filled in by the prefab.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors.front().find("field 'moveAdd'"), std::string::npos) << errors.front();
}
