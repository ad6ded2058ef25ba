// A walkthrough file as the runner reads it. A bad one must end in std::runtime_error naming the
// file; a crash, a sanitizer report, any other exception or a hang is a fault.
#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include "FuzzContent.h"
#include "Walkthrough.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto file = fuzz::WriteInput("mode0_level1.json", data, size);
    try {
        const campus::Walkthrough walkthrough = campus::Walkthrough::Load(file);
    } catch (const std::runtime_error&) {
    }
    return 0;
}
