#pragma once
#include <string>

#include "services/CrossPromotionHandler.h"

namespace game {

// The studio's self-promotion panel. Its cache files are named by SelfCrossPromoUtils.
class SelfCrossPromotionHandler : public CrossPromotionHandler {
  public:
    platform::SceneObject* closeBtn = nullptr;
    // Whether this engine's run has asked the server for this panel's catalogue (kept by the engine).
    struct UpdatesCheckedFlag {
        bool _updatesChecked = false;
    };

    static constexpr const char* kLogPrefix = "SelfCrossPromo: ";

    // Runs on a downloaded descriptor: a newer catalogue replaces the cache.
    platform::Routine updateMoreAppsPage(std::string responseJson) {
        return UpdateFromDownload(std::move(responseJson));
    }

    static void Describe(platform::TypeBuilder<SelfCrossPromotionHandler>& t);

  protected:
    CrossPromoFiles Files() const override;
    const char* LogPrefix() const override { return kLogPrefix; }
    bool& UpdatesChecked() override;
    platform::SceneObject* CloseButton() const override { return closeBtn; }
};

}  // namespace game
