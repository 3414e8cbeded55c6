/*
 * Fills a message dialog and runs the callback that belongs to the pressed button. The fill
 * methods store texts and callbacks, and both button handlers pass their stored callback to
 * Answer. Answer hides the dialog before or after the callback, as the derived class chooses
 * through HideBeforeCallBack.
 */
#include "ui/DialogPanel.h"

#include "engine/reflect/Register.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/UISound.h"

namespace {
void SetLabel(const eng::Ref<eng::Text>& label, const std::string& s) {
    if (eng::Text* t = label.get(); t && !s.empty()) t->text = s;
}
void SetButtonShown(const eng::Ref<eng::Button>& b, bool on) {
    if (eng::Button* btn = b.get()) btn->gameObject()->SetActive(on);
}
}  // namespace

void DialogPanel::FillOneBtn(const std::string& content, BtnEventCallBack callBack, const std::string& ok) {
    OKCallBack = std::move(callBack);
    if (eng::Text* t = contentText.get()) t->text = content;
    // CancelCallBack may still hold the function of an earlier two-button dialog; hiding the
    // button keeps it out of the player's reach.
    SetButtonShown(cancelButton, false);
    SetLabel(okText, ok);
}

void DialogPanel::FillTwoBtn(const std::string& content, const std::string& ok, const std::string& cancel,
                             BtnEventCallBack okCallBack, BtnEventCallBack cancelCallBack) {
    OKCallBack = std::move(okCallBack);
    CancelCallBack = std::move(cancelCallBack);
    // Needed because an earlier one-button fill of the same dialog may have hidden the button.
    SetButtonShown(cancelButton, true);
    if (eng::Text* t = contentText.get()) t->text = content;
    SetLabel(okText, ok);
    SetLabel(cancelText, cancel);
}

void DialogPanel::BtnEvent() {
    BasePanelUI::BtnEvent();
    if (eng::Button* b = okButton.get()) b->onClick.AddListener(eng::Delegate<void()>::Make<&DialogPanel::OnOKBtnClick>(this));
    if (eng::Button* b = cancelButton.get())
        b->onClick.AddListener(eng::Delegate<void()>::Make<&DialogPanel::OnCancelBtnClick>(this));
}

void DialogPanel::Answer(const BtnEventCallBack& callBack) {
    PlayUIButtonClick();
    BtnEventCallBack cb = callBack;  // a copy: the callback may show the dialog again
    if (HideBeforeCallBack()) {
        // With Hide first, a dialog that the callback shows again is not closed by this press.
        Hide();
        if (cb) cb();
    } else {
        // A null callback is allowed: the button then just hides the dialog.
        if (cb) cb();
        Hide();
    }
}

void DialogPanel::OnOKBtnClick() { Answer(OKCallBack); }
void DialogPanel::OnCancelBtnClick() { Answer(CancelCallBack); }

void DialogPanel::OnRealse() {
    BasePanelUI::OnRealse();
    // Dropping the callbacks also frees whatever they captured.
    OKCallBack = nullptr;
    CancelCallBack = nullptr;
}

TARVO_REGISTER(RegisterDialogPanel) {
    eng::TypeBuilder<DialogPanel>("DialogPanel")
        .Base<BasePanelUI>()
        .Doc("A message with an OK and an optional cancel button (base of the two dialogs).")
        .Field("contentText", &DialogPanel::contentText)
        .Field("okButton", &DialogPanel::okButton)
        .Field("okText", &DialogPanel::okText)
        .Field("cancelButton", &DialogPanel::cancelButton)
        .Field("cancelText", &DialogPanel::cancelText)
        .Method<&DialogPanel::OnOKBtnClick>("OnOKBtnClick")
        .Method<&DialogPanel::OnCancelBtnClick>("OnCancelBtnClick");
}
