/*
 * Starts the mini-game music when the component is enabled and ends it when disabled, doing
 * nothing if no SoundController is live.
 */
#include "services/ActivityMusic.h"

#include "reflect/Reflection.h"
#include "services/SoundController.h"

namespace game {

void ActivityMusic::OnEnable() {
    if (SoundController* sound = SoundController::instance(engine())) sound->PlayMiniGameMusic();
}

void ActivityMusic::OnDisable() {
    if (SoundController* sound = SoundController::instance(engine())) sound->EndMiniGameMusic();
}

void ActivityMusic::Describe(platform::TypeBuilder<ActivityMusic>& /*t*/) {}

}  // namespace game
