#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "core/Math.h"

namespace platform {

class SceneObject;
class Transform;
class Component;

struct MethodInfo;

// The argument a binding was authored with, as read from scene data.
using BoundArgument =
    std::variant<std::monostate, bool, int, float, std::string, SceneObject*, Transform*, Vec3, Component*>;

// The argument as the call reads it: a plain copy with no tag, since each thunk knows the one type
// its method takes. A string or a 3-vector stays in the binding's source (BindingSource::argument),
// which keeps a binding at 32 bytes, two to a cache line.
union BoundValue {
    bool b;
    int i;
    float f;
    void* p;  // SceneObject*, Transform* or Component*
};

// What a binding names: kept for messages, for Instantiate (which re-points it into a copy) and for
// a string argument. The call itself never reads it otherwise.
struct BindingSource {
    SceneObject* target = nullptr;
    Component* component = nullptr;
    const MethodInfo* method = nullptr;
    std::string methodName;
    BoundArgument argument;
};

struct EventBinding;
// The thunk of an unresolved binding (or one removed while its event runs).
inline void SkipBinding(const EventBinding&) {}

// One authored listener of an event. The call reads only the hot part: a thunk made for its
// method, the object it is called on and the argument's plain copy. The source sits behind a
// pointer so that a list of bindings stays dense (32 bytes each).
struct EventBinding {
    using Thunk = void (*)(const EventBinding&);

    Thunk invoke = &SkipBinding;
    void* self = nullptr;  // the component (as Component*), or the target object when there is none
    BoundValue value = {};
    std::unique_ptr<BindingSource> source;

    EventBinding() = default;
    EventBinding(Thunk thunk, BindingSource from)
        : invoke(thunk), source(std::make_unique<BindingSource>(std::move(from))) {
        Refresh();
    }
    EventBinding(const EventBinding& other)
        : invoke(other.invoke),
          self(other.self),
          value(other.value),
          source(other.source ? std::make_unique<BindingSource>(*other.source) : nullptr) {}
    EventBinding& operator=(const EventBinding& other) {
        if (this != &other) *this = EventBinding(other);
        return *this;
    }
    EventBinding(EventBinding&&) noexcept = default;
    EventBinding& operator=(EventBinding&&) noexcept = default;
    ~EventBinding() = default;

    // Rebuilds the hot part from the source, after the source has changed.
    void Refresh() {
        if (!source) return;
        self = source->component ? static_cast<void*>(source->component) : static_cast<void*>(source->target);
        value = {};
        std::visit(
            [this](const auto& a) {
                using A = std::decay_t<decltype(a)>;
                if constexpr (std::is_same_v<A, bool>) {
                    value.b = a;
                } else if constexpr (std::is_same_v<A, int>) {
                    value.i = a;
                } else if constexpr (std::is_same_v<A, float>) {
                    value.f = a;
                } else if constexpr (std::is_pointer_v<A>) {
                    value.p = static_cast<void*>(a);
                }
            },
            source->argument);
    }
};
static_assert(sizeof(EventBinding) <= 32, "bindings fit two to a cache line");

// An authored event: the bindings from scene data are called in order, then the listeners added in
// code. A listener may add or remove listeners while the event runs: removals take effect at once,
// additions from the next invoke on.
template <class... Args>
class Event {
  public:
    using ListenerId = std::uint64_t;

    Event() = default;
    Event(const Event& other)
        : bindings_(other.bindings_),
          code_(other.code_ ? std::make_unique<CodeListeners>(*other.code_) : nullptr),
          nextId_(other.nextId_) {}
    Event& operator=(const Event& other) {
        if (this != &other) *this = Event(other);
        return *this;
    }
    Event(Event&&) noexcept = default;
    Event& operator=(Event&&) noexcept = default;
    ~Event() = default;

    void Invoke(Args... args) {
        if (code_) [[unlikely]] {
            InvokeGuarded(args...);
            return;
        }
        // Bindings only: nothing to guard, so nothing is written. A binding may invoke the event
        // again, or clear it (RemoveAllListeners, which keeps the storage); the end is read afresh
        // after each call, so a clearing ends the loop. Nothing else changes the list after load.
        for (const EventBinding* b = bindings_.data(); b < std::to_address(bindings_.end()); ++b)
            b->invoke(*b);
    }

    ListenerId AddListener(std::function<void(Args...)> fn) {
        const ListenerId id = nextId_++;
        if (!code_) code_ = std::make_unique<CodeListeners>();
        CodeListeners& c = *code_;
        if (c.depth) {
            c.added.push_back({id, std::move(fn), false});
            c.dirty = true;
        } else {
            c.listeners.push_back({id, std::move(fn), false});
        }
        return id;
    }
    void RemoveListener(ListenerId id) {
        if (!code_) return;
        CodeListeners& c = *code_;
        for (auto& l : c.listeners) {
            if (l.id == id && !l.removed) {
                l.removed = true;
                ++c.removed;
                c.dirty = true;
                if (!c.depth) Settle();
                return;
            }
        }
        std::erase_if(c.added, [&](const Listener& l) { return l.id == id; });
    }
    void RemoveAllListeners() {
        if (!code_) {
            bindings_.clear();
            return;
        }
        CodeListeners& c = *code_;
        c.added.clear();
        for (auto& l : c.listeners) {
            if (!l.removed) ++c.removed;
            l.removed = true;
        }
        c.dirty = true;
        if (c.depth) {
            // The storage stays until the event is done; the bindings left just stop answering.
            for (auto& b : bindings_) b.invoke = &SkipBinding;
            c.bindingsCleared = true;
        } else {
            bindings_.clear();
            Settle();
        }
    }

    // Authored bindings, set by the scene loader.
    std::vector<EventBinding>& Bindings() { return bindings_; }
    const std::vector<EventBinding>& Bindings() const { return bindings_; }
    std::size_t ListenerCount() const {
        return code_ ? code_->listeners.size() - code_->removed + code_->added.size() : 0;
    }
    bool Empty() const { return bindings_.empty() && ListenerCount() == 0; }

  private:
    struct Listener {
        ListenerId id;
        std::function<void(Args...)> fn;
        bool removed;
    };
    // The listeners added in code and the bookkeeping that lets them change the list while the
    // event runs. Only an event that has some keeps this, so one with bindings alone stays small
    // and its Invoke is the plain loop above.
    struct CodeListeners {
        std::vector<Listener> listeners;
        std::vector<Listener> added;  // while the event runs
        std::size_t removed = 0;      // marked in `listeners`, not yet erased
        int depth = 0;                // Invokes running
        bool bindingsCleared = false;
        bool dirty = false;  // something waits for Settle
    };

    // Out of line, so that the loop above stays a few instructions where it is inlined.
    [[gnu::noinline]] void InvokeGuarded(Args... args) {
        // Settle runs only when no Invoke does, so the record stays while this one runs; and since
        // RemoveAllListeners defers its clearing until then, so does the bindings' storage.
        CodeListeners& c = *code_;
        const EventBinding* bindings = bindings_.data();
        const std::size_t nb = bindings_.size();
        ++c.depth;
        for (std::size_t i = 0; i < nb; ++i) bindings[i].invoke(bindings[i]);
        for (std::size_t i = 0, nl = c.listeners.size(); i < nl; ++i) {
            if (!c.listeners[i].removed) c.listeners[i].fn(args...);
        }
        // Changes made while the event ran are folded in once, by the outermost Invoke.
        if (--c.depth == 0 && c.dirty) Settle();
    }
    // Only while no Invoke runs. May drop the record, when no listener is left.
    void Settle() {
        CodeListeners& c = *code_;
        c.dirty = false;
        if (c.bindingsCleared) {
            bindings_.clear();
            c.bindingsCleared = false;
        }
        if (c.removed) {
            std::erase_if(c.listeners, [](const Listener& l) { return l.removed; });
            c.removed = 0;
        }
        for (auto& l : c.added) c.listeners.push_back(std::move(l));
        c.added.clear();
        if (c.listeners.empty()) code_.reset();
    }

    std::vector<EventBinding> bindings_;
    std::unique_ptr<CodeListeners> code_;
    ListenerId nextId_ = 1;  // here, not in the record: an id stays unique after the record goes
};

}  // namespace platform
