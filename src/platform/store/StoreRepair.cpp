#include "store/StoreRepair.h"

#include "store/SqliteDatabase.h"
#include "store/StorePaths.h"
#include "store/StoreSalvage.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <type_traits>
#include <variant>

namespace platform {

namespace fs = std::filesystem;

namespace {

using store_paths::Folder;
using store_paths::PathExists;
using store_paths::WithSuffix;

fs::path PartialFile(const fs::path& path) {
    return WithSuffix(path, ".repair-partial");
}

fs::path RepairedFile(const fs::path& path) {
    return WithSuffix(path, ".repaired");
}

[[noreturn]] void ThrowErrno(const char* what, const fs::path& path) {
    throw fs::filesystem_error(what, path, std::error_code(errno, std::generic_category()));
}

void SyncFile(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) ThrowErrno("open for sync", path);
    const int rc = ::fsync(fd);
    const int saved = errno;
    ::close(fd);
    errno = saved;
    if (rc != 0) ThrowErrno("fsync", path);
}

// A store file with every side file sqlite may have left beside it.
void RemoveWithSideFiles(const fs::path& path) {
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
        std::error_code ignored;  // a leftover that cannot go makes the write after it fail, naming it
        fs::remove(WithSuffix(path, suffix), ignored);
    }
}

void InsertRows(SqliteDatabase& db, const std::vector<SalvagedRow>& rows) {
    SqliteStatement insert = db.Prepare("INSERT OR REPLACE INTO prefs(key, value) VALUES(?1, ?2)");
    for (const SalvagedRow& row : rows) {
        SqliteResetGuard reset(insert);
        insert.BindText(1, row.key);
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::int64_t>) insert.BindInt64(2, v);
                if constexpr (std::is_same_v<T, double>) insert.BindDouble(2, v);
                if constexpr (std::is_same_v<T, std::string>) insert.BindText(2, v);
            },
            row.value);
        insert.Step();
    }
}

}  // namespace

void SyncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) ThrowErrno("open folder for sync", folder);
    const int rc = ::fsync(fd);
    const int saved = errno;
    ::close(fd);
    errno = saved;
    if (rc != 0) ThrowErrno("fsync folder", folder);
}

fs::path MoveStoreAside(const fs::path& path) {
    for (int n = 1;; ++n) {
        fs::path aside = WithSuffix(path, ".corrupt-" + std::to_string(n));
        if (PathExists(aside) || PathExists(WithSuffix(aside, "-wal")) ||
            PathExists(WithSuffix(aside, "-shm")))
            continue;
        // The log (and a rollback journal) belongs with its database: left behind, it would be
        // replayed into the store that takes the path next.
        for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
            const fs::path from = WithSuffix(path, suffix);
            if (PathExists(from)) fs::rename(from, WithSuffix(aside, suffix));
        }
        return aside;
    }
}

void WriteRepairedStore(const fs::path& path, const std::vector<SalvagedRow>& rows) {
    const fs::path partial = PartialFile(path);
    RemoveWithSideFiles(partial);
    try {
        {
            // A rollback journal, not the log: when the last commit returns, the file alone holds
            // every row. The store switches itself to its log at its first open.
            SqliteDatabase db = SqliteDatabase::Open(partial);
            db.Execute("PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;");
            db.Execute(kCreatePrefsTable);
            db.Execute("BEGIN IMMEDIATE");
            InsertRows(db, rows);
            db.Execute("COMMIT");
        }
        SyncFile(partial);
        // Complete and on the disk: from here on the repaired file stands for the damaged one.
        fs::rename(partial, RepairedFile(path));
        SyncFolder(Folder(path));
    } catch (...) {
        RemoveWithSideFiles(partial);
        throw;
    }
}

fs::path InstallRepairedStore(const fs::path& path) {
    fs::path aside = MoveStoreAside(path);
    fs::rename(RepairedFile(path), path);
    SyncFolder(Folder(path));
    return aside;
}

std::optional<fs::path> FinishInterruptedRepair(const fs::path& path) {
    RemoveWithSideFiles(PartialFile(path));
    if (!PathExists(RepairedFile(path))) return std::nullopt;
    fs::path aside;
    if (PathExists(path) || PathExists(WithSuffix(path, "-wal")) || PathExists(WithSuffix(path, "-shm")) ||
        PathExists(WithSuffix(path, "-journal")))
        aside = MoveStoreAside(path);
    fs::rename(RepairedFile(path), path);
    SyncFolder(Folder(path));
    return aside;
}

}  // namespace platform
