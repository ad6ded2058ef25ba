#pragma once
#include <string>

#include "services/CrossPromotionHandler.h"

namespace game {

// The icon link promotion panel. Its cache files are named by IconLinkUtils.
class IconLinkHandler : public CrossPromotionHandler {
  public:
    platform::SceneObject* closeButton = nullptr;
    static bool _updatesChecked;

    static constexpr const char* kLogPrefix = "NativeAds: ";

    // Runs on a downloaded descriptor: a newer catalogue replaces the cache.
    platform::Routine updateNativeAds(std::string responseJson) {
        return UpdateFromDownload(std::move(responseJson));
    }

    static void Describe(platform::TypeBuilder<IconLinkHandler>& t);

  protected:
    CrossPromoFiles Files() const override;
    const char* LogPrefix() const override { return kLogPrefix; }
    bool& UpdatesChecked() override { return _updatesChecked; }
    platform::SceneObject* CloseButton() const override { return closeButton; }
};

}  // namespace game
