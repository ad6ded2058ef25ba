/*
 * Holds the components that receive one hook in a walked list and a waiting list, and folds the
 * second into the first between walks. Each component stores its own position under this list's
 * slot, so Add and Remove find their entry without a search. Settle, which Walk runs first, drops
 * idle entries, joins newcomers by ticket and renumbers whatever moved.
 */
#include "core/HookList.h"

#include <algorithm>
#include <iterator>

namespace platform {

bool HookList::WentLiveEarlier(const Component* a, const Component* b) {
    return a->liveTicket_ < b->liveTicket_;
}

HookList::HookList(int slot) : slot_(slot) {}

void HookList::Reserve(std::size_t n) {
    items_.reserve(n);
    waiting_.reserve(n);
    scratch_.reserve(n);
}

void HookList::Add(Component& c) {
    if (c.listIndex_[slot_] != Component::kNotListed) return;
    // The top bit says which vector the position is in: 0x80000003 is waiting_[3], plain 3 is
    // items_[3].
    c.listIndex_[slot_] = kWaiting | static_cast<std::uint32_t>(waiting_.size());
    waiting_.push_back(&c);
}

void HookList::Remove(Component& c) {
    const std::uint32_t at = c.listIndex_[slot_];
    if (at == Component::kNotListed) return;
    c.listIndex_[slot_] = Component::kNotListed;
    if (at & kWaiting) {
        // Overwritten, not erased, so the positions stored in the other waiting components stay
        // right.
        waiting_[at & ~kWaiting] = &idle_;
    } else {
        items_[at] = &idle_;
        ++holes_;
    }
}

void HookList::Index(std::size_t from) {
    for (std::size_t i = from; i < items_.size(); ++i)
        items_[i]->listIndex_[slot_] = static_cast<std::uint32_t>(i);
}

void HookList::Settle() {
    if (holes_ == 0 && waiting_.empty()) return;
    std::size_t firstMoved = items_.size();
    if (holes_ != 0) {
        const auto firstHole = std::find(items_.begin(), items_.end(), &idle_);
        firstMoved = static_cast<std::size_t>(firstHole - items_.begin());
        items_.erase(std::remove(firstHole, items_.end(), &idle_), items_.end());
        holes_ = 0;
    }
    std::erase(waiting_, &idle_);
    if (!waiting_.empty()) {
        // Components join in the order they went live, whenever they started.
        if (!std::is_sorted(waiting_.begin(), waiting_.end(), WentLiveEarlier))
            std::sort(waiting_.begin(), waiting_.end(), WentLiveEarlier);
        if (items_.empty() || WentLiveEarlier(items_.back(), waiting_.front())) {
            firstMoved = std::min(firstMoved, items_.size());
            items_.insert(items_.end(), waiting_.begin(), waiting_.end());
        } else {
            // Only the tail is merged: with tickets 1, 4, 9 listed and 6, 12 waiting, joinAt is
            // the 9, the tail becomes 6, 9, 12, and renumbering starts at 2.
            const auto joinAt =
                std::upper_bound(items_.begin(), items_.end(), waiting_.front(), WentLiveEarlier);
            firstMoved = std::min(firstMoved, static_cast<std::size_t>(joinAt - items_.begin()));
            scratch_.clear();
            std::merge(joinAt, items_.end(), waiting_.begin(), waiting_.end(), std::back_inserter(scratch_),
                       WentLiveEarlier);
            items_.erase(joinAt, items_.end());
            items_.insert(items_.end(), scratch_.begin(), scratch_.end());
        }
        waiting_.clear();
    }
    // This also clears the waiting bit of those that just joined.
    Index(firstMoved);
}

}  // namespace platform
