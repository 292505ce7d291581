// The engine log: levelled lines to standard error and to a log file in the data directory.
// Process-wide and usable before the engine boots; tests add a sink to read what was written.
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, Off = 4 };

class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;
  static void Write(LogLevel level, std::string_view text);
  static void Debug(std::string_view t) { Write(LogLevel::Debug, t); }
  static void Info(std::string_view t) { Write(LogLevel::Info, t); }
  static void Warning(std::string_view t) { Write(LogLevel::Warning, t); }
  static void Error(std::string_view t) { Write(LogLevel::Error, t); }

  // Lines at or above this level reach standard error (default: Info; tests: Warning).
  static void SetStderrLevel(LogLevel level);
  static LogLevel StderrLevel();
  // Every line at Debug or above goes to this file; an empty path closes it.
  static void SetFile(const std::string& path);
  static std::string FilePath();
  static int AddSink(Sink sink);
  static void RemoveSink(int id);
  static const char* LevelName(LogLevel level);
};

}  // namespace engine
