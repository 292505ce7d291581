// Asynchronous web requests: GET over http, https or file, run on libcurl's multi interface and driven once
// per frame from the frame loop, so every completion runs on the main thread. libcurl comes in the web module
// (libvelmora-net.so), opened on the first request: most runs make none. A missing module fails the request. Any other scheme, a malformed
// address, a refused or slow connection, an answer over the size cap, a redirect to another scheme, too many
// redirects or a certificate that does not check out ends the request with an error text; the completion runs
// once either way and one line goes to the log. Certificate checks are always on.
// Every request is also written to a process-wide request log, with the connections it opened, so that a test
// can tell whether anything reached the network.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/System.h"

namespace engine {

namespace net {
class WebTransfers;
}

struct WebLimits {
  long connectTimeoutMs = 10'000;
  long totalTimeoutMs = 30'000;
  std::size_t maxBytes = 8u << 20;  // the answer's body
  long maxRedirects = 5;
};

// One request: its address and, once done, its status, body and error text (empty on success).
class WebRequest {
 public:
  explicit WebRequest(std::string url) : url_(std::move(url)) {}
  const std::string& Url() const { return url_; }
  bool IsDone() const { return done_; }
  bool Failed() const { return !error_.empty(); }
  const std::string& Error() const { return error_; }
  // The HTTP status (0 for file addresses and for requests that never got an answer).
  long StatusCode() const { return status_; }
  // The body as received: text or the bytes of a picture.
  const std::string& Text() const { return body_; }

 private:
  friend class Web;
  std::string url_;
  std::string error_;
  std::string body_;
  long status_ = 0;
  bool done_ = false;
};
using WebRequestRef = std::shared_ptr<WebRequest>;

// What the request log keeps of each request.
struct WebLogEntry {
  std::string url;
  std::string error;      // empty: it succeeded; "pending" while it runs
  long status = 0;
  int connections = 0;    // sockets it opened
};

class Web : public System {
 public:
  using Done = std::function<void(WebRequest&)>;

  Web();
  ~Web() override;
  Web(const Web&) = delete;
  Web& operator=(const Web&) = delete;

  // The engine's web module (created on first use).
  static Web& Get();

  // Starts a GET. The completion runs once, from a later frame, also when the request fails at once.
  WebRequestRef Start(std::string url, Done done = nullptr);
  void SetLimits(const WebLimits& limits) { limits_ = limits; }
  const WebLimits& Limits() const { return limits_; }
  std::size_t InFlight() const { return active_.size() + failed_.size(); }

  // Drives the transfers and runs the completions of those that ended.
  void BeginFrame() override;
  int Order() const override { return -100; }

  // The process-wide request log, oldest first (the latest 1000), and the sockets opened by all requests.
  static std::vector<WebLogEntry> RequestLog();
  static int ConnectionCount();
  static void ClearRequestLog();

 private:
  struct Transfer;
  void Ended(Transfer& t, long status, bool tooLarge, const std::string& error);
  void Finish(Transfer& t);
  WebLimits limits_;
  std::vector<std::unique_ptr<Transfer>> active_;
  std::vector<std::unique_ptr<Transfer>> failed_;  // refused before any transfer: completed next frame
  std::unique_ptr<net::WebTransfers> transfers_;   // from the web module, made on the first request
};

// The parts of an address the module checks before it starts: lower-case scheme, or an error text.
struct WebUrlCheck {
  std::string scheme;
  std::string error;
};

// Form encoding of UTF-8 text: letters, digits and "-_.*" stay, a space becomes "+", every other byte %XX.
std::string FormEscape(std::string_view text);

}  // namespace engine
