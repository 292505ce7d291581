// The device: screen size, system language, descriptions of the machine, the data directory for saves,
// and whole-file reads and writes.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Device {
 public:
  static int ScreenWidth();
  static int ScreenHeight();
  static void SetScreenSize(int w, int h);
  static float Dpi();
  // The desktop's language as a locale name such as "en_US" or "zh_CN" (from LC_ALL, LC_MESSAGES, LANG).
  static std::string SystemLocale();
  static void SetSystemLocaleOverride(std::optional<std::string> locale);
  static std::string DeviceModel();
  static std::string OperatingSystem();
  static std::string ProcessorType();
  static std::string GraphicsDevice();
  static void SetGraphicsDevice(std::string name);
  static int SystemMemoryMB();
  static std::string DeviceId();

  // Where saves live, always an absolute path (a relative one is taken from the working directory when it is
  // set); created on first use.
  static const std::string& DataDir();
  static void SetDataDir(std::string dir);
  static std::string DefaultDataDir();
  static std::string DataPath(std::string_view fileName);
};

class Files {
 public:
  static std::optional<std::string> ReadAll(const std::string& path);
  // Writes through a temporary file and a rename, so a crash never leaves half a file.
  static bool WriteAll(const std::string& path, std::string_view data);
  static bool Exists(const std::string& path);
  static bool Remove(const std::string& path);
  static bool MakeDirs(const std::string& path);
  static bool IsAbsolute(std::string_view path);
};

}  // namespace engine
