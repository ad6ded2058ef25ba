#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace fuzz {

// A private copy of the shipped content, made once per process in a fresh temporary folder and
// removed at exit. Harnesses read prefabs and assets from it and write their inputs into it, so a
// run never touches the source tree and parallel runs never share files.
const std::filesystem::path& ContentCopy();

// Replaces `relativePath` under the copy with the fuzzer's bytes, for readers that take a file.
std::filesystem::path WriteInput(const std::filesystem::path& relativePath, const std::uint8_t* data,
                                 std::size_t size);

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzz
