#pragma once
#include <string>

#include "core/Component.h"
#include "core/Math.h"

namespace platform {
template <class T>
class TypeBuilder;

// A text element of the UI.
class Text : public Component {
  public:
    std::string text;
    Color color;
    static void Describe(TypeBuilder<Text>& t);
};

}  // namespace platform
