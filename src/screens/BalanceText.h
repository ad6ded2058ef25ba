#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "core/Component.h"

namespace platform {
class SettingsStore;
class Text;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

// Shows a stored int (the coins, the trophies) in decimal in the Text on its own object, and keeps
// it current: while enabled it listens to the settings store's key changes, so a counter follows
// every payment, purchase and reward without anyone refreshing it, also on screens that are shown
// before a level starts (cut scenes, the level intro).
class BalanceText : public platform::Component {
  public:
    std::string key = "Coins";

    void OnEnable() override;
    void OnDisable() override;
    static void Describe(platform::TypeBuilder<BalanceText>& t);

  private:
    void Show();
    void KeyChanged(std::string_view changed);

    platform::SettingsStore* store_ = nullptr;  // the store listened to while enabled
    std::uint64_t listener_ = 0;
};

}  // namespace game
