// Level scripting that listens to the in-game panels: pause button, pause panel hiding, jump button place.
#include "test_gamepanels_fixture.h"

#include "engine/assets/AssetLoader.h"
#include "scripting/PanelTriggers.h"
#include "scripting/Triggers.h"

namespace {
// Runs level scripts against the live play and pause panels. Each test boots the game, clicks its
// way into a level and places a small JSON-built piece there; panel events then reach the piece's
// triggers, or a script component on the piece moves a button of the play panel. Place() needs a
// running level, because it parents the new copy to the current one.
class PanelTriggersTest : public GamePanelsTest {
protected:
    // Places a small scripted object into the running level.
    eng::GameObject* Place(const std::string& json) {
        std::vector<std::string> errors;
        eng::GameObject* proto = eng::AssetLoader::Build(json, "WLevel/Piece.json", errors);
        // ASSERT_NE works only in functions returning void, so a failed build is reported here and
        // the null is handed to the caller.
        EXPECT_NE(proto, nullptr) << (errors.empty() ? "" : errors.front());
        return proto ? eng::W().Instantiate(proto, gc->curGameLevel->transform()) : nullptr;
    }
};
}  // namespace

TEST_F(PanelTriggersTest, PauseClickAndPausePanelHideFireTheirTriggersWhileEnabled) {
    Boot();
    Click(std::string(kStart) + "LevelButton");
    Click(std::string(kGrid) + "Level1");
    Frames(2);
    // Each trigger switches off a different sibling, so A going off means the pause click was
    // heard and B going off means the pause panel hid.
    eng::GameObject* piece = Place(R"({"kind":"prefab","root":{"name":"Piece","children":[
      {"name":"OnPause","components":[{"type":"TriggerOnPause","m_voidEvent":[{"call":"A.SetActive","arg":false}]}]},
      {"name":"OnHide","components":[{"type":"TriggerOnPausePanelHide","m_voidEvent":[{"call":"B.SetActive","arg":false}]}]},
      {"name":"A"},{"name":"B"}]}})");
    ASSERT_NE(piece, nullptr);
    // Gives the triggers a frame to start before the first click.
    Frames(1);
    eng::GameObject* a = piece->transform()->Find("A")->gameObject();
    eng::GameObject* b = piece->transform()->Find("B")->gameObject();
    Click(std::string(kPlay) + "PauseButton");
    EXPECT_FALSE(a->activeSelf());
    EXPECT_TRUE(b->activeSelf());
    Click(std::string(kPause) + "ContinueButton");
    EXPECT_FALSE(b->activeSelf());
    // A disabled trigger no longer listens.
    a->SetActive(true);
    piece->transform()->Find("OnPause")->gameObject()->GetComponent<TriggerOnPause>()->SetEnabled(false);
    Click(std::string(kPlay) + "PauseButton");
    EXPECT_TRUE(a->activeSelf());
}

TEST_F(PanelTriggersTest, TheJumpButtonMovesToTheRaisedPlaceAndBack) {
    Boot();
    Click(std::string(kStart) + "LevelButton");
    Click(std::string(kGrid) + "Level1");
    Frames(2);
    eng::GameObject* piece = Place(R"({"kind":"prefab","root":{"name":"Mover","components":[{"type":"EventSetJumpBtnPos"}]}})");
    auto* mover = piece->GetComponent<EventSetJumpBtnPos>();
    PlayPanel* play = gc->playPanel.get();
    ASSERT_NE(play, nullptr);
    // Kept before the move, since both places are checked against it: 350 higher, then exactly
    // back.
    eng::Vec2 normal = play->jumpBtnNormalPos;
    mover->SetJumpBtnCenterPos();
    EXPECT_EQ(play->jumpButtonRect->transform()->localPosition().xy(), normal + eng::Vec2(0, 350));
    mover->SetJumpBtnNormalPos();
    EXPECT_EQ(play->jumpButtonRect->transform()->localPosition().xy(), normal);
}
