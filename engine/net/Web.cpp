// The web module on libcurl's multi interface: transfers advance without blocking in BeginFrame, ended ones
// are completed there, on the main thread. The request log and the socket count are process-wide.
#include "engine/net/Web.h"

#include <curl/curl.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <mutex>

#include "engine/Engine.h"
#include "engine/log/Log.h"

namespace engine {

namespace {

// The log keeps the latest entries only, so a game left running for weeks does not grow it without end. An
// entry is found by its serial number: gFirst is the serial of the oldest one kept.
constexpr size_t kLogCapacity = 1000;
std::mutex gLogMu;
std::deque<WebLogEntry>& LogEntries() {
  static std::deque<WebLogEntry> log;
  return log;
}
size_t gFirst = 0;
int gConnections = 0;

WebLogEntry* EntryLocked(size_t serial) {
  if (serial < gFirst || serial - gFirst >= LogEntries().size()) return nullptr;
  return &LogEntries()[serial - gFirst];
}

size_t AddLog(const std::string& url) {
  std::lock_guard<std::mutex> l(gLogMu);
  LogEntries().push_back({url, "pending", 0, 0});
  if (LogEntries().size() > kLogCapacity) {
    LogEntries().pop_front();
    ++gFirst;
  }
  return gFirst + LogEntries().size() - 1;
}

void SetLog(size_t serial, const WebRequest& r) {
  std::lock_guard<std::mutex> l(gLogMu);
  if (WebLogEntry* e = EntryLocked(serial)) {
    e->error = r.Error();
    e->status = r.StatusCode();
  }
}

void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The address without its query, for the log: a report's query describes the device.
std::string ForLog(const std::string& url) {
  size_t q = url.find('?');
  return q == std::string::npos ? url : url.substr(0, q) + "?...";
}

}  // namespace

struct Web::Transfer {
  WebRequestRef request;
  Done done;
  CURL* easy = nullptr;
  size_t logIndex = 0;
  std::size_t maxBytes = 0;
  bool tooBig = false;
  char errbuf[CURL_ERROR_SIZE] = {};

  static size_t Write(char* data, size_t size, size_t n, void* self) {
    auto* t = static_cast<Transfer*>(self);
    size_t bytes = size * n;
    if (t->request->body_.size() + bytes > t->maxBytes) {
      t->tooBig = true;
      return 0;  // aborts the transfer
    }
    t->request->body_.append(data, bytes);
    return bytes;
  }

  static curl_socket_t OpenSocket(void* self, curlsocktype, curl_sockaddr* a) {
    auto* t = static_cast<Transfer*>(self);
    curl_socket_t s = socket(a->family, a->socktype, a->protocol);
    if (s != CURL_SOCKET_BAD) {
      std::lock_guard<std::mutex> l(gLogMu);
      ++gConnections;
      if (WebLogEntry* e = EntryLocked(t->logIndex)) ++e->connections;
    }
    return s;
  }
};

WebUrlCheck CheckWebUrl(const std::string& url) {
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

std::string FormEscape(std::string_view text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
        c == '.' || c == '*') {
      out += static_cast<char>(c);
    } else if (c == ' ') {
      out += '+';
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

Web::Web() {
  InitCurlOnce();
  multi_ = curl_multi_init();
}

Web::~Web() {
  // Requests still running when the engine goes are dropped without completion.
  for (auto& t : active_) {
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), t->easy);
    curl_easy_cleanup(t->easy);
  }
  curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

Web& Web::Get() { return Engine::Get().GetSystem<Web>(); }

WebRequestRef Web::Start(std::string url, Done done) {
  auto t = std::make_unique<Transfer>();
  t->request = std::make_shared<WebRequest>(std::move(url));
  t->done = std::move(done);
  t->logIndex = AddLog(t->request->Url());
  t->maxBytes = limits_.maxBytes;
  WebRequestRef ref = t->request;

  WebUrlCheck check = CheckWebUrl(ref->Url());
  CURL* e = check.error.empty() ? curl_easy_init() : nullptr;
  if (!e) {
    ref->error_ = check.error.empty() ? "cannot create a transfer" : check.error;
    failed_.push_back(std::move(t));
    return ref;
  }
  t->easy = e;
  curl_easy_setopt(e, CURLOPT_URL, ref->Url().c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https,file");
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, limits_.maxRedirects);
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, limits_.connectTimeoutMs);
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, limits_.totalTimeoutMs);
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits_.maxBytes));
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_USERAGENT, "Velmora Racer");
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::Write);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
  curl_easy_setopt(e, CURLOPT_OPENSOCKETFUNCTION, &Transfer::OpenSocket);
  curl_easy_setopt(e, CURLOPT_OPENSOCKETDATA, t.get());
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errbuf);
  curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
  curl_multi_add_handle(static_cast<CURLM*>(multi_), e);
  active_.push_back(std::move(t));
  return ref;
}

void Web::BeginFrame() {
  // Refusals first: their completions were promised for a later frame, and that is now.
  if (!failed_.empty()) {
    auto refused = std::move(failed_);
    failed_.clear();
    for (auto& t : refused) Finish(*t);
  }
  if (active_.empty()) return;
  auto* m = static_cast<CURLM*>(multi_);
  int running = 0;
  curl_multi_perform(m, &running);
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(m, &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    Transfer* t = nullptr;
    curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
    auto it = std::find_if(active_.begin(), active_.end(), [&](auto& p) { return p.get() == t; });
    if (it == active_.end()) continue;
    std::unique_ptr<Transfer> owned = std::move(*it);
    active_.erase(it);
    WebRequest& r = *owned->request;
    CURLcode rc = msg->data.result;
    curl_easy_getinfo(owned->easy, CURLINFO_RESPONSE_CODE, &r.status_);
    if (owned->tooBig || rc == CURLE_FILESIZE_EXCEEDED) {
      r.error_ = "the answer is larger than " + std::to_string(owned->maxBytes) + " bytes";
      r.body_.clear();
    } else if (rc != CURLE_OK) {
      r.error_ = owned->errbuf[0] ? owned->errbuf : curl_easy_strerror(rc);
      r.body_.clear();
    } else if (r.status_ >= 400) {
      r.error_ = "HTTP " + std::to_string(r.status_);
      r.body_.clear();
    }
    curl_multi_remove_handle(m, owned->easy);
    curl_easy_cleanup(owned->easy);
    owned->easy = nullptr;
    Finish(*owned);
  }
}

void Web::Finish(Transfer& t) {
  WebRequest& r = *t.request;
  r.done_ = true;
  SetLog(t.logIndex, r);
  if (r.Failed())
    Log::Warning("web: GET " + ForLog(r.Url()) + " failed: " + r.Error());
  else
    Log::Debug("web: GET " + ForLog(r.Url()) + ": " + std::to_string(r.StatusCode()) + ", " +
               std::to_string(r.Text().size()) + " bytes");
  if (!t.done) return;
  Done done = std::move(t.done);
  Engine* e = Engine::Current();
  if (e)
    e->Guard(nullptr, "web completion", [&] { done(r); });
  else
    done(r);
}

std::vector<WebLogEntry> Web::RequestLog() {
  std::lock_guard<std::mutex> l(gLogMu);
  return {LogEntries().begin(), LogEntries().end()};
}

int Web::ConnectionCount() {
  std::lock_guard<std::mutex> l(gLogMu);
  return gConnections;
}

void Web::ClearRequestLog() {
  std::lock_guard<std::mutex> l(gLogMu);
  gFirst += LogEntries().size();  // requests still running keep their serials, and find no entry
  LogEntries().clear();
  gConnections = 0;
}

}  // namespace engine
