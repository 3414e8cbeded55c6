/*
 * Starts a timer when the component starts and, once it runs out, asks for the scene named in
 * NextScene to be loaded.
 */
#include "ui/LogoPanel.h"

#include "engine/core/Log.h"
#include "engine/reflect/Register.h"
#include "shell/SplashVideo.h"

void LogoPanel::Start() {
    Invoke("LoadGameScene", logoDurTime, [this] { LoadGameScene(); });
}

void LogoPanel::LoadGameScene() {
    // Read only when the timer fires, so NextScene can still be set until then.
    if (NextScene.empty()) {
        eng::Log::Error("LogoPanel: no NextScene set, the logo screen stays");
        return;
    }
    LoadSceneSoon(NextScene);
}

TARVO_REGISTER(RegisterLogoPanel) {
    eng::TypeBuilder<LogoPanel>("LogoPanel")
        .Doc("Logo screen: loads NextScene after logoDurTime seconds.")
        .Field("logoDurTime", &LogoPanel::logoDurTime)
        .Field("NextScene", &LogoPanel::NextScene)
        .Method<&LogoPanel::LoadGameScene>("LoadGameScene");
}
