// The style guide scene: loads cleanly, every label is drawn without missing glyphs, its buttons answer
// mouse and touch, and `tarvo --scene Showcase --screenshot` writes a full-size picture.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Services.h"
#include "engine/render/Renderer.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/Localization.h"
#include "foundation/SoundManager.h"
#include "ui/BasePanelV2.h"
#include "ui/MessageBoxUI.h"
#include "ui/MessageTipUI.h"
#include "ui/ShowcasePanel.h"
#include "ui/UIManager.h"

using namespace eng;

namespace {

// Checks the three letters in bytes 1 to 3 of the signature, then reads width and height as
// big-endian numbers from bytes 16 to 23, the start of the image header. A width of 1920 is stored
// as 00 00 07 80, which gives 7 * 256 + 128. A file shorter than 24 bytes or without the letters
// returns false and leaves w and h as they were.
bool PngSize(const std::string& file, int& w, int& h) {
    std::ifstream f(file, std::ios::binary);
    unsigned char b[24] = {};
    if (!f.read(reinterpret_cast<char*>(b), sizeof b) || b[1] != 'P' || b[2] != 'N' || b[3] != 'G') return false;
    w = (b[16] << 24) | (b[17] << 16) | (b[18] << 8) | b[19];
    h = (b[20] << 24) | (b[21] << 16) | (b[22] << 8) | b[23];
    return true;
}

class ShowcaseTest : public ::testing::Test {
protected:
    // The language is stored before the scene loads because the tests compare English texts. The
    // error count and the sink are also set up first, so errors logged during loading are seen
    // too.
    void SetUp() override {
        Services::Get().Reset(true);
        Resources::SetRoot(TARVO_SOURCE_ASSETS);
        Prefs::Open("");
        Prefs::SetString("systemLanguage", "English");
        Input::Reset();
        errorsBefore = Log::errorCount();
        Log::SetSink([this](LogLevel lv, std::string_view m) {
            if (lv == LogLevel::Error) errorLines.emplace_back(m);
        });
        ASSERT_TRUE(SceneLoader::LoadScene("Showcase"));
    }
    // The sink captures this fixture, so it is taken off here, before the fixture and its
    // errorLines are destroyed.
    void TearDown() override {
        Log::SetSink({});
        Prefs::Close();
        Input::Reset();
    }
    // Each world frame is closed with Input::EndFrame, so an event sent before Step comes ahead of
    // the first of the n frames.
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            w.Frame();
            Input::EndFrame();
        }
    }
    // Uses EXPECT because gtest's ASSERT macros need a function returning void. A missing path is
    // therefore reported but still comes back as null.
    GameObject* At(const std::string& path) {
        GameObject* g = w.FindByPath(path);
        EXPECT_NE(g, nullptr) << path;
        return g;
    }
    // Press and release a pointer (the mouse or finger 0) in the middle of an object's rect.
    void Press(const std::string& path, int pointer) {
        GameObject* g = At(path);
        // This leaves only Press, not the test that called it.
        ASSERT_NE(g, nullptr);
        Vec2 c[4];
        g->GetComponent<RectTransform>()->GetScreenCorners(c);
        // Corners 0 and 2 must be diagonal for this to be the centre; two neighbouring corners
        // would give the middle of an edge.
        Vec2 mid{(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
        // Down and up each get a frame of their own, so one Press moves the world on by two
        // frames.
        Input::Pointer({pointer, PointerPhase::Down, mid, 0});
        Step();
        Input::Pointer({pointer, PointerPhase::Up, mid, 0});
        Step();
    }
    int ShownTips() {
        std::vector<MessageTipUI*> tips;
        At("UIRootCanvas")->GetComponentsInChildren(tips);
        int n = 0;
        for (auto* t : tips) n += t->IsShow();
        return n;
    }
    World w;
    // The log's count runs on from whatever was logged earlier in the process, so a test compares
    // with this value and not with zero.
    int errorsBefore = 0;
    std::vector<std::string> errorLines;
};

TEST_F(ShowcaseTest, LoadsCleanlyAndDrawsEveryLabelWithoutMissingGlyphs) {
    Step(30);
    EXPECT_EQ(Log::errorCount(), errorsBefore);
    // An error-level line passes only if it contains "  rate"; the text of any other is shown in
    // the failure.
    for (const std::string& e : errorLines) EXPECT_NE(e.find("  rate"), std::string::npos) << "unexpected error line: " << e;

    auto* panel = w.FindObjectOfType<ShowcasePanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->soundButtonCount(), kSoundTypeCount);
    for (int i = 0; i < kSoundTypeCount; ++i) {
        // The sound's name serves twice: as the name of the button's object in the list and as the
        // text on its label.
        std::string name = SoundTypeName(SoundType(i));
        GameObject* b = At("UIRootCanvas/Showcase/Root/SoundsCard/Scroll/Content/" + name);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->transform()->Find("Label")->gameObject()->GetComponent<Text>()->text, name);
    }
    EXPECT_EQ(ShownTips(), 3) << "three fly tips at start, all on screen after 1 s";

    testsupport::TempDir dir;
    // The picture has to be rendered before the labels are checked, since lastLayout is read below
    // as the proof that a label was drawn.
    ASSERT_TRUE(Renderer::RenderToPng(dir.File("showcase.png"), 1920, 1080));
    int pw = 0, ph = 0;
    ASSERT_TRUE(PngSize(dir.File("showcase.png"), pw, ph));
    EXPECT_EQ(pw, 1920);
    EXPECT_EQ(ph, 1080);
    EXPECT_GT(Renderer::lastStats().drawCalls, 0);

    std::vector<Text*> labels;
    At("UIRootCanvas")->GetComponentsInChildren(labels);
    int drawn = 0;
    for (Text* t : labels) {
        const std::string path = t->gameObject()->Path();
        EXPECT_FALSE(t->text.empty()) << path;
        const TextLayout* L = t->lastLayout();
        ASSERT_NE(L, nullptr) << path << " was not drawn";
        EXPECT_EQ(L->missingGlyphs, 0) << path << ": " << t->text;
        ++drawn;
    }
    // Without a lower bound, an empty list of labels would let the loop above pass without
    // checking anything.
    EXPECT_GT(drawn, 60);
    std::vector<LanguageSample*> samples;
    At("UIRootCanvas")->GetComponentsInChildren(samples);
    std::string all;
    // The line break keeps a wanted word from being found across the end of one sample and the
    // start of the next.
    for (auto* s : samples) all += s->gameObject()->GetComponent<Text>()->text + "\n";
    for (const char* want : {"套路大冒险", "套路大冒險", "Español", "Jugar", "日本語", "한국어"})
        EXPECT_NE(all.find(want), std::string::npos) << want << " in\n" << all;
}

TEST_F(ShowcaseTest, ButtonsAnswerMouseAndTouch) {
    Step();
    const std::string demo = "UIRootCanvas/Showcase/Root/LanguagesCard/Demo/";
    auto* pop = At("UIRootCanvas/PopPanel")->GetComponent<BasePanelV2>();
    Press(demo + "PopBtn", Input::kMouse);
    EXPECT_TRUE(pop->IsShow());
    // The panel gets ten frames after opening before its close button is pressed, and ten more
    // before it must be hidden. The message box further down must be hidden as soon as its press
    // is over.
    Step(10);
    Press("UIRootCanvas/PopPanel/Root/Window/CloseBtn", 0);  // a finger
    Step(10);
    EXPECT_FALSE(pop->IsShow());

    Press(demo + "QuestionBtn", 0);
    auto* ui = UIManager::Instance();
    ASSERT_TRUE(ui->messageBoxUI->IsShow());
    EXPECT_EQ(ui->messageBoxUI->contentText->text, "Do you like this style?");
    // ShownTips counts the tips of the whole canvas, so with the three from the start still up the
    // answer would make four instead of one.
    Step(60);  // the start-up tips are gone
    Press("UIRootCanvas/MessageBoxUI/Root/Buttons/OkBtn", Input::kMouse);
    EXPECT_FALSE(ui->messageBoxUI->IsShow());
    EXPECT_EQ(ShownTips(), 1) << "the answer comes as a fly tip";

    // The pointer is fetched before the language changes, so the check below shows that this same
    // Text is updated in place.
    Text* heading = At("UIRootCanvas/Showcase/Root/ButtonsCard/Heading")->GetComponent<Text>();
    EXPECT_EQ(heading->text, "Buttons");
    Press("UIRootCanvas/Showcase/Root/Header/Languages/Lang_zh", 0);
    EXPECT_EQ(Localization::Instance()->curLanguage, SystemLanguage::Chinese);
    EXPECT_EQ(heading->text, "按钮") << "the panel's labels follow the language change";
    EXPECT_EQ(At(demo + "PopBtn/Label")->GetComponent<Text>()->text, "弹出面板");
    // SetUp stored "English" under this key, so the button must have overwritten it.
    EXPECT_EQ(Prefs::GetString("systemLanguage", ""), "Chinese");
}

TEST(ShowcaseRun, HeadlessScreenshotIsFullSize) {
    testsupport::TempDir d;
    // Needs no fixture, as the program runs on its own with a temporary data folder. With "-" the
    // report arrives in r.out, where it is searched as plain text.
    auto r = testsupport::RunTarvo({"--headless", "--data-dir", d.path(), "--scene", "Showcase", "--seconds", "1", "--screenshot",
                                    d.File("out.png"), "--report", "-"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    int w = 0, h = 0;
    ASSERT_TRUE(PngSize(d.File("out.png"), w, h));
    EXPECT_EQ(w, 1920);
    EXPECT_EQ(h, 1080);
    EXPECT_NE(r.out.find("\"errors\": 0"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"Showcase\""), std::string::npos) << r.out;
}

}  // namespace
