#pragma once
#include <string>

#include "core/Component.h"
#include "core/Math.h"
#include "reflect/Reflection.h"

namespace platform {

// A text element of the UI, drawn in its layout's box: wrapped to the box's width by the rules of
// Chinese typesetting (LineBreaker), aligned within it.
class Text : public Component {
  public:
    enum class Align { Left, Center, Right };
    enum class VerticalAlign { Top, Middle, Bottom };

    std::string text;
    Color color;
    float fontSize = 26.0f;  // in reference pixels
    Align alignment = Align::Left;
    VerticalAlign verticalAlignment = VerticalAlign::Top;
    bool wrap = true;
    static void Describe(TypeBuilder<Text>& t);
};

template <>
inline const EnumNames EnumNamesOf<Text::Align> = {{"Left", 0}, {"Center", 1}, {"Right", 2}};
template <>
inline const EnumNames EnumNamesOf<Text::VerticalAlign> = {{"Top", 0}, {"Middle", 1}, {"Bottom", 2}};

}  // namespace platform
