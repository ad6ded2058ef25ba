/*
 * Ties the shared promotion panel to the third game link's cache files, close button and checked
 * flag, which lives in the engine's services and so starts afresh with a new engine.
 */
#include "services/GameLink3Handler.h"

#include "core/Engine.h"

#include "services/CrossPromotionHandlerDescribe.h"
#include "services/GameLink3Utils.h"

namespace game {

bool& GameLink3Handler::UpdatesChecked() {
    return engine().services().Get<UpdatesCheckedFlag>()._updatesChecked;
}

CrossPromoFiles GameLink3Handler::Files() const {
    return GameLink3Utils::kFiles;
}

void GameLink3Handler::Describe(platform::TypeBuilder<GameLink3Handler>& t) {
    DescribeCommon(t);
    t.Field("closeButton", &GameLink3Handler::closeButton);
}

}  // namespace game
