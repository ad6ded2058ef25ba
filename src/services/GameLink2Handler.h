#pragma once
#include <string>

#include "services/CrossPromotionHandler.h"

namespace game {

// The second game link promotion panel. Its cache files are named by GameLink2Utils.
class GameLink2Handler : public CrossPromotionHandler {
  public:
    platform::SceneObject* closeButton = nullptr;
    // Whether this engine's run has asked the server for this panel's catalogue (kept by the engine).
    struct UpdatesCheckedFlag {
        bool _updatesChecked = false;
    };

    static constexpr const char* kLogPrefix = "NativeAds: ";

    // Runs on a downloaded descriptor: a newer catalogue replaces the cache.
    platform::Routine updateNativeAds(std::string responseJson) {
        return UpdateFromDownload(std::move(responseJson));
    }

    static void Describe(platform::TypeBuilder<GameLink2Handler>& t);

  protected:
    CrossPromoFiles Files() const override;
    const char* LogPrefix() const override { return kLogPrefix; }
    bool& UpdatesChecked() override;
    platform::SceneObject* CloseButton() const override { return closeButton; }
};

}  // namespace game
