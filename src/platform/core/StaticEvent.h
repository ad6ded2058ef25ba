/*
 * Calls a changing set of object-and-method pairs without holding a lock during the calls. Add and
 * Remove describe their edit as a function, which Update applies to a private copy of the list
 * before publishing it. Readers load the shared pointer once and work on that snapshot.
 */
#pragma once
#include <array>
#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

// A process-wide multicast event. The listener list is immutable: Add and Remove build a new list
// and swap it in with compare-and-swap, so concurrent subscribers are never lost, and Raise walks
// the list it loaded even if listeners change meanwhile.
template <class... Args>
class StaticEvent {
  public:
    template <class T>
    void Add(T* object, void (T::*method)(Args...)) {
        Listener l{object, KeyOf(method), [object, method](Args... a) { (object->*method)(a...); }};
        // The listener is copied, not moved, because Update may run this edit again on a fresh
        // copy.
        Update([&](List& list) { list.push_back(l); });
    }

    template <class T>
    void Remove(T* object, void (T::*method)(Args...)) {
        const auto key = KeyOf(method);
        Update([&](List& list) {
            for (auto it = list.begin(); it != list.end(); ++it) {
                // Removes one entry per call: a pair added twice needs two Removes.
                if (it->object == object && it->method == key) {
                    list.erase(it);
                    return;
                }
            }
        });
    }

    void Raise(Args... args) const {
        // This reference keeps the loaded list alive, so a listener may remove itself during the
        // loop; the change shows from the next Raise.
        const auto list = list_.load();
        if (!list) return;
        for (const auto& l : *list) l.fn(args...);
    }

    bool HasSubscribers() const {
        const auto list = list_.load();
        return list && !list->empty();
    }
    std::size_t Count() const {
        const auto list = list_.load();
        return list ? list->size() : 0;
    }
    void Clear() { list_.store(nullptr); }

  private:
    using MethodKey = std::array<unsigned char, 2 * sizeof(void*)>;
    struct Listener {
        const void* object;
        MethodKey method;
        std::function<void(Args...)> fn;
    };
    using List = std::vector<Listener>;

    template <class M>
    static MethodKey KeyOf(M method) {
        static_assert(sizeof(M) <= sizeof(MethodKey));
        // Zeroed first, so that when a method pointer is smaller than the key the unused bytes
        // still compare equal.
        MethodKey key{};
        std::memcpy(key.data(), &method, sizeof(M));
        return key;
    }

    template <class Change>
    void Update(Change change) {
        auto old = list_.load();
        for (;;) {
            auto next = old ? std::make_shared<List>(*old) : std::make_shared<List>();
            change(*next);
            std::shared_ptr<const List> frozen = std::move(next);
            // On failure, old receives the current list, and the next round repeats the edit on
            // that.
            if (list_.compare_exchange_weak(old, frozen)) return;
        }
    }

    std::atomic<std::shared_ptr<const List>> list_;
};

}  // namespace platform
