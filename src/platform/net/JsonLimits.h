#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Bounds for JSON text from outside the game, checked before any parser builds a tree.
struct JsonLimits {
    std::size_t maxBytes = std::size_t{256} << 10;
    int maxDepth = 16;
};

// Whether `text` is within the size and nesting bounds (arrays and objects count, brackets inside
// strings do not). On false, `why` says which bound it broke. It does not check the syntax: the
// parser does that afterwards.
bool JsonWithinLimits(std::string_view text, const JsonLimits& limits, std::string* why = nullptr);

}  // namespace platform
