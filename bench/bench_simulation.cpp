// Simulation speed: game seconds simulated per wall second while the bot plays Freshman level 1
// headless at the default frame time.
#include <benchmark/benchmark.h>

#include <sstream>

#include "Content.h"
#include "PlaySession.h"
#include "Walkthrough.h"

namespace {

// Loads the walkthrough once, then has each benchmark iteration play level 0 of mode 0 through
// PlaySession and adds up the game and wall time it reports. The speed counter divides the two
// sums, so loading the walkthrough stays out of it.
void BM_PlayFreshmanLevel1(benchmark::State& state) {
    const std::filesystem::path content = CAMPUS_CONTENT_DIR;
    const campus::Walkthrough w =
        campus::Walkthrough::Load(campus::WalkthroughFile(content, campus::ReadLevelTable(content), 0, 0));
    double game = 0, wallMs = 0;
    for (auto _ : state) {
        // A new folder per iteration, so no run starts from data an earlier one left behind.
        campus::TempFolder dir;
        campus::SessionConfig config;
        config.contentDir = content;
        config.dataDir = dir.path();
        config.mode = 0;
        config.level = 0;
        config.path = &w.paths.front();
        std::ostringstream out;
        const campus::SessionResult r = campus::PlaySession(config, out);
        if (r.end != campus::SessionResult::End::Complete)
            state.SkipWithError(("level did not complete: " + r.message).c_str());
        game += r.gameSeconds;
        wallMs += r.wallMs;
    }
    // 120 game seconds played in 400 ms give 120 / 0.4 = 300.
    state.counters["game_s_per_wall_s"] = game / (wallMs / 1000.0);
    state.counters["game_s_per_run"] = game / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PlayFreshmanLevel1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
