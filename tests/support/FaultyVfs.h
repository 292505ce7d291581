// Stand-ins for what can go wrong under the save, for its fault tests. FaultyVfs: a SQLite file system that
// fails on demand; while one lives it is SQLite's default, passing every call to the real one until told to
// fail writes as a full disk or a failing device would, to fail reads, or to behave as a read-only location
// (files open read-only, writes refused). SaveLockHolder: another program holding the save locked.
#pragma once
#include <atomic>
#include <optional>
#include <string>

struct sqlite3;

namespace testing_support {

class FaultyVfs {
 public:
  enum class Fault { None, DiskFull, WriteError, ReadError, ReadOnly };
  FaultyVfs();
  ~FaultyVfs();
  FaultyVfs(const FaultyVfs&) = delete;
  FaultyVfs& operator=(const FaultyVfs&) = delete;

  // From now on (after `okWrites` more writes succeed), fail as `f`; Fault::None heals.
  void Set(Fault f, int okWrites = 0);
  Fault Current() const { return fault_; }
  int Writes() const { return writes_; }

  // Called by the file methods.
  static FaultyVfs* Active();
  int OnWrite();  // SQLITE_OK or the error to return
  int OnRead() const;

 private:
  std::atomic<Fault> fault_{Fault::None};
  std::atomic<int> okWrites_{0};
  std::atomic<int> writes_{0};
};

// A second connection in exclusive locking mode inside a write transaction: every other connection is kept
// out until it goes (its transaction is rolled back).
class SaveLockHolder {
 public:
  explicit SaveLockHolder(const std::string& path);
  ~SaveLockHolder();
  SaveLockHolder(const SaveLockHolder&) = delete;
  SaveLockHolder& operator=(const SaveLockHolder&) = delete;
  bool Holding() const { return holding_; }

 private:
  sqlite3* db_ = nullptr;
  bool holding_ = false;
};

// Runs SQL on the database at path outside the store (a save written by another tool); false on an error.
bool SqlExec(const std::string& path, const std::string& sql);
// The first column of the first row of a query, none on an error or no row.
std::optional<long long> SqlInt(const std::string& path, const std::string& sql);

}  // namespace testing_support
