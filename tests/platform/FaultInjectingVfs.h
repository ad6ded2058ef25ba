#pragma once
#include <array>
#include <cstddef>

struct sqlite3_vfs;

namespace storetest {

// The file operations a fault can hit.
enum class FileOp { Read, Write, Sync, Truncate };
constexpr std::size_t kFileOps = 4;

// How the chosen call fails.
enum class Fault {
    ReadError,      // read: SQLITE_IOERR_READ, nothing read
    WriteError,     // write: SQLITE_IOERR_WRITE, nothing written
    DiskFull,       // write: SQLITE_FULL, nothing written
    ShortWrite,     // write: the first half of the bytes written, then SQLITE_FULL
    SyncError,      // sync: SQLITE_IOERR_FSYNC, nothing synced
    TruncateError,  // truncate: SQLITE_IOERR_TRUNCATE, size unchanged
};
FileOp OpOf(Fault fault);
const char* NameOf(Fault fault);

// A sqlite file system over the default one that counts every read, write, sync and truncate and
// fails exactly one chosen call. While it lives it is the default, so the store uses it unchanged.
// One at a time; main thread only.
class FaultInjectingVfs {
  public:
    FaultInjectingVfs();
    ~FaultInjectingVfs();
    FaultInjectingVfs(const FaultInjectingVfs&) = delete;
    FaultInjectingVfs& operator=(const FaultInjectingVfs&) = delete;

    // Counts restart; the nth call (1-based) of the fault's operation from now on fails, once.
    void Arm(Fault fault, int nth);
    // Counts restart; nothing fails.
    void Disarm();
    int Calls(FileOp op) const { return calls_[static_cast<std::size_t>(op)]; }
    bool Fired() const { return fired_; }

    // Called by the file methods: whether this call is the one to fail.
    bool ShouldFail(FileOp op);
    Fault ArmedFault() const { return fault_; }

  private:
    sqlite3_vfs* real_ = nullptr;
    std::array<int, kFileOps> calls_{};
    bool armed_ = false;
    bool fired_ = false;
    Fault fault_ = Fault::ReadError;
    int nth_ = 0;
};

}  // namespace storetest
