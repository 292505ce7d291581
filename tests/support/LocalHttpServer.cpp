// The test server: a Python script written to a temporary folder and run with the system's python3.
#include "tests/support/LocalHttpServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

// Runs a Python web server as a child process for as long as the object lives. The constructor
// writes the script and an empty log into a folder of its own, makes a certificate if TLS is asked
// for, starts the child and learns the port from the child's standard output. The child appends to
// the log and Requests reads it back, so the file is their only channel after the start. Failures
// do not throw: they set error_ and leave port_ without a usable value.
extern char** environ;

namespace testing_support {

namespace {

// Binding to port 0 lets the kernel choose a free port, printed only once the socket listens and
// TLS is in place, so a client may connect as soon as the port is known. Each GET is logged before
// it is answered, so a test holding the answer finds its line. /slow sends 500 bytes at one per
// 0.1 s, about 50 s in all; an unknown path gets 200 "ok", not 404.
const char* kScript = R"PY(
import http.server, os, socketserver, ssl, sys, time
log_path, files_dir, cert = sys.argv[1], sys.argv[2], (sys.argv[3] if len(sys.argv) > 3 else "")

class H(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    def log_message(self, *a): pass
    def send_body(self, code, body, ctype="text/plain", length=True):
        self.send_response(code)
        self.send_header("Content-Type", ctype)
        if length: self.send_header("Content-Length", str(len(body)))
        else: self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.write(body)
    def redirect(self, where):
        self.send_response(302)
        self.send_header("Location", where)
        self.send_header("Content-Length", "0")
        self.end_headers()
    def do_GET(self):
        with open(log_path, "a") as f:
            f.write(self.path + "\n")
        p = self.path.split("?")[0]
        if p == "/slow":
            self.send_response(200)
            self.send_header("Content-Length", "500")
            self.end_headers()
            try:
                for _ in range(500):
                    self.wfile.write(b"x"); self.wfile.flush(); time.sleep(0.1)
            except Exception: pass
        elif p == "/big": self.send_body(200, b"y" * 200000)
        elif p == "/big-unsized": self.send_body(200, b"z" * 200000, length=False); self.close_connection = True
        elif p == "/to-ftp": self.redirect("ftp://127.0.0.1:1/x")
        elif p == "/to-file": self.redirect("file:///etc/hostname")
        elif p == "/loop": self.redirect("/loop")
        elif p == "/to-ok": self.redirect("/ok")
        elif p == "/missing": self.send_body(404, b"no")
        else:
            f = os.path.join(files_dir, p.lstrip("/")) if files_dir else ""
            if f and os.path.isfile(f):
                with open(f, "rb") as fh: self.send_body(200, fh.read(), "application/octet-stream")
            else: self.send_body(200, b"ok")

class S(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
srv = S(("127.0.0.1", 0), H)
if cert:
    ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    ctx.load_cert_chain(cert + ".crt", cert + ".key")
    srv.socket = ctx.wrap_socket(srv.socket, server_side=True)
print(srv.server_address[1], flush=True)
srv.serve_forever()
)PY";

int Spawn(const std::vector<std::string>& args, int* outFd) {
  int fds[2] = {-1, -1};
  if (outFd && pipe(fds) != 0) return -1;
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  if (outFd) {
    posix_spawn_file_actions_adddup2(&fa, fds[1], 1);
    posix_spawn_file_actions_addclose(&fa, fds[0]);
  }
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  int rc = posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  if (outFd) {
    // The parent must drop its write end, or reading from a child that died would wait instead of
    // reaching end of file.
    close(fds[1]);
    *outFd = fds[0];
  }
  return rc == 0 ? pid : -1;
}

}  // namespace

LocalHttpServer::LocalHttpServer(bool tls, std::string filesDir) : tls_(tls) {
  std::random_device rd;
  dir_ = (std::filesystem::temp_directory_path() / ("velmora-http-" + std::to_string(rd()))).string();
  std::filesystem::create_directories(dir_);
  std::ofstream(dir_ + "/server.py") << kScript;
  std::ofstream(dir_ + "/requests.log").flush();
  // The order matches sys.argv in the script. filesDir is passed even when empty, so that the
  // certificate stays the third argument.
  std::vector<std::string> args = {std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3",
                                   dir_ + "/server.py", dir_ + "/requests.log", filesDir};
  if (tls) {
    const std::string cert = dir_ + "/self";
    int pid = Spawn({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj",
                     "/CN=127.0.0.1", "-keyout", cert + ".key", "-out", cert + ".crt"},
                    nullptr);
    int status = 0;
    // Waits for openssl to finish, because the server loads both files at startup. A nonzero
    // status covers an error exit as well as death by a signal.
    if (pid <= 0 || waitpid(pid, &status, 0) != pid || status != 0) {
      error_ = "openssl could not make a certificate";
      return;
    }
    args.push_back(cert);
  }
  int out = -1;
  pid_ = Spawn(args, &out);
  if (pid_ <= 0) {
    error_ = "python3 could not be started";
    return;
  }
  // The port arrives as one line, read byte by byte with up to 10 seconds for each: "51234\n"
  // gives 51234. If the child exits or stays silent, the line is empty, atoi gives 0 and error_ is
  // set.
  pollfd p{out, POLLIN, 0};
  std::string line;
  char c = 0;
  while (poll(&p, 1, 10000) > 0 && read(out, &c, 1) == 1 && c != '\n') line += c;
  // The script prints nothing after the port, so the pipe is no longer needed.
  close(out);
  port_ = std::atoi(line.c_str());
  if (port_ <= 0) error_ = "the test server did not start";
}

LocalHttpServer::~LocalHttpServer() {
  // The guard matters: kill with a pid of -1 would signal every process this user may signal.
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    // Reaps the child and makes sure it has stopped writing to the log before the folder is
    // removed.
    waitpid(pid_, nullptr, 0);
  }
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

std::string LocalHttpServer::Base() const {
  return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_);
}

std::vector<std::string> LocalHttpServer::Requests() const {
  std::vector<std::string> out;
  std::ifstream f(dir_ + "/requests.log");
  for (std::string line; std::getline(f, line);)
    if (!line.empty()) out.push_back(line);
  return out;
}

int LocalHttpServer::ClosedPort() {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  // The zeroed port asks the kernel for a free one, which getsockname then reports in network byte
  // order.
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
  int port = ntohs(a.sin_port);
  close(s);  // bound, never listened: nothing answers there
  return port;
}

}  // namespace testing_support
