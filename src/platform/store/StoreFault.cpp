/*
 * Turns SQLite failures and file-system state into text a player can act on. An error is sorted by
 * its primary result code, and for disk, permission and lock errors the disk, the files or the
 * lock table are then queried to add free space, the file at fault or the process in the way.
 * Those queries run after the failure, so they describe the present state, and each has a vaguer
 * wording to fall back on. Nothing here changes a file.
 */
#include "store/StoreFault.h"

#include "store/SqliteDatabase.h"
#include "store/StorePaths.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cstdio>

namespace platform {

namespace fs = std::filesystem;

namespace {

using store_paths::Folder;
using store_paths::WithSuffix;

std::string Quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

std::string FreeSpace(const fs::path& folder) {
    struct statvfs s {};
    if (::statvfs(folder.c_str(), &s) != 0) return {};
    // The block count is in units of f_frsize and is widened before multiplying: 25600 blocks of
    // 4096 bytes give 100 MB. Division rounds down, so less than one MB shows as 0.
    const unsigned long long bytes = static_cast<unsigned long long>(s.f_bavail) * s.f_frsize;
    return " (" + std::to_string(bytes / (1024ULL * 1024ULL)) + " MB free on the disk that holds " +
           folder.string() + ")";
}

// The process holding a POSIX lock on part of `file` (sqlite's locks), if one does.
std::optional<pid_t> LockHolder(const fs::path& file, off_t start, off_t length) {
    // O_NONBLOCK keeps the open from hanging if the path is a FIFO with no writer.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct flock probe {};
    // A write-lock probe conflicts with read and write locks alike, so either kind of holder is
    // found. F_GETLK only asks and takes no lock.
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    probe.l_start = start;
    probe.l_len = length;
    const bool asked = ::fcntl(fd, F_GETLK, &probe) == 0;
    ::close(fd);
    // F_UNLCK means nothing conflicts. A lock not tied to a process is reported with pid -1, which
    // must not reach the player.
    if (!asked || probe.l_type == F_UNLCK || probe.l_pid <= 0) return std::nullopt;
    return probe.l_pid;
}

// The holder may have let go by the time of the probe, hence the nameless "another program".
std::string LockFault(const fs::path& path) {
    // A writer of the log holds the shared-memory file's write lock; a rollback-journal writer
    // holds the lock bytes of the file itself.
    std::optional<pid_t> holder = LockHolder(WithSuffix(path, "-shm"), 120, 8);
    if (!holder) holder = LockHolder(path, 0x40000000, 512 + 2);
    const std::string who = holder ? "process " + std::to_string(*holder) : "another program";
    return "it is held locked by " + who +
           "; close that program (another game using the same data folder?) and start again";
}

// The mask drops the file-type bits, so 0100644 prints as "0644".
std::string Mode(mode_t mode) {
    char text[8];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
    return text;
}

// Reports the first obstacle only, folder before files, because SQLite must be able to create its
// side files there.
std::string PermissionFault(const fs::path& path) {
    const fs::path folder = Folder(path);
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return "the game may not write in the folder " + folder.string() +
               "; give it back with: chmod u+rwx " + Quoted(folder);
    for (const fs::path& file : {path, WithSuffix(path, "-wal"), WithSuffix(path, "-shm")}) {
        struct stat s {};
        // Side files often do not exist, which is no fault.
        if (::stat(file.c_str(), &s) != 0) continue;
        if (::access(file.c_str(), R_OK | W_OK) == 0) continue;
        const std::string what =
            file.string() + " (mode " + Mode(s.st_mode) + ", owner uid " + std::to_string(s.st_uid) + ")";
        // Only the owner or root can chmod a file, so another user's file needs chown instead.
        if (s.st_uid != ::geteuid())
            return "the game (uid " + std::to_string(::geteuid()) + ") may not read and write " + what +
                   ", which belongs to another user; give it back with: chown " +
                   std::to_string(::geteuid()) + " " + Quoted(file);
        return "the game may not read and write " + what + "; give it back with: chmod u+rw " + Quoted(file);
    }
    return "the game may not open it; check that it and its folder can be read and written";
}

}  // namespace

// Comparing primary codes also catches extended ones: 267 & 0xff is 11, SQLITE_CORRUPT. Damaged
// files get replaced, so a code for a passing fault must not be added here.
bool MeansDamage(const SqliteError& e) {
    return e.PrimaryCode() == SQLITE_CORRUPT || e.PrimaryCode() == SQLITE_NOTADB;
}

std::string DescribeFault(const fs::path& path, const SqliteError& e) {
    const std::string cause = " (" + e.SqliteMessage() + ")";
    switch (e.PrimaryCode()) {
        case SQLITE_FULL:
            return "the disk is full" + FreeSpace(Folder(path)) +
                   "; free some space and start again. The store was left as it was";
        case SQLITE_IOERR:
            // Needs the extended code, since the primary one is SQLITE_IOERR for every I/O
            // failure.
            if (e.Code() == SQLITE_IOERR_SHMSIZE)
                return "there is no room for its shared-memory file: the disk is full" +
                       FreeSpace(Folder(path)) +
                       "; free some space and start again. The store was left as it was";
            return "reading or writing the disk failed" + cause + FreeSpace(Folder(path)) +
                   "; the disk may be full or failing: free some space or check the disk, and start again."
                   " The store was left as it was";
        case SQLITE_CANTOPEN:
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return PermissionFault(path) + cause + ". The store was left as it was";
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return LockFault(path) + ". The store was left as it was";
        case SQLITE_NOMEM:
            return "out of memory; close other programs and start again";
        default:
            return e.SqliteMessage();
    }
}

// Empty means no objection, not that the file exists. stat follows links, so a link is judged by
// its target.
std::optional<std::string> NotARegularFile(const fs::path& path) {
    struct stat s {};
    if (::stat(path.c_str(), &s) != 0) return std::nullopt;  // missing (or a dangling link): created anew
    switch (s.st_mode & S_IFMT) {
        case S_IFREG:
            return std::nullopt;
        case S_IFDIR:
            return "a folder";
        case S_IFIFO:
            return "a FIFO (named pipe)";
        case S_IFCHR:
            return "a character device";
        case S_IFBLK:
            return "a block device";
        case S_IFSOCK:
            return "a socket";
        default:
            return "not a regular file";
    }
}

}  // namespace platform
