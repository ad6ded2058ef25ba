/*
 * Supplies the shared promotion panel with the icon link's cache file names, and registers its
 * close button in addition to the fields that DescribeCommon handles for the panels.
 */
#include "services/IconLinkHandler.h"

#include "core/Engine.h"

#include "services/CrossPromotionHandlerDescribe.h"
#include "services/IconLinkUtils.h"

namespace game {

bool& IconLinkHandler::UpdatesChecked() {
    return engine().services().Get<UpdatesCheckedFlag>()._updatesChecked;
}

CrossPromoFiles IconLinkHandler::Files() const {
    return IconLinkUtils::kFiles;
}

void IconLinkHandler::Describe(platform::TypeBuilder<IconLinkHandler>& t) {
    DescribeCommon(t);
    t.Field("closeButton", &IconLinkHandler::closeButton);
}

}  // namespace game
