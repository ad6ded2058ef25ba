#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

namespace platform {

class Component;

// An object's components in order, owned. The first two sit inside the object: most objects have
// one or two, so their list costs no heap block, and a pass over a whole scene (activation,
// unload) touches one cache line less per object.
class ComponentList {
  public:
    using Slot = std::unique_ptr<Component>;

    ComponentList() = default;
    ~ComponentList();
    ComponentList(const ComponentList&) = delete;
    ComponentList& operator=(const ComponentList&) = delete;

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    Slot* begin() { return data_; }
    Slot* end() { return data_ + size_; }
    const Slot* begin() const { return data_; }
    const Slot* end() const { return data_ + size_; }
    Slot& operator[](std::size_t i) { return data_[i]; }
    const Slot& operator[](std::size_t i) const { return data_[i]; }

    void push_back(Slot component);
    // The last one leaves the list before it is destroyed.
    void pop_back();
    // All of them, last first, each leaving the list before it is destroyed.
    void clear();
    // Keeps the order of the rest.
    void erase(std::size_t index);

  private:
    static constexpr std::uint32_t kInline = 2;
    Slot* data_ = inline_;
    std::uint32_t size_ = 0;
    std::uint32_t capacity_ = kInline;
    Slot inline_[kInline];
};

}  // namespace platform
