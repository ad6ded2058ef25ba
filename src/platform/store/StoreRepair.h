#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct SalvagedRow;

// The one table of a store: no declared type on value, so each row keeps the type it was written
// with (INTEGER, REAL, TEXT).
inline constexpr const char* kCreatePrefsTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value)";

// The file steps of replacing a damaged store with the rows salvaged from it, in an order no kill
// can undo: the rows are written to "<path>.repair-partial", synced, and only once complete renamed
// to "<path>.repaired"; then the damaged file and its side files move aside and the repaired one
// takes their place, the folder synced after each rename. At any moment the folder holds either the
// damaged store or the complete repaired one (FinishInterruptedRepair completes the second case).

// "<path>.corrupt-<n>" (and its -wal, -shm, -journal) with the first n that clobbers nothing; moves
// whichever of the four exist there and returns the new name of the store file. Throws filesystem_error.
std::filesystem::path MoveStoreAside(const std::filesystem::path& path);

// Writes the rows into a new store file beside `path` and syncs it, ready to take the damaged
// store's place. Throws SqliteError or filesystem_error; leaves no partial file behind on failure.
void WriteRepairedStore(const std::filesystem::path& path, const std::vector<SalvagedRow>& rows);

// Puts the file WriteRepairedStore wrote in place: the damaged store moves aside (the returned name),
// the repaired one takes its path. Throws filesystem_error.
std::filesystem::path InstallRepairedStore(const std::filesystem::path& path);

// A repair killed after its repaired file was complete is finished: returns the damaged store's new
// name (empty if it had already moved), or nullopt when no repair was pending. A partial file a
// killed repair left is removed. Throws filesystem_error.
std::optional<std::filesystem::path> FinishInterruptedRepair(const std::filesystem::path& path);

// Writes the folder's entries (renames, new files) to the disk.
void SyncFolder(const std::filesystem::path& folder);

}  // namespace platform
