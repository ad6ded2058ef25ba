// Every read, write, sync and truncate of a stream of store writes, failed one at a time.
#include "FaultInjectingVfs.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "device/TempFolder.h"
#include "store/SettingsStore.h"
#include "store/SqliteDatabase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using platform::Log;
using platform::LogLevel;
using platform::SettingsStore;
using storetest::Fault;
using storetest::FaultInjectingVfs;

std::size_t ErrorCount() {
    std::size_t n = 0;
    for (const auto& line : Log::Lines()) n += line.level == LogLevel::Error ? 1 : 0;
    return n;
}

// What a key may hold after a reopen: the value of its last acknowledged write (nullopt: deleted or
// never written), plus the value of each write since that reported failure, which may or may not
// have reached the disk before it failed.
using Text = std::optional<std::string>;
struct Expectation {
    std::set<Text> allowed{Text{}};
};

// One step of the play session the stream stands for.
struct Step {
    std::string key;
    Text value;  // nullopt: the key is deleted
    std::function<bool(SettingsStore&)> run;
};

std::vector<Step> Stream() {
    std::vector<Step> steps;
    for (int i = 0; i < 24; ++i) {
        if (i % 2 == 0) {
            // The balance, rewritten over and over.
            steps.push_back({"Coins", std::to_string(1000 + i),
                             [i](SettingsStore& s) { return s.SetInt("Coins", 1000 + i); }});
        } else if (i % 3 == 0) {
            const std::string key = "name" + std::to_string(i);
            steps.push_back({key, "player " + std::to_string(i), [key, i](SettingsStore& s) {
                                 return s.SetString(key, "player " + std::to_string(i));
                             }});
        } else {
            const std::string key = "volume" + std::to_string(i);
            steps.push_back({key, std::to_string(i) + ".5", [key, i](SettingsStore& s) {
                                 return s.SetFloat(key, static_cast<float>(i) + 0.5f);
                             }});
        }
        if (i == 15) {
            steps.push_back(
                {"volume1", std::nullopt, [](SettingsStore& s) { return s.DeleteKey("volume1"); }});
        }
    }
    return steps;
}

// Where the store's reads disagree with its file (Entries reads the file itself): "" when nowhere.
std::string ReadsDisagreeWithTheFile(const SettingsStore& store, const std::vector<std::string>& keys) {
    std::map<std::string, platform::StoredEntry> inFile;
    for (const auto& entry : store.Entries()) inFile.insert_or_assign(entry.key, entry);
    for (const std::string& key : keys) {
        const auto it = inFile.find(key);
        if (it == inFile.end()) {
            if (store.HasKey(key)) return key + " is read although the file has none";
            continue;
        }
        const platform::StoredEntry& e = it->second;
        std::string read;
        switch (e.kind) {
            case platform::StoredKind::Int:
                read = std::to_string(store.GetInt(key, -7));
                break;
            case platform::StoredKind::Float:
                if (store.GetFloat(key, -7.0f) != std::stof(e.text))
                    read = "another float";
                else
                    read = e.text;
                break;
            case platform::StoredKind::String:
                read = store.GetString(key, "<default>");
                break;
        }
        if (read != e.text) return key + " reads " + read + ", the file holds " + e.text;
    }
    return "";
}

struct RunOutcome {
    std::size_t lost = 0;           // acknowledged writes missing or changed after the reopen
    std::size_t reported = 0;       // steps whose setter said it failed
    bool fired = false;             // the chosen call came at all
    bool failedAfterFault = false;  // a later step failed although the fault was long over
};

// Plays the stream on a store through the shim with one fault armed (scene loads checkpoint halfway;
// closing checkpoints again), then reopens and compares with what each setter acknowledged.
RunOutcome RunWithFault(FaultInjectingVfs& vfs, Fault fault, int nth) {
    platform::TempFolder dir("store-faults");
    const fs::path path = dir.path() / "settings.db";
    RunOutcome outcome;
    std::map<std::string, Expectation> expected;
    {
        auto store = SettingsStore::OpenFile(path);
        vfs.Arm(fault, nth);
        const std::vector<Step> steps = Stream();
        std::vector<std::string> keys;
        for (std::size_t i = 0; i < steps.size(); ++i) {
            const Step& step = steps[i];
            const bool firedBefore = vfs.Fired();
            const std::size_t errorsBefore = ErrorCount();
            bool ok = false;
            EXPECT_NO_THROW(ok = step.run(*store));
            // The game reads its balance between writes; a failed read gives the default, no throw.
            EXPECT_NO_THROW(store->GetInt("Coins", -1));
            Expectation& e = expected[step.key];
            keys.push_back(step.key);
            if (ok) {
                e.allowed = {step.value};
            } else {
                // A failed write may or may not have landed: reads must say what the file says.
                if (vfs.Fired()) {
                    EXPECT_EQ(ReadsDisagreeWithTheFile(*store, keys), "");
                }
                ++outcome.reported;
                e.allowed.insert(step.value);
                EXPECT_GT(ErrorCount(), errorsBefore) << "a failed write must be logged";
                if (firedBefore) outcome.failedAfterFault = true;
            }
            if (i == steps.size() / 2) store->Checkpoint();
        }
        if (vfs.Fired()) {
            EXPECT_EQ(ReadsDisagreeWithTheFile(*store, keys), "");
        }
    }
    outcome.fired = vfs.Fired();
    vfs.Disarm();

    Log::Clear();
    auto reopened = SettingsStore::OpenFile(path);
    EXPECT_TRUE(reopened->OpenNotices().empty()) << reopened->OpenNotices().front();
    std::map<std::string, std::string> stored;
    for (const auto& entry : reopened->Entries()) stored[entry.key] = entry.text;
    for (const auto& [key, e] : expected) {
        const auto it = stored.find(key);
        const Text found = it == stored.end() ? Text{} : Text{it->second};
        if (!e.allowed.contains(found)) {
            ++outcome.lost;
            ADD_FAILURE() << "key " << key << " holds " << found.value_or("<missing>")
                          << ", which no acknowledged write left there";
        }
    }
    reopened.reset();
    auto db = platform::SqliteDatabase::Open(path);
    EXPECT_EQ(db.QueryText("PRAGMA integrity_check"), "ok");
    return outcome;
}

// Each test runs with an engine of its own: the engine keeps the log lines the tests read.
struct WithEngine : ::testing::Test {
    platform::Engine engine;
};
using SettingsStoreFaults = WithEngine;

TEST_F(SettingsStoreFaults, EveryFileCallFailedOnceLosesNoAcknowledgedWrite) {
    FaultInjectingVfs vfs;
    int injected = 0;
    std::size_t lost = 0;
    for (const Fault fault : {Fault::ReadError, Fault::WriteError, Fault::DiskFull, Fault::ShortWrite,
                              Fault::SyncError, Fault::TruncateError}) {
        SCOPED_TRACE(storetest::NameOf(fault));
        int reportedRuns = 0;
        int points = 0;
        // Past the last call of that kind the fault never comes: that ends the sweep.
        for (int nth = 1;; ++nth) {
            SCOPED_TRACE("call " + std::to_string(nth));
            const RunOutcome run = RunWithFault(vfs, fault, nth);
            if (!run.fired) break;
            ++injected;
            ++points;
            lost += run.lost;
            reportedRuns += run.reported > 0 ? 1 : 0;
            EXPECT_FALSE(run.failedAfterFault) << "the store must recover once the fault has passed";
            if (HasFailure()) return;  // one broken point explains the rest
        }
        std::cout << "[ fault ] " << storetest::NameOf(fault) << ": " << points << " calls failed, "
                  << reportedRuns << " of them reported by a setter\n";
    }
    std::cout << "[ fault ] fault points injected: " << injected << ", acknowledged writes lost: " << lost
              << "\n";
    EXPECT_EQ(lost, 0u);
}

// Reads are served from the rows read at the open and kept with every write: they say what the file
// holds, kind for kind, as written and after a reopen.
TEST(SettingsStoreReads, SayWhatTheFileHoldsAsWrittenAndReopened) {
    platform::Engine engine;
    platform::TempFolder dir("store-reads");
    const fs::path path = dir.path() / "settings.db";
    std::vector<std::string> keys;
    for (const Step& step : Stream()) keys.push_back(step.key);
    keys.push_back("never written");
    for (const bool reopen : {false, true}) {
        SCOPED_TRACE(reopen ? "reopened" : "as written");
        auto store = SettingsStore::OpenFile(path);
        if (!reopen) {
            for (const Step& step : Stream()) ASSERT_TRUE(step.run(*store));
            ASSERT_TRUE(store->SetInt("big", 2'000'000'000));
            ASSERT_TRUE(store->SetString("coins as text", "12"));
        }
        EXPECT_EQ(ReadsDisagreeWithTheFile(*store, keys), "");
        EXPECT_EQ(store->GetInt("coins as text", -1), -1) << "a string is no int";
        EXPECT_EQ(store->GetFloat("big", -1.0f), -1.0f) << "an int is no float";
        EXPECT_EQ(store->GetInt("big"), 2'000'000'000);
        EXPECT_FALSE(store->HasKey("never written"));
    }
}

// A fault while a saved store opens (the check, the salvage if the fault looks like damage, the
// write probe) may stop the open with a clear error or repair the file, never lose a saved key.
TEST_F(SettingsStoreFaults, EveryFileCallOfAnOpenFailedOnceLosesNoSavedKey) {
    FaultInjectingVfs vfs;
    int injected = 0;
    std::size_t lost = 0;
    for (const Fault fault : {Fault::ReadError, Fault::WriteError, Fault::DiskFull, Fault::ShortWrite,
                              Fault::SyncError, Fault::TruncateError}) {
        SCOPED_TRACE(storetest::NameOf(fault));
        for (int nth = 1;; ++nth) {
            SCOPED_TRACE("call " + std::to_string(nth));
            platform::TempFolder dir("store-faults");
            const fs::path path = dir.path() / "settings.db";
            std::map<std::string, std::string> saved;
            {
                auto store = SettingsStore::OpenFile(path);
                for (const Step& step : Stream()) {
                    ASSERT_TRUE(step.run(*store));
                    if (step.value)
                        saved[step.key] = *step.value;
                    else
                        saved.erase(step.key);
                }
            }
            vfs.Arm(fault, nth);
            bool acknowledged = false;
            try {
                auto store = SettingsStore::OpenFile(path);
                acknowledged = store->SetInt("afterOpen", 1);
            } catch (const std::runtime_error& e) {
                EXPECT_NE(std::string(e.what()).find(path.string()), std::string::npos) << e.what();
            }
            const bool fired = vfs.Fired();
            vfs.Disarm();
            if (!fired) break;
            ++injected;
            if (acknowledged) saved["afterOpen"] = "1";

            auto reopened = SettingsStore::OpenFile(path);
            std::map<std::string, std::string> stored;
            for (const auto& entry : reopened->Entries()) stored[entry.key] = entry.text;
            for (const auto& [key, value] : saved) {
                if (stored[key] != value) {
                    ++lost;
                    ADD_FAILURE() << "key " << key << " holds '" << stored[key] << "', saved '" << value
                                  << "'";
                }
            }
            if (HasFailure()) return;
        }
    }
    std::cout << "[ fault ] fault points injected while opening: " << injected
              << ", saved keys lost: " << lost << "\n";
    EXPECT_EQ(lost, 0u);
}

}  // namespace
