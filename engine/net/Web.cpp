// The web requests: the request log, the completions on the main thread, and the loader of the web module
// (libvelmora-net.so), which runs the transfers on libcurl. The module is looked for next to the executable
// (the build tree) and then in the install tree's library folder, opened on the first request and kept for the
// life of the process; a module that is missing or from another build fails every request with a text saying so.
#include "engine/net/Web.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <mutex>

#include "engine/Engine.h"
#include "engine/log/Log.h"
#include "engine/net/WebModule.h"
#include "engine/platform/ModuleFile.h"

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

// The address without its query, for the log: a report's query describes the device.
std::string ForLog(const std::string& url) {
  size_t q = url.find('?');
  return q == std::string::npos ? url : url.substr(0, q) + "?...";
}

constexpr const char* kModule = "libvelmora-net.so";

struct Module {
  bool tried = false;
  std::string why;  // set when it could not be opened
  decltype(&VelmoraNetModuleTransfers) transfers = nullptr;
};

Module& OpenModule() {
  static std::mutex mu;
  static Module m;
  std::lock_guard<std::mutex> l(mu);
  if (m.tried) return m;
  m.tried = true;
  ModuleFile file = OpenModuleFile(kModule, VELMORA_MODULE_DIR, "the web module", "", "VelmoraNetModuleStamp",
                                   net::ModuleStamp());
  m.why = file.why;
  m.transfers =
      reinterpret_cast<decltype(&VelmoraNetModuleTransfers)>(ModuleSymbol(file, "VelmoraNetModuleTransfers"));
  if (file.handle && !m.transfers) m.why = std::string("the web module ") + kModule + " has no transfers";
  return m;
}

}  // namespace

struct Web::Transfer final : net::WebSink {
  Web* web = nullptr;
  WebRequestRef request;
  Done done;
  size_t logIndex = 0;
  std::size_t maxBytes = 0;

  bool Append(const char* data, std::size_t bytes) override {
    if (request->body_.size() + bytes > maxBytes) return false;
    request->body_.append(data, bytes);
    return true;
  }

  void SocketOpened() override {
    std::lock_guard<std::mutex> l(gLogMu);
    ++gConnections;
    if (WebLogEntry* e = EntryLocked(logIndex)) ++e->connections;
  }

  void Ended(long status, bool tooLarge, const std::string& error) override {
    web->Ended(*this, status, tooLarge, error);
  }
};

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

Web::Web() = default;

// Requests still running when the engine goes are dropped without completion.
Web::~Web() = default;

Web& Web::Get() { return Engine::Get().GetSystem<Web>(); }

WebRequestRef Web::Start(std::string url, Done done) {
  auto t = std::make_unique<Transfer>();
  t->web = this;
  t->request = std::make_shared<WebRequest>(std::move(url));
  t->done = std::move(done);
  t->logIndex = AddLog(t->request->Url());
  t->maxBytes = limits_.maxBytes;
  WebRequestRef ref = t->request;

  std::string error;
  if (!transfers_) {
    Module& m = OpenModule();
    if (m.transfers)
      transfers_.reset(m.transfers());
    else
      error = m.why;
  }
  if (transfers_) {
    error = transfers_->CheckUrl(ref->Url()).error;
    if (error.empty() && !transfers_->Start(t.get(), ref->Url(), limits_)) error = "cannot create a transfer";
  }
  if (!error.empty()) {
    ref->error_ = error;
    failed_.push_back(std::move(t));
    return ref;
  }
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
  if (!active_.empty()) transfers_->Perform();
}

void Web::Ended(Transfer& t, long status, bool tooLarge, const std::string& error) {
  auto it = std::find_if(active_.begin(), active_.end(), [&](auto& p) { return p.get() == &t; });
  if (it == active_.end()) return;
  std::unique_ptr<Transfer> owned = std::move(*it);
  active_.erase(it);
  WebRequest& r = *owned->request;
  r.status_ = status;
  if (tooLarge) {
    r.error_ = "the answer is larger than " + std::to_string(owned->maxBytes) + " bytes";
    r.body_.clear();
  } else if (!error.empty()) {
    r.error_ = error;
    r.body_.clear();
  } else if (r.status_ >= 400) {
    r.error_ = "HTTP " + std::to_string(r.status_);
    r.body_.clear();
  }
  Finish(*owned);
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
