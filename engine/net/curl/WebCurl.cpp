// The web module's transfers on libcurl's multi interface (libvelmora-net.so): GET only, certificate checks
// always on, every socket counted for the request log. It is opened on the first request, so a run that makes
// none never loads libcurl and the libraries behind it.
#include <curl/curl.h>
#include <sys/socket.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/net/WebModule.h"

namespace engine::net {

namespace {

// One running GET. It lives on the heap behind a unique_ptr because libcurl keeps raw pointers to
// it and to `errbuf`, and these must stay valid while `active_` grows.
struct Transfer {
  WebSink* sink = nullptr;
  CURL* easy = nullptr;
  bool tooBig = false;
  char errbuf[CURL_ERROR_SIZE] = {};

  // libcurl takes any return value other than the byte count as a failure and ends the transfer
  // with a write error. `tooBig` records that the size cap was the cause, which the result code
  // alone would not tell.
  static size_t Write(char* data, size_t size, size_t n, void* self) {
    auto* t = static_cast<Transfer*>(self);
    const size_t bytes = size * n;
    if (!t->sink->Append(data, bytes)) {
      t->tooBig = true;
      return 0;  // aborts the transfer
    }
    return bytes;
  }

  // Creates the socket in libcurl's place so that it can be counted. Counting happens before the
  // connection is made, so a refused connection still counts, while a reused one adds nothing.
  static curl_socket_t OpenSocket(void* self, curlsocktype, curl_sockaddr* a) {
    curl_socket_t s = socket(a->family, a->socktype, a->protocol);
    if (s != CURL_SOCKET_BAD) static_cast<Transfer*>(self)->sink->SocketOpened();
    return s;
  }
};

class CurlTransfers final : public WebTransfers {
 public:
  CurlTransfers() {
    static std::once_flag once;
    // The global setup belongs to the process, not to one set of transfers, and must come before
    // any other libcurl call here.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    multi_ = curl_multi_init();
  }

  ~CurlTransfers() override {
    // Easy handles have to leave the multi handle before it is cleaned up.
    for (auto& t : active_) Drop(*t);
    curl_multi_cleanup(multi_);
  }

  WebUrlCheck CheckUrl(const std::string& url) override {
    WebUrlCheck out;
    CURLU* u = curl_url();
    CURLUcode rc = curl_url_set(u, CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME);
    char* scheme = nullptr;
    if (rc == CURLUE_OK) rc = curl_url_get(u, CURLUPART_SCHEME, &scheme, 0);
    if (rc != CURLUE_OK) {
      out.error = std::string("malformed URL: ") + curl_url_strerror(rc);
    } else {
      out.scheme = scheme;
      std::transform(out.scheme.begin(), out.scheme.end(), out.scheme.begin(),
                     [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
      if (out.scheme != "http" && out.scheme != "https" && out.scheme != "file")
        out.error = "unsupported scheme \"" + out.scheme + "\": only http, https and file addresses are fetched";
    }
    curl_free(scheme);
    curl_url_cleanup(u);
    return out;
  }

  bool Start(WebSink* sink, const std::string& url, const WebLimits& limits) override {
    CURL* e = curl_easy_init();
    if (!e) return false;
    auto t = std::make_unique<Transfer>();
    t->sink = sink;
    t->easy = e;
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https,file");
    // Narrower than the line above: a web answer must not redirect to a local file.
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, limits.maxRedirects);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, limits.totalTimeoutMs);
    // Stops an answer whose announced length is over the cap; one that announces no length is
    // caught by Append as its body arrives.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_USERAGENT, "Velmora Racer");
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::Write);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_OPENSOCKETFUNCTION, &Transfer::OpenSocket);
    curl_easy_setopt(e, CURLOPT_OPENSOCKETDATA, t.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errbuf);
    // Perform gets from the easy handle back to this object through this pointer.
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    // Nothing is transferred until Perform, so the sink cannot hear Ended before Start has
    // returned and its owner has filed it.
    curl_multi_add_handle(multi_, e);
    active_.push_back(std::move(t));
    return true;
  }

  void Perform() override {
    if (active_.empty()) return;
    int running = 0;
    curl_multi_perform(multi_, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      Transfer* t = nullptr;
      curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
      auto it = std::find_if(active_.begin(), active_.end(), [&](auto& p) { return p.get() == t; });
      if (it == active_.end()) continue;
      std::unique_ptr<Transfer> owned = std::move(*it);
      // Taken out of the list before the sink is told, since a completion may start another
      // request and so change `active_`.
      active_.erase(it);
      // Result, status and error text are all read before Drop, because removing the handle
      // invalidates `msg` and cleaning it up ends access to its status.
      const CURLcode rc = msg->data.result;
      long status = 0;
      curl_easy_getinfo(owned->easy, CURLINFO_RESPONSE_CODE, &status);
      const bool tooLarge = owned->tooBig || rc == CURLE_FILESIZE_EXCEEDED;
      std::string error;
      // The buffer stays empty when libcurl has no detail to give, so the general text stands in.
      // An HTTP 404 is no error at this level: `error` stays empty and Web::Ended judges the
      // status.
      if (rc != CURLE_OK) error = owned->errbuf[0] ? owned->errbuf : curl_easy_strerror(rc);
      Drop(*owned);
      owned->sink->Ended(status, tooLarge, error);
    }
  }

 private:
  void Drop(Transfer& t) {
    if (!t.easy) return;
    curl_multi_remove_handle(multi_, t.easy);
    curl_easy_cleanup(t.easy);
    t.easy = nullptr;
  }

  CURLM* multi_ = nullptr;
  std::vector<std::unique_ptr<Transfer>> active_;
};

}  // namespace

}  // namespace engine::net

extern "C" {

const char* VelmoraNetModuleStamp() {
  // Static, so the returned pointer stays valid after the call.
  static const std::string stamp = engine::net::ModuleStamp();
  return stamp.c_str();
}

engine::net::WebTransfers* VelmoraNetModuleTransfers() { return new engine::net::CurlTransfers(); }

}  // extern "C"
