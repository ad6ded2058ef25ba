/*
 * Ties the shared promotion panel to the self-promotion cache files, its checked flag and its
 * close button, which is registered as "closeBtn" where the other panels use "closeButton".
 */
#include "services/SelfCrossPromotionHandler.h"

#include "core/Engine.h"

#include "services/CrossPromotionHandlerDescribe.h"
#include "services/SelfCrossPromoUtils.h"

namespace game {

bool& SelfCrossPromotionHandler::UpdatesChecked() {
    return engine().services().Get<UpdatesCheckedFlag>()._updatesChecked;
}

CrossPromoFiles SelfCrossPromotionHandler::Files() const {
    return SelfCrossPromoUtils::kFiles;
}

void SelfCrossPromotionHandler::Describe(platform::TypeBuilder<SelfCrossPromotionHandler>& t) {
    DescribeCommon(t);
    t.Field("closeBtn", &SelfCrossPromotionHandler::closeBtn);
}

}  // namespace game
