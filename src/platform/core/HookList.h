#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/Component.h"

namespace platform {

// The started, live components that a frame calls one hook on, in the order they went live. A walk
// is the bare loop of calls: components join between walks, and one that leaves meanwhile gives its
// place to an idle stand-in, so no entry is tested as the list is walked.
class HookList {
  public:
    // `slot` is the component's place for this list among its hook-list positions.
    explicit HookList(int slot);
    HookList(const HookList&) = delete;
    HookList& operator=(const HookList&) = delete;

    // Joins before the next walk (one that joins during a walk is not called in it).
    void Add(Component& c);
    // At once: a component taken out during a walk is not called later in it.
    void Remove(Component& c);
    void Reserve(std::size_t n);

    template <class Call>
    void Walk(Call call) {
        Settle();
        // The buffer stays put for the walk: joining goes to the waiting list, leaving overwrites.
        Component* const* entries = items_.data();
        for (std::size_t i = 0, n = items_.size(); i < n; ++i) call(*entries[i]);
    }

  private:
    // Calls nothing: a left component's place until the list is next settled.
    struct Idle final : Component {
        void Update() override {}
        void FixedUpdate() override {}
        void LateUpdate() override {}
    };
    static constexpr std::uint32_t kWaiting = 0x80000000u;  // the position is in `waiting_`

    static bool WentLiveEarlier(const Component* a, const Component* b);
    void Settle();
    void Index(std::size_t from);

    int slot_;
    Idle idle_;
    std::vector<Component*> items_;    // in order of going live
    std::vector<Component*> waiting_;  // joins at the next walk
    std::vector<Component*> scratch_;  // the merge's buffer, kept for its capacity
    std::size_t holes_ = 0;
};

}  // namespace platform
