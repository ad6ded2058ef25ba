/*
 * Chooses the video network from the device's model name and hands the authored ids to it. Awake
 * writes the choice and the primary network's ids into the engine's shared Video state, which
 * AdsManager_Varnok::Start reads, so they must be in place before that runs.
 */
#include "services/AdsIds_Varnok.h"

#include <algorithm>
#include <cctype>

#include "ads/SecondVideoNetwork.h"
#include "core/Engine.h"
#include "device/DeviceInfo.h"
#include "reflect/Reflection.h"
#include "services/AdsManager_Varnok.h"

namespace game {

bool AdsIds_Varnok::isHuaweiDevice(platform::Engine& engine) {
    return AdsManager_Varnok::State(engine).isHuaweiDevice;
}

bool AdsIds_Varnok::UsesSecondNetwork(const std::string& deviceModel) {
    std::string model = deviceModel;
    // Lower-cased through unsigned char, since std::tolower is undefined for negative values.
    // "HONOR 9X" becomes "honor 9x" and matches.
    std::transform(model.begin(), model.end(), model.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return model.find("huawei") != std::string::npos || model.find("honor") != std::string::npos;
}

void AdsIds_Varnok::Awake() {
    platform::Engine& engine = Owner().engine();
    AdsManager_Varnok::Video& video = AdsManager_Varnok::State(engine);
    video.isHuaweiDevice = UsesSecondNetwork(engine.device().deviceModel());
    video.testDeviceID = testDeviceId;
    // On the second network appId and rewardedAdID are left unwritten; AdsManager_Varnok::Start
    // returns before using them.
    if (video.isHuaweiDevice) {
        engine.secondAds().Initialize(secondNetworkId);
    } else {
        video.appId = adAppId;
        video.rewardedAdID = primaryRewarded;
    }
}

void AdsIds_Varnok::Describe(platform::TypeBuilder<AdsIds_Varnok>& t) {
    t.Field("adAppId", &AdsIds_Varnok::adAppId);
    t.Field("primaryRewarded", &AdsIds_Varnok::primaryRewarded);
    t.Field("secondNetworkId", &AdsIds_Varnok::secondNetworkId);
    t.Field("testDeviceId", &AdsIds_Varnok::testDeviceId);
}

}  // namespace game
