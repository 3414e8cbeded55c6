/*
 * Serves the whole interface from one object that survives scene changes: it fits the canvas
 * reference resolution to the screen, forwards message boxes, queues fly tips and keeps a list of
 * panels. ShowFlyTip only queues a text; ShowFlyTipRepeat takes one entry per run and schedules
 * itself again until it finds the queue empty. Finished tips return to messageTipList for reuse.
 * The static panel methods cope with a missing manager or world.
 */
#include "ui/UIManager.h"

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/reflect/Register.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "foundation/UrlConfig.h"
#include "foundation/Util.h"
#include "ui/BasePanelV2.h"
#include "ui/MessageBoxUI.h"

using eng::Log;

UIManager::UIManager()
    // The first row promotes the studio's maze game (its picture shows it), the second the players' group.
    : adsDataArray{AdsPanelData(ETipType::OPEN_URL, EGameType::Title16, "com.tarvo.tarvomaze",
                                UrlConfig::Get(UrlConfig::PromoGamePage), "ads_game"),
                   AdsPanelData(ETipType::QUN, EGameType::None, "", UrlConfig::Get(UrlConfig::QQGroup), "ads_group")} {}

void UIManager::Awake() {
    SetInstance(this);
    eng::W().DontDestroyOnLoad(gameObject());
}

void UIManager::ReferenceFor(int w, int h, int big, int small, int& refW, int& refH) {
    // A square screen counts as landscape. With big 1920 and small 1080, a 750x1334 screen gets a
    // reference of 1080x1920, and 1334x750 gets 1920x1080.
    bool portrait = w < h;
    refW = portrait ? small : big;
    refH = portrait ? big : small;
}

void UIManager::Start() {
    // The result is ignored because the first fit has to happen either way.
    screen_.Changed();
    FitReference();
}

void UIManager::Update() {
    if (screen_.Changed()) FitReference();
}

void UIManager::FitReference() {
    eng::CanvasScaler* scaler = canvasScaler.get();
    if (!scaler) return;
    eng::Vec2 screen = eng::UIScreenSize();
    int rw = 0, rh = 0;
    ReferenceFor(int(screen.x), int(screen.y), screenBig, screenSmall, rw, rh);
    scaler->SetReferenceResolution({float(rw), float(rh)});
}

void UIManager::ShowFlyTip(const std::string& tip, float durTime) {
    tipDataQueue.emplace_back(tip, durTime);
    // While the flag is set a repeat is already scheduled and will reach the new entry. Starting
    // another here would run two chains and break the spacing.
    if (!isShowFlyTip) ShowFlyTipRepeat();
}

void UIManager::ShowFlyTipRepeat() {
    if (tipDataQueue.empty()) {
        // The flag is cleared only here, one interval after the last tip. Three tips queued
        // together appear at 0, 1 and 2 intervals, and the run at 3 ends the chain.
        isShowFlyTip = false;
        return;
    }
    isShowFlyTip = true;
    FlyTipData entry = std::move(tipDataQueue.front());
    tipDataQueue.pop_front();

    MessageTipUI* tip = nullptr;
    while (!tip && !messageTipList.empty()) {
        tip = messageTipList.front().get();  // a destroyed tip is skipped
        messageTipList.erase(messageTipList.begin());
    }
    // A copy of the template is made only when no finished tip can be reused, so the number of
    // copies follows how many tips overlap.
    if (!tip && messageTipUI) {
        eng::GameObject* tmpl = messageTipUI->gameObject();
        eng::Transform* parent = rootCanvas ? rootCanvas->transform() : tmpl->transform()->parent();
        tip = Util::CreateItem<MessageTipUI>(tmpl, parent);
    }
    if (tip) {
        // The tip reports back after its duration, when it or the manager may be gone, so both are
        // held as references and the manager is tested before use.
        eng::Ref<MessageTipUI> self = tip;
        eng::Ref<UIManager> mgr = this;
        tip->ShowTip(entry.tip, [mgr, self] {
            if (UIManager* m = mgr.get()) m->messageTipList.push_back(self);
        }, entry.duration);
        tip->transform()->SetAsLastSibling();
    } else {
        Log::Error("UIManager: no fly tip template; dropped \"" + entry.tip + "\"");
    }
    // This runs even when a tip was dropped for want of a template, so the rest of the queue is
    // still worked through and the flag gets cleared.
    Invoke("ShowFlyTipRepeat", kFlyTipInterval, [this] { ShowFlyTipRepeat(); });
}

void UIManager::ShowOneBtnBox(const std::string& content, const std::string& btnText, BtnEventCallBack callBack) {
    if (MessageBoxUI* box = messageBoxUI.get()) box->ShowMessageOneBtn(content, std::move(callBack), btnText);
    else Log::Error("UIManager: no message box in the scene");
}

void UIManager::ShowTwoBtnBox(const std::string& content, const std::string& okText, const std::string& cancelText,
                              BtnEventCallBack okCallBack, BtnEventCallBack cancelCallBack) {
    if (MessageBoxUI* box = messageBoxUI.get())
        box->ShowMessageTwoBtn(content, okText, cancelText, std::move(okCallBack), std::move(cancelCallBack));
    else Log::Error("UIManager: no message box in the scene");
}

const eng::SpriteInfo* UIManager::GetGameIcon(const std::string& _iconName) {
    std::string name = "UI/Art/ICON/" + _iconName;
    std::string path;
    // Resolve is used only to test that the picture exists; the sprite is then fetched by the name
    // without its extension. Callers must expect null for an empty or unknown icon name.
    if (_iconName.empty() || !eng::Resources::Resolve(name, ".png", path)) {
        Log::Error("获取ICON 失败，icon名字 ： " + _iconName);
        return nullptr;
    }
    return eng::Sprites::Get(name);
}

eng::RectTransform* UIManager::GetRectTransform() {
    auto* rt = gameObject()->GetComponent<eng::RectTransform>();
    if (!rt) Log::Error("GetManagerRecttransform is null");
    return rt;
}

void UIManager::RegisterPanel(eng::Component* panel) {
    UIManager* ui = Current();
    if (!ui || !panel) return;
    // Registering a panel twice keeps a single entry. References to destroyed panels are dropped
    // only when a new one is added, so readers of the list must still check for null.
    for (const eng::Ref<eng::Component>& r : ui->panels)
        if (r.get() == panel) return;
    std::erase_if(ui->panels, [](const eng::Ref<eng::Component>& r) { return !r.get(); });
    ui->panels.emplace_back(panel);
}

std::vector<std::string> UIManager::ShownPanels() {
    std::vector<std::string> names;
    if (!eng::World::Exists()) return names;
    std::vector<eng::Component*> all;
    eng::W().FindObjectsOfType(all);
    for (eng::Component* c : all) {
        bool shown = false;
        // Fly tips are also BasePanelUI objects but are not counted as shown panels. BasePanelV2
        // is tested separately because it is a different panel base.
        if (auto* p = dynamic_cast<BasePanelUI*>(c)) shown = p->IsShow() && !dynamic_cast<MessageTipUI*>(c);
        else if (auto* v = dynamic_cast<BasePanelV2*>(c)) shown = v->IsShow();
        if (shown) names.push_back(c->gameObject()->name());
    }
    return names;
}

TARVO_REGISTER(RegisterUIManager) {
    eng::TypeBuilder<UIManager>("UIManager")
        .Order(-900)
        .Doc("Owner of the root canvas: reference resolution, the message box, fly tips, shared panels.")
        .Field("screenBig", &UIManager::screenBig)
        .Field("screenSmall", &UIManager::screenSmall)
        .Field("canvasScaler", &UIManager::canvasScaler)
        .Field("rootCanvas", &UIManager::rootCanvas)
        .Field("messageBoxUI", &UIManager::messageBoxUI)
        .Field("messageTipUI", &UIManager::messageTipUI)
        .Field("thanksUI", &UIManager::thanksUI)
        .Field("loadingPanel", &UIManager::loadingPanel)
        .Field("tapLoginPanel", &UIManager::tapLoginPanel)
        .Method<&UIManager::ShowFlyTipRepeat>("ShowFlyTipRepeat");
}
