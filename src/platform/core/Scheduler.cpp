#include "core/Scheduler.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <new>

#include "core/Component.h"
#include "core/Log.h"
#include "core/SceneObject.h"

namespace platform {

// ---- frame pool -------------------------------------------------------------------------------
namespace {
constexpr std::size_t kPoolGranule = 64;
constexpr std::size_t kPoolClasses = 16;  // frames up to 1 KiB are pooled
constexpr std::size_t kSlabBytes = 16u << 10;
struct FreeFrame {
    FreeFrame* next;
};
// Process-wide on purpose: it holds only free memory, no world state. A frame made under one engine
// may end under another (a test's engine inside another), and memory does not care which. Per
// class: the free frames, how many were carved and how many are in use.
struct FrameClass {
    FreeFrame* free = nullptr;
    std::size_t carved = 0, inUse = 0;
};
FrameClass g_frames[kPoolClasses] = {};

// A slab's worth of frames of one class, linked in address order onto the class's free list.
void CarveSlab(FrameClass& c, std::size_t frameBytes) {
    auto* slab = static_cast<char*>(std::malloc(kSlabBytes));
    if (!slab) throw std::bad_alloc();
    const std::size_t count = kSlabBytes / frameBytes;
    for (std::size_t i = count; i-- > 0;) {
        auto* f = reinterpret_cast<FreeFrame*>(slab + i * frameBytes);
        f->next = c.free;
        c.free = f;
    }
    c.carved += count;
}

// The uncommon ways to a frame, out of line so the common one needs no stack frame of its own.
[[gnu::noinline]] void* FrameAfterCarving(FrameClass& c, std::size_t frameBytes) {
    CarveSlab(c, frameBytes);
    FreeFrame* f = c.free;
    c.free = f->next;
    ++c.inUse;
    return f;
}
[[gnu::noinline]] void* LargeFrame(std::size_t size) {
    void* p = std::malloc(size);
    if (!p) throw std::bad_alloc();
    return p;
}
}  // namespace

void* FramePool::Allocate(std::size_t size) {
    const std::size_t cls = (size + kPoolGranule - 1) / kPoolGranule;
    if (cls >= kPoolClasses) return LargeFrame(size);
    FrameClass& c = g_frames[cls];
    FreeFrame* f = c.free;
    if (!f) return FrameAfterCarving(c, cls * kPoolGranule);
    c.free = f->next;
    ++c.inUse;
    return f;
}

void FramePool::Release(void* p, std::size_t size) noexcept {
    const std::size_t cls = (size + kPoolGranule - 1) / kPoolGranule;
    if (cls < kPoolClasses) {
        FrameClass& c = g_frames[cls];
        auto* f = static_cast<FreeFrame*>(p);
        f->next = c.free;
        c.free = f;
        --c.inUse;
        return;
    }
    std::free(p);
}

void FramePool::Reserve() {
    for (std::size_t cls = 1; cls < kPoolClasses; ++cls) {
        FrameClass& c = g_frames[cls];
        // Classes in use keep a whole slab free beyond what is in use.
        if (c.carved == 0) continue;
        const std::size_t perSlab = kSlabBytes / (cls * kPoolGranule);
        while (c.carved - c.inUse < perSlab) CarveSlab(c, cls * kPoolGranule);
    }
}

void RoutinePromiseBase::unhandled_exception() noexcept {
    // Game logic does not throw; a sequence that does anyway ends here rather than taking the frame down.
    Log::Error("A timed sequence ended with an exception");
}

double GameTimeAwaiter::Now(const RoutinePromiseBase& promise) noexcept {
    return promise.scheduler ? promise.scheduler->gameTime() : 0.0;
}

void WaitAwaiter::Park(RoutinePromiseBase& promise, std::coroutine_handle<> h) {
    assert(promise.scheduler && "a wait outside a started sequence");
    promise.scheduler->Park(promise.slot, h, kind, seconds, std::move(predicate));
}

// ---- scheduler --------------------------------------------------------------------------------
namespace {
// Slack on wake times: absorbs rounding in summed frame times.
constexpr double kWakeSlack = 1e-9;
}  // namespace

Scheduler::Scheduler() {
    slots_.reserve(256);
    nextFrame_.reserve(256);
    nextFrameSpare_.reserve(256);
    until_.reserve(64);
    untilSpare_.reserve(64);
    endOfFrame_.reserve(64);
    endOfFrameSpare_.reserve(64);
}

Scheduler::~Scheduler() {
    StopAll();
}

void Scheduler::Reserve() {
    const std::size_t room = std::max<std::size_t>(256, 2 * slots_.size());
    slots_.reserve(room);
    for (auto* list : {&nextFrame_, &nextFrameSpare_, &until_, &untilSpare_, &endOfFrame_, &endOfFrameSpare_})
        list->reserve(room);
}

RoutineHandle Scheduler::Start(Component& owner, Routine routine, bool endsWithObject) {
    auto h = routine.Release();
    if (!h) return {};
    std::uint32_t idx;
    if (freeHead_ != kNone) {
        idx = freeHead_;
        freeHead_ = slots_[idx].nextOwned;
    } else {
        idx = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& s = slots_[idx];
    s.top = h;
    s.resumeAt = h;
    s.owner = &owner;
    s.inUse = true;
    s.running = false;
    s.stopRequested = false;
    s.endsWithObject = endsWithObject;
    // Link at the head of the owner's list.
    s.prevOwned = kNone;
    s.nextOwned = owner.routineHead_;
    if (owner.routineHead_ != Component::kNotListed) slots_[owner.routineHead_].prevOwned = idx;
    owner.routineHead_ = idx;
    h.promise().scheduler = this;
    h.promise().slot = idx;
    ++running_;
    const RoutineHandle handle{idx, s.generation};
    Run(idx);
    return handle;
}

void Scheduler::Run(std::uint32_t idx) {
    {
        Slot& s = slots_[idx];
        s.running = true;
        auto h = s.resumeAt;
        s.resumeAt = {};
        h.resume();  // may start other sequences: slots_ can grow, so re-read the slot after
    }
    Slot& s = slots_[idx];
    s.running = false;
    if (s.stopRequested || s.top.done()) Free(idx);
}

void Scheduler::Free(std::uint32_t idx) {
    Slot& s = slots_[idx];
    auto top = s.top;
    Component* owner = s.owner;
    // Unlink from the owner's list.
    if (s.prevOwned != kNone)
        slots_[s.prevOwned].nextOwned = s.nextOwned;
    else if (owner)
        owner->routineHead_ = s.nextOwned == kNone ? Component::kNotListed : s.nextOwned;
    if (s.nextOwned != kNone) slots_[s.nextOwned].prevOwned = s.prevOwned;
    s.top = {};
    s.resumeAt = {};
    s.owner = nullptr;
    s.predicate = nullptr;
    s.inUse = false;
    ++s.generation;  // every queued entry for this slot is now stale
    s.prevOwned = kNone;
    s.nextOwned = freeHead_;
    freeHead_ = idx;
    --running_;
    // Destroying the top frame destroys the children it awaits, innermost last.
    top.destroy();
}

void Scheduler::Stop(RoutineHandle handle) {
    if (!handle || handle.index >= slots_.size() || !Valid(handle.index, handle.generation)) return;
    Slot& s = slots_[handle.index];
    if (s.running) {
        // Ending a frame that is executing is not possible; it ends at its next wait.
        s.stopRequested = true;
        return;
    }
    Free(handle.index);
}

void Scheduler::StopAllOf(Component& owner, bool delayedCallsToo) {
    std::uint32_t idx = owner.routineHead_;
    while (idx != kNone && idx != Component::kNotListed) {
        const std::uint32_t next = slots_[idx].nextOwned;
        if (!delayedCallsToo && !slots_[idx].endsWithObject) {
            // Left alone.
        } else if (slots_[idx].running) {
            slots_[idx].stopRequested = true;
        } else {
            Free(idx);
        }
        idx = next;
    }
}

bool Scheduler::IsRunning(RoutineHandle handle) const {
    return handle && handle.index < slots_.size() && Valid(handle.index, handle.generation) &&
           !slots_[handle.index].stopRequested;
}

void Scheduler::StopAll() {
    for (std::uint32_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].inUse && !slots_[i].running) Free(i);
    }
    timers_.Clear();
    nextFrame_.clear();
    until_.clear();
    endOfFrame_.clear();
}

void Scheduler::Park(std::uint32_t slot, std::coroutine_handle<> h, WaitKind kind, double seconds,
                     std::function<bool()> predicate) {
    Slot& s = slots_[slot];
    s.resumeAt = h;
    if (s.stopRequested) return;  // ends when control comes back to Run
    const std::uint32_t gen = s.generation;
    switch (kind) {
        case WaitKind::Seconds:
            // A wait within the slack would be due in the frame it began in (and a loop of them would
            // never let the frame end): it waits for the next frame, like a wait of 0.
            if (seconds <= kWakeSlack) {
                nextFrame_.push_back({slot, gen, frame_});
                break;
            }
            timers_.Push({gameTime_ + seconds, timerOrder_++, slot, gen});
            break;
        case WaitKind::Until:
            s.predicate = std::move(predicate);
            until_.push_back({slot, gen, frame_});
            break;
        case WaitKind::EndOfFrame:
            endOfFrame_.push_back({slot, gen, frame_});
            break;
        case WaitKind::NextFrame:
        case WaitKind::None:
            nextFrame_.push_back({slot, gen, frame_});
            break;
    }
}

void Scheduler::ResumeDue(double gameTime, std::uint64_t frame) {
    gameTime_ = gameTime;
    frame_ = frame;
    // Timers whose wake time has come, in wake order. A sequence that waits again parks a later timer.
    while (timers_.NextWake() <= gameTime + kWakeSlack) {
        const Timer t = timers_.Front();
        timers_.Pop();
        if (Valid(t.slot, t.generation) && slots_[t.slot].resumeAt) Run(t.slot);
    }
    // Sequences that waited for a frame: only those parked in an earlier frame.
    if (!nextFrame_.empty()) {
        std::swap(nextFrame_, nextFrameSpare_);
        for (const Parked& p : nextFrameSpare_) {
            if (!Valid(p.slot, p.generation)) continue;
            if (p.frame >= frame) {
                nextFrame_.push_back(p);
                continue;
            }
            if (slots_[p.slot].resumeAt) Run(p.slot);
        }
        nextFrameSpare_.clear();
    }
    if (!until_.empty()) {
        std::swap(until_, untilSpare_);
        for (const Parked& p : untilSpare_) {
            if (!Valid(p.slot, p.generation)) continue;
            if (p.frame >= frame || !slots_[p.slot].predicate()) {
                until_.push_back(p);
                continue;
            }
            slots_[p.slot].predicate = nullptr;
            if (slots_[p.slot].resumeAt) Run(p.slot);
        }
        untilSpare_.clear();
    }
}

void Scheduler::ResumeEndOfFrame() {
    if (endOfFrame_.empty()) return;
    std::swap(endOfFrame_, endOfFrameSpare_);
    for (const Parked& p : endOfFrameSpare_) {
        if (Valid(p.slot, p.generation) && slots_[p.slot].resumeAt) Run(p.slot);
    }
    endOfFrameSpare_.clear();
}

}  // namespace platform
