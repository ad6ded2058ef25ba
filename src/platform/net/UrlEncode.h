#pragma once
#include <string>
#include <string_view>

namespace platform {

// Percent-encodes everything but the unreserved characters (letters, digits, - . _ ~), so any text
// can go into a query value without changing the address around it.
std::string UrlEncode(std::string_view text);

}  // namespace platform
