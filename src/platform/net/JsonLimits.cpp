/*
 * Scans the text once without parsing it, tracking only whether it is inside a string and how many
 * brackets are open.
 */
#include "net/JsonLimits.h"

namespace platform {

bool JsonWithinLimits(std::string_view text, const JsonLimits& limits, std::string* why) {
    auto fail = [&](const char* reason) {
        if (why) *why = reason;
        return false;
    };
    if (text.size() > limits.maxBytes) return fail("larger than the size limit");
    int depth = 0;
    bool inString = false, escaped = false;
    for (const char c : text) {
        if (inString) {
            // The character after a backslash is skipped, so in "a\"]" the escaped quote does not
            // end the string and the bracket is not counted.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With maxDepth 16, the 17th open bracket fails.
            if (++depth > limits.maxDepth) return fail("nested deeper than the limit");
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

}  // namespace platform
