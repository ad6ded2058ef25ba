#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "core/Routine.h"
// The engine holds the scheduler by value, so the queue's layout shows here; its header is
// otherwise closed to game code.
#define CAMPUS_SCHEDULER_LAYOUT
#include "core/TimerQueue.h"
#undef CAMPUS_SCHEDULER_LAYOUT

namespace platform {

class Component;

// Keeps every running timed sequence. Sleeping sequences sit in a queue ordered by wake time, so a
// frame in which none is due costs one comparison.
class Scheduler {
  public:
    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // A sequence that `endsWithObject` ends when its owner's object is switched off; otherwise only
    // when the owner is destroyed (delayed calls).
    RoutineHandle Start(Component& owner, Routine routine, bool endsWithObject = true);
    void Stop(RoutineHandle handle);
    // Ends the owner's sequences; with `delayedCallsToo` also the ones that outlive switching off.
    void StopAllOf(Component& owner, bool delayedCallsToo = true);
    bool IsRunning(RoutineHandle handle) const;
    std::size_t RunningCount() const { return running_; }

    // Called by the engine in frame order.
    void ResumeDue(double gameTime, std::uint64_t frame);
    void ResumeEndOfFrame();
    void StopAll();
    // Called as a level loads: room for twice the most sequences ever running at once, in the slots
    // and in every wait list, so a level's sequences grow nothing.
    void Reserve();

    // Called by awaiters.
    void Park(std::uint32_t slot, std::coroutine_handle<> h, WaitKind kind, double seconds,
              std::function<bool()> predicate);

    double gameTime() const { return gameTime_; }
    void SetClock(double gameTime, std::uint64_t frame) {
        gameTime_ = gameTime;
        frame_ = frame;
    }

  private:
    static constexpr std::uint32_t kNone = 0xffffffffu;
    struct Slot {
        std::coroutine_handle<> top;
        std::coroutine_handle<> resumeAt;
        Component* owner = nullptr;
        std::function<bool()> predicate;
        std::uint32_t generation = 1;
        std::uint32_t prevOwned = kNone, nextOwned = kNone;  // the owner's list; also the free list
        bool inUse = false;
        bool running = false;
        bool endsWithObject = true;
        bool stopRequested = false;
    };
    struct Parked {
        std::uint32_t slot, generation;
        std::uint64_t frame;  // the frame it parked in; resumes only in a later one
    };

    void Run(std::uint32_t slot);
    void Free(std::uint32_t slot);
    bool Valid(std::uint32_t slot, std::uint32_t generation) const {
        return slots_[slot].inUse && slots_[slot].generation == generation;
    }

    std::vector<Slot> slots_;
    std::uint32_t freeHead_ = kNone;
    std::size_t running_ = 0;
    TimerQueue timers_;
    std::vector<Parked> nextFrame_, nextFrameSpare_;
    std::vector<Parked> until_, untilSpare_;
    std::vector<Parked> endOfFrame_, endOfFrameSpare_;
    std::uint64_t timerOrder_ = 0;
    double gameTime_ = 0;
    std::uint64_t frame_ = 0;
};

}  // namespace platform
