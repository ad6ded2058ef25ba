#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <latch>
#include <thread>
#include <vector>

#include "core/StaticEvent.h"

namespace {
using platform::StaticEvent;

struct Subscriber {
    std::atomic<int> rewards{0};
    std::atomic<int> calls{0};
    std::atomic<int> bonusCalls{0};
    void OnReward(int amount) {
        rewards += amount;
        ++calls;
    }
    void OnBonus(int) { ++bonusCalls; }
};

TEST(StaticEventTest, ConcurrentAddAndRemoveLoseNoSubscriber) {
    constexpr std::size_t kThreads = 8;
    constexpr std::size_t kPairs = 1000;
    constexpr std::size_t kStayersPerThread = 4;
    StaticEvent<int> event;
    // Every object outlives the threads: a Raise may still walk a list that held a removed one.
    std::vector<Subscriber> transients(kThreads * kPairs);
    std::vector<Subscriber> stayers(kThreads * kStayersPerThread);

    std::latch go(static_cast<std::ptrdiff_t>(kThreads) + 1);
    std::atomic<bool> mutating{true};
    std::vector<std::thread> threads;
    threads.reserve(kThreads);
    for (std::size_t t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            go.arrive_and_wait();
            for (std::size_t i = 0; i < kPairs; ++i) {
                Subscriber& s = transients[t * kPairs + i];
                event.Add(&s, &Subscriber::OnReward);
                // The stayers join spread over the run, among the other threads' changes.
                if (i % (kPairs / kStayersPerThread) == 0) {
                    event.Add(&stayers[t * kStayersPerThread + i * kStayersPerThread / kPairs],
                              &Subscriber::OnReward);
                }
                event.Remove(&s, &Subscriber::OnReward);
            }
        });
    }
    // Raising meanwhile walks lists that are being replaced; amount 0 leaves the tallies alone.
    std::thread raiser([&] {
        go.arrive_and_wait();
        while (mutating.load()) event.Raise(0);
    });
    for (auto& th : threads) th.join();
    mutating = false;
    raiser.join();

    EXPECT_EQ(event.Count(), stayers.size());
    event.Raise(1);
    for (std::size_t i = 0; i < stayers.size(); ++i)
        EXPECT_EQ(stayers[i].rewards.load(), 1) << "stayer " << i;
    int transientRewards = 0;
    for (const auto& s : transients) transientRewards += s.rewards.load();
    EXPECT_EQ(transientRewards, 0);
}

TEST(StaticEventTest, RemoveMatchesBothObjectAndMethodAndIgnoresStrangers) {
    StaticEvent<int> event;
    Subscriber a, b, never;
    event.Remove(&never, &Subscriber::OnReward);  // on an event with no list yet
    event.Add(&a, &Subscriber::OnReward);
    event.Add(&a, &Subscriber::OnBonus);
    event.Add(&b, &Subscriber::OnReward);
    event.Remove(&never, &Subscriber::OnReward);
    event.Remove(&b, &Subscriber::OnBonus);  // b is there, but not with this method
    ASSERT_EQ(event.Count(), 3u);

    event.Raise(5);
    EXPECT_EQ(a.calls.load(), 1);
    EXPECT_EQ(a.bonusCalls.load(), 1);
    EXPECT_EQ(b.calls.load(), 1) << "two subscribers to one event are both called";
    EXPECT_EQ(b.rewards.load(), 5);

    event.Remove(&a, &Subscriber::OnReward);
    event.Remove(&a, &Subscriber::OnReward);  // twice is harmless
    event.Raise(1);
    EXPECT_EQ(a.calls.load(), 1);
    EXPECT_EQ(a.bonusCalls.load(), 2) << "a's other method stays subscribed";
    EXPECT_EQ(b.calls.load(), 2);
    EXPECT_EQ(never.calls.load() + never.bonusCalls.load(), 0);
}

TEST(StaticEventTest, RaiseWalksTheListItLoaded) {
    // A listener that subscribes another and unsubscribes itself while the event is raised: the
    // running Raise is unaffected, the next one sees the change.
    StaticEvent<> event;
    struct Swapper {
        StaticEvent<>* event;
        int calls = 0;
        Swapper* next = nullptr;
        void OnFire() {
            ++calls;
            if (next) {
                event->Add(next, &Swapper::OnFire);
                event->Remove(this, &Swapper::OnFire);
            }
        }
    };
    Swapper second{&event};
    Swapper first{&event, 0, &second};
    event.Add(&first, &Swapper::OnFire);

    event.Raise();
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(second.calls, 0);
    event.Raise();
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(second.calls, 1);
    EXPECT_TRUE(event.HasSubscribers());
    event.Clear();
    event.Raise();
    EXPECT_FALSE(event.HasSubscribers());
    EXPECT_EQ(second.calls, 1);
}

}  // namespace
