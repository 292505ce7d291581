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
  // Lines at or above the file level (default: Info; debug lines with --verbose) go to this file; an empty
  // path closes it. The file is kept under a cap (default 1 MiB): past it, it becomes path.1, replacing the
  // older one, and a new file starts.
  static void SetFile(const std::string& path);
  static void SetFileLevel(LogLevel level);
  static LogLevel FileLevel();
  static void SetFileCap(long bytes);
  static std::string FilePath();
  static int AddSink(Sink sink);
  static void RemoveSink(int id);
  static const char* LevelName(LogLevel level);
};

}  // namespace engine
