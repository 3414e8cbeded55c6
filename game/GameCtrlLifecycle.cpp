// The life of a level: load, play, game over, result hand-over, release.
#include <cmath>

#include "actors/FollowCamera.h"
#include "actors/UnitAnimation.h"
#include "actors/UnitMovement.h"
#include "ads/SDKManagerV2.h"
#include "ads/UmengSDK.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/Services.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/SoundManager.h"
#include "gadgets/TargetCtrl.h"
#include "game/AchievementCtrl.h"
#include "game/GameCtrl.h"
#include "game/SolutionDemo.h"
#include "game/GameLevel.h"
#include "engine/render/Camera.h"

using eng::Log;
using eng::Vec3;

// Each reference is tested, so this also works when no level is loaded. curLevelId and
// curLevelData are left alone, which lets ResetCurLevel load the same level again.
void GameCtrl::ReleaseCurLevel() {
    // The unit and the goal are detached first so that they survive the level's destruction.
    if (UnitMovement* u = curUnit.get()) {
        // Stays inactive until LoadLevel has a new level to place it in.
        u->gameObject()->SetActive(false);
        u->transform()->SetParent(nullptr, true);
    }
    if (TargetCtrl* t = curTarget.get()) {
        t->gameObject()->SetActive(false);
        t->transform()->SetParent(nullptr, true);
    }
    // Destroyed at once, so the old level is gone before LoadLevel creates the next one.
    if (eng::GameObject* copy = levelCopy_.get()) eng::W().DestroyImmediate(copy);
    levelCopy_.Reset();
    curGameLevel.Reset();
    ReleaseControlButtons();
}

// An unknown id returns before anything changes, so the present level stays. A missing or bad
// asset is found only after the release, and then no level is loaded and the unit and goal remain
// inactive.
void GameCtrl::LoadLevel(int levelId, LoadLevelCallBack callBack) {
    const LevelData* data = GetLevelData(levelId);
    if (!data) {
        Log::Error("LoadLevel: the catalogue has no level " + std::to_string(levelId));
        return;
    }
    gameResult = false;
    runEnded_ = false;  // a new run begins (none, if the load below fails)
    ReleaseCurLevel();
    // A placeholder entry has nothing to play; the notice is shown and curLevelId keeps the last
    // level that did load.
    if (data->assetName == "Level_Template") {
        ShowComeSoon();
        return;
    }
    curLevelData = data;
    Log::Info(data->assetName);
    eng::GameObject* proto = eng::Resources::LoadAsset("WLevel/" + data->assetName);
    GameLevel* level = proto ? proto->GetComponent<GameLevel>() : nullptr;
    if (!level) {
        if (proto) Log::Error("WLevel/" + data->assetName + ".json: the root object has no GameLevel");
        return;  // the bad asset was reported; nothing is loaded
    }
    proto->transform()->SetLocalPosition({0, 0, 0});
    // Play happens on a copy, so destroying it in ReleaseCurLevel leaves the loaded asset usable
    // for the next attempt.
    eng::GameObject* copy = eng::W().Instantiate(proto);
    levelCopy_ = copy;
    curGameLevel = copy->GetComponent<GameLevel>();
    copy->SetActive(true);

    UnitMovement* unit = curUnit.get();
    if (unit) {
        eng::GameObject* ugo = unit->gameObject();
        // The same unit serves every level, so whatever an earlier run may have changed in it has
        // to be put back here: body type, speed, scale, control, carried items and colour. A new
        // unit state that a level can alter needs its reset here as well.
        ugo->SetActive(true);
        if (auto* box = unit->C2D()) box->SetEnabled(true);
        if (auto* rig = unit->Rig()) {
            rig->SetBodyType(eng::RigidbodyType2D::Dynamic);
            rig->SetVelocity({0, 0});
        }
        unit->transform()->SetLocalScale({1, 1, 1});
        unit->transform()->SetPosition(curGameLevel->GetStartPos());
        if (UnitAnimation* anim = curUnitAnimation.get()) {
            anim->transform()->SetLocalPosition({0, 0.8f, 0});
            anim->transform()->SetLocalScale({1, 1, 1});
            anim->transform()->SetLocalEulerAngles({0, 0, 0});
        }
        unit->SetCanControl(true);
        unit->SetSuperState(false);
        unit->SetInGrass(false);
        unit->jumpOnTrigger = false;
        unit->SetAimSpeed(0);
        unit->m_CurrentJumpCount = 0;
    }
    // Applies to physics queries as a whole, not to one object, so each load sets it anew and the
    // previous level's choice does not linger.
    eng::Physics2D::SetQueriesHitTriggers(curGameLevel->queriesHitTriggers);
    if (unit) {
        unit->m_GravityScaleD = 12;
        if (auto* rig = unit->Rig()) rig->SetGravityScale(unit->m_GravityScaleD);
        unit->ShowDivingGlass(false);
        unit->ShowChili(false);
        unit->ShowLight2d(false);
        unit->ShowKey(false);
        if (eng::Component* drag = unit->dragObject.get()) drag->SetEnabled(false);
        unit->ShowBody(true);
        unit->SetBodyColor(eng::Color::White());
        unit->jumpSpeedRate = 1;
        unit->m_MoveSpeed = 4;
    }
    if (TargetCtrl* target = curTarget.get()) {
        target->ResetTarget();
        target->gameObject()->SetActive(true);
        target->transform()->SetPosition(curGameLevel->GetTargetPos());
    }
    curLevelId = levelId;
    if (FollowCamera* cam = followCamera.get()) {
        cam->target = unit ? unit->gameObject() : nullptr;
        cam->maxLeft = curGameLevel->boundaryLeft;
        cam->minRight = curGameLevel->boundaryRight;
        // Needs the target and both boundaries set above, and the unit already at its start
        // position.
        cam->ForceToTarget();
    }
    // The control buttons, the circle collider setting and the camera rotation are applied only
    // when a callback is given, and after it has run.
    if (callBack) {
        callBack();
        ShowLevelControlButtons();
        if (unit && unit->circleCollider) unit->circleCollider->SetEnabled(curGameLevel->useCircleCollider);
        if (eng::Camera* cam = eng::Camera::main()) cam->transform()->SetLocalEulerAngles({0, 0, float(curGameLevel->cameraRotZ)});
    }
    // Set after the callback, so play has begun whatever state the callback left behind.
    gameState = EGameState::Game;
    if (SDKManagerV2* sdk = SDKManagerV2::Instance()) {
        sdk->LoadInterAd();
        sdk->LoadRewardVideo();
    }
    if (UmengSDK* um = SDKManagerV2::Analytics()) um->StartLevel(std::to_string(levelId));
    if (AchievementCtrl* ach = AchievementCtrl::Instance()) {
        // 101, 201 and 301 are the ids GetNextLevelId gives after the last Easy, Normal and Hard
        // level, so loading one stands for having finished the type before it. The goals are 1, so
        // later loads add nothing.
        if (levelId == 101) ach->UpdateAchievementData(AchievementType::LevelCompleteEasy, 1);
        else if (levelId == 201) ach->UpdateAchievementData(AchievementType::LevelCompleteNormal, 1);
        else if (levelId == 301) ach->UpdateAchievementData(AchievementType::LevelCompleteHard, 1);
    }
    // Read before this run can store a time, so the earlier one is still at hand after a win.
    oldClearTime = GetClearTime(levelId);
    levelStartTime = eng::Time::time();
}

// curFlagTime is not cleared by the reload, so time from lost attempts carries into the new one.
void GameCtrl::ResetCurLevel() {
    LoadLevel(curLevelId, [this] { ShowPlayPanel(); });
}

void GameCtrl::GameOver(bool result, bool isSkip, EndBy by) {
    // The end of a run happens once: a second call (a skip after a loss, a hazard after the goal, ...)
    // would turn one run into two results.
    if (runEnded_) return;
    // A demonstration's end is no run's end: nothing of it is counted or stored.
    if (SolutionDemo::Running()) {
        // Leaves before runEnded_ is set, so a demonstration does not use up the end of a run.
        SolutionDemo::Instance()->RunEnded(result);
        return;
    }
    // Set before Success or Failed is called, so a further GameOver from inside them returns at
    // the top.
    runEnded_ = true;
    // Taken before the unit reacts to the result, so it records the unit as the run left it.
    lastEnd_ = RunEnd::Capture(result, isSkip, by, curUnit.get());
    gameState = EGameState::GameOver;
    gameResult = result;
    double now = eng::Time::time();
    UnitMovement* unit = curUnit.get();
    if (result) {
        if (unit) unit->Success();
        if (UmengSDK* um = SDKManagerV2::Analytics()) {
            um->FinishLevel(std::to_string(curLevelId));
            Log::Info("umeng 统计 完成当前关卡：" + std::to_string(curLevelId));
        }
        const std::string name = curLevelData ? curLevelData->assetName : std::string();
        if (AchievementCtrl* ach = AchievementCtrl::Instance()) {
            // The goals are 1, so repeated wins add nothing. The two cases below also require
            // curFlagTime to be 0, meaning no time from a lost attempt is being carried.
            if (name == "Level_EasyOtherUp") ach->UpdateAchievementData(AchievementType::TheFirst, 1);
            else if (name == "Level_HellMHZ" && curFlagTime <= 0) ach->UpdateAchievementData(AchievementType::OneTimePass, 1);
            else if (name == "Level_HellJumpRotate" && curFlagTime <= 0) ach->UpdateAchievementData(AchievementType::NotDizzy, 1);
        }
        // Lost attempts count towards the clear time: 20 seconds lost and then a win in 30 store
        // 50. A skipped level gets a flat 150, however long it was played.
        float t = isSkip ? 150.0f : float(now - levelStartTime + curFlagTime);
        UpdateClearTime(curLevelId, t);
    } else {
        // Losses add up: 12 seconds and then 8 leave 20 for the next attempt.
        curFlagTime += float(now - levelStartTime);
        if (unit) unit->Failed();
        if (UmengSDK* um = SDKManagerV2::Analytics()) um->FailLevel(std::to_string(curLevelId));
    }
    // The result waits in gameResult, since the delayed call carries no argument, and the state
    // stays GameOver until the panel opens.
    Invoke("ShowResultPanel", resultAnimationTime, [this] { ShowResultPanel(); });
}

void GameCtrl::ShowResultPanel() {
    ShowResultPanels(gameResult);
    gameState = EGameState::Menu;
    // From 3, three results count down to 0 and the fourth shows the interstitial. Levels 1 and 2
    // never show one but still count, so the number can fall below 0 and the next result from
    // level 3 upwards shows it.
    if (curLevelId < 3 || adShowCountDown > 0) {
        --adShowCountDown;
    } else {
        Log::Info("显示插屏");
        if (SDKManagerV2* sdk = SDKManagerV2::Instance()) sdk->ShowInterAd();
        adShowCountDown = 3;
    }
}
