// KXFile: paths in the application's writable (persistent data) directory and whole-file reads and writes.
// Failures of the file system reach the caller as KXFileError with the path in the message.
#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

using KXBytes = std::vector<std::uint8_t>;

struct KXFileError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class KXFile {
 public:
  // Null or empty: the directory itself; "/a.txt" and "a.txt" both give the directory, "/" and the name.
  static std::string getWritablePath(const char* file);
  static std::string getWritablePath(std::string_view file);
  static std::string getWritablePath(const std::string& file) { return getWritablePath(std::string_view(file)); }

  // "/..." or a drive letter C to Z, ":" and a slash or backslash. Null is not absolute (nor relative).
  static bool isAbsolute(const char* path);
  static bool isAbsolute(std::string_view path);
  static bool isAbsolute(const std::string& path) { return isAbsolute(std::string_view(path)); }
  static bool isRelative(const char* path);
  static bool isRelative(std::string_view path) { return !isAbsolute(path); }
  static bool isRelative(const std::string& path) { return !isAbsolute(std::string_view(path)); }

  static void writeToFullPath(const std::string& file, const KXBytes& data);
  static void writeToFullPath(const std::string& file, std::string_view data);
  static void writeToSavePath(const std::string& file, const KXBytes& data);
  static KXBytes loadFromFullPath(const std::string& file);
  static KXBytes loadFromSavePath(const std::string& file);
  static bool ExistsInFullPath(const std::string& path);
  static bool ExistsInSavePath(const std::string& path);
};
