#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

namespace platform {

// One key-value row read back from a damaged store, with the value as it was written.
struct SalvagedRow {
    std::string key;
    std::variant<std::int64_t, double, std::string> value;
};

// Every row of the prefs table that can still be read from the file at `path`, one per key (the
// latest written wins when a broken index let a key be written twice), sorted by key. Reads the
// table itself, never an index, stepping past pages that cannot be read; when the file cannot be
// opened with its log, the database file alone is read. Never throws; changes no file's content.
std::vector<SalvagedRow> SalvageRows(const std::filesystem::path& path);

}  // namespace platform
