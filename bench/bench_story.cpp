// A conversation typing its line, against the same world while the conversation waits between
// lines: the time per frame of each, in alternating batches of one run, their ratio, and the heap
// allocations of the typing frames (the text box has room for the whole line, so none are wanted).
//
// Run: ./build/bench/bench_story --benchmark_min_time=0.5
#include <benchmark/benchmark.h>

#include "support/CountingNew.h"
#include "support/Paired.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "core/Engine.h"
#include "core/SceneObject.h"
#include "game/ComponentTypes.h"
#include "story/DialoguesPoint.h"
#include "ui/Image.h"
#include "ui/Text.h"

namespace {

constexpr int kFramesPerBatch = 2000;
constexpr double kFrame = 0.02;
constexpr int kSceneObjects = 2000;  // the rest of a level: passive objects the frame walks past

// A world of passive objects and one conversation point: `typing` starts it on a line long enough
// to type through every batch; otherwise its only line is empty and held, so it sleeps.
struct World {
    std::unique_ptr<platform::Engine> engine = std::make_unique<platform::Engine>();
    platform::Text* box = nullptr;

    explicit World(bool typing) {
        for (int i = 0; i < kSceneObjects; ++i) engine->CreateObject("Prop" + std::to_string(i));
        platform::SceneObject& screen = engine->CreateObject("Dialogues");
        game::DialogueEntity who;
        who.characterImage = &screen.CreateChild("Portrait").AddComponent<platform::Image>();
        box = &screen.CreateChild("Text").AddComponent<platform::Text>();
        who.dialogueText = box;
        auto& point = engine->CreateObject("Point").AddComponent<game::DialoguesPoint>();
        point.participants = {who};
        point.sequence = {0};
        game::Dialouge line;
        std::string text;
        for (int i = 0; i < 4 * kFramesPerBatch; ++i) text += "学";
        line.dialogueString = typing ? text : "";
        line.dialogueDuration = 1e6f;
        point.dialoguesData = {line};
        point.dialoguesStartWait = 0;
        point.StartDialogues();
        engine->Tick(kFrame);
        engine->Tick(kFrame);
    }
    double Batch() {
        const auto t0 = bench_support::Clock::now();
        for (int i = 0; i < kFramesPerBatch; ++i) engine->Tick(kFrame);
        return std::chrono::duration<double>(bench_support::Clock::now() - t0).count() / kFramesPerBatch;
    }
};

void BM_FrameWhileAConversationTypes(benchmark::State& state) {
    game::RegisterComponentTypes();
    std::vector<double> typing, waiting;
    std::uint64_t allocations = 0, typed = 0;
    for (auto _ : state) {
        {
            World w(true);
            const std::size_t before = w.box->text.size();
            bench_support::CountingWindow count;
            const double t = w.Batch();
            allocations += count.Count();
            for (std::size_t i = before; i < w.box->text.size(); ++i)
                typed += (static_cast<unsigned char>(w.box->text[i]) & 0xC0) != 0x80;  // characters
            typing.push_back(t);
            state.SetIterationTime(t * kFramesPerBatch);
        }
        {
            World w(false);
            waiting.push_back(w.Batch());
        }
    }
    const double s = bench_support::Median(typing), p = bench_support::Median(waiting);
    state.counters["typing_ns"] = s * 1e9;
    state.counters["waiting_ns"] = p * 1e9;
    state.counters["ratio"] = p > 0 ? s / p : 0;
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / (static_cast<double>(state.iterations()) * kFramesPerBatch);
    state.counters["chars_per_frame"] =
        static_cast<double>(typed) / (static_cast<double>(state.iterations()) * kFramesPerBatch);
}
BENCHMARK(BM_FrameWhileAConversationTypes)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
