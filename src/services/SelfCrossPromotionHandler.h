#pragma once
#include <string>

#include "services/CrossPromotionHandler.h"

namespace game {

// The studio's self-promotion panel. Its cache files are named by SelfCrossPromoUtils.
class SelfCrossPromotionHandler : public CrossPromotionHandler {
  public:
    platform::SceneObject* closeBtn = nullptr;
    static bool _updatesChecked;

    static constexpr const char* kLogPrefix = "SelfCrossPromo: ";

    // Runs on a downloaded descriptor: a newer catalogue replaces the cache.
    platform::Routine updateMoreAppsPage(std::string responseJson) {
        return UpdateFromDownload(std::move(responseJson));
    }

    static void Describe(platform::TypeBuilder<SelfCrossPromotionHandler>& t);

  protected:
    CrossPromoFiles Files() const override;
    const char* LogPrefix() const override { return kLogPrefix; }
    bool& UpdatesChecked() override { return _updatesChecked; }
    platform::SceneObject* CloseButton() const override { return closeBtn; }
};

}  // namespace game
