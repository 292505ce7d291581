// The engine log: standard error, the log file and test sinks, behind one lock (any thread may log).
#include "engine/log/Log.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <vector>

namespace engine {

namespace {
struct LogState {
  std::mutex mu;
  LogLevel stderrLevel = LogLevel::Info;
  std::FILE* file = nullptr;
  std::string path;
  struct S {
    int id;
    Log::Sink fn;
  };
  std::vector<S> sinks;
  int nextId = 1;
};
LogState& St() {
  static LogState s;
  return s;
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
    if (level >= s.stderrLevel && level != LogLevel::Off)
      std::fprintf(stderr, "velmora: %s: %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
    if (s.file) {
      std::time_t t = std::time(nullptr);
      std::tm tm{};
      localtime_r(&t, &tm);
      char stamp[32];
      std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &tm);
      std::fprintf(s.file, "%s %s: %.*s\n", stamp, LevelName(level), static_cast<int>(text.size()), text.data());
      std::fflush(s.file);
    }
    if (s.sinks.empty()) return;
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
  if (s.path == path && s.file) return;
  if (s.file) std::fclose(s.file);
  s.file = nullptr;
  s.path = path;
  if (!path.empty()) s.file = std::fopen(path.c_str(), "a");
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
