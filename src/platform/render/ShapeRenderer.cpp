/*
 * Registers a drawn solid's shape, colour, texture, size and centre under fixed names for
 * reflection.
 */
#include "render/ShapeRenderer.h"

namespace platform {

void ShapeRenderer::Describe(TypeBuilder<ShapeRenderer>& t) {
    t.Field("shape", &ShapeRenderer::shape);
    t.Field("color", &ShapeRenderer::color);
    t.Field("texture", &ShapeRenderer::texture);
    t.Field("size", &ShapeRenderer::size);
    t.Field("center", &ShapeRenderer::center);
}

}  // namespace platform
