// The lock that keeps two games off one data directory: an exclusive lock on the file velmora.lock there,
// held for as long as the object lives (the process's life for the game). The operating system drops it
// when the process ends, however it ends, so a killed game never leaves the directory locked.
#pragma once
#include <string>

namespace engine {

class DataDirLock {
 public:
  DataDirLock() = default;
  ~DataDirLock();
  DataDirLock(const DataDirLock&) = delete;
  DataDirLock& operator=(const DataDirLock&) = delete;

  // False when another process holds the directory or the lock fails; `why` says which. In a read-only
  // location without a lock file it is true without a lock: no game can write there.
  bool Acquire(const std::string& dataDir, std::string& why);
  void Release();
  bool Held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace engine
