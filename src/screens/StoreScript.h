#pragma once
#include "core/Component.h"

namespace platform {
template <class T>
class TypeBuilder;
}

namespace game {

// The store screen: while it shows, a watched 1000-coin video pays here.
class StoreScript : public platform::Component {
  public:
    void RewardCoins1000();
    // The store's video button: a 1000-coin video.
    void WatchVideoForCoins();

    void OnEnable() override;
    void OnDisable() override;
    static void Describe(platform::TypeBuilder<StoreScript>& t);
};

}  // namespace game
