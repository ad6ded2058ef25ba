// Whether the web client ever holds a frame: four downloads in flight from a local server that
// stalls every answer for two seconds, with the engine ticking frames as fast as it can meanwhile.
// Reports the longest frame of the run as a share of the stall (longest_frame_over_stall); a client
// that waited on the network would show a share near 1.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/Component.h"
#include "core/Engine.h"
#include "net/CurlHttpClient.h"
#include "net/Download.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kStall = std::chrono::seconds(2);
constexpr int kDownloads = 4;

class Downloader : public platform::Component {
  public:
    int finished = 0;
    platform::Routine Fetch(std::string url) {
        platform::Task<platform::HttpResponse> download = platform::Download(engine(), std::move(url));
        const platform::HttpResponse r = co_await download;
        if (r.ok) ++finished;
    }
};

void BM_FourStalledDownloads(benchmark::State& state) {
    httplib::Server server;
    server.new_task_queue = [] { return new httplib::ThreadPool(kDownloads + 2); };
    server.Get("/stall", [](const httplib::Request&, httplib::Response& res) {
        std::this_thread::sleep_for(kStall);
        res.set_content("done", "text/plain");
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/stall";

    double longest = 0, stall = std::chrono::duration<double>(kStall).count();
    long frames = 0;
    for (auto _ : state) {
        platform::Engine engine;
        engine.SetHttp(std::make_unique<platform::CurlHttpClient>());
        auto& d = engine.CreateObject("Downloader").AddComponent<Downloader>();
        for (int i = 0; i < kDownloads; ++i) d.StartRoutine(d.Fetch(url));
        auto last = Clock::now();
        while (d.finished < kDownloads) {
            const auto begin = Clock::now();
            engine.Tick(std::chrono::duration<double>(begin - last).count());
            const auto end = Clock::now();
            last = begin;
            longest = std::max(longest, std::chrono::duration<double>(end - begin).count());
            ++frames;
            if (end - begin < std::chrono::milliseconds(1))
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    server.stop();
    serving.join();
    state.counters["longest_frame_ms"] = longest * 1000;
    state.counters["longest_frame_over_stall"] = longest / stall;
    state.counters["frames"] = static_cast<double>(frames);
}
BENCHMARK(BM_FourStalledDownloads)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
