#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace fuzz {

// A private copy of the shipped content, made once per process in a fresh folder under the temporary
// folder (TMPDIR) and removed at exit. Harnesses read prefabs and assets from it, so a run never
// touches the source tree and parallel runs never share files.
const std::filesystem::path& ContentCopy();

// Writes the fuzzer's bytes to `fileName` in a private scratch folder and returns its absolute path,
// for readers that take a file. The folder is under CAMPUS_FUZZ_SCRATCH when that is set (a
// memory-backed folder keeps the write from costing more than the read), else under TMPDIR.
std::filesystem::path WriteInput(std::string_view fileName, const std::uint8_t* data, std::size_t size);

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzz
