/*
 * Supplies the shared promotion panel with the SelfCrossPromoUtils cache files and a per-type
 * update flag, and registers its close button as "closeBtn".
 */
#include "services/SelfCrossPromotionHandler.h"

#include "services/CrossPromotionHandlerDescribe.h"
#include "services/SelfCrossPromoUtils.h"

namespace game {

bool SelfCrossPromotionHandler::_updatesChecked = false;

CrossPromoFiles SelfCrossPromotionHandler::Files() const {
    return SelfCrossPromoUtils::kFiles;
}

void SelfCrossPromotionHandler::Describe(platform::TypeBuilder<SelfCrossPromotionHandler>& t) {
    DescribeCommon(t);
    t.Field("closeBtn", &SelfCrossPromotionHandler::closeBtn);
}

}  // namespace game
