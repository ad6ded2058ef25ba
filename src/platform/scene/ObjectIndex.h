#pragma once
// Engine-internal: part of the scene and asset readers; game code never includes it.
#if !defined(CAMPUS_PLATFORM_INTERNAL)
#error "scene/ObjectIndex.h is internal to the engine; use scene/SceneLoader.h"
#endif
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace platform {
class SceneObject;
}

namespace platform::scene_io {

// Every object of a load by (parent, name), built once while the objects are made, so a path
// resolves with one look-up per step however wide the scene is. Open addressing with the hash kept
// in the slot: no allocation per object, and a miss never reads the other objects' names. Names are
// views of the objects' own names, which stay put once indexed.
class ObjectIndex {
  public:
    void Reserve(std::size_t n);
    // Under its current parent (none: a root of the load). The first of two same-named siblings
    // wins, as with SceneObject::Find.
    void Add(SceneObject& object);
    SceneObject* Child(const SceneObject* parent, std::string_view name) const;
    // A path in the grammar of WalkObjectPath from `from` (null: from the roots of the load); null
    // when it names no object of the load.
    SceneObject* Walk(SceneObject* from, std::string_view path) const;

  private:
    struct Slot {
        std::uint64_t hash = 0;
        const SceneObject* parent = nullptr;
        std::string_view name;
        SceneObject* object = nullptr;  // null: empty
    };
    static std::uint64_t Hash(const SceneObject* parent, std::string_view name);
    void Grow(std::size_t capacity);

    std::vector<Slot> slots_;  // a power of two long, at most half full
    std::size_t count_ = 0;
};

}  // namespace platform::scene_io
