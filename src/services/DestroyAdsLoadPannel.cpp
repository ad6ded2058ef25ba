/*
 * Enabling the panel starts a routine that waits kSeconds (0.3) and then destroys the whole owning
 * object, not just this component.
 */
#include "services/DestroyAdsLoadPannel.h"

#include "core/Engine.h"
#include "reflect/Reflection.h"

namespace game {

void DestroyAdsLoadPannel::OnEnable() {
    StartRoutine(DestroyLater());
}

platform::Routine DestroyAdsLoadPannel::DestroyLater() {
    co_await platform::Wait(kSeconds);
    engine().Destroy(Owner());
}

void DestroyAdsLoadPannel::Describe(platform::TypeBuilder<DestroyAdsLoadPannel>& /*t*/) {}

}  // namespace game
