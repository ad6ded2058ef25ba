// What the campus behind the splash and the menu costs: the same menu walk, and idle menu frames,
// on the authored content and on a copy of it whose splash and menu leave the aerial view out.
// Compare the two arguments of one run (0: authored, 1: without the aerial view).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "Content.h"
#include "PlaySession.h"
#include "Runner.h"
#include "Walkthrough.h"
#include "core/Engine.h"
#include "device/TempFolder.h"
#include "game/Game.h"
#include "scene/Scenes.h"
#include "ui/Button.h"

namespace {

const std::filesystem::path kContent = CAMPUS_CONTENT_DIR;

// A copy of the content whose splash and menu have no campus and no aerial camera.
class ContentWithoutAerialView {
  public:
    ContentWithoutAerialView() {
        std::filesystem::copy(kContent, dir(), std::filesystem::copy_options::recursive);
        for (const char* scene : {"scenes/splash.json", "scenes/menu.json"}) {
            const std::filesystem::path file = dir() / scene;
            std::ifstream in(file);
            nlohmann::json doc = nlohmann::json::parse(in, nullptr, true, /*ignore_comments=*/true);
            auto& objects = doc["objects"];
            for (auto it = objects.begin(); it != objects.end();) {
                const std::string name = it->value("name", "");
                it = name == "Campus" || name == "AerialView" ? objects.erase(it) : it + 1;
            }
            std::ofstream(file) << doc.dump();
        }
    }
    std::filesystem::path dir() const { return temp_.path() / "content"; }

  private:
    platform::TempFolder temp_{"campus_bench_menu"};
};

std::filesystem::path ContentFor(const benchmark::State& state) {
    static const ContentWithoutAerialView without;
    return state.range(0) == 0 ? kContent : without.dir();
}

// The menu walk that opens the settings and mutes: splash, consent, menu, settings.
void BM_MenuWalk(benchmark::State& state) {
    const std::filesystem::path content = ContentFor(state);
    const campus::Walkthrough w = campus::Walkthrough::Load(content / campus::kMenuWalkthrough);
    const campus::WalkPath* path = nullptr;
    for (const auto& p : w.paths)
        if (p.name == "open settings and mute") path = &p;
    if (!path) {
        state.SkipWithError("no menu walk \"open settings and mute\"");
        return;
    }
    for (auto _ : state) {
        platform::TempFolder data{"campus_bench_menu_data"};
        campus::SessionConfig config;
        config.contentDir = content;
        config.dataDir = data.path();
        config.fromSplash = true;
        config.autoplay = true;
        config.today = platform::CalendarDate{2024, 5, 1};
        config.path = path;
        std::ostringstream out;
        const campus::SessionResult r = campus::PlaySession(config, out);
        if (r.end != campus::SessionResult::End::Complete) state.SkipWithError(r.message.c_str());
    }
}
BENCHMARK(BM_MenuWalk)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One frame of the menu standing open after the consent.
void BM_MenuFrame(benchmark::State& state) {
    platform::TempFolder data{"campus_bench_menu_data"};
    game::Game g(game::GameOptions{ContentFor(state), data.path(), 1});
    platform::Engine& engine = g.engine();
    g.LoadScene("splash");
    for (int i = 0; i < 500 && engine.scenes().ActiveIndex() != 1; ++i) {
        if (auto* o = engine.Find("Splash/PrivacyPolicyPanel/AcceptBtn"); o && o->ActiveInHierarchy())
            o->GetComponent<platform::Button>()->Click();
        engine.Tick(0.02);
    }
    if (engine.scenes().ActiveIndex() != 1) {
        state.SkipWithError("the menu did not open");
        return;
    }
    for (auto _ : state) engine.Tick(0.02);
}
BENCHMARK(BM_MenuFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
