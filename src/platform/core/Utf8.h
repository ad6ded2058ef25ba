#pragma once
#include <cstddef>
#include <string_view>

namespace platform {

// Texts are UTF-8 (the game's are often Chinese); typing them out or cutting them to a limit goes
// character by character, never through the middle of one. A character is its lead byte and the
// continuation bytes (10xxxxxx) after it, so malformed text still moves on byte by byte.
inline std::size_t Utf8CharEnd(std::string_view text, std::size_t start) {
    std::size_t end = start + 1;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    return end < text.size() ? end : text.size();
}

// The first `count` characters of `text`.
inline std::string_view Utf8Prefix(std::string_view text, std::size_t count) {
    std::size_t end = 0;
    for (std::size_t n = 0; n < count && end < text.size(); ++n) end = Utf8CharEnd(text, end);
    return text.substr(0, end);
}

}  // namespace platform
