#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "core/Math.h"

namespace platform {

class SceneObject;
class Transform;
class Component;

// The argument an authored binding passes to its method.
using BoundArgument = std::variant<std::monostate, bool, int, float, std::string, SceneObject*, Transform*,
                                   Vec3, Component*, const void*>;

// One authored listener of an event: a target, the method resolved at load, and its argument.
// `invoke` calls `method` (reflection's record of the member) on `component` (or on `target`).
struct EventBinding {
    SceneObject* target = nullptr;
    Component* component = nullptr;
    const void* method = nullptr;
    std::string methodName;
    BoundArgument argument;
    void (*invoke)(const EventBinding&) = nullptr;
};

// An authored event: the bindings from scene data are called in order, then the listeners added in
// code. A listener may add or remove listeners while the event runs: removals take effect at once,
// additions from the next invoke on.
template <class... Args>
class Event {
  public:
    using ListenerId = std::uint64_t;

    void Invoke(Args... args) {
        // Bindings change only at load (RemoveAllListeners defers its clearing), so their storage
        // stays put while the event runs.
        const EventBinding* bindings = bindings_.data();
        const std::size_t nb = bindings_.size();
        ++depth_;
        for (std::size_t i = 0; i < nb; ++i) {
            if (bindings[i].invoke) bindings[i].invoke(bindings[i]);
        }
        if (!listeners_.empty()) InvokeListeners(args...);
        // Changes made while the event ran are folded in once, by the outermost Invoke.
        if (--depth_ == 0 && dirty_) Settle();
    }

    ListenerId AddListener(std::function<void(Args...)> fn) {
        const ListenerId id = nextId_++;
        if (depth_) {
            added_.push_back({id, std::move(fn), false});
            dirty_ = true;
        } else {
            listeners_.push_back({id, std::move(fn), false});
        }
        return id;
    }
    void RemoveListener(ListenerId id) {
        for (auto& l : listeners_) {
            if (l.id == id && !l.removed) {
                l.removed = true;
                ++removed_;
                dirty_ = true;
                if (!depth_) Settle();
                return;
            }
        }
        std::erase_if(added_, [&](const Listener& l) { return l.id == id; });
    }
    void RemoveAllListeners() {
        added_.clear();
        for (auto& l : listeners_) {
            if (!l.removed) ++removed_;
            l.removed = true;
        }
        dirty_ = true;
        if (depth_) {
            // The storage stays until the event is done; the bindings left just stop answering.
            for (auto& b : bindings_) b.invoke = nullptr;
            bindingsCleared_ = true;
        } else {
            bindings_.clear();
            Settle();
        }
    }

    // Authored bindings, set by the scene loader.
    std::vector<EventBinding>& Bindings() { return bindings_; }
    const std::vector<EventBinding>& Bindings() const { return bindings_; }
    std::size_t ListenerCount() const { return listeners_.size() - removed_ + added_.size(); }
    bool Empty() const { return bindings_.empty() && ListenerCount() == 0; }

  private:
    struct Listener {
        ListenerId id;
        std::function<void(Args...)> fn;
        bool removed;
    };
    void InvokeListeners(Args... args) {
        for (std::size_t i = 0, nl = listeners_.size(); i < nl; ++i) {
            if (!listeners_[i].removed) listeners_[i].fn(args...);
        }
    }
    void Settle() {
        dirty_ = false;
        if (bindingsCleared_) {
            bindings_.clear();
            bindingsCleared_ = false;
        }
        if (removed_) {
            std::erase_if(listeners_, [](const Listener& l) { return l.removed; });
            removed_ = 0;
        }
        for (auto& l : added_) listeners_.push_back(std::move(l));
        added_.clear();
    }

    std::vector<EventBinding> bindings_;
    std::vector<Listener> listeners_;
    std::vector<Listener> added_;
    std::size_t removed_ = 0;
    int depth_ = 0;
    bool bindingsCleared_ = false;
    bool dirty_ = false;  // something waits for Settle
    ListenerId nextId_ = 1;
};

}  // namespace platform
