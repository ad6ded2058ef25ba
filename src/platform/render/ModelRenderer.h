#pragma once
#include <string>

#include "core/Component.h"
#include "core/Math.h"
#include "reflect/Authored.h"

namespace platform {
template <class T>
class TypeBuilder;
class SceneObject;

// A model drawn in the world from a glTF 2.0 binary file (.glb) under content/, each part in its
// material's base colour times `color`; `size` scales it without touching the transform.
// `part` draws only the node of that name (a shirt of a character's outfits), empty every part.
// A skinned part follows its skeleton: the scene objects under `skeleton` (this object when
// empty) named as the skin's joints, posed by the animator; its joints place it, so `size` does
// not apply to it.
class ModelRenderer : public Component {
  public:
    AssetPath model;
    Color color;
    Vec3 size{1.0f};
    std::string part;
    SceneObject* skeleton = nullptr;

    static void Describe(TypeBuilder<ModelRenderer>& t);
};

}  // namespace platform
