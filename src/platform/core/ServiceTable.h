#pragma once
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <utility>

namespace platform {

// An engine's services by type. The pieces above the core register theirs (the runner its ad
// networks, the game its reward hub); a type's first Get makes its default one when none was
// installed. Everything here goes with its engine, so a fresh engine starts with fresh services.
class ServiceTable {
  public:
    ServiceTable() = default;
    ServiceTable(const ServiceTable&) = delete;
    ServiceTable& operator=(const ServiceTable&) = delete;
    ~ServiceTable() { Clear(); }

    // Replaces the service of type T.
    template <class T>
    T& Install(std::unique_ptr<T> service) {
        T& s = *service;
        table_[std::type_index(typeid(T))] = std::shared_ptr<void>(std::move(service));
        return s;
    }
    // The service of type T, made with its default constructor the first time it is asked for.
    template <class T>
    T& Get() {
        auto& slot = table_[std::type_index(typeid(T))];
        if (!slot) slot = std::make_shared<T>();
        return *static_cast<T*>(slot.get());
    }
    template <class T>
    T* Find() const {
        const auto it = table_.find(std::type_index(typeid(T)));
        return it == table_.end() ? nullptr : static_cast<T*>(it->second.get());
    }
    // Ends every service now (the engine does it once its world is gone).
    void Clear() {
        auto gone = std::move(table_);
        gone.clear();
    }

  private:
    std::unordered_map<std::type_index, std::shared_ptr<void>> table_;
};

}  // namespace platform
