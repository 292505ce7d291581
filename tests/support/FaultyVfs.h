// A SQLite file system that fails on demand, for the save's fault tests: while one lives it is SQLite's
// default, passing every call to the real one until told to fail writes as a full disk or a failing device
// would, to fail reads, or to behave as a read-only location (files open read-only, writes refused).
#pragma once
#include <atomic>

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

}  // namespace testing_support
