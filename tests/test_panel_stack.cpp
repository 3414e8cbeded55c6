// The open panels' stack: order of opening, Back through the top panel, modal panels, and the
// registry the panels join when they start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/platform/Services.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "ui/BasePanelUI.h"
#include "ui/MessageBoxUI.h"
#include "ui/MessageTipUI.h"
#include "ui/UIManager.h"

using namespace eng;

namespace {

// A panel whose Back can be told to do nothing, and that says whether it stops Back then.
class ProbePanel : public BasePanelUI {
public:
    bool acts = true;
    bool modal = true;
    int backs = 0;
    // Counts the call before choosing an answer, so a refused Back is counted too. With acts off
    // it returns false without reaching the base class, and the panel stays open.
    bool OnBack() override {
        ++backs;
        return acts ? BasePanelUI::OnBack() : false;
    }
    bool BackModal() const override { return modal; }
};

class PanelStackTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Services and Prefs are reached through static calls and are not members of the fixture,
        // so they are set up afresh for each test.
        Services::Get().Reset(true);
        Prefs::Open("");
        GameObject* canvas = w.CreateObject("UIRootCanvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        ui = canvas->AddComponent<UIManager>();
        for (const char* n : {"A", "B", "C"}) panels.push_back(Make<ProbePanel>(n));
        // Panels join the registry when they start, which takes a frame; without this one
        // FindPanel would not see A, B and C.
        w.Frame();
    }
    void TearDown() override { Prefs::Close(); }

    // Builds a panel under the manager with a separate Root child. Only the root is switched off:
    // the panel begins closed while its own object stays active and can start.
    template <class T>
    T* Make(const std::string& name) {
        GameObject* g = w.CreateObject(name, ui->transform());
        g->AddComponent<RectTransform>();
        T* p = g->AddComponent<T>();
        GameObject* root = w.CreateObject("Root", g->transform());
        p->rootRect = root->AddComponent<RectTransform>();
        root->SetActive(false);
        return p;
    }
    std::vector<std::string> Open() { return ui->openPanels.Names(); }

    World w;
    UIManager* ui = nullptr;
    std::vector<ProbePanel*> panels;
};

TEST_F(PanelStackTest, PanelsStackInTheOrderTheyOpenAndBackClosesFromTheTop) {
    ProbePanel *a = panels[0], *b = panels[1], *c = panels[2];
    a->Show();
    b->Show();
    c->Show();
    EXPECT_EQ(Open(), (std::vector<std::string>{"A", "B", "C"}));
    b->Show();  // opened again: back on top
    EXPECT_EQ(Open(), (std::vector<std::string>{"A", "C", "B"}));

    EXPECT_TRUE(UIManager::Back());
    EXPECT_FALSE(b->IsShow());
    EXPECT_TRUE(c->IsShow());
    EXPECT_EQ(Open(), (std::vector<std::string>{"A", "C"}));
    EXPECT_TRUE(UIManager::Back());
    EXPECT_TRUE(UIManager::Back());
    EXPECT_FALSE(a->IsShow());
    EXPECT_FALSE(UIManager::Back());  // nothing open
    // One call each for B, C and A. The fourth Back found an empty stack and asked no panel.
    EXPECT_EQ(a->backs + b->backs + c->backs, 3);
}

TEST_F(PanelStackTest, AModalPanelStopsBackAndAPlainOneLetsItThrough) {
    struct Case {
        bool modal;
        bool underClosed;
    };
    // The top panel refuses Back in both rounds. When modal, it ends the search and Back returns
    // false; when plain, Back goes on to the lower panel, closes it and returns true.
    for (Case k : {Case{true, false}, Case{false, true}}) {
        ProbePanel *under = panels[0], *top = panels[1];
        under->Show();
        top->Show();
        top->acts = false;
        top->modal = k.modal;
        EXPECT_EQ(UIManager::Back(), k.underClosed) << "modal " << k.modal;
        EXPECT_TRUE(top->IsShow());
        EXPECT_EQ(under->IsShow(), !k.underClosed) << "modal " << k.modal;
        // Back never closes the top panel here, so Hide() does; the next round reuses both panels
        // and needs an empty stack.
        top->Hide();
        under->Hide();
        EXPECT_EQ(ui->openPanels.Size(), 0);
    }
}

TEST_F(PanelStackTest, APanelClosedBehindTheStacksBackOrDestroyedIsDropped) {
    ProbePanel *a = panels[0], *b = panels[1], *c = panels[2];
    a->Show();
    b->Show();
    c->Show();
    c->rootRect->gameObject()->SetActive(false);  // switched off by hand, not through Hide()
    w.Destroy(b->gameObject());
    w.Frame();
    // Hide() ran for neither B nor C, yet both are gone from the list.
    EXPECT_EQ(Open(), (std::vector<std::string>{"A"}));
    EXPECT_TRUE(UIManager::Back());
    EXPECT_FALSE(a->IsShow());
    EXPECT_EQ(c->backs, 0);
}

TEST_F(PanelStackTest, DialogsHoldBackAndFlyTipsNeverJoinTheStack) {
    MessageBoxUI* box = Make<MessageBoxUI>("Box");
    MessageTipUI* tip = Make<MessageTipUI>("Tip");
    w.Frame();
    panels[0]->Show();
    box->ShowMessageOneBtn("sure?", [] {});
    tip->Show();
    // The tip was shown last, so it would stand on top of the box if it had joined.
    EXPECT_EQ(Open(), (std::vector<std::string>{"A", "Box"}));
    EXPECT_FALSE(UIManager::Back());  // the box wants an answer; the panel under it stays
    EXPECT_TRUE(box->IsShow());
    EXPECT_TRUE(panels[0]->IsShow());
}

TEST_F(PanelStackTest, PanelsRegisterThemselvesWhenTheyStart) {
    // Three panels of this type have started; the lookup gives the first one made.
    EXPECT_EQ(UIManager::FindPanel<ProbePanel>(), panels[0]);
    EXPECT_EQ(UIManager::FindPanel<MessageBoxUI>(), nullptr);
    MessageBoxUI* box = Make<MessageBoxUI>("Box");
    EXPECT_EQ(UIManager::FindPanel<MessageBoxUI>(), nullptr);  // not started yet
    w.Frame();
    EXPECT_EQ(UIManager::FindPanel<MessageBoxUI>(), box);
    w.Destroy(box->gameObject());
    w.Frame();
    EXPECT_EQ(UIManager::FindPanel<MessageBoxUI>(), nullptr);
}

}  // namespace
