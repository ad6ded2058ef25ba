/*
 * Reduces the state of a folder tree to one 64-bit number and reports when that number changes.
 * The constructor stores the starting value, and Poll compares each later one with it.
 */
#include "ContentWatch.h"

#include <functional>
#include <string>
#include <system_error>
#include <utility>

namespace campus {
namespace {
// Each step can be undone, so different inputs give different outputs.
std::uint64_t Mix(std::uint64_t h) {
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    return h;
}
}  // namespace

// root_ must stay declared before last_, because Look() reads it during initialisation.
ContentWatch::ContentWatch(std::filesystem::path root) : root_(std::move(root)), last_(Look()) {}

std::uint64_t ContentWatch::Look() const {
    // A sum of per-file hashes does not depend on the order the folder lists its files in.
    std::uint64_t sum = 0;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(
             root_, std::filesystem::directory_options::skip_permission_denied, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        std::error_code fileError;
        if (!it->is_regular_file(fileError)) continue;
        const auto size = it->file_size(fileError);
        const auto time = it->last_write_time(fileError);
        // A file that vanishes during the walk is left out of the sum.
        if (fileError) continue;
        const std::uint64_t name = std::hash<std::string>{}(it->path().generic_string());
        sum += Mix(name ^ Mix(static_cast<std::uint64_t>(time.time_since_epoch().count()) ^ Mix(size)));
    }
    return sum;
}

bool ContentWatch::Poll(double now) {
    if (now - lastLook_ < 1.0) return false;
    lastLook_ = now;
    const std::uint64_t look = Look();
    const bool changed = look != last_;
    // Stored at once, so one change is reported by a single Poll.
    last_ = look;
    return changed;
}

}  // namespace campus
