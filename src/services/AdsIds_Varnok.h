#pragma once
#include <string>

#include "core/Component.h"

namespace platform {
template <class T>
class TypeBuilder;
}

namespace platform {
class Engine;
}

namespace game {

// The ad identifiers, authored in one content file (prefabs/ad_services.json), and the choice of
// network: devices whose model names the second network's makers use it, all others the primary.
class AdsIds_Varnok : public platform::Component {
  public:
    static constexpr bool kSurvivesSceneLoads = true;

    std::string adAppId;
    std::string primaryRewarded;
    std::string secondNetworkId;
    // The device that gets test videos from the primary network.
    std::string testDeviceId;

    // Whether `engine`'s device takes its videos from the second network (decided as the ids wake).
    static bool isHuaweiDevice(platform::Engine& engine);

    // Whether a model name (in any case) marks a device of the second network.
    static bool UsesSecondNetwork(const std::string& deviceModel);

    void Awake() override;

    static void Describe(platform::TypeBuilder<AdsIds_Varnok>& t);
};

}  // namespace game
