#pragma once
#include <string_view>

namespace platform {
class SettingsStore;
}

namespace game {

// The player's coins and trophies, kept in the settings store under PrefsHandler's keys. Every
// change of a balance goes through here, so the rules hold everywhere: a balance never wraps (it
// stops at the int limits), and a spend the balance cannot cover changes nothing.
class Wallet {
  public:
    explicit Wallet(platform::SettingsStore& store) : store_(&store) {}

    int Coins() const;
    int Trophies() const;

    // Adds `amount` (0 or more), stopping at the largest int. False, with nothing changed, for a
    // negative amount (taking goes through TrySpend) or when the store could not save.
    bool AddCoins(int amount);
    bool AddTrophies(int amount);
    // Takes `price` (0 or more) when the balance covers it. False, with nothing changed, when it
    // does not, for a negative price, or when the store could not save (so nothing is handed over
    // that was not paid for).
    bool TrySpendCoins(int price);
    bool TrySpendTrophies(int price);

    // a + b, held at the int limits instead of wrapping; also for reward amounts shown on screen
    // (a doubled reward), so what is shown is what is paid.
    static int SaturatingAdd(int a, int b);

  private:
    int Balance(std::string_view key) const;
    bool Add(std::string_view key, int amount);
    bool TrySpend(std::string_view key, int price);

    platform::SettingsStore* store_;
};

}  // namespace game
