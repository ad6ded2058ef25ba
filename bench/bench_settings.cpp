// Per-write latency of the settings store against the least a durable write can cost: one 4 KB
// page written in place and synced. Each write is timed on its own; median, p99 and max are
// reported as counters in microseconds, the peer's beside them.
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
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kWrites = 2000;
constexpr int kWritesPerScene = 250;  // the engine checkpoints at scene loads; this many writes between
constexpr int kMiddleKeys = 500;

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

// The least a durable write of one setting can cost: one 4 KB page written in place and synced
// (pwrite + fdatasync) in a file of the store's size, at a random page. The store's write and this
// one alternate in one run, in the same folder, so both see the same disk and the same load.
class PageWriter {
  public:
    PageWriter(const fs::path& path, std::size_t pages) : pages_(pages), page_(kPage, 'x') {
        fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd_ < 0) return;
        for (std::size_t i = 0; i < pages_; ++i) {
            if (::pwrite(fd_, page_.data(), kPage, static_cast<off_t>(i * kPage)) !=
                static_cast<ssize_t>(kPage))
                return;
        }
        ok_ = ::fsync(fd_) == 0;
    }
    ~PageWriter() {
        if (fd_ >= 0) ::close(fd_);
    }
    PageWriter(const PageWriter&) = delete;
    PageWriter& operator=(const PageWriter&) = delete;
    bool ok() const { return ok_; }
    bool Write(std::mt19937& rng, int value) {
        std::uniform_int_distribution<std::size_t> pick(0, pages_ - 1);
        page_[0] = static_cast<char>('a' + value % 26);
        const auto at = static_cast<off_t>(pick(rng) * kPage);
        return ::pwrite(fd_, page_.data(), kPage, at) == static_cast<ssize_t>(kPage) && ::fdatasync(fd_) == 0;
    }

  private:
    static constexpr std::size_t kPage = 4096;
    std::size_t pages_;
    std::string page_;
    int fd_ = -1;
    bool ok_ = false;
};

// Each iteration times one store write and one page write, in alternating order. Counters in
// microseconds: the store's median and p99, the page write's (peer_) beside them, the ratios of the
// medians and of the p99s, and the checkpoints that run between writes as a scene load's do (each
// timed on its own: no write waits for one).
void BM_StoreWrite_vs_PageWrite(benchmark::State& state) {
    const int keyCount = static_cast<int>(state.range(0));
    TempDir dir;
    const fs::path path = dir.path() / "settings.db";
    const auto keys = KeyNames(keyCount);
    FillStore(path, keys);
    auto store = platform::SettingsStore::OpenFile(path);
    PageWriter peer(dir.path() / "pages.bin", std::max<std::size_t>(1, fs::file_size(path) / 4096));
    if (!peer.ok()) {
        state.SkipWithError("cannot write the peer's file");
        return;
    }

    std::mt19937 rng(7), peerRng(11);
    std::uniform_int_distribution<std::size_t> pick(0, keys.size() - 1);
    std::vector<double> writes, pages, checkpoints;
    writes.reserve(kWrites);
    pages.reserve(kWrites);
    int value = 0;
    bool storeFirst = true;
    for (auto _ : state) {
        const std::string& key = keys[pick(rng)];
        double micros = 0, peerMicros = 0;
        for (int k = 0; k < 2; ++k) {
            const auto start = Clock::now();
            if ((k == 0) == storeFirst) {
                store->SetInt(key, ++value);
                micros = MicrosSince(start);
            } else {
                if (!peer.Write(peerRng, value)) state.SkipWithError("page write failed");
                peerMicros = MicrosSince(start);
            }
        }
        storeFirst = !storeFirst;
        state.SetIterationTime(micros / 1e6);
        writes.push_back(micros);
        pages.push_back(peerMicros);

        if (value % kWritesPerScene == 0) {
            const auto checkpointStart = Clock::now();
            store->Checkpoint();
            checkpoints.push_back(MicrosSince(checkpointStart));
        }
    }
    if (store->GetInt(keys[0], -1) < 0) state.SkipWithError("store lost its keys");
    if (writes.empty()) return;
    std::sort(writes.begin(), writes.end());
    std::sort(pages.begin(), pages.end());
    const double median = Percentile(writes, 0.5), p99 = Percentile(writes, 0.99);
    const double peerMedian = Percentile(pages, 0.5), peerP99 = Percentile(pages, 0.99);
    state.counters["median_us"] = median;
    state.counters["p99_us"] = p99;
    state.counters["max_us"] = writes.back();
    state.counters["peer_median_us"] = peerMedian;
    state.counters["peer_p99_us"] = peerP99;
    state.counters["ratio"] = peerMedian > 0 ? median / peerMedian : 0;
    state.counters["p99_ratio"] = peerP99 > 0 ? p99 / peerP99 : 0;
    if (!checkpoints.empty()) {
        std::sort(checkpoints.begin(), checkpoints.end());
        state.counters["checkpoint_median_us"] = Percentile(checkpoints, 0.5);
        state.counters["checkpoint_max_us"] = checkpoints.back();
    }
}

// 500 keys: a season's worth of settings. 200 vs 10,000: does the write cost grow with the store?
BENCHMARK(BM_StoreWrite_vs_PageWrite)
    ->ArgName("keys")
    ->Arg(kMiddleKeys)
    ->Arg(200)
    ->Arg(10000)
    ->Iterations(kWrites)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
