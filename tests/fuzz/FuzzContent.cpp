/*
 * Makes temporary folders for the fuzz harnesses and writes each input to a file in one of them.
 * Each folder belongs to a function-local static, so the first call makes it, later calls get the
 * same path, and a normal exit removes it. A failed mkdtemp or write ends the process with abort,
 * which skips that removal.
 */
#include "FuzzContent.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>

namespace fuzz {
namespace {

// A fresh folder under `parent`, removed with everything in it when the process ends normally.
struct TempFolder {
    std::filesystem::path path;
    explicit TempFolder(const std::filesystem::path& parent) {
        std::string pattern = (parent / "campus-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            std::perror("fuzz: cannot make a temporary folder");
            std::abort();
        }
        path = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

const std::filesystem::path& Scratch() {
    const char* chosen = std::getenv("CAMPUS_FUZZ_SCRATCH");
    static const TempFolder scratch(chosen && *chosen ? std::filesystem::path(chosen)
                                                      : std::filesystem::temp_directory_path());
    return scratch.path;
}

}  // namespace

const std::filesystem::path& ContentCopy() {
    static const std::filesystem::path root = [] {
        // Static as well, because a plain local would delete the copy as the lambda returns.
        static const TempFolder folder(std::filesystem::temp_directory_path());
        std::filesystem::copy(CAMPUS_CONTENT_DIR, folder.path / "content",
                              std::filesystem::copy_options::recursive);
        return folder.path / "content";
    }();
    return root;
}

std::filesystem::path WriteInput(std::string_view fileName, const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path file = Scratch() / fileName;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    // Closing flushes the buffer, so a write that fails only then still shows in the stream state
    // tested next.
    out.close();
    if (!out) {
        std::fprintf(stderr, "fuzz: cannot write %s\n", file.c_str());
        std::abort();
    }
    return file;
}

}  // namespace fuzz
