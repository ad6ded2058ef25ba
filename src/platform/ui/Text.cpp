/*
 * Registers the text element's fields with reflection; both alignments are enums whose names the
 * header maps to numbers.
 */
#include "ui/Text.h"

#include "reflect/Reflection.h"

namespace platform {

void Text::Describe(TypeBuilder<Text>& t) {
    t.Field("text", &Text::text);
    t.Field("color", &Text::color);
    t.Field("fontSize", &Text::fontSize);
    t.Field("alignment", &Text::alignment);
    t.Field("verticalAlignment", &Text::verticalAlignment);
    t.Field("wrap", &Text::wrap);
}

}  // namespace platform
