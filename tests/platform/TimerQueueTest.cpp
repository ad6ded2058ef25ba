#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

// The engine's own test of its internal queue, so it opens the engine's private header.
#define CAMPUS_PLATFORM_INTERNAL
#include "core/TimerQueue.h"

namespace {
using platform::Timer;
using platform::TimerQueue;

// Pushes and pops interleaved as frames do: each round pushes a batch (waits of one length, of a few
// lengths, or all different, from the current time), then takes every timer due by a later time.
// Everything taken must come out in (wake, order) order and exactly once.
TEST(TimerQueueTest, TimersLeaveInWakeOrderHoweverTheirLengthsMix) {
    struct Case {
        const char* what;
        int lengths;  // distinct wait lengths in a batch; 0: every wait its own
    };
    for (const Case c : {Case{"one length", 1}, Case{"a few lengths", 3}, Case{"every wait its own", 0}}) {
        SCOPED_TRACE(c.what);
        std::mt19937 rng(7);
        std::uniform_int_distribution<int> batch(0, 40), pick(0, 1000);
        TimerQueue q;
        std::vector<Timer> live, taken, expected;
        std::uint64_t order = 0;
        double now = 0;
        for (int round = 0; round < 200; ++round) {
            for (int k = batch(rng); k > 0; --k) {
                const int n = pick(rng);
                const double seconds = 0.01 + 0.001 * (c.lengths ? n % c.lengths : n);
                const Timer t{now + seconds, order++, static_cast<std::uint32_t>(order), 0};
                q.Push(t);
                live.push_back(t);
            }
            now += 0.004;
            while (q.NextWake() <= now) {
                taken.push_back(q.Front());
                q.Pop();
            }
        }
        while (q.NextWake() < std::numeric_limits<double>::infinity()) {
            taken.push_back(q.Front());
            q.Pop();
        }
        expected = live;
        std::sort(expected.begin(), expected.end(), [](const Timer& a, const Timer& b) {
            return a.wake < b.wake || (a.wake == b.wake && a.order < b.order);
        });
        ASSERT_EQ(taken.size(), expected.size());
        for (std::size_t i = 0; i < taken.size(); ++i)
            ASSERT_EQ(taken[i].order, expected[i].order) << "at " << i;
    }
}

}  // namespace
