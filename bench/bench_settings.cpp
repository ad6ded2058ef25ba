// Per-write latency of the settings store against the plain way of getting the same durability:
// rewriting the whole settings text file on every write (temp file, fsync, rename, fsync folder).
// Each write is timed on its own; median, p99 and max are reported as counters in microseconds.
// Files go under the system temp folder (TMPDIR moves them to another disk).
#include "device/TempFolder.h"
#include "store/SettingsStore.h"
#include "store/SqliteDatabase.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kWrites = 2000;
constexpr int kWritesPerScene = 250;  // the engine checkpoints at scene loads; this many writes between
constexpr int kPlainFileKeys = 500;

struct TempDir : platform::TempFolder {
    TempDir() : platform::TempFolder("bench-settings") {}
};

std::string KeyName(int i) {
    return "progress.year" + std::to_string(i % 4) + ".item" + std::to_string(i);
}

std::vector<std::string> KeyNames(int count) {
    std::vector<std::string> keys;
    keys.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) keys.push_back(KeyName(i));
    return keys;
}

double Percentile(const std::vector<double>& sorted, double fraction) {
    const auto rank = static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(sorted.size())));
    return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

void ReportLatency(benchmark::State& state, std::vector<double> micros) {
    if (micros.empty()) return;
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = Percentile(micros, 0.5);
    state.counters["p99_us"] = Percentile(micros, 0.99);
    state.counters["max_us"] = micros.back();
}

double MicrosSince(Clock::time_point start) {
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// The store at `path` with `count` keys, filled in one transaction so setup does not take minutes.
void FillStore(const fs::path& path, const std::vector<std::string>& keys) {
    platform::SettingsStore::OpenFile(path).reset();  // creates the schema and switches to WAL
    auto db = platform::SqliteDatabase::Open(path);
    db.Execute("BEGIN");
    auto insert = db.Prepare("INSERT INTO prefs(key, value) VALUES(?1, ?2)");
    for (std::size_t i = 0; i < keys.size(); ++i) {
        platform::SqliteResetGuard reset(insert);
        insert.BindText(1, keys[i]);
        insert.BindInt64(2, static_cast<std::int64_t>(i));
        insert.Step();
    }
    db.Execute("COMMIT");
    db.Checkpoint(platform::SqliteCheckpointMode::Truncate);
}

void BM_StoreWrite(benchmark::State& state) {
    const int keyCount = static_cast<int>(state.range(0));
    TempDir dir;
    const fs::path path = dir.path() / "settings.db";
    const auto keys = KeyNames(keyCount);
    FillStore(path, keys);
    auto store = platform::SettingsStore::OpenFile(path);

    std::mt19937 rng(7);
    std::uniform_int_distribution<std::size_t> pick(0, keys.size() - 1);
    std::vector<double> writes;
    std::vector<double> checkpoints;
    writes.reserve(kWrites);
    int value = 0;
    for (auto _ : state) {
        const std::string& key = keys[pick(rng)];
        const auto start = Clock::now();
        store->SetInt(key, ++value);
        const double micros = MicrosSince(start);
        state.SetIterationTime(micros / 1e6);
        writes.push_back(micros);

        if (value % kWritesPerScene == 0) {
            const auto checkpointStart = Clock::now();
            store->Checkpoint();
            checkpoints.push_back(MicrosSince(checkpointStart));
        }
    }
    if (store->GetInt(keys[0], -1) < 0) state.SkipWithError("store lost its keys");
    ReportLatency(state, writes);
    if (!checkpoints.empty()) {
        state.counters["checkpoint_max_us"] = *std::max_element(checkpoints.begin(), checkpoints.end());
    }
}

// Writes `text` to `path` so that either the old or the new file survives a crash.
bool ReplaceDurably(const fs::path& path, const fs::path& temp, int folderFd, const std::string& text) {
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temp.c_str(), path.c_str()) == 0;
    ok = ok && ::fsync(folderFd) == 0;
    return ok;
}

void BM_PlainFileWrite(benchmark::State& state) {
    TempDir dir;
    const fs::path path = dir.path() / "settings.txt";
    const fs::path temp = dir.path() / "settings.txt.tmp";
    const int folderFd = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) {
        state.SkipWithError("cannot open the temp folder");
        return;
    }

    const auto keys = KeyNames(kPlainFileKeys);
    std::map<std::string, std::string> settings;
    for (std::size_t i = 0; i < keys.size(); ++i) settings[keys[i]] = std::to_string(i);

    std::mt19937 rng(7);
    std::uniform_int_distribution<std::size_t> pick(0, keys.size() - 1);
    std::vector<double> writes;
    writes.reserve(kWrites);
    std::string text;
    int value = 0;
    for (auto _ : state) {
        const std::string& key = keys[pick(rng)];
        const auto start = Clock::now();
        settings[key] = std::to_string(++value);
        text.clear();
        for (const auto& [k, v] : settings) {
            text += k;
            text += '=';
            text += v;
            text += '\n';
        }
        const bool ok = ReplaceDurably(path, temp, folderFd, text);
        const double micros = MicrosSince(start);
        if (!ok) {
            state.SkipWithError("write failed");
            break;
        }
        state.SetIterationTime(micros / 1e6);
        writes.push_back(micros);
    }
    ::close(folderFd);
    ReportLatency(state, writes);
}

BENCHMARK(BM_PlainFileWrite)->Iterations(kWrites)->UseManualTime()->Unit(benchmark::kMicrosecond);
// 500 keys: the same contents as the plain file. 200 vs 10,000: does the write cost grow with the store?
BENCHMARK(BM_StoreWrite)
    ->ArgName("keys")
    ->Arg(kPlainFileKeys)
    ->Arg(200)
    ->Arg(10000)
    ->Iterations(kWrites)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
