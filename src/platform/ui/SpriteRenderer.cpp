/*
 * Registers the sprite's fields with reflection; whether it is visible is not among them, since
 * that follows IsLive.
 */
#include "ui/SpriteRenderer.h"

#include "reflect/Reflection.h"

namespace platform {

void SpriteRenderer::Describe(TypeBuilder<SpriteRenderer>& t) {
    t.Field("sprite", &SpriteRenderer::sprite);
    t.Field("color", &SpriteRenderer::color);
    t.Field("flipX", &SpriteRenderer::flipX);
    t.Field("sortingOrder", &SpriteRenderer::sortingOrder);
}

}  // namespace platform
