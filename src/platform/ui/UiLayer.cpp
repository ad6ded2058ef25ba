/*
 * Exposes an element's band to reflection under the name "layer".
 */
#include "ui/UiLayer.h"

#include "reflect/Reflection.h"

namespace platform {

void UiLayer::Describe(TypeBuilder<UiLayer>& t) {
    t.Field("layer", &UiLayer::layer);
}

}  // namespace platform
