// Mixing the playing voices against the least the same work could cost: a multiply-add of every
// sample of every voice into the output. The ratio of the two, per voice, is the mixer's overhead
// (gain ramps, panning, loops, clip ends); a mix also must not allocate, since it runs on the sound
// device's thread.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "audio/VoiceMixer.h"
#include "support/CountingNew.h"

namespace {

constexpr int kVoices = 32;
constexpr std::size_t kFrames = 1024;       // one device buffer
constexpr std::size_t kClipFrames = 44100;  // a second of stereo each, so reads leave the cache as in play

struct Clips {
    std::vector<std::vector<std::int16_t>> samples;
    Clips() {
        samples.resize(kVoices);
        for (int v = 0; v < kVoices; ++v) {
            samples[v].resize(kClipFrames * 2);
            for (std::size_t i = 0; i < samples[v].size(); ++i)
                samples[v][i] =
                    static_cast<std::int16_t>((i * 37 + static_cast<std::size_t>(v) * 101) % 20000 - 10000);
        }
    }
};

void BM_MixVoices(benchmark::State& state) {
    const bool ramping = state.range(0) != 0;
    Clips clips;
    platform::VoiceMixer mixer(kVoices);
    for (int v = 0; v < kVoices; ++v) {
        const platform::VoiceMixer::Clip clip{clips.samples[v].data(), kClipFrames, 2};
        mixer.Start(clip, true, {0.5f, 0.4f, 1.0f, false}, static_cast<double>(v) * 977);
    }
    std::vector<float> out(kFrames * 2);
    mixer.Mix(out.data(), kFrames);  // the gains have reached their targets
    std::uint64_t allocations = 0;
    float gain = 0.5f;
    for (auto _ : state) {
        if (ramping) {
            // Every voice's gains on the move, as under a fade or a duck.
            gain = gain > 0.9f ? 0.1f : gain + 0.01f;
            for (int v = 0; v < kVoices; ++v) mixer.Set(v, {gain, 1.0f - gain, 1.0f, false});
        }
        const bench_support::CountingWindow counting;
        mixer.Mix(out.data(), kFrames);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
        allocations += counting.Count();
    }
    state.counters["allocations"] = static_cast<double>(allocations);
    state.SetItemsProcessed(state.iterations() * kVoices * static_cast<std::int64_t>(kFrames));
}
// 0: steady gains; 1: every gain moving across every mix.
BENCHMARK(BM_MixVoices)->Arg(0)->Arg(1);

// The same samples read from the same places, each scaled and added in: no ramps, no clip ends.
void BM_BareMultiplyAdd(benchmark::State& state) {
    Clips clips;
    std::vector<std::size_t> at(kVoices);
    for (int v = 0; v < kVoices; ++v) at[v] = static_cast<std::size_t>(v) * 977;
    std::vector<float> out(kFrames * 2);
    constexpr float kScale = 1.0f / 32768.0f;
    std::size_t advance = 0;
    for (auto _ : state) {
        std::fill(out.begin(), out.end(), 0.0f);
        for (int v = 0; v < kVoices; ++v) {
            std::size_t start = (at[v] + advance) % (kClipFrames - kFrames);
            const std::int16_t* s = clips.samples[v].data() + start * 2;
            for (std::size_t i = 0; i < kFrames * 2; ++i) out[i] += static_cast<float>(s[i]) * kScale * 0.5f;
        }
        advance += kFrames;
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kVoices * static_cast<std::int64_t>(kFrames));
}
BENCHMARK(BM_BareMultiplyAdd);

}  // namespace

BENCHMARK_MAIN();
