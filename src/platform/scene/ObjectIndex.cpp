/*
 * A hash table from (parent, name) to object, probed linearly. Add, Grow and Child must agree on
 * the probe: start at hash & mask and step by one, wrapping at the end. Entries are not removed
 * one by one, so the first empty slot proves that a key is absent.
 */
#include "scene/ObjectIndex.h"

#include <bit>

#include "core/ObjectPath.h"
#include "core/SceneObject.h"

namespace platform::scene_io {

std::uint64_t ObjectIndex::Hash(const SceneObject* parent, std::string_view name) {
    // FNV-1a over the name, folded with the parent's address, then a final mix so that neighbouring
    // addresses and similar names spread over the table.
    std::uint64_t h = 0xcbf29ce484222325ull ^ reinterpret_cast<std::uintptr_t>(parent);
    for (const char c : name) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    return h;
}

void ObjectIndex::Reserve(std::size_t n) {
    // Twice the count keeps the table at most half full: Reserve(100) asks for 200 and gets 256
    // slots.
    if (n * 2 > slots_.size()) Grow(std::bit_ceil(n * 2));
}

void ObjectIndex::Grow(std::size_t capacity) {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(capacity, Slot{});
    const std::size_t mask = capacity - 1;
    for (const Slot& s : old) {
        if (!s.object) continue;
        // The old entries are already distinct, so the stored hash is enough to place them and no
        // name is compared.
        std::size_t i = s.hash & mask;
        while (slots_[i].object) i = (i + 1) & mask;
        slots_[i] = s;
    }
}

void ObjectIndex::Add(SceneObject& object) {
    // 64 slots hold 32 objects; adding the 33rd gives 66 > 64 and doubles the table to 128.
    if ((count_ + 1) * 2 > slots_.size()) Grow(slots_.empty() ? 64 : slots_.size() * 2);
    const std::string_view name = object.name;
    const SceneObject* parent = object.Parent();
    const std::uint64_t h = Hash(parent, name);
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = h & mask;
    for (; slots_[i].object; i = (i + 1) & mask) {
        const Slot& s = slots_[i];
        if (s.hash == h && s.parent == parent && s.name == name) return;  // the first one stays
    }
    slots_[i] = Slot{h, parent, name, &object};
    ++count_;
}

SceneObject* ObjectIndex::Child(const SceneObject* parent, std::string_view name) const {
    // Without slots the mask below would wrap around to a huge value.
    if (slots_.empty()) return nullptr;
    const std::uint64_t h = Hash(parent, name);
    const std::size_t mask = slots_.size() - 1;
    // Ends even on a miss, because at least half of the slots are empty.
    for (std::size_t i = h & mask; slots_[i].object; i = (i + 1) & mask) {
        const Slot& s = slots_[i];
        if (s.hash == h && s.parent == parent && s.name == name) return s.object;
    }
    return nullptr;
}

SceneObject* ObjectIndex::Walk(SceneObject* from, std::string_view path) const {
    return WalkObjectPath(
        from, path, [this](const SceneObject* node, std::string_view name) { return Child(node, name); });
}

}  // namespace platform::scene_io
