// The consent question of the older ad manager: the title's name in its text, the clickable policy
// names, agree and refuse.
#include "ads/SDKManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "test_gamepanels_fixture.h"
#include "ui/PolicyPanel.h"
#include "ui/PrivacyUI.h"
#include "ui/UIManager.h"

namespace {
// Both this path and the next two start at the UI root. Hyper() and Label() look the object up
// again on every call, so a test that calls Boot() more than once never works with a pointer from
// an earlier boot.
constexpr const char* kMsg = "UIRootCanvas/PrivacyUI/Root/Window/Message";
constexpr const char* kOk = "UIRootCanvas/PrivacyUI/Root/Window/Buttons/OkButton";
constexpr const char* kCancel = "UIRootCanvas/PrivacyUI/Root/Window/Buttons/CancelButton";
}  // namespace

class PrivacyPromptTest : public GamePanelsTest {
protected:
    PrivacyUI* Prompt() { return UIManager::FindPanel<PrivacyUI>(); }
    PrivacyHyperText* Hyper() { return eng::W().FindByPath(kMsg)->GetComponent<PrivacyHyperText>(); }
    eng::Text* Label() { return eng::W().FindByPath(kMsg)->GetComponent<eng::Text>(); }
    // Centre of the glyphs of `entry`, in the label's local units, found by scanning the label.
    bool FindSpan(int entry, eng::Vec2& at) {
        // Scans from the top edge down and from left to right in steps of 6 units, and stops at
        // the first grid point that EntryAt() assigns to the entry. When nothing is hit, `at`
        // keeps its old value, so callers must check the result first.
        auto* rt = eng::W().FindByPath(kMsg)->GetComponent<eng::RectTransform>();
        eng::UIRect r = rt->rect();
        for (float y = r.y + r.height; y > r.y; y -= 6)
            for (float x = r.x; x < r.x + r.width; x += 6)
                if (Hyper()->EntryAt({x, y}) == entry) {
                    at = {x, y};
                    return true;
                }
        return false;
    }
};

TEST_F(PrivacyPromptTest, TheTextNamesTheTitleAndBothPolicyNamesOpenTheirDocuments) {
    // Each pass boots afresh in one language and ends with its own TearDown(). GoogleTest calls
    // TearDown() once more after the body, so the fixture's version has to bear a second call.
    for (auto lang : {eng::SystemLanguage::ChineseSimplified, eng::SystemLanguage::English}) {
        SCOPED_TRACE(int(lang));
        Boot(EChannelType::HYKB, lang);
        Prompt()->ShowPrivacyUI("", "", nullptr, nullptr);
        const std::string plain = Hyper()->plainText();
        EXPECT_EQ(plain.find("GameName"), std::string::npos);
        EXPECT_NE(plain.find(Main::Instance()->GetCurVeskGameData()->GameName()), std::string::npos);
        ASSERT_EQ(Hyper()->ranges().size(), 2u);
        // Ranges are offsets into plainText(), which has no colour tags. Cutting them out of
        // Label()->text would give the wrong words.
        EXPECT_EQ(plain.substr(Hyper()->ranges()[0].start, Hyper()->ranges()[0].length), PrivacyUI::PrivacySpan());
        if (lang == eng::SystemLanguage::ChineseSimplified) EXPECT_EQ(PrivacyUI::PrivacySpan(), PrivacyUI::privacyStr);
        // The spans are drawn in their colour, and a tap on each opens its document in the reader.
        EXPECT_NE(Label()->text.find("<color="), std::string::npos);
        // Same order as the ranges: entry 0 is the privacy policy, entry 1 the user agreement.
        const PolicyPanel::Document docs[] = {PolicyPanel::Document::Privacy, PolicyPanel::Document::UserAgreement};
        for (int i = 0; i < 2; ++i) {
            eng::Vec2 at;
            ASSERT_TRUE(FindSpan(i, at)) << i;
            eng::PointerEventData e;
            auto* rt = eng::W().FindByPath(kMsg)->GetComponent<eng::RectTransform>();
            eng::Vec2 c[4];
            rt->GetScreenCorners(c);
            // Back from local units to the screen: the label's corners span its rect.
            eng::UIRect r = rt->rect();
            float fx = (at.x - r.x) / r.width, fy = (at.y - r.y) / r.height;
            // Taking the extremes of all four corners makes the order of the corners irrelevant,
            // but it holds only for a label that is not rotated.
            float minX = std::min({c[0].x, c[1].x, c[2].x, c[3].x}), maxX = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
            float minY = std::min({c[0].y, c[1].y, c[2].y, c[3].y}), maxY = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
            // Local y and screen y run in opposite directions, hence the subtraction: fy = 1 gives
            // minY and fy = 0 gives maxY.
            e.position = {minX + fx * (maxX - minX), maxY - fy * (maxY - minY)};
            Hyper()->OnPointerClick(e);
            PolicyPanel* reader = UIManager::FindPanel<PolicyPanel>();
            ASSERT_TRUE(reader->IsShow()) << i;
            EXPECT_EQ(reader->shown, docs[i]);
            // Closed before the next pass, so that IsShow() there proves the new click opened the
            // reader.
            reader->Hide();
        }
        // Plain words open nothing.
        EXPECT_EQ(Hyper()->EntryAt({-1e5f, -1e5f}), -1);
        TearDown();
    }
}

TEST_F(PrivacyPromptTest, SpansAreTakenAtTheirFirstOccurrenceAndEmptyEntriesAreIgnored) {
    Boot();
    PrivacyHyperText* h = Hyper();
    // Drops the entries registered by the prompt itself. It also puts untagged text back into the
    // label, as the end of the test shows, so it runs before the new text is assigned.
    h->RemoveListeners();
    Label()->text = "read A, then A again; B";
    h->OnClick("A", eng::Color{1, 0, 0, 1}, [](const std::string&) {});
    h->OnClick("", eng::Color{1, 0, 0, 1}, [](const std::string&) {});
    h->OnClick("B", eng::Color{1, 0, 0, 1}, nullptr);
    h->OnClick("Z", [](const std::string&) {});  // absent from the text: no span
    // Four registrations leave two entries, and after AddListeners() only A has a range: the B
    // registered with a null callback stays uncoloured in the label.
    ASSERT_EQ(h->entries.size(), 2u);
    h->AddListeners();
    ASSERT_EQ(h->ranges().size(), 1u);
    // Counted in the untagged text: "read " takes offsets 0 to 4, so A is at 5. In the tagged text
    // the letter itself stands further on, behind the opening tag.
    EXPECT_EQ(h->ranges()[0].start, 5u);
    EXPECT_EQ(Label()->text, "read <color=#FF0000>A</color>, then A again; B");
    h->RemoveListeners();
    EXPECT_TRUE(h->entries.empty());
    EXPECT_EQ(Label()->text, "read A, then A again; B");
}

TEST_F(PrivacyPromptTest, RefusingKeepsTheQuestionAgreeingClosesItAndStartsTheServices) {
    Boot(EChannelType::TapTap);
    SDKManager* old = SDKManager::Instance();
    // The manager needs its panel before InitSDKManager(), which raises the question while consent
    // is still missing.
    old->privacyUI = Prompt();
    old->InitSDKManager();
    Frames(1);
    ASSERT_TRUE(Prompt()->IsShow());
    EXPECT_EQ(TextAt(std::string(kOk) + "/Label"), "Agree");
    EXPECT_EQ(ClickSounds(kCancel), 1);
    EXPECT_TRUE(Prompt()->IsShow());
    EXPECT_FALSE(eng::W().quitRequested());  // not on Android
    // Back() reports the key press as handled, yet the question stays open: neither refusing nor
    // going back gets past it, and the stored answer remains 0.
    EXPECT_TRUE(UIManager::Back());
    EXPECT_TRUE(Prompt()->IsShow());
    EXPECT_EQ(eng::Prefs::GetInt(SDKManager::KEY_SHOW_PRIVACY, 0), 0);
    Click(kOk);
    EXPECT_FALSE(Prompt()->IsShow());
    EXPECT_EQ(eng::Prefs::GetInt(SDKManager::KEY_SHOW_PRIVACY, 0), 1);
    EXPECT_EQ(Count("sdk manager init finish"), 1);
    EXPECT_FALSE(old->NeedsConsent());
}
