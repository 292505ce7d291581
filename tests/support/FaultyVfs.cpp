// The failing file system (a wrapper around SQLite's default one whose file methods ask the live FaultyVfs),
// the lock holder and the raw SQL helpers.
#include "tests/support/FaultyVfs.h"

#include <sqlite3.h>

#include <cstring>
#include <stdexcept>

namespace testing_support {

namespace {

// Puts a switchable layer between SQLite and its default file system. The constructor finds the
// real file system, fills gVfs and registers it as the default; Open then gives each file a header
// pointing at the real file, through which the file methods forward. Read and Write ask the live
// FaultyVfs first, while Truncate, Sync, Open and Delete look at its current fault themselves. The
// null checks on gActive turn the layer into a plain pass-through once that object is gone.
FaultyVfs* gActive = nullptr;
sqlite3_vfs* gReal = nullptr;
sqlite3_vfs gVfs;

// SQLite handles this as a plain sqlite3_file, so base must stay the first member for the casts to
// hold.
struct File {
  sqlite3_file base;
  sqlite3_file* real;  // follows this header in the same allocation
};

sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

int Close(sqlite3_file* f) {
  int rc = Real(f)->pMethods ? Real(f)->pMethods->xClose(Real(f)) : SQLITE_OK;
  return rc;
}
int Read(sqlite3_file* f, void* buf, int n, sqlite3_int64 off) {
  if (int rc = gActive ? gActive->OnRead() : SQLITE_OK; rc != SQLITE_OK) return rc;
  return Real(f)->pMethods->xRead(Real(f), buf, n, off);
}
int Write(sqlite3_file* f, const void* buf, int n, sqlite3_int64 off) {
  if (int rc = gActive ? gActive->OnWrite() : SQLITE_OK; rc != SQLITE_OK) return rc;
  return Real(f)->pMethods->xWrite(Real(f), buf, n, off);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
  if (gActive && gActive->Current() == FaultyVfs::Fault::ReadOnly) return SQLITE_READONLY;
  return Real(f)->pMethods->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) {
  if (gActive && gActive->Current() == FaultyVfs::Fault::WriteError) return SQLITE_IOERR_FSYNC;
  return Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); }
int Lock(sqlite3_file* f, int l) { return Real(f)->pMethods->xLock(Real(f), l); }
int Unlock(sqlite3_file* f, int l) { return Real(f)->pMethods->xUnlock(Real(f), l); }
int CheckReserved(sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); }
int FileControl(sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); }
int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }
int ShmMap(sqlite3_file* f, int pg, int sz, int extend, void volatile** out) {
  return Real(f)->pMethods->xShmMap(Real(f), pg, sz, extend, out);
}
int ShmLock(sqlite3_file* f, int off, int n, int flags) { return Real(f)->pMethods->xShmLock(Real(f), off, n, flags); }
void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
int ShmUnmap(sqlite3_file* f, int del) { return Real(f)->pMethods->xShmUnmap(Real(f), del); }

// Memory mapping would let reads and writes bypass the methods above.
int Fetch(sqlite3_file*, sqlite3_int64, int, void** out) {
  *out = nullptr;
  // A null page with SQLITE_OK means "not mapped", and SQLite falls back to xRead.
  return SQLITE_OK;
}
int Unfetch(sqlite3_file* f, sqlite3_int64 off, void* p) { return Real(f)->pMethods->xUnfetch(Real(f), off, p); }

const sqlite3_io_methods kMethods = {3,         Close,    Read,          Write,       Truncate,    Sync,
                                     FileSize,  Lock,     Unlock,        CheckReserved, FileControl, SectorSize,
                                     DeviceCharacteristics, ShmMap, ShmLock, ShmBarrier, ShmUnmap, Fetch, Unfetch};

int Open(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
  File* file = reinterpret_cast<File*>(f);
  // SQLite allocates szOsFile bytes per file, which the constructor sets to this header plus the
  // real size, so the real file fits right behind it.
  file->real = reinterpret_cast<sqlite3_file*>(file + 1);
  std::memset(file->real, 0, static_cast<size_t>(gReal->szOsFile));
  // SQLite calls xClose on a file whose pMethods is set, so it stays null unless the real open
  // succeeds.
  file->base.pMethods = nullptr;
  // Delete-on-close files are temporary and stay writable. For a main database, flags 0x106 (main,
  // create, read-write) become 0x101 (main, read-only).
  if (gActive && gActive->Current() == FaultyVfs::Fault::ReadOnly &&
      (flags & SQLITE_OPEN_READWRITE) && !(flags & SQLITE_OPEN_DELETEONCLOSE)) {
    // As on a read-only mount: what exists opens read-only, nothing new can be made.
    flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
  }
  int rc = gReal->xOpen(gReal, name, file->real, flags, outFlags);
  if (rc == SQLITE_OK) file->base.pMethods = &kMethods;
  return rc;
}

int Delete(sqlite3_vfs*, const char* name, int syncDir) {
  if (gActive && gActive->Current() == FaultyVfs::Fault::ReadOnly) return SQLITE_IOERR_DELETE;
  return gReal->xDelete(gReal, name, syncDir);
}
int Access(sqlite3_vfs*, const char* name, int flags, int* out) { return gReal->xAccess(gReal, name, flags, out); }
int FullPathname(sqlite3_vfs*, const char* name, int n, char* out) { return gReal->xFullPathname(gReal, name, n, out); }
void* DlOpen(sqlite3_vfs*, const char* name) { return gReal->xDlOpen(gReal, name); }
void DlError(sqlite3_vfs*, int n, char* msg) { gReal->xDlError(gReal, n, msg); }
void (*DlSym(sqlite3_vfs*, void* h, const char* sym))(void) { return gReal->xDlSym(gReal, h, sym); }
void DlClose(sqlite3_vfs*, void* h) { gReal->xDlClose(gReal, h); }
int Randomness(sqlite3_vfs*, int n, char* out) { return gReal->xRandomness(gReal, n, out); }
int Sleep(sqlite3_vfs*, int us) { return gReal->xSleep(gReal, us); }
int CurrentTime(sqlite3_vfs*, double* out) { return gReal->xCurrentTime(gReal, out); }
int GetLastError(sqlite3_vfs*, int n, char* out) { return gReal->xGetLastError(gReal, n, out); }
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) { return gReal->xCurrentTimeInt64(gReal, out); }

}  // namespace

FaultyVfs* FaultyVfs::Active() { return gActive; }

FaultyVfs::FaultyVfs() {
  if (gActive) throw std::logic_error("one FaultyVfs at a time");
  sqlite3_initialize();
  // Must come before gVfs is registered as the default, or the wrapper would find itself and
  // forward to itself forever.
  gReal = sqlite3_vfs_find(nullptr);
  std::memset(&gVfs, 0, sizeof gVfs);
  // Version 2 is the first with xCurrentTimeInt64; the system call hooks of version 3 stay zeroed
  // and are not offered.
  gVfs.iVersion = 2;
  gVfs.szOsFile = static_cast<int>(sizeof(File)) + gReal->szOsFile;
  gVfs.mxPathname = gReal->mxPathname;
  gVfs.zName = "velmora-faulty";
  gVfs.xOpen = Open;
  gVfs.xDelete = Delete;
  gVfs.xAccess = Access;
  gVfs.xFullPathname = FullPathname;
  gVfs.xDlOpen = DlOpen;
  gVfs.xDlError = DlError;
  gVfs.xDlSym = DlSym;
  gVfs.xDlClose = DlClose;
  gVfs.xRandomness = Randomness;
  gVfs.xSleep = Sleep;
  gVfs.xCurrentTime = CurrentTime;
  gVfs.xGetLastError = GetLastError;
  gVfs.xCurrentTimeInt64 = CurrentTimeInt64;
  gActive = this;
  sqlite3_vfs_register(&gVfs, 1);
}

FaultyVfs::~FaultyVfs() {
  sqlite3_vfs_unregister(&gVfs);
  // Unregistering the default leaves the choice of the next one to SQLite, so the real one is
  // named again; registering it twice is harmless.
  sqlite3_vfs_register(gReal, 1);
  gActive = nullptr;
}

void FaultyVfs::Set(Fault f, int okWrites) {
  // Stored before the fault, so that a write on another thread that sees the new fault also finds
  // its allowance.
  okWrites_ = okWrites;
  fault_ = f;
}

// Counts refused writes too, so Writes() is the number of attempts. After Set(DiskFull, 2) two
// writes pass as okWrites_ goes 2, 1, 0, and the third gets SQLITE_FULL. With None or ReadError
// the allowance is not used up.
int FaultyVfs::OnWrite() {
  ++writes_;
  const Fault f = fault_;
  if (f == Fault::None || f == Fault::ReadError) return SQLITE_OK;
  if (okWrites_ > 0) {
    --okWrites_;
    return SQLITE_OK;
  }
  switch (f) {
    case Fault::DiskFull: return SQLITE_FULL;
    case Fault::WriteError: return SQLITE_IOERR_WRITE;
    case Fault::ReadOnly: return SQLITE_READONLY;
    default: return SQLITE_OK;
  }
}

int FaultyVfs::OnRead() const { return fault_ == Fault::ReadError ? SQLITE_IOERR_READ : SQLITE_OK; }

SaveLockHolder::SaveLockHolder(const std::string& path) {
  sqlite3_open(path.c_str(), &db_);
  // sqlite3_exec stops at the first failing statement, so holding_ is true only when the lock was
  // taken and the row went in; the database must already have a three-column prefs table.
  holding_ = sqlite3_exec(db_, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; INSERT INTO prefs VALUES('x', 0, 1);",
                          nullptr, nullptr, nullptr) == SQLITE_OK;
}

SaveLockHolder::~SaveLockHolder() {
  sqlite3_exec(db_, "ROLLBACK;", nullptr, nullptr, nullptr);
  sqlite3_close(db_);
}

bool SqlExec(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  // sqlite3_open uses the default file system, so while a FaultyVfs lives its fault applies to
  // these helpers as well. A failed open can still leave a handle, hence the close on both
  // outcomes.
  bool ok = sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
            sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  return ok;
}

std::optional<long long> SqlInt(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  sqlite3_stmt* st = nullptr;
  std::optional<long long> v;
  if (sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
      sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
    v = sqlite3_column_int64(st, 0);
  // The statement must go before the connection, since sqlite3_close refuses while one is open;
  // finalizing a null statement does nothing.
  sqlite3_finalize(st);
  sqlite3_close(db);
  return v;
}

}  // namespace testing_support
