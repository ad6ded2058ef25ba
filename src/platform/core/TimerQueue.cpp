#include "core/TimerQueue.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace platform {

namespace {
constexpr double kNever = std::numeric_limits<double>::infinity();
// Earlier wake first, ties in start order.
bool Earlier(const Timer& a, const Timer& b) {
    return a.wake < b.wake || (a.wake == b.wake && a.order < b.order);
}
}  // namespace

TimerQueue::TimerQueue() {
    // Room up front, so the first waits of a session do not grow these inside a frame.
    constexpr std::uint32_t kSpareRuns = 16;
    runs_.resize(kSpareRuns);
    for (std::uint32_t r = kSpareRuns; r-- > 0;) {
        runs_[r].items.reserve(32);
        freeRuns_.push_back(r);
    }
    runs_.reserve(64);
    heap_.reserve(64);
    freeRuns_.reserve(64);
    pending_.reserve(64);
}

void TimerQueue::Push(const Timer& t) {
    pending_.push_back(t);
    if (t.wake < pendingWake_) pendingWake_ = t.wake;
    if (t.wake < nextWake_) nextWake_ = t.wake;
}

const Timer& TimerQueue::Front() {
    assert(nextWake_ < kNever && "Front of an empty timer queue");
    // The batch goes in once it might hold the earliest timer. On a tie of wake times the batch's
    // timers are the later ones (pushed later), but sealing then is simplest and still exact.
    if (!pending_.empty() && (heap_.empty() || pendingWake_ <= FrontOf(heap_.front()).wake)) Seal();
    return FrontOf(heap_.front());
}

void TimerQueue::Pop() {
    Front();  // the earliest timer is now in a run
    const std::uint32_t r = heap_.front();
    Run& run = runs_[r];
    if (++run.head == run.items.size()) {
        run.items.clear();
        run.head = 0;
        freeRuns_.push_back(r);
        heap_.front() = heap_.back();
        heap_.pop_back();
    }
    if (!heap_.empty()) SiftDown(0);
    UpdateNextWake();
}

void TimerQueue::Clear() {
    for (const std::uint32_t r : heap_) {
        runs_[r].items.clear();
        runs_[r].head = 0;
        freeRuns_.push_back(r);
    }
    heap_.clear();
    pending_.clear();
    pendingWake_ = kNever;
    nextWake_ = kNever;
}

void TimerQueue::Seal() {
    std::uint32_t r;
    if (!freeRuns_.empty()) {
        r = freeRuns_.back();
        freeRuns_.pop_back();
    } else {
        r = static_cast<std::uint32_t>(runs_.size());
        runs_.emplace_back();
    }
    Run& run = runs_[r];
    // The batch becomes the run; the run's old (empty) storage takes the next batch.
    std::swap(run.items, pending_);
    run.head = 0;
    if (!std::is_sorted(run.items.begin(), run.items.end(), Earlier))
        std::sort(run.items.begin(), run.items.end(), Earlier);
    pendingWake_ = kNever;
    heap_.push_back(r);
    SiftUp(heap_.size() - 1);
}

void TimerQueue::SiftUp(std::size_t i) {
    const std::uint32_t r = heap_[i];
    while (i > 0) {
        const std::size_t parent = (i - 1) / 2;
        if (!Earlier(FrontOf(r), FrontOf(heap_[parent]))) break;
        heap_[i] = heap_[parent];
        i = parent;
    }
    heap_[i] = r;
}

void TimerQueue::SiftDown(std::size_t i) {
    const std::uint32_t r = heap_[i];
    const std::size_t n = heap_.size();
    for (;;) {
        std::size_t child = 2 * i + 1;
        if (child >= n) break;
        if (child + 1 < n && Earlier(FrontOf(heap_[child + 1]), FrontOf(heap_[child]))) ++child;
        if (!Earlier(FrontOf(heap_[child]), FrontOf(r))) break;
        heap_[i] = heap_[child];
        i = child;
    }
    heap_[i] = r;
}

void TimerQueue::UpdateNextWake() {
    nextWake_ = pendingWake_;
    if (!heap_.empty()) nextWake_ = std::min(nextWake_, FrontOf(heap_.front()).wake);
}

}  // namespace platform
