#pragma once
// Engine-internal: the scheduler's own queue. Its layout shows through core/Scheduler.h (the engine
// holds the scheduler by value); game code never includes it.
#if !defined(CAMPUS_PLATFORM_INTERNAL) && !defined(CAMPUS_SCHEDULER_LAYOUT)
#error "core/TimerQueue.h is internal to the engine; use core/Engine.h"
#endif
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace platform {

// One sleeping sequence: when it wakes and which scheduler slot it is.
struct Timer {
    double wake;
    std::uint64_t order;  // ties wake in start order
    std::uint32_t slot, generation;
};

// Timers ordered by (wake, order), kept as sorted runs. Timers pushed since the queue was last read
// wait unsorted in a pending batch; the first read that may need one of them sorts the batch once
// into a new run (a batch from one frame is usually sorted already: a loop waits the same amount
// every time, and waits of one length end in the order they begin). A small heap of runs, keyed by
// each run's front, gives the earliest timer; taking it walks its run forwards. So thousands of due
// timers of as many lengths cost a sort of their batch and sequential reads, not a walk down a big
// heap each, and a frame with nothing due costs one comparison.
class TimerQueue {
  public:
    TimerQueue();
    // The earliest wake time, infinity when empty: the one load a frame with nothing due costs.
    double NextWake() const { return nextWake_; }
    // The earliest timer; only while NextWake() is finite.
    const Timer& Front();
    void Push(const Timer& t);
    // Removes the earliest timer; only while NextWake() is finite.
    void Pop();
    void Clear();

  private:
    struct Run {
        std::vector<Timer> items;
        std::size_t head = 0;  // items before it have left
    };
    const Timer& FrontOf(std::uint32_t run) const { return runs_[run].items[runs_[run].head]; }
    void Seal();
    void SiftUp(std::size_t i);
    void SiftDown(std::size_t i);
    void UpdateNextWake();

    std::vector<Run> runs_;
    std::vector<std::uint32_t> heap_;      // run indices, earliest front first
    std::vector<std::uint32_t> freeRuns_;  // empty runs, their capacity kept for the next batch
    std::vector<Timer> pending_;
    double pendingWake_ = std::numeric_limits<double>::infinity();  // earliest wake in pending_
    double nextWake_ = std::numeric_limits<double>::infinity();
};

}  // namespace platform
