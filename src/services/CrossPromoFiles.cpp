/*
 * Finds, reads and replaces the cached descriptor and icons of one promotion panel. An empty
 * folder gives an empty path, which the readers answer with false or nullopt and WriteWhole
 * refuses. An icon goes from its index to a path, then through a size check and ReadAll to the PNG
 * decoder.
 */
#include "services/CrossPromoFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

namespace game {

namespace fs = std::filesystem;

fs::path CrossPromoFiles::GetSettingsFilePath(const fs::path& folder) const {
    if (folder.empty()) return {};
    return folder / std::string(descriptorFile);
}

bool CrossPromoFiles::ConfigFileExists(const fs::path& folder) const {
    const fs::path path = GetSettingsFilePath(folder);
    // The error_code overload keeps a file system error from throwing; it counts as no file.
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}

fs::path CrossPromoFiles::GetImagePath(const fs::path& folder, int index) const {
    if (folder.empty()) return {};
    // Prefix "icon" and index 2 give "icon2.png".
    return folder / (std::string(iconPrefix) + std::to_string(index) + ".png");
}

std::optional<std::string> CrossPromoFiles::ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    // An empty file gives an empty string, not nullopt: inserting nothing sets the fail bit on
    // text, and only a read error on in is tested.
    if (in.bad()) return std::nullopt;
    return std::move(text).str();
}

std::optional<platform::PngImage> CrossPromoFiles::LoadPNG(const fs::path& filePath) {
    std::error_code ec;
    if (filePath.empty() || !fs::is_regular_file(filePath, ec)) return std::nullopt;
    // Icons are small; one larger than a picture could be is not read at all.
    if (fs::file_size(filePath, ec) > (std::uintmax_t{8} << 20) || ec) return std::nullopt;
    const auto bytes = ReadAll(filePath);
    if (!bytes) return std::nullopt;
    return platform::PngImage::Decode(*bytes);
}

std::optional<platform::PngImage> CrossPromoFiles::GetSprite(const fs::path& folder, int index) const {
    return LoadPNG(GetImagePath(folder, index));
}

bool CrossPromoFiles::WriteWhole(const fs::path& path, std::string_view bytes, std::string* why) {
    auto fail = [&](const std::string& reason) {
        if (why) *why = reason;
        return false;
    };
    if (path.empty()) return fail("no data folder");
    fs::path temp = path;
    temp += ".part";
    // O_EXCL | O_NOFOLLOW: a link planted at the temporary name is not followed.
    std::error_code ec;
    // Clears what a killed write left behind; otherwise O_EXCL would make the open fail.
    fs::remove(temp, ec);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return fail(std::string("cannot write ") + temp.string() + ": " + std::strerror(errno));
    std::size_t done = 0;
    while (done < bytes.size()) {
        // write may take only part: after 4096 of 10000 bytes, the next pass offers the remaining
        // 5904.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            // Saved first, since close and remove can overwrite errno before the message is built.
            const int err = errno;
            ::close(fd);
            fs::remove(temp, ec);
            return fail(std::string("cannot write ") + temp.string() + ": " + std::strerror(err));
        }
        done += static_cast<std::size_t>(n);
    }
    // Synced before the rename, so the final name is not given to data the disk has yet to accept.
    // close runs even when fsync fails, so the descriptor is not leaked.
    const bool synced = ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!synced || !closed) {
        fs::remove(temp, ec);
        return fail("cannot finish " + temp.string());
    }
    // The temporary file is in the same folder, so the rename stays within one directory and
    // replaces the old file in one step.
    fs::rename(temp, path, ec);
    if (ec) {
        fs::remove(temp, ec);
        return fail("cannot replace " + path.string());
    }
    return true;
}

}  // namespace game
