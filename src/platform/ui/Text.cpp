#include "ui/Text.h"

#include "reflect/Reflection.h"

namespace platform {

void Text::Describe(TypeBuilder<Text>& t) {
    t.Field("text", &Text::text);
    t.Field("color", &Text::color);
}

}  // namespace platform
