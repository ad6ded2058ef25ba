#include "mission/LevelActivity.h"

#include "core/SceneObject.h"
#include "mission/GamePlayManager.h"
#include "mission/LevelBasedParams.h"

namespace game {

namespace {

void Collect(const platform::SceneObject& object, std::vector<LevelActivity*>& out) {
    for (const auto& component : object.Components()) {
        if (auto* activity = dynamic_cast<LevelActivity*>(component.get())) out.push_back(activity);
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) Collect(object.Child(i), out);
}

}  // namespace

void LevelActivity::OnLevelPaused() {
    platform::SceneObject* screen = ActivityScreen();
    closedByPause_ = screen && screen->activeSelf();
    if (closedByPause_) screen->SetActive(false);
}

void LevelActivity::OnLevelResumed() {
    if (platform::SceneObject* screen = ActivityScreen(); screen && closedByPause_) screen->SetActive(true);
    closedByPause_ = false;
}

void LevelActivity::OnLevelFailed() {
    // A lost level stays lost: nothing this activity had under way may still hand in a result.
    StopAllRoutines();
    closedByPause_ = false;
    if (platform::SceneObject* screen = ActivityScreen()) screen->SetActive(false);
}

GamePlayManager* LevelActivity::Level() const {
    if (GamePlayManager* level = LevelBasedParams::ControllerOf(Owner())) return level;
    if (registeredWith_) return registeredWith_;
    // Outside any level and not yet registered (the HUD's shop as it first opens).
    return GamePlayManager::instance(engine());
}

std::vector<LevelActivity*> LevelActivity::Under(const platform::SceneObject& root) {
    std::vector<LevelActivity*> out;
    Collect(root, out);
    return out;
}

bool LevelActivity::IsUnder(const platform::SceneObject& object, const platform::SceneObject& root) {
    for (const platform::SceneObject* o = &object; o; o = o->Parent()) {
        if (o == &root) return true;
    }
    return false;
}

}  // namespace game
