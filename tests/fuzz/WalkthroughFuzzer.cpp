// A walkthrough file as the runner reads it. A bad one must end in std::runtime_error naming the
// file; a crash, a sanitizer report, any other exception or a hang is a fault.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "Walkthrough.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const std::string_view text(reinterpret_cast<const char*>(data), size);
        const campus::Walkthrough walkthrough = campus::Walkthrough::Parse(text, "walkthrough.json");
    } catch (const std::runtime_error&) {
    }
    return 0;
}
