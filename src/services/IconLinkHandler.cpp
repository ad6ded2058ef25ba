/*
 * Binds the shared promotion panel to the IconLinkUtils cache files; its static update flag
 * outlives any single panel object.
 */
#include "services/IconLinkHandler.h"

#include "services/CrossPromotionHandlerDescribe.h"
#include "services/IconLinkUtils.h"

namespace game {

bool IconLinkHandler::_updatesChecked = false;

CrossPromoFiles IconLinkHandler::Files() const {
    return IconLinkUtils::kFiles;
}

void IconLinkHandler::Describe(platform::TypeBuilder<IconLinkHandler>& t) {
    DescribeCommon(t);
    t.Field("closeButton", &IconLinkHandler::closeButton);
}

}  // namespace game
