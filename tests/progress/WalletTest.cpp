// Coins and trophies change only through the wallet: spends it cannot cover change nothing, and
// no balance ever wraps.
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/Engine.h"
#include "device/TempFolder.h"
#include "progress/PrefsHandler.h"
#include "progress/Wallet.h"
#include "store/SettingsStore.h"

namespace {

using game::PrefsHandler;
using game::Wallet;
using platform::SettingsStore;

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

enum class Balance { Coins, Trophies };
enum class Op { Add, Spend };

// One operation on a store of its own: what it holds beforehand, what is asked of the wallet, and
// what must come out.
struct Case {
    Balance balance;
    std::optional<int> stored;  // none: a fresh store, the default counts
    Op op;
    int amount;
    // The wallet's own answer. An add that is cut off at the limit still counts as done: kMax - 10
    // plus 100 returns true and leaves kMax.
    bool done;
    int after;
};

const char* KeyOf(Balance b) {
    return b == Balance::Coins ? PrefsHandler::coins : PrefsHandler::trophies;
}

std::string Name(const Case& c) {
    return std::string(KeyOf(c.balance)) + " " + (c.stored ? std::to_string(*c.stored) : "fresh") +
           (c.op == Op::Add ? " add " : " spend ") + std::to_string(c.amount);
}

// Passes the wallet's answer through unchanged, since a caller relies on it to decide whether a
// purchase went ahead.
bool Apply(Wallet& wallet, const Case& c) {
    if (c.balance == Balance::Coins)
        return c.op == Op::Add ? wallet.AddCoins(c.amount) : wallet.TrySpendCoins(c.amount);
    return c.op == Op::Add ? wallet.AddTrophies(c.amount) : wallet.TrySpendTrophies(c.amount);
}

// Goes through the wallet rather than the store, so a key that was never stored reads as its
// default, such as 1000 coins.
int Read(const Wallet& wallet, Balance b) {
    return b == Balance::Coins ? wallet.Coins() : wallet.Trophies();
}

TEST(WalletTest, SpendsTheBalanceCannotCoverAreRefusedAndSumsStopAtTheIntLimits) {
    using B = Balance;
    const std::vector<Case> cases = {
        // A new player's 1000 coins are spendable before anything was ever stored.
        {B::Coins, std::nullopt, Op::Spend, 1000, true, 0},
        {B::Coins, std::nullopt, Op::Spend, 1001, false, 1000},
        {B::Coins, 500, Op::Spend, 500, true, 0},
        {B::Coins, 500, Op::Spend, 501, false, 500},
        {B::Coins, 500, Op::Spend, 0, true, 500},
        {B::Coins, 500, Op::Spend, -1, false, 500},  // a negative price would pay the player
        {B::Coins, 500, Op::Add, 250, true, 750},
        {B::Coins, 500, Op::Add, -100, false, 500},  // taking goes through a spend
        {B::Coins, kMax - 10, Op::Add, 100, true, kMax},
        {B::Coins, kMax, Op::Add, kMax, true, kMax},
        {B::Coins, kMax, Op::Spend, kMax, true, 0},
        // A damaged or edited store may hold a debt: nothing is spent from it, adding pays it off.
        {B::Coins, -50, Op::Spend, 10, false, -50},
        {B::Coins, -50, Op::Add, 60, true, 10},
        {B::Coins, kMin, Op::Add, kMax, true, -1},
        {B::Coins, kMin, Op::Spend, 0, false, kMin},
        {B::Trophies, std::nullopt, Op::Spend, 1, false, 0},
        {B::Trophies, std::nullopt, Op::Add, 10, true, 10},
        {B::Trophies, 3, Op::Spend, 3, true, 0},
        {B::Trophies, 3, Op::Spend, 4, false, 3},
        {B::Trophies, 3, Op::Spend, -3, false, 3},
        {B::Trophies, 3, Op::Add, -1, false, 3},
        {B::Trophies, kMax - 1, Op::Add, 5, true, kMax},
        {B::Trophies, kMax, Op::Add, 1, true, kMax},
    };
    platform::Engine engine;  // for the log
    for (const Case& c : cases) {
        SCOPED_TRACE(Name(c));
        // A new store for each case, so no balance carries over into the next one.
        auto store = SettingsStore::InMemory();
        // Stored before the listener is added, so that `heard` counts only what the wallet itself
        // writes.
        if (c.stored) store->SetInt(KeyOf(c.balance), *c.stored);
        int heard = 0;
        store->KeyChanged().AddListener([&](std::string_view) { ++heard; });
        Wallet wallet(*store);
        // Comparing all entries also catches a refusal that writes the default: after 1001 is
        // refused on a fresh store, the coins key must still be absent.
        const auto before = store->Entries();

        EXPECT_EQ(Apply(wallet, c), c.done);
        EXPECT_EQ(Read(wallet, c.balance), c.after);
        if (!c.done) {
            EXPECT_EQ(store->Entries(), before) << "a refusal writes nothing";
            EXPECT_EQ(heard, 0) << "and no counter hears of it";
        }
        // The other balance is never touched.
        const Balance other = c.balance == B::Coins ? B::Trophies : B::Coins;
        // Looks for the key and not the value, because storing the other balance's unchanged
        // default would be a write too.
        EXPECT_FALSE(store->HasKey(KeyOf(other)));
    }
}

TEST(WalletTest, SaturatingAddHoldsAtBothEnds) {
    struct Sum {
        int a, b, sum;
    };
    // A plain int sum past either limit is undefined in C++, so the result has to be held at kMax
    // or kMin. Operands of opposite sign cannot overflow: kMax + kMin is exactly -1.
    const Sum sums[] = {{2, 3, 5},        {-5, 2, -3},        {kMax, 1, kMax}, {kMax, kMax, kMax},
                        {kMin, -1, kMin}, {kMin, kMin, kMin}, {kMax, kMin, -1}};
    for (const Sum& s : sums) EXPECT_EQ(Wallet::SaturatingAdd(s.a, s.b), s.sum) << s.a << " + " << s.b;
}

TEST(WalletTest, NothingIsPaidForWhenTheStoreCannotSave) {
    platform::Engine engine;
    // Declared before the store, so it is destroyed after it and the folder outlasts the store
    // using a file in it.
    platform::TempFolder dir("wallet");
    const auto path = dir.path() / "settings.db";
    // The writable store is a temporary that ends with this statement, before the same file is
    // opened read-only.
    SettingsStore::OpenFile(path)->SetInt(PrefsHandler::coins, 500);
    auto readOnly = SettingsStore::OpenReadOnly(path);
    Wallet wallet(*readOnly);
    // The 500 coins would cover 100, so the failed write is the only reason to refuse.
    EXPECT_FALSE(wallet.TrySpendCoins(100)) << "a spend that was not saved must not hand the item over";
    EXPECT_FALSE(wallet.AddTrophies(1));
    EXPECT_EQ(wallet.Coins(), 500);
    EXPECT_EQ(wallet.Trophies(), 0);
}

}  // namespace
