// What the match pays to tell a fighter a move: the trigger ids it resolved once, against the
// animator's look-up of the trigger by its name on every call.
#include <benchmark/benchmark.h>

#include "activities/fightclub/KarateManager.h"
#include "anim/Animator.h"
#include "core/Engine.h"
#include "core/SceneObject.h"
#include "game/ComponentTypes.h"
#include "scene/AssetCache.h"
#include "store/SettingsStore.h"
#include "support/Paired.h"

namespace {
using bench_support::Compare;

struct Fighters {
    platform::Engine engine;
    game::KarateManager* match = nullptr;
    platform::Animator* fighter = nullptr;
    Fighters() {
        game::RegisterComponentTypes();
        engine.SetSettings(platform::SettingsStore::InMemory());
        engine.SetContentRoot(CAMPUS_CONTENT_DIR);
        platform::SceneObject& model = engine.CreateObject("Girl");
        fighter = &model.AddComponent<platform::Animator>();
        fighter->SetController(engine.assets().Load<platform::AnimatorController>("animators/fighter.json"));
        platform::SceneObject& manager = engine.CreateObject("GameManager");
        manager.SetActive(false);  // no scene around it: it only sets triggers here
        match = &manager.AddComponent<game::KarateManager>();
    }
};

void BM_FighterTrigger_Resolved_vs_ByName(benchmark::State& state) {
    Fighters f;
    using K = game::KarateManager;
    const K::TriggerName* moves[] = {&K::Idle, &K::Grab, &K::PushDown, &K::GetDown, &K::KarateGreet};
    Compare(
        state, 1000,
        [&] {
            for (const K::TriggerName* m : moves) f.match->SetFighterTrigger(f.fighter, *m);
        },
        [&] {
            for (const K::TriggerName* m : moves) f.fighter->SetTrigger(m->name);
        });
}
BENCHMARK(BM_FighterTrigger_Resolved_vs_ByName)->UseManualTime()->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
