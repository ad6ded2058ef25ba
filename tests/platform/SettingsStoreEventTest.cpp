// The store's key-changed event: what listeners hear is exactly what committed.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "core/Engine.h"
#include "device/TempFolder.h"
#include "store/SettingsStore.h"

namespace {

using platform::SettingsStore;

// Every key heard, with the int the store held for it at that moment (-1: none stored).
struct Heard {
    // Registers on construction, so writes made earlier leave no trace in keys or values. The
    // lambda holds this, so the object must stay at one address while registered.
    explicit Heard(SettingsStore& s) : store(s) {
        id = store.KeyChanged().AddListener([this](std::string_view key) {
            keys.emplace_back(key);
            // Reads back inside the callback: a first SetInt of 700 gives 700 only if the store
            // already holds it, while a float, a string or a deleted key falls back to -1.
            values.push_back(store.GetInt(key, -1));
        });
    }
    // Without this the store would keep a callback into a destroyed object.
    ~Heard() { store.KeyChanged().RemoveListener(id); }
    // A copy would share the id and remove the same listener twice, while the callback still
    // filled the original.
    Heard(const Heard&) = delete;
    Heard& operator=(const Heard&) = delete;

    // Not owned: the store must outlive this object, whose destructor still uses it.
    SettingsStore& store;
    std::uint64_t id = 0;
    std::vector<std::string> keys;
    std::vector<int> values;
};

struct WithEngine : ::testing::Test {
    platform::Engine engine;
};
using SettingsStoreEvent = WithEngine;

TEST_F(SettingsStoreEvent, EachCommittedWriteIsHeardOnceWithItsKeyAfterItCommitted) {
    struct Case {
        const char* name;
        std::function<void(SettingsStore&)> before;  // not heard
        std::function<bool(SettingsStore&)> write;
        std::vector<std::string> keys;
        std::vector<int> values;  // read back inside the listener
    };
    const std::vector<Case> cases = {
        {"an int",
         [](SettingsStore&) {},
         [](SettingsStore& s) { return s.SetInt("Coins", 700); },
         {"Coins"},
         {700}},
        {"the same int again",
         [](SettingsStore& s) { s.SetInt("Coins", 700); },
         [](SettingsStore& s) { return s.SetInt("Coins", 700); },
         {"Coins"},
         {700}},
        {"a float",
         [](SettingsStore&) {},
         [](SettingsStore& s) { return s.SetFloat("volume", 0.5f); },
         {"volume"},
         {-1}},
        {"a string",
         [](SettingsStore&) {},
         [](SettingsStore& s) { return s.SetString("name", "Li"); },
         {"name"},
         {-1}},
        {"a deleted key",
         [](SettingsStore& s) { s.SetInt("Pacifier", 3); },
         [](SettingsStore& s) { return s.DeleteKey("Pacifier"); },
         {"Pacifier"},
         {-1}},
        {"everything deleted",
         [](SettingsStore& s) {
             // Written b first, yet the events are expected as a, then b, so the case also pins
             // their order.
             s.SetInt("b", 2);
             s.SetInt("a", 1);
         },
         [](SettingsStore& s) { return s.DeleteAll(); },
         {"a", "b"},
         {-1, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto store = SettingsStore::InMemory();
        c.before(*store);
        // Built after the setup writes, so they go unheard, and declared after the store, so it is
        // destroyed first.
        Heard heard(*store);
        EXPECT_TRUE(c.write(*store));
        // Comparing whole vectors also catches a repeated or extra event.
        EXPECT_EQ(heard.keys, c.keys);
        EXPECT_EQ(heard.values, c.values);
    }
}

TEST_F(SettingsStoreEvent, AFailedWriteIsNotHeard) {
    // A store whose every write fails in SQLite: a read-only open of a real file.
    platform::TempFolder dir("store-event");
    const auto path = dir.path() / "settings.db";
    // The temporary store is gone at the end of this statement, before the read-only open.
    SettingsStore::OpenFile(path)->SetInt("Coins", 1800);
    auto readOnly = SettingsStore::OpenReadOnly(path);
    // This one accepts writes, so the NaN case fails because of its value.
    auto memory = SettingsStore::InMemory();

    struct Case {
        const char* name;
        // Borrowed from the owners above; four cases share the read-only store.
        SettingsStore* store;
        std::function<bool(SettingsStore&)> write;
    };
    const Case cases[] = {
        {"an int", readOnly.get(), [](SettingsStore& s) { return s.SetInt("Coins", 1); }},
        {"a string", readOnly.get(), [](SettingsStore& s) { return s.SetString("name", "Li"); }},
        {"a delete", readOnly.get(), [](SettingsStore& s) { return s.DeleteKey("Coins"); }},
        {"everything deleted", readOnly.get(), [](SettingsStore& s) { return s.DeleteAll(); }},
        {"a NaN", memory.get(), [](SettingsStore& s) { return s.SetFloat("volume", std::nanf("")); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Heard heard(*c.store);
        EXPECT_FALSE(c.write(*c.store));
        EXPECT_TRUE(heard.keys.empty());
    }
    // The failed overwrite with 1 and both failed deletes must leave the value readable as before.
    EXPECT_EQ(readOnly->GetInt("Coins"), 1800);
}

}  // namespace
