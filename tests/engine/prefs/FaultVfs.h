#pragma once
// The real SQLite file layer with faults on demand: while a FaultVfs lives it is SQLite's default
// file system, passing every call to the one it replaced unless a fault is switched on.

#include <sqlite3.h>

namespace testsupport {

class FaultVfs {
public:
    FaultVfs();
    ~FaultVfs();
    FaultVfs(const FaultVfs&) = delete;
    FaultVfs& operator=(const FaultVfs&) = delete;

    // Every later write to any file answers code (SQLITE_FULL, SQLITE_IOERR_WRITE...); SQLITE_OK ends it.
    void FailWrites(int code);
    // Every later read of any file answers code; SQLITE_OK ends it.
    void FailReads(int code);
    // Files opened from now on are opened read-only, as a file the process may not write.
    void OpenReadOnly(bool readOnly);
};

}  // namespace testsupport
