#pragma once
// Owner of the UI root canvas: the canvas's reference resolution, the shared message box, the stream
// of fly tips and a few shared panels. It sits on the "UIRootCanvas" object (its rect is the canvas's).
#include <array>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/ScreenWatch.h"
#include "foundation/Singleton.h"
#include "ui/AdsPanelData.h"
#include "ui/MessageTipUI.h"
#include "ui/PanelStack.h"

namespace eng {
class Canvas;
class CanvasScaler;
class RectTransform;
struct SpriteInfo;
}  // namespace eng
class MessageBoxUI;

class UIManager : public Singleton<UIManager> {
public:
    using BtnEventCallBack = BasePanelUI::BtnEventCallBack;
    static constexpr double kFlyTipInterval = 0.3;  // seconds between the starts of two fly tips

    int screenBig = 1920;
    int screenSmall = 1080;
    eng::Ref<eng::CanvasScaler> canvasScaler;
    eng::Ref<eng::Canvas> rootCanvas;  // fly tips are created under it
    eng::Ref<MessageBoxUI> messageBoxUI;
    eng::Ref<MessageTipUI> messageTipUI;  // template of the fly tips
    // Panels told elsewhere (thank-you, loading, channel login); their own classes narrow them.
    eng::Ref<BasePanelUI> thanksUI;
    eng::Ref<BasePanelUI> loadingPanel;
    eng::Ref<BasePanelUI> tapLoginPanel;
    std::vector<eng::Ref<MessageTipUI>> messageTipList;  // tips free for reuse
    std::deque<FlyTipData> tipDataQueue;                  // waiting, oldest first
    bool isShowFlyTip = false;                            // the pump is running
    std::array<AdsPanelData, 2> adsDataArray;
    // The open panels, the last opened on top; Escape and Back ask the top one.
    PanelStack openPanels;
    // Every panel of the scene, registered by the panel itself when it starts.
    std::vector<eng::Ref<eng::Component>> panels;

    UIManager();
    void Awake() override;
    // Sets the reference resolution from the screen's shape, and again whenever the screen turns.
    void Start() override;
    void Update() override;
    void FitReference();

    // Queues a message that floats up and hides after `durTime` seconds.
    void ShowFlyTip(const std::string& tip, float durTime = 2);
    // The pump: shows the oldest waiting tip and calls itself again after 0.3 s.
    void ShowFlyTipRepeat();
    void ShowOneBtnBox(const std::string& content, const std::string& btnText, BtnEventCallBack callBack);
    void ShowTwoBtnBox(const std::string& content, const std::string& okText, const std::string& cancelText,
                       BtnEventCallBack okCallBack, BtnEventCallBack cancelCallBack);
    // The sprite "UI/Art/ICON/" + name; nullptr (and an error line) when there is none.
    const eng::SpriteInfo* GetGameIcon(const std::string& _iconName);
    // The manager's own rect (the canvas's); nullptr (and an error line) when it has none.
    eng::RectTransform* GetRectTransform();

    // The reference resolution for a w×h screen: (small, big) in portrait, else (big, small).
    static void ReferenceFor(int w, int h, int big, int small, int& refW, int& refH);
    // Names of the panels now shown (fly tips left out), in scene order.
    static std::vector<std::string> ShownPanels();

    // The live manager, when there is one (none is created).
    static UIManager* Current() { return HasInstance() ? Instance() : nullptr; }
    // Adds a panel to the registry (once).
    static void RegisterPanel(eng::Component* panel);
    // The registered panel of type T; nullptr when the scene has none.
    template <class T>
    static T* FindPanel() {
        if (UIManager* ui = Current())
            for (const eng::Ref<eng::Component>& r : ui->panels)
                if (T* p = dynamic_cast<T*>(r.get())) return p;
        return nullptr;
    }
    // The open panels' stack; nullptr without a manager.
    static PanelStack* Stack() {
        UIManager* ui = Current();
        return ui ? &ui->openPanels : nullptr;
    }
    // One step back through the top panel: true when something happened.
    static bool Back() {
        PanelStack* s = Stack();
        return s && s->Back();
    }

private:
    eng::ScreenWatch screen_;
};
