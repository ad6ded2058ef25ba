#pragma once
#include "core/Component.h"
#include "core/Math.h"
#include "reflect/Authored.h"

namespace platform {
template <class T>
class TypeBuilder;

// A model drawn in the world from a glTF 2.0 binary file (.glb) under content/, each part in its
// material's base colour times `color`; `size` scales it without touching the transform.
class ModelRenderer : public Component {
  public:
    AssetPath model;
    Color color;
    Vec3 size{1.0f};

    static void Describe(TypeBuilder<ModelRenderer>& t);
};

}  // namespace platform
