#pragma once
#include <string_view>

#include "core/SceneObject.h"

namespace platform {

// The one grammar of object paths, for SceneObject::Find at run time and for references in scene
// files, so a path means the same in both: names separated by '/', "." for the object the walk is
// at, ".." for its parent. A path that leaves its root's tree through "..", or has an empty step
// ("A//B", "A/"), names no object. An empty path names `from` itself.
//
// `childOf(node, name)` finds a child by name; the first of same-named siblings. `from` may be null
// for "above the roots", where only a root's name leads on (the loader's scene paths start there).
template <class ChildOf>
SceneObject* WalkObjectPath(SceneObject* from, std::string_view path, const ChildOf& childOf) {
    SceneObject* node = from;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view step = path.substr(0, slash);
        if (step.empty()) return nullptr;
        if (step == "..") {
            node = node ? node->Parent() : nullptr;
            if (!node) return nullptr;
        } else if (step != ".") {
            node = childOf(node, step);
            if (!node) return nullptr;
        }
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
        if (path.empty()) return nullptr;  // a trailing '/'
    }
    return node;
}

}  // namespace platform
