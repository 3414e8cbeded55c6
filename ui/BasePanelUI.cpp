#include "ui/BasePanelUI.h"

#include "engine/reflect/Register.h"

TARVO_REGISTER(RegisterBasePanelUI) {
    eng::TypeBuilder<BasePanelUI>("BasePanelUI")
        .Doc("Base of every panel.")
        .Method<&BasePanelUI::Show>("Show")
        .Method<&BasePanelUI::Hide>("Hide");
}
