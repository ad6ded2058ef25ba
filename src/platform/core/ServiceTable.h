#pragma once
#include <cstddef>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform {

// An engine's services by type. The pieces above the core register theirs (the game its reward
// hub, its ad state); a type's first Get makes its default one when none was installed.
// Everything here goes with its engine, so a fresh engine starts with fresh services; they end in
// the reverse of the order they came, so a later one may use an earlier one to its end.
class ServiceTable {
  public:
    ServiceTable() = default;
    ServiceTable(const ServiceTable&) = delete;
    ServiceTable& operator=(const ServiceTable&) = delete;
    ~ServiceTable() { Clear(); }

    // Replaces the service of type T (the old one ends now).
    template <class T>
    T& Install(std::unique_ptr<T> service) {
        T& s = *service;
        Slot(std::type_index(typeid(T))) = std::shared_ptr<void>(std::move(service));
        return s;
    }
    // The service of type T, made with its default constructor the first time it is asked for.
    template <class T>
    T& Get() {
        std::shared_ptr<void>& slot = Slot(std::type_index(typeid(T)));
        if (!slot) slot = std::make_shared<T>();
        return *static_cast<T*>(slot.get());
    }
    template <class T>
    T* Find() const {
        const auto it = index_.find(std::type_index(typeid(T)));
        return it == index_.end() ? nullptr : static_cast<T*>(services_[it->second].get());
    }
    // Ends every service now, the last made first (the engine does it once its world is gone).
    void Clear() {
        // Taken out first: a service that asks the table for another while it ends finds a fresh one.
        std::vector<std::shared_ptr<void>> gone = std::move(services_);
        services_.clear();
        index_.clear();
        while (!gone.empty()) gone.pop_back();
    }

  private:
    std::shared_ptr<void>& Slot(std::type_index type) {
        const auto [it, added] = index_.try_emplace(type, services_.size());
        if (added) services_.emplace_back();
        return services_[it->second];
    }

    std::unordered_map<std::type_index, std::size_t> index_;
    std::vector<std::shared_ptr<void>> services_;
};

}  // namespace platform
