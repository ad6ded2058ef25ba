/*
 * Runs the coin and trophy calls through one shared set of helpers that differ only in the key.
 * Each change reads the balance afresh, computes the new one and stores it, returning the store's
 * own result.
 */
#include "progress/Wallet.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "core/Log.h"
#include "progress/PrefsHandler.h"
#include "store/SettingsStore.h"

namespace game {

// One operand is widened before the addition, so the sum is exact in 64 bits: 2147483647 + 1
// becomes 2147483648 and is then clamped back to 2147483647.
int Wallet::SaturatingAdd(int a, int b) {
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    return static_cast<int>(
        std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int Wallet::Coins() const {
    return Balance(PrefsHandler::coins);
}
int Wallet::Trophies() const {
    return Balance(PrefsHandler::trophies);
}
bool Wallet::AddCoins(int amount) {
    return Add(PrefsHandler::coins, amount);
}
bool Wallet::AddTrophies(int amount) {
    return Add(PrefsHandler::trophies, amount);
}
bool Wallet::TrySpendCoins(int price) {
    return TrySpend(PrefsHandler::coins, price);
}
bool Wallet::TrySpendTrophies(int price) {
    return TrySpend(PrefsHandler::trophies, price);
}

// A missing coins key reads as 1000, so a new player's AddCoins(50) stores 1050.
int Wallet::Balance(std::string_view key) const {
    return store_->GetInt(key, PrefsHandler::IntDefault(key));
}

bool Wallet::Add(std::string_view key, int amount) {
    if (amount < 0) {
        platform::Log::Error("Wallet: refused to add " + std::to_string(amount) + " to " + std::string(key));
        return false;
    }
    return store_->SetInt(key, SaturatingAdd(Balance(key), amount));
}

// A price equal to the balance is accepted and leaves 0. A price of 0 still writes the unchanged
// balance.
bool Wallet::TrySpend(std::string_view key, int price) {
    if (price < 0) {
        platform::Log::Error("Wallet: refused to spend " + std::to_string(price) + " of " + std::string(key));
        return false;
    }
    const int balance = Balance(key);
    if (balance < price) return false;
    // balance >= price >= 0, so the difference cannot wrap.
    return store_->SetInt(key, balance - price);
}

}  // namespace game
