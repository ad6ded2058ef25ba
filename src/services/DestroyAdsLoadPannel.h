#pragma once
#include "core/Component.h"

namespace platform {
template <class T>
class TypeBuilder;
}

namespace game {

// An ad-loading panel that takes itself away a moment after it shows.
class DestroyAdsLoadPannel : public platform::Component {
  public:
    static constexpr double kSeconds = 0.3;

    void OnEnable() override;

    static void Describe(platform::TypeBuilder<DestroyAdsLoadPannel>& t);

  private:
    platform::Routine DestroyLater();
};

}  // namespace game
