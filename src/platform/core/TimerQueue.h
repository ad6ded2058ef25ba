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
// Timers ordered by (wake, order). Most waits are of a few lengths (a loop waits the same amount
// every time), and waits of one length end in the order they begin, so those join the back of
// their length's lane and leave from its front, in constant time. Other lengths go to a binary
// heap, whose pops cost a walk down its depth.
class TimerQueue {
  public:
    TimerQueue();
    // The front's wake time, infinity when empty: the one load a frame with nothing due costs.
    double NextWake() const { return nextWake_; }
    // Only while NextWake() is finite.
    const Timer& Front() const { return front_ == kHeap ? heap_.front() : lanes_[front_].Front(); }
    void Push(const Timer& t, double seconds);
    void Pop();
    void Clear();

  private:
    static constexpr int kLanes = 8;
    static constexpr int kHeap = kLanes;
    struct Lane {
        double seconds = 0;  // the length of the waits in it
        std::vector<Timer> items;
        std::size_t head = 0;  // items before it have left
        const Timer& Front() const { return items[head]; }
    };
    void FindFront();
    void SetFront(int where);
    void PushHeap(const Timer& t);
    void PopHeap();

    Lane lanes_[kLanes];
    // A permutation of the lanes: the `used_` non-empty ones first, then the free ones.
    int inUse_[kLanes];
    int used_ = 0;
    std::vector<Timer> heap_;
    int front_ = -1;  // which lane holds the earliest timer, kHeap for the heap, -1 when empty
    double nextWake_ = std::numeric_limits<double>::infinity();
};

}  // namespace platform
