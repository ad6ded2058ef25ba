#include "FuzzContent.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>

namespace fuzz {
namespace {

struct Copy {
    std::filesystem::path root;
    Copy() {
        std::string pattern = (std::filesystem::temp_directory_path() / "campus-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            std::perror("fuzz: cannot make a temporary folder");
            std::abort();
        }
        root = std::filesystem::path(pattern) / "content";
        std::filesystem::copy(CAMPUS_CONTENT_DIR, root, std::filesystem::copy_options::recursive);
    }
    ~Copy() {
        std::error_code ignored;
        std::filesystem::remove_all(root.parent_path(), ignored);
    }
};

}  // namespace

const std::filesystem::path& ContentCopy() {
    static const Copy copy;
    return copy.root;
}

std::filesystem::path WriteInput(const std::filesystem::path& relativePath, const std::uint8_t* data,
                                 std::size_t size) {
    std::filesystem::path file = ContentCopy() / relativePath;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    out.close();
    if (!out) {
        std::fprintf(stderr, "fuzz: cannot write %s\n", file.c_str());
        std::abort();
    }
    return file;
}

}  // namespace fuzz
