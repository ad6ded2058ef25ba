/*
 * Exposes the renderer's fields to scene files by name; none sets a bound or a default path.
 */
#include "render/ModelRenderer.h"

#include "reflect/Reflection.h"

namespace platform {

void ModelRenderer::Describe(TypeBuilder<ModelRenderer>& t) {
    t.Field("model", &ModelRenderer::model);
    t.Field("color", &ModelRenderer::color);
    t.Field("size", &ModelRenderer::size);
    t.Field("part", &ModelRenderer::part);
    t.Field("skeleton", &ModelRenderer::skeleton);
}

}  // namespace platform
