// The data directory's lock: flock on velmora.lock, which is neither SQLite's locking nor touched by it.
#include "engine/store/DataDirLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

DataDirLock::~DataDirLock() { Release(); }

void DataDirLock::Release() {
  if (fd_ >= 0) ::close(fd_);  // closing drops the lock
  fd_ = -1;
}

bool DataDirLock::Acquire(const std::string& dataDir, std::string& why) {
  Release();
  const std::string path = dataDir + "/velmora.lock";
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);  // a read-only location still locks
  if (fd < 0) {
    // Without a lock file (a read-only directory that lacks one) nothing can be written there either.
    why = "cannot open " + path + ": " + std::strerror(errno);
    return errno == EROFS || errno == EACCES;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    why = errno == EWOULDBLOCK ? "another game is already running on the data directory " + dataDir
                               : "cannot lock " + path + ": " + std::strerror(errno);
    ::close(fd);
    return false;
  }
  fd_ = fd;
  return true;
}

}  // namespace engine
