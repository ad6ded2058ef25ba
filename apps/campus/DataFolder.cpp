/*
 * Works out where the player's data lives and, on request, makes sure the folder can be used.
 * Resolve builds on Locate, so both agree on the path.
 */
#include "DataFolder.h"

#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace campus {

DataFolder DataFolder::Locate(const std::optional<std::string>& given) {
    std::filesystem::path dir;
    // An empty value counts as unset at each step, so an empty argument falls through to
    // XDG_DATA_HOME and then to HOME.
    if (given && !given->empty()) {
        dir = *given;
    } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        dir = std::filesystem::path(xdg) / "campus-years";
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        dir = std::filesystem::path(home) / ".local" / "share" / "campus-years";
    } else {
        throw std::runtime_error("no data folder: neither XDG_DATA_HOME nor HOME is set; pass --data-dir");
    }
    return DataFolder{dir};
}

DataFolder DataFolder::Resolve(const std::optional<std::string>& given) {
    const std::filesystem::path dir = Locate(given).path;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) throw std::runtime_error("cannot create data folder " + dir.string() + ": " + ec.message());
    if (!std::filesystem::is_directory(dir, ec)) {
        throw std::runtime_error("data folder " + dir.string() + " is not a folder");
    }
    // Creating files inside needs the execute (search) permission as well as write, so all three
    // are tested together.
    if (::access(dir.c_str(), R_OK | W_OK | X_OK) != 0) {
        throw std::runtime_error("data folder " + dir.string() + " is not writable");
    }
    return DataFolder{dir};
}

}  // namespace campus
