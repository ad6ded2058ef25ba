/*
 * Registers the picture with reflection; an authored fillAmount of 1.5 lands in the field as is
 * and becomes 1 in Awake.
 */
#include "ui/Image.h"

#include "reflect/Reflection.h"

namespace platform {

void Image::Describe(TypeBuilder<Image>& t) {
    t.Field("color", &Image::color);
    t.Field("sprite", &Image::sprite);
    t.Field("fillMethod", &Image::fillMethod);
    t.Field("blocksPointer", &Image::blocksPointer);
    t.Field("fillAmount", &Image::fillAmount_);
    t.Method<&Image::SetFillAmount>("SetFillAmount");
}

}  // namespace platform
