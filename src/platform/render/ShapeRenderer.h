#pragma once
#include "core/Component.h"
#include "core/Math.h"
#include "reflect/Reflection.h"

namespace platform {

// A simple solid drawn in the world: a box, sphere, capsule, cylinder or ground plane, in a colour
// or with a PNG picture. Each shape is one unit across (the capsule and cylinder two units tall,
// the plane lying flat); `size` stretches it without touching the transform, so children keep their
// own scale, and `center` moves it off the object's origin.
class ShapeRenderer : public Component {
  public:
    enum class Shape { Box, Sphere, Capsule, Cylinder, Plane };
    Shape shape = Shape::Box;
    Color color;
    AssetPath texture;  // optional; multiplied by the colour
    Vec3 size{1.0f};
    Vec3 center{0.0f};

    static void Describe(TypeBuilder<ShapeRenderer>& t);
};

template <>
inline const EnumNames EnumNamesOf<ShapeRenderer::Shape> = {
    {"Box", 0}, {"Sphere", 1}, {"Capsule", 2}, {"Cylinder", 3}, {"Plane", 4}};

}  // namespace platform
