/*
 * Ties the shared promotion panel to the second game link's cache files, close button and
 * once-per-run flag.
 */
#include "services/GameLink2Handler.h"

#include "core/Engine.h"

#include "services/CrossPromotionHandlerDescribe.h"
#include "services/GameLink2Utils.h"

namespace game {

// Returned by reference, so the shared code can set the engine's flag through it.
bool& GameLink2Handler::UpdatesChecked() {
    return engine().services().Get<UpdatesCheckedFlag>()._updatesChecked;
}

CrossPromoFiles GameLink2Handler::Files() const {
    return GameLink2Utils::kFiles;
}

void GameLink2Handler::Describe(platform::TypeBuilder<GameLink2Handler>& t) {
    DescribeCommon(t);
    t.Field("closeButton", &GameLink2Handler::closeButton);
}

}  // namespace game
