// The engine log: standard error, the log file and test sinks, behind one lock (any thread may log).
#include "engine/log/Log.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <vector>

namespace engine {

namespace {
// Sends each line to standard error, an optional file and the registered sinks. One LogState,
// reached through St(), holds the thresholds, the open file and the sinks, and its mutex guards
// them all. Write does both outputs under the lock, then calls a copy of the sink list after
// releasing it. OpenFile takes no lock itself and relies on its caller holding it.
struct LogState {
  std::mutex mu;
  LogLevel stderrLevel = LogLevel::Info;
  LogLevel fileLevel = LogLevel::Info;
  std::FILE* file = nullptr;
  std::string path;
  long size = 0;          // bytes in the file
  long cap = 1L << 20;    // past this the file becomes path.1 (one old file kept) and a new one starts
  struct S {
    int id;
    Log::Sink fn;
  };
  std::vector<S> sinks;
  int nextId = 1;
};
// Built on first use, so code running in other static initializers can log too.
LogState& St() {
  static LogState s;
  return s;
}

// Under the lock: opens the file for appending, first moving it to path.1 when it has reached the cap.
void OpenFile(LogState& s) {
  if (s.file) std::fclose(s.file);
  s.file = nullptr;
  s.size = 0;
  if (s.path.empty()) return;
  s.file = std::fopen(s.path.c_str(), "a");
  if (!s.file) return;
  std::fseek(s.file, 0, SEEK_END);
  // Text left from an earlier run counts towards the cap, so the limit holds across restarts.
  s.size = std::ftell(s.file);
  if (s.size >= s.cap) {
    std::fclose(s.file);
    std::rename(s.path.c_str(), (s.path + ".1").c_str());
    s.file = std::fopen(s.path.c_str(), "a");
    s.size = 0;
  }
}
}  // namespace

const char* Log::LevelName(LogLevel l) {
  switch (l) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    default: return "off";
  }
}

void Log::Write(LogLevel level, std::string_view text) {
  auto& s = St();
  std::vector<LogState::S> sinks;
  {
    std::lock_guard<std::mutex> lock(s.mu);
    // Off (4) is at or above every threshold, so it has to be refused by name.
    if (level >= s.stderrLevel && level != LogLevel::Off)
      std::fprintf(stderr, "velmora: %s: %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
    if (s.file && level >= s.fileLevel && level != LogLevel::Off) {
      std::time_t t = std::time(nullptr);
      std::tm tm{};
      localtime_r(&t, &tm);
      char stamp[32];
      std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &tm);
      int n = std::fprintf(s.file, "%s %s: %.*s\n", stamp, LevelName(level), static_cast<int>(text.size()), text.data());
      std::fflush(s.file);
      // fprintf returns a negative number on failure, which must not shrink the count.
      s.size += n > 0 ? n : 0;
      // The line that reaches the cap stays whole in the old file; OpenFile then measures that
      // file again and moves it.
      if (s.size >= s.cap) OpenFile(s);
    }
    if (s.sinks.empty()) return;
    // The mutex is not recursive, so sinks run from a copy, unlocked: a sink may itself log or
    // remove sinks. They get lines of every level, whatever the thresholds.
    sinks = s.sinks;
  }
  for (auto& k : sinks) k.fn(level, text);
}

void Log::SetStderrLevel(LogLevel level) {
  std::lock_guard<std::mutex> lock(St().mu);
  St().stderrLevel = level;
}

LogLevel Log::StderrLevel() {
  std::lock_guard<std::mutex> lock(St().mu);
  return St().stderrLevel;
}

void Log::SetFile(const std::string& path) {
  auto& s = St();
  std::lock_guard<std::mutex> lock(s.mu);
  // Setting the same path again does nothing while the file is open, but retries an open that
  // failed.
  if (s.path == path && s.file) return;
  s.path = path;
  OpenFile(s);
}

void Log::SetFileLevel(LogLevel level) {
  std::lock_guard<std::mutex> lock(St().mu);
  St().fileLevel = level;
}

LogLevel Log::FileLevel() {
  std::lock_guard<std::mutex> lock(St().mu);
  return St().fileLevel;
}

// Nothing moves here; the new cap is compared at the next file write or open.
void Log::SetFileCap(long bytes) {
  std::lock_guard<std::mutex> lock(St().mu);
  St().cap = bytes;
}

std::string Log::FilePath() {
  std::lock_guard<std::mutex> lock(St().mu);
  return St().path;
}

int Log::AddSink(Sink sink) {
  std::lock_guard<std::mutex> lock(St().mu);
  St().sinks.push_back({St().nextId, std::move(sink)});
  return St().nextId++;
}

void Log::RemoveSink(int id) {
  std::lock_guard<std::mutex> lock(St().mu);
  auto& v = St().sinks;
  for (auto it = v.begin(); it != v.end(); ++it)
    if (it->id == id) {
      v.erase(it);
      return;
    }
}

}  // namespace engine
