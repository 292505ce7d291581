// The device: screen size, system language, descriptions of the machine, the data directory for saves, the
// cache directory, and whole-file reads and writes.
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
  static int ProcessorCount();
  static std::string GraphicsDevice();
  static void SetGraphicsDevice(std::string name);
  // The renderer's vendor, API ("OpenGL 3.3 core"), memory and shader level; headless: none, 0.
  static std::string GraphicsVendor();
  static std::string GraphicsApi();
  static int GraphicsMemoryMB();
  static int GraphicsShaderLevel();
  static void SetGraphicsInfo(std::string vendor, std::string api, int memoryMB, int shaderLevel);
  static int SystemMemoryMB();
  // "Desktop" here; a phone says "Handheld".
  static std::string DeviceTypeName();
  // The machine's host name.
  static std::string DeviceName();
  static int RefreshRate();
  // An identifier of this machine for this game only: a digest of the machine's id and the game's name, so
  // that the machine's own id never leaves it.
  static std::string DeviceId();

  // Where saves live, always an absolute path (a relative one is taken from the working directory when it is
  // set); created on first use.
  static const std::string& DataDir();
  static void SetDataDir(std::string dir);
  static std::string DefaultDataDir();
  static std::string DataPath(std::string_view fileName);
  // Where the window keeps what it can make again (the driver's compiled shaders): $XDG_CACHE_HOME/velmora,
  // else ~/.cache/velmora; empty when neither is known. Not created here.
  static std::string CacheDir();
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
