// A real HTTP (or HTTPS) server on 127.0.0.1 for tests: Python's http.server run as a child process on a free
// port, serving a few fixed answers (slow, oversized, redirects) and the files of a folder, and writing the
// path and query of every request it receives to a log the test reads.
#pragma once
#include <string>
#include <sys/types.h>
#include <vector>

namespace testing_support {

class LocalHttpServer {
 public:
  // tls: serve HTTPS with a fresh self-signed certificate (which a checking client must refuse).
  explicit LocalHttpServer(bool tls = false, std::string filesDir = "");
  ~LocalHttpServer();
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  bool Running() const { return port_ > 0; }
  const std::string& Error() const { return error_; }
  int Port() const { return port_; }
  // "http://127.0.0.1:PORT" (https for a TLS server).
  std::string Base() const;
  // Path and query of every request received so far, oldest first.
  std::vector<std::string> Requests() const;

  // A port on 127.0.0.1 where nothing listens.
  static int ClosedPort();

 private:
  std::string dir_;
  std::string error_;
  pid_t pid_ = -1;
  int port_ = 0;
  bool tls_ = false;
};

}  // namespace testing_support
