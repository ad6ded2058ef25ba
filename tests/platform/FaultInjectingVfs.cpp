/*
 * Puts a thin layer between sqlite and its default file system so that one chosen read, write,
 * sync or truncate can be made to fail. The constructor registers the layer as sqlite's default,
 * Open wraps each real file in a ShimFile, and the file methods ask the owning FaultInjectingVfs
 * whether to fail before they forward the call. Arm picks the operation and the call number, and
 * ShouldFail does the counting and matching. The registration record and owner pointer are
 * file-wide, which is why only one instance can exist, and it has to outlive the files opened
 * through it.
 */
#include "FaultInjectingVfs.h"

#include <sqlite3.h>

#include <cstring>
#include <stdexcept>

namespace storetest {
namespace {

// Our file wraps the real one, which sqlite allocates right behind it.
struct ShimFile {
    // Has to stay the first member: sqlite hands back a pointer to it, and the casts in Real and
    // Owner rely on both addresses being equal.
    sqlite3_file base;
    sqlite3_file* real;
    FaultInjectingVfs* owner;
};

sqlite3_file* Real(sqlite3_file* f) {
    return reinterpret_cast<ShimFile*>(f)->real;
}
FaultInjectingVfs& Owner(sqlite3_file* f) {
    return *reinterpret_cast<ShimFile*>(f)->owner;
}

int Close(sqlite3_file* f) {
    sqlite3_file* real = Real(f);
    // The real file has no methods if its open never got far enough to set them; then there is
    // nothing to close and the result is OK.
    const int rc = real->pMethods ? real->pMethods->xClose(real) : SQLITE_OK;
    // A null method table is how sqlite recognises a file that isn't open.
    f->pMethods = nullptr;
    return rc;
}

int Read(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
    // The check comes first, so an injected failure never reaches the real file. It also counts
    // the call, so each method must ask exactly once per operation.
    if (Owner(f).ShouldFail(FileOp::Read)) return SQLITE_IOERR_READ;
    return Real(f)->pMethods->xRead(Real(f), buffer, amount, offset);
}

int Write(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
    if (Owner(f).ShouldFail(FileOp::Write)) {
        switch (Owner(f).ArmedFault()) {
            case Fault::WriteError:
                return SQLITE_IOERR_WRITE;
            case Fault::ShortWrite:
                // A 4096-byte write puts down 2048 bytes at the given offset. The result of this
                // partial write is dropped because the caller gets SQLITE_FULL either way.
                Real(f)->pMethods->xWrite(Real(f), buffer, amount / 2, offset);
                return SQLITE_FULL;
            // Only the disk-full fault arrives here, since ShouldFail answers true for a write
            // only when the armed fault maps to FileOp::Write.
            default:
                return SQLITE_FULL;
        }
    }
    return Real(f)->pMethods->xWrite(Real(f), buffer, amount, offset);
}

int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    if (Owner(f).ShouldFail(FileOp::Truncate)) return SQLITE_IOERR_TRUNCATE;
    return Real(f)->pMethods->xTruncate(Real(f), size);
}

int Sync(sqlite3_file* f, int flags) {
    if (Owner(f).ShouldFail(FileOp::Sync)) return SQLITE_IOERR_FSYNC;
    return Real(f)->pMethods->xSync(Real(f), flags);
}

// Everything else passes straight through.
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return Real(f)->pMethods->xFileSize(Real(f), size);
}
int Lock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xLock(Real(f), level);
}
int Unlock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xUnlock(Real(f), level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
    return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
    return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file* f) {
    return Real(f)->pMethods->xSectorSize(Real(f));
}
int DeviceCharacteristics(sqlite3_file* f) {
    return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
    Real(f)->pMethods->xShmBarrier(Real(f));
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
    return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
}
int Fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
    return Real(f)->pMethods->xFetch(Real(f), offset, amount, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) {
    return Real(f)->pMethods->xUnfetch(Real(f), offset, page);
}

// Filled by position, so the entries must follow the member order of sqlite3_io_methods. Version 3
// tells sqlite that the shared-memory methods and the Fetch pair are present.
const sqlite3_io_methods kMethods = {
    3,
    Close,
    Read,
    Write,
    Truncate,
    Sync,
    FileSize,
    Lock,
    Unlock,
    CheckReservedLock,
    FileControl,
    SectorSize,
    DeviceCharacteristics,
    ShmMap,
    ShmLock,
    ShmBarrier,
    ShmUnmap,
    Fetch,
    Unfetch,
};

// Forwarded calls must pass this record rather than the shim's, because the real methods expect
// their own vfs as first argument.
sqlite3_vfs* RealVfs(sqlite3_vfs* vfs) {
    return static_cast<sqlite3_vfs*>(vfs->pAppData);
}

// The one shim registered at a time; sqlite's file system record must outlive every open file.
FaultInjectingVfs* gOwner = nullptr;
sqlite3_vfs gShim{};

int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    auto* shim = reinterpret_cast<ShimFile*>(file);
    // One ShimFile further on lies the space reserved for the real file by the enlarged szOsFile
    // set in the constructor.
    shim->real = reinterpret_cast<sqlite3_file*>(shim + 1);
    shim->owner = gOwner;
    // Zeroing first makes the pMethods test after xOpen reliable: if the real open fails before
    // setting the table, the pointer is null rather than leftover memory.
    std::memset(shim->real, 0, static_cast<std::size_t>(RealVfs(vfs)->szOsFile));
    const int rc = RealVfs(vfs)->xOpen(RealVfs(vfs), name, shim->real, flags, outFlags);
    // sqlite calls xClose after a failed open too if the table is set, so the shim mirrors the
    // real file: closable exactly when the real one is.
    file->pMethods = shim->real->pMethods ? &kMethods : nullptr;
    return rc;
}
int Delete(sqlite3_vfs* vfs, const char* name, int syncDir) {
    return RealVfs(vfs)->xDelete(RealVfs(vfs), name, syncDir);
}
int Access(sqlite3_vfs* vfs, const char* name, int flags, int* out) {
    return RealVfs(vfs)->xAccess(RealVfs(vfs), name, flags, out);
}
int FullPathname(sqlite3_vfs* vfs, const char* name, int size, char* out) {
    return RealVfs(vfs)->xFullPathname(RealVfs(vfs), name, size, out);
}
void* DlOpen(sqlite3_vfs* vfs, const char* name) {
    return RealVfs(vfs)->xDlOpen(RealVfs(vfs), name);
}
void DlError(sqlite3_vfs* vfs, int size, char* out) {
    RealVfs(vfs)->xDlError(RealVfs(vfs), size, out);
}
void (*DlSym(sqlite3_vfs* vfs, void* handle, const char* symbol))(void) {
    return RealVfs(vfs)->xDlSym(RealVfs(vfs), handle, symbol);
}
void DlClose(sqlite3_vfs* vfs, void* handle) {
    RealVfs(vfs)->xDlClose(RealVfs(vfs), handle);
}
int Randomness(sqlite3_vfs* vfs, int size, char* out) {
    return RealVfs(vfs)->xRandomness(RealVfs(vfs), size, out);
}
int Sleep(sqlite3_vfs* vfs, int microseconds) {
    return RealVfs(vfs)->xSleep(RealVfs(vfs), microseconds);
}
int CurrentTime(sqlite3_vfs* vfs, double* out) {
    return RealVfs(vfs)->xCurrentTime(RealVfs(vfs), out);
}
int GetLastError(sqlite3_vfs* vfs, int size, char* out) {
    return RealVfs(vfs)->xGetLastError(RealVfs(vfs), size, out);
}
int CurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* out) {
    return RealVfs(vfs)->xCurrentTimeInt64(RealVfs(vfs), out);
}

}  // namespace

FileOp OpOf(Fault fault) {
    switch (fault) {
        case Fault::ReadError:
            return FileOp::Read;
        case Fault::SyncError:
            return FileOp::Sync;
        case Fault::TruncateError:
            return FileOp::Truncate;
        // Write error, disk full and short write all hit a write and differ only in how Write
        // reports them.
        default:
            return FileOp::Write;
    }
}

const char* NameOf(Fault fault) {
    // Indexed by the enum value, so the order must match Fault: DiskFull is 2 and gives "disk
    // full". A new fault needs an entry at the same position.
    static constexpr const char* kNames[] = {"read error",  "write error", "disk full",
                                             "short write", "sync error",  "truncate error"};
    return kNames[static_cast<int>(fault)];
}

FaultInjectingVfs::FaultInjectingVfs() {
    if (gOwner) throw std::logic_error("one fault-injecting file system at a time");
    real_ = sqlite3_vfs_find(nullptr);
    // Version 2 of the vfs record introduced xCurrentTimeInt64, which the shim forwards without
    // checking.
    if (!real_ || real_->iVersion < 2) throw std::runtime_error("no default sqlite file system to wrap");
    gShim = sqlite3_vfs{};
    gShim.iVersion = 2;
    // sqlite allocates this many bytes per file: the shim's part first, then the real file's. With
    // a 24-byte ShimFile and a 120-byte real file that makes 144.
    gShim.szOsFile = static_cast<int>(sizeof(ShimFile)) + real_->szOsFile;
    gShim.mxPathname = real_->mxPathname;
    gShim.zName = "fault-injecting";
    gShim.pAppData = real_;
    gShim.xOpen = Open;
    gShim.xDelete = Delete;
    gShim.xAccess = Access;
    gShim.xFullPathname = FullPathname;
    gShim.xDlOpen = DlOpen;
    gShim.xDlError = DlError;
    gShim.xDlSym = DlSym;
    gShim.xDlClose = DlClose;
    gShim.xRandomness = Randomness;
    gShim.xSleep = Sleep;
    gShim.xCurrentTime = CurrentTime;
    gShim.xGetLastError = GetLastError;
    gShim.xCurrentTimeInt64 = CurrentTimeInt64;
    // Set before registering, because Open copies it into each file from the moment sqlite can use
    // the shim.
    gOwner = this;
    if (sqlite3_vfs_register(&gShim, 1) != SQLITE_OK) {
        // A destructor doesn't run when its constructor throws, so the slot is freed here;
        // otherwise later instances would be refused.
        gOwner = nullptr;
        throw std::runtime_error("could not register the fault-injecting file system");
    }
}

FaultInjectingVfs::~FaultInjectingVfs() {
    sqlite3_vfs_unregister(&gShim);
    sqlite3_vfs_register(real_, 1);  // the wrapped one is the default again
    gOwner = nullptr;
}

void FaultInjectingVfs::Arm(Fault fault, int nth) {
    // Arm(Fault::SyncError, 2) lets the first sync pass, fails the second and lets the third
    // through; reads and writes are counted but unaffected.
    calls_ = {};
    armed_ = true;
    fired_ = false;
    fault_ = fault;
    nth_ = nth;
}

void FaultInjectingVfs::Disarm() {
    calls_ = {};
    armed_ = false;
    fired_ = false;
}

bool FaultInjectingVfs::ShouldFail(FileOp op) {
    // Counts before any test, so Calls also works while disarmed, and a run without faults can
    // show how many calls there are to fail. The failed call is included in the count.
    const int call = ++calls_[static_cast<std::size_t>(op)];
    if (!armed_ || fired_ || op != OpOf(fault_) || call != nth_) return false;
    fired_ = true;
    return true;
}

}  // namespace storetest
