/*
 * Stores owned components in one contiguous block, inline at first and on the heap once outgrown.
 */
#include "core/ComponentList.h"

#include <algorithm>

#include "core/Component.h"

namespace platform {

ComponentList::~ComponentList() {
    clear();
    if (data_ != inline_) delete[] data_;
}

void ComponentList::clear() {
    while (size_ != 0) pop_back();
}

void ComponentList::push_back(Slot component) {
    if (size_ == capacity_) {
        // Growing from 2 to 4, then 8, invalidates pointers to slots.
        const std::uint32_t grown = capacity_ * 2;
        auto* bigger = new Slot[grown];
        std::move(data_, data_ + size_, bigger);
        if (data_ != inline_) delete[] data_;
        data_ = bigger;
        capacity_ = grown;
    }
    data_[size_++] = std::move(component);
}

void ComponentList::pop_back() {
    // The list must not be empty.
    const Slot last = std::move(data_[size_ - 1]);
    --size_;
}

void ComponentList::erase(std::size_t index) {
    const Slot doomed = std::move(data_[index]);
    // Erasing index 1 of four shifts slots 2 and 3 down, leaving slot 3 null.
    std::move(data_ + index + 1, data_ + size_, data_ + index);
    --size_;
}

}  // namespace platform
