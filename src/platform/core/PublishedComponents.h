#pragma once
#include <typeindex>
#include <unordered_map>

namespace platform {

class Component;

// The components an engine's game names by type (the one level controller, the one sound player):
// each publishes itself as it wakes and withdraws as it goes, and code without a pointer to it asks
// here. The table belongs to one engine, so two engines never see each other's.
class PublishedComponents {
  public:
    // Makes `c` the one of its type; with `keepFirst`, only when none is published yet.
    template <class T>
    void Publish(T& c, bool keepFirst = false) {
        auto [it, added] = table_.try_emplace(std::type_index(typeid(T)), &c);
        if (!added && !keepFirst) it->second = &c;
    }
    // Takes `c` out when it is the one published (a later copy's leaving keeps the first).
    template <class T>
    void Withdraw(const T& c) {
        const auto it = table_.find(std::type_index(typeid(T)));
        if (it != table_.end() && it->second == &c) table_.erase(it);
    }
    template <class T>
    T* Get() const {
        const auto it = table_.find(std::type_index(typeid(T)));
        return it == table_.end() ? nullptr : static_cast<T*>(it->second);
    }
    bool empty() const { return table_.empty(); }

  private:
    std::unordered_map<std::type_index, Component*> table_;
};

}  // namespace platform
