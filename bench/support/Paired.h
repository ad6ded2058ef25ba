#pragma once
// Paired measurement for the benchmarks: a subject and its peer timed in alternating batches in one
// run, so both see the same machine state; the counters give the median time of each per run and
// their ratio (subject / peer).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <coroutine>
#include <exception>
#include <vector>

namespace bench_support {

using Clock = std::chrono::steady_clock;

template <class F>
double SecondsFor(int reps, F& f) {
    const auto t0 = Clock::now();
    for (int i = 0; i < reps; ++i) f();
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

inline double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Each iteration times `reps` runs of the subject and `reps` of the peer, in alternating order. The
// reported time is the subject's; counters: subject_ns and peer_ns (median per run) and ratio.
template <class Subject, class Peer>
void Compare(benchmark::State& state, int reps, Subject subject, Peer peer) {
    std::vector<double> s, p;
    s.reserve(1 << 16);
    p.reserve(1 << 16);
    bool subjectFirst = true;
    for (auto _ : state) {
        double ts, tp;
        if (subjectFirst) {
            ts = SecondsFor(reps, subject);
            tp = SecondsFor(reps, peer);
        } else {
            tp = SecondsFor(reps, peer);
            ts = SecondsFor(reps, subject);
        }
        subjectFirst = !subjectFirst;
        s.push_back(ts / reps);
        p.push_back(tp / reps);
        state.SetIterationTime(ts);
    }
    const double ms = Median(s), mp = Median(p);
    state.counters["subject_ns"] = ms * 1e9;
    state.counters["peer_ns"] = mp * 1e9;
    state.counters["ratio"] = mp > 0 ? ms / mp : 0;
}

template <class F>
double SecondsOf(F&& f) {
    const auto t0 = Clock::now();
    f();
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

// Each iteration prepares and times one subject run and one peer run, alternating which goes first.
// `prepare(isSubject)` runs off the clock; `run(isSubject)` is timed. Counters: subject_ns, peer_ns
// (medians per run, divided by `perRun`) and ratio.
template <class Prepare, class Run>
void Paired(benchmark::State& state, double perRun, Prepare prepare, Run run) {
    std::vector<double> s, p;
    bool subjectFirst = true;
    for (auto _ : state) {
        double ts = 0, tp = 0;
        for (int k = 0; k < 2; ++k) {
            const bool isSubject = (k == 0) == subjectFirst;
            prepare(isSubject);
            const double t = SecondsOf([&] { run(isSubject); });
            (isSubject ? ts : tp) = t;
        }
        subjectFirst = !subjectFirst;
        s.push_back(ts / perRun);
        p.push_back(tp / perRun);
        state.SetIterationTime(ts);
    }
    const double ms = Median(s), mp = Median(p);
    state.counters["subject_ns"] = ms * 1e9;
    state.counters["peer_ns"] = mp * 1e9;
    state.counters["ratio"] = mp > 0 ? ms / mp : 0;
}

// The peer of a scheduled resume: a bare coroutine resumed through its handle.
struct BareLoop {
    struct promise_type {
        BareLoop get_return_object() { return {std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { std::terminate(); }
    };
    std::coroutine_handle<promise_type> handle;
};
inline BareLoop BareCounter(int* counter) {
    for (;;) {
        ++*counter;
        co_await std::suspend_always{};
    }
}

}  // namespace bench_support
