#include "core/TimerQueue.h"

#include <utility>

namespace platform {

namespace {
// Earlier wake first, ties in start order.
template <class T>
bool Earlier(const T& a, const T& b) {
    return a.wake < b.wake || (a.wake == b.wake && a.order < b.order);
}
// A lane's spent front is dropped once it is this long and at least half the lane, so compacting
// costs O(1) a pop and a lane stays within twice its live length.
constexpr std::size_t kLaneCompactAt = 1024;
}  // namespace

TimerQueue::TimerQueue() {
    for (int i = 0; i < kLanes; ++i) {
        inUse_[i] = i;
        lanes_[i].items.reserve(32);  // the first waits of a new length do not grow the lane in a frame
    }
    heap_.reserve(64);
}

void TimerQueue::Push(const Timer& t, double seconds) {
    // Decided before t goes in: once in, the heap's top may be t itself.
    const bool newFront = front_ < 0 || Earlier(t, Front());
    // Waits of one length end in the order they begin, as game time never goes back: the lane of
    // that length stays sorted by appending. A length without a lane takes a free one if any.
    int where = -1;
    for (int k = 0; k < used_; ++k) {
        if (lanes_[inUse_[k]].seconds == seconds) {
            where = inUse_[k];
            break;
        }
    }
    if (where < 0 && used_ < kLanes) {
        where = inUse_[used_++];
        lanes_[where].seconds = seconds;
    }
    // The check keeps the order even if someone winds the clock back.
    if (where >= 0 && (lanes_[where].items.empty() || !Earlier(t, lanes_[where].items.back()))) {
        lanes_[where].items.push_back(t);
    } else {
        PushHeap(t);
        where = kHeap;
    }
    if (newFront) SetFront(where);
}

void TimerQueue::Pop() {
    if (front_ == kHeap) {
        PopHeap();
    } else if (Lane& l = lanes_[front_]; ++l.head == l.items.size()) {
        l.items.clear();
        l.head = 0;
        // An empty lane is free for another length.
        int k = 0;
        while (inUse_[k] != front_) ++k;
        for (; k + 1 < kLanes; ++k) inUse_[k] = inUse_[k + 1];
        inUse_[kLanes - 1] = front_;
        --used_;
    } else if (l.head >= kLaneCompactAt && 2 * l.head >= l.items.size()) {
        l.items.erase(l.items.begin(), l.items.begin() + static_cast<std::ptrdiff_t>(l.head));
        l.head = 0;
    }
    FindFront();
}

void TimerQueue::Clear() {
    for (Lane& l : lanes_) {
        l.items.clear();
        l.head = 0;
    }
    used_ = 0;
    heap_.clear();
    SetFront(-1);
}

void TimerQueue::FindFront() {
    front_ = heap_.empty() ? -1 : kHeap;
    for (int k = 0; k < used_; ++k) {
        const int i = inUse_[k];
        if (front_ < 0 || Earlier(lanes_[i].Front(), Front())) front_ = i;
    }
    SetFront(front_);
}

void TimerQueue::SetFront(int where) {
    front_ = where;
    nextWake_ = where < 0 ? std::numeric_limits<double>::infinity() : Front().wake;
}

void TimerQueue::PushHeap(const Timer& t) {
    // Rise from a hole at the end; entries move down instead of being swapped.
    heap_.emplace_back();
    std::size_t hole = heap_.size() - 1;
    while (hole > 0) {
        const std::size_t parent = (hole - 1) / 2;
        if (!Earlier(t, heap_[parent])) break;
        heap_[hole] = heap_[parent];
        hole = parent;
    }
    heap_[hole] = t;
}

void TimerQueue::PopHeap() {
    const Timer last = heap_.back();
    heap_.pop_back();
    const std::size_t n = heap_.size();
    if (n == 0) return;
    // Bottom-up: the root's hole sinks to a leaf along the earlier children (one comparison a level),
    // then the former last entry, usually a late one, rises from there, mostly not at all.
    std::size_t hole = 0;
    for (std::size_t l = 1; l + 1 < n; l = 2 * hole + 1) {
        const std::size_t m = l + static_cast<std::size_t>(Earlier(heap_[l + 1], heap_[l]));
        heap_[hole] = heap_[m];
        hole = m;
    }
    if (const std::size_t l = 2 * hole + 1; l < n) {  // a lone left child at the bottom
        heap_[hole] = heap_[l];
        hole = l;
    }
    while (hole > 0) {
        const std::size_t parent = (hole - 1) / 2;
        if (!Earlier(last, heap_[parent])) break;
        heap_[hole] = heap_[parent];
        hole = parent;
    }
    heap_[hole] = last;
}

}  // namespace platform
