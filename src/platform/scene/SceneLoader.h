#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/SceneObject.h"
#include "scene/SceneError.h"

namespace platform {

// Reads scene files. A scene is a JSON object with one key, "objects": the root objects in order.
// An object has "name", "active", "tag", "layer", "transform" {"position", "rotation" (Euler
// degrees), "scale"}, "components" (each {"type": registered name, "enabled"?, fields...}) and
// "children"; only the values that differ from the defaults need to be written. Content files may
// carry "//" and "/* */" comments.
//
// An object with "prefab" is an instance of a prefab file: a file of the same shape whose
// "objects" holds exactly one root. The instance may set "name", "active", "tag", "layer" and
// "transform" of that root, "overrides": paths inside the prefab ("." for its root) to
// {"active", "components": {TypeName: {fields...}}}, and "params": values for the prefab's
// parameters. A prefab may contain instances of others (its root may be one), but never itself.
//
// Parameters: inside a prefab, a string value "$name" stands for the instance's "params" value
// of that name, or else the default in the prefab's own top-level "params" {"name": default}. It
// may stand anywhere a value goes (a position, a path, a binding, a whole event list), and the
// value is read where the instance wrote it: a path it gives starts where the instance is. "$$"
// starts a plain string that begins with '$'. A component field whose parameter is null (given so,
// or defaulting to null) is left unwritten, as the component makes it. A parameter the prefab does
// not use, or a use the instance gives no value for, is an error naming both places. An entry of
// "children" may be a parameter too: the instance gives one object, an array of them (in their
// place among the prefab's own children) or null for none.
//     prefabs/trigger.json: {"objects": [{"name": "Trigger", "transform": {"position": "$at"},
//                            "components": [... {"target": "$next", "method": "SetActive", "arg": true}]}]}
//     a level:              {"prefab": "prefabs/trigger.json", "params": {"at": [1, 0, 5], "next":
//     "./Step2"}}
//
// References are paths in the one grammar of WalkObjectPath ("HUD/Panel", "../Step2"): from the
// scene root, or, inside a prefab file, from the prefab's root when the first step is "." or
// "..". Prefab and asset paths are under the content root (AssetCache); only regular files of
// bounded size are read.
//
// Everything is read and every reference resolved before anything enters the world: the result is
// detached trees, fully built, whose components have run no hook yet. Any fault throws one
// SceneError naming the file, the JSON location and what is wrong, and leaves nothing behind.
// The engine gives the content root, the asset cache and the layer names.
class SceneLoader {
  public:
    // `path` is under the content root (or absolute); messages name it as given.
    static std::vector<std::unique_ptr<SceneObject>> LoadFile(Engine& engine, const std::string& path);
    static std::vector<std::unique_ptr<SceneObject>> LoadString(Engine& engine, std::string_view json,
                                                                const std::string& nameForMessages);

    // Builds the prefab file at `path` as one detached tree, for a caller that adds it to a scene
    // already built: "./" paths are from the prefab's root, every other path from the roots of
    // `scene` (a world's roots, or a load's). `usedBy` names where the path came from, for messages.
    static std::unique_ptr<SceneObject> LoadPrefab(Engine& engine, const std::string& path,
                                                   const std::vector<std::unique_ptr<SceneObject>>& scene,
                                                   const std::string& usedBy);

    // The build list {"scenes": ["scenes/splash.json", ...]}: scene paths in build order.
    static std::vector<std::string> ReadBuildList(Engine& engine, const std::string& path);
};

}  // namespace platform
