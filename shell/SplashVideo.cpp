/*
 * Plays the splash movie and, once the player calls back, schedules the load of the main scene;
 * also switches the level harness between its menus and its unit, and registers both components
 * with their fields.
 */
#include "shell/SplashVideo.h"

#include "engine/assets/SceneLoader.h"
#include "engine/core/World.h"
#include "engine/platform/Services.h"
#include "engine/reflect/Register.h"

void LoadSceneSoon(const std::string& name) {
    eng::W().Schedule(0, [name] { eng::SceneLoader::LoadScene(name); });
}

void SplashVideo::Start() {
    // Copied into the callback, which therefore reads no member of a component that may be gone
    // when the movie ends.
    std::string scene = mainScene;
    eng::Services::Get().video().PlayFullScreen(videoUrl, [scene] { LoadSceneSoon(scene); });
}

void ZLevelEditor::Start() {
    if (uiRoot) uiRoot->SetActive(!test);
    if (uiBG) uiBG->SetActive(!test);
    if (unit) unit->SetActive(test);
}

TARVO_REGISTER(RegisterShellScenes) {
    eng::TypeBuilder<SplashVideo>("SplashVideo")
        .Doc("Plays videoUrl full screen (skippable by a touch), then loads mainScene.")
        .Field("videoUrl", &SplashVideo::videoUrl)
        .Field("mainScene", &SplashVideo::mainScene);
    eng::TypeBuilder<ZLevelEditor>("ZLevelEditor")
        .Doc("Level-authoring harness: uiRoot and uiBG show exactly when test is false, unit when it is true.")
        .Field("uiRoot", &ZLevelEditor::uiRoot)
        .Field("uiBG", &ZLevelEditor::uiBG)
        .Field("unit", &ZLevelEditor::unit)
        .Field("test", &ZLevelEditor::test);
}
