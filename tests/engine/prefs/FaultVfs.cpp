/*
 * An SQLite file system (VFS) laid over the default one, to make database access fail on demand.
 * Open wraps each file of the base file system in a ShimFile, whose method table forwards to the
 * real file; reads and writes first check for a fault to return instead. The constructor makes the
 * shim SQLite's default, so connections that name no file system go through it, and the destructor
 * gives that place back to the base. The faults, the base and the shim are globals, so only one
 * FaultVfs may exist at a time.
 */
#include "FaultVfs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace testsupport {
namespace {

// SQLITE_OK means no fault. The fields are atomic so that a test can switch a fault while another
// thread is using the database.
struct Faults {
    std::atomic<int> write{SQLITE_OK};
    std::atomic<int> read{SQLITE_OK};
    std::atomic<bool> readOnly{false};
};
Faults faults;
sqlite3_vfs* base = nullptr;
sqlite3_vfs shim;

// A file of the shim: the base file system's file follows it in the same allocation.
struct ShimFile {
    // Must stay the first member: SQLite passes around a pointer to it, and Real casts that back
    // to the ShimFile.
    sqlite3_file file;
    sqlite3_file* real;
};
sqlite3_file* Real(sqlite3_file* file) { return reinterpret_cast<ShimFile*>(file)->real; }

int Close(sqlite3_file* f) {
    // A real file without methods was not opened, so there is nothing to close.
    int rc = Real(f)->pMethods ? Real(f)->pMethods->xClose(Real(f)) : SQLITE_OK;
    return rc;
}
int Read(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
    if (int fault = faults.read.load(); fault != SQLITE_OK) return fault;
    return Real(f)->pMethods->xRead(Real(f), buffer, amount, offset);
}
int Write(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
    // The fault is returned before the base is called, so the file keeps its old content.
    if (int fault = faults.write.load(); fault != SQLITE_OK) return fault;
    return Real(f)->pMethods->xWrite(Real(f), buffer, amount, offset);
}
// The calls from here to ShmUnmap ignore the faults: with writes failing, a truncate or sync still
// reaches the real file.
int Truncate(sqlite3_file* f, sqlite3_int64 size) { return Real(f)->pMethods->xTruncate(Real(f), size); }
int Sync(sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); }
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); }
int Lock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
int Unlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); }
int FileControl(sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); }
int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) { return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags); }
void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
int ShmUnmap(sqlite3_file* f, int deleteFlag) { return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag); }

// Memory-mapped reads would bypass Read; with no mapping offered SQLite reads through it.
int Fetch(sqlite3_file*, sqlite3_int64, int, void** out) {
    *out = nullptr;
    return SQLITE_OK;
}
// Fetch hands out no mapping, so there is none to release.
int Unfetch(sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; }

// Version 3 tells SQLite that the shared-memory methods and the fetch pair are present.
const sqlite3_io_methods kMethods = {3,        Close,  Read,        Write,   Truncate,    Sync,
                                     FileSize, Lock,   Unlock,      CheckReservedLock, FileControl,
                                     SectorSize, DeviceCharacteristics, ShmMap, ShmLock, ShmBarrier, ShmUnmap,
                                     Fetch,    Unfetch};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* shimFile = reinterpret_cast<ShimFile*>(file);
    // The room behind the struct exists because the constructor adds the base's szOsFile to the
    // size SQLite allocates per file.
    shimFile->real = reinterpret_cast<sqlite3_file*>(shimFile + 1);
    // SQLite calls xClose even after a failed open if the methods are set, so they stay null until
    // the base has succeeded.
    shimFile->file.pMethods = nullptr;
    // Only the main database is affected; journals and the write-ahead log keep their flags.
    // Create has to go along with read-write, as it is not valid with a read-only open.
    if (faults.readOnly.load() && (flags & SQLITE_OPEN_MAIN_DB)) {
        flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    }
    int rc = base->xOpen(base, name, shimFile->real, flags, outFlags);
    if (rc == SQLITE_OK && shimFile->real->pMethods) shimFile->file.pMethods = &kMethods;
    return rc;
}
// The base gets its own pointer, not the shim's, since its functions may rely on the data in their
// own struct.
int Delete(sqlite3_vfs*, const char* name, int syncDir) { return base->xDelete(base, name, syncDir); }
int Access(sqlite3_vfs*, const char* name, int flags, int* out) { return base->xAccess(base, name, flags, out); }
int FullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return base->xFullPathname(base, name, size, out);
}
void* DlOpen(sqlite3_vfs*, const char* name) { return base->xDlOpen(base, name); }
void DlError(sqlite3_vfs*, int size, char* out) { base->xDlError(base, size, out); }
void (*DlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) { return base->xDlSym(base, handle, symbol); }
void DlClose(sqlite3_vfs*, void* handle) { base->xDlClose(base, handle); }
int Randomness(sqlite3_vfs*, int size, char* out) { return base->xRandomness(base, size, out); }
int Sleep(sqlite3_vfs*, int microseconds) { return base->xSleep(base, microseconds); }
int CurrentTime(sqlite3_vfs*, double* out) { return base->xCurrentTime(base, out); }
int GetLastError(sqlite3_vfs*, int size, char* out) { return base->xGetLastError(base, size, out); }
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) { return base->xCurrentTimeInt64(base, out); }

}  // namespace

FaultVfs::FaultVfs() {
    // Looked up before the shim is registered; afterwards the default would be the shim itself,
    // and each forward would call itself without end.
    base = sqlite3_vfs_find(nullptr);
    // Version 2 includes CurrentTimeInt64 but not the three system call hooks of version 3, hence
    // the nulls at the end.
    shim = sqlite3_vfs{2,      static_cast<int>(sizeof(ShimFile)) + base->szOsFile,
                       base->mxPathname, nullptr, "zelvora-faults", nullptr, Open, Delete, Access,
                       FullPathname, DlOpen, DlError, DlSym, DlClose, Randomness, Sleep, CurrentTime,
                       GetLastError, CurrentTimeInt64, nullptr, nullptr, nullptr};
    // The faults outlive the object, so those of an earlier one are cleared here.
    faults.write = SQLITE_OK;
    faults.read = SQLITE_OK;
    faults.readOnly = false;
    if (sqlite3_vfs_register(&shim, 1) != SQLITE_OK) ADD_FAILURE() << "cannot register the fault file system";
}

FaultVfs::~FaultVfs() {
    sqlite3_vfs_unregister(&shim);
    // Registering the base again with 1 makes it the default explicitly, instead of leaving the
    // choice to SQLite.
    sqlite3_vfs_register(base, 1);
}

// Takes effect from the next write, also on files already open, until SQLITE_OK is set.
void FaultVfs::FailWrites(int code) { faults.write = code; }
void FaultVfs::FailReads(int code) { faults.read = code; }
// Looked at only in Open, so a database that is already open keeps its mode.
void FaultVfs::OpenReadOnly(bool readOnly) { faults.readOnly = readOnly; }

}  // namespace testsupport
