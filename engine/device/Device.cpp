// Device information, the data directory and whole-file reads and writes.
#include "engine/device/Device.h"

#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "engine/digest/Digest.h"

namespace engine {

namespace {
int gW = 450, gH = 800;
std::optional<std::string> gLocale;
std::string gDataDir;
std::string gGpu = "none (headless)";
std::string gGpuVendor = "none", gGpuApi = "none";
int gGpuMemory = 0, gShaderLevel = 0;
// Guards gDataDir only; the other values here are read and set without it.
std::mutex gMu;
}  // namespace

int Device::ScreenWidth() { return gW; }
int Device::ScreenHeight() { return gH; }
void Device::SetScreenSize(int w, int h) {
  // Sizes below 1 become 1, so neither side is ever zero or negative.
  gW = w > 0 ? w : 1;
  gH = h > 0 ? h : 1;
}
float Device::Dpi() { return 160.f; }

std::string Device::SystemLocale() {
  // The override wins over the environment; after it, the first variable that is set and not empty
  // decides.
  if (gLocale) return *gLocale;
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    if (v && *v) {
      std::string s(v);
      // The plain C locales name no language, so they count as US English, and later variables are
      // not consulted.
      if (s == "C" || s == "POSIX" || s.rfind("C.", 0) == 0) return "en_US";
      // Cuts off the character set and modifier: "de_DE.UTF-8" becomes "de_DE". Culture relies on
      // this when it appends its own ".UTF-8".
      auto dot = s.find_first_of(".@");
      return dot == std::string::npos ? s : s.substr(0, dot);
    }
  }
  return "en_US";
}
void Device::SetSystemLocaleOverride(std::optional<std::string> locale) { gLocale = std::move(locale); }

std::string Device::DeviceModel() {
  utsname u{};
  if (uname(&u) == 0) return std::string(u.machine) + " desktop";
  return "desktop";
}

std::string Device::OperatingSystem() {
  utsname u{};
  if (uname(&u) == 0) return std::string(u.sysname) + " " + u.release;
  return "Linux";
}

std::string Device::ProcessorType() {
  std::ifstream f("/proc/cpuinfo");
  std::string line;
  while (std::getline(f, line))
    if (line.rfind("model name", 0) == 0) {
      auto c = line.find(':');
      // Skips the colon and the space after it; the first processor listed stands for all.
      if (c != std::string::npos) return line.substr(c + 2);
    }
  return "unknown processor";
}

int Device::ProcessorCount() {
  // The standard library returns 0 when the count is unknown, which is reported as 1.
  unsigned n = std::thread::hardware_concurrency();
  return n ? static_cast<int>(n) : 1;
}

std::string Device::GraphicsDevice() { return gGpu; }
std::string Device::GraphicsVendor() { return gGpuVendor; }
std::string Device::GraphicsApi() { return gGpuApi; }
int Device::GraphicsMemoryMB() { return gGpuMemory; }
int Device::GraphicsShaderLevel() { return gShaderLevel; }
void Device::SetGraphicsInfo(std::string vendor, std::string api, int memoryMB, int shaderLevel) {
  gGpuVendor = std::move(vendor);
  gGpuApi = std::move(api);
  gGpuMemory = memoryMB;
  gShaderLevel = shaderLevel;
}
std::string Device::DeviceTypeName() { return "Desktop"; }
std::string Device::DeviceName() {
  // The zeroed buffer and the size one short keep the text terminated even when the host name is
  // cut.
  char host[256] = {};
  if (gethostname(host, sizeof host - 1) == 0 && host[0]) return host;
  return "desktop";
}
int Device::RefreshRate() { return 60; }
void Device::SetGraphicsDevice(std::string name) { gGpu = std::move(name); }

int Device::SystemMemoryMB() {
  long pages = sysconf(_SC_PHYS_PAGES), size = sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || size <= 0) return 0;
  // Multiplies in 64 bits before dividing: 4,194,304 pages of 4096 bytes give 16384 MB.
  return static_cast<int>(static_cast<long long>(pages) * size / (1024 * 1024));
}

std::string Device::DeviceId() {
  auto id = Files::ReadAll("/etc/machine-id");
  if (id && !id->empty()) {
    std::string s = *id;
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    // The text in front is part of the digest, so changing it would change the identifier of every
    // machine.
    return Digest::Sha1Hex("velmora-racer device " + s);
  }
  // All machines without a readable id share this value.
  return "unknown-device";
}

namespace {
// The game's folder in an XDG base directory: $VAR/velmora, else ~/HOME_PART/velmora; empty when neither is set.
std::string XdgFolder(const char* var, const char* homePart) {
  const char* xdg = std::getenv(var);
  // A variable that is set but empty counts as unset.
  if (xdg && *xdg) return std::string(xdg) + "/velmora";
  const char* home = std::getenv("HOME");
  if (home && *home) return std::string(home) + "/" + homePart + "/velmora";
  return "";
}
}  // namespace

std::string Device::CacheDir() { return XdgFolder("XDG_CACHE_HOME", ".cache"); }

std::string Device::DefaultDataDir() {
  std::string dir = XdgFolder("XDG_DATA_HOME", ".local/share");
  // Unlike CacheDir, this is never empty: without a home folder the saves go under the working
  // directory.
  return dir.empty() ? "./velmora-data" : dir;
}

namespace {
// The directory as an absolute path, taken against the working directory of the moment it is set: the
// framework writes only to absolute paths, and a later change of directory must not move the saves.
std::string Absolute(std::string dir) {
  // With an error code the call reports failure without throwing, and the path is then kept as
  // given.
  std::error_code ec;
  std::filesystem::path p = std::filesystem::absolute(dir, ec);
  // Resolves "." and ".." in the text only, without following links: "/a/./b/../c/" becomes
  // "/a/c/", and the loop below drops the last slash but keeps a bare "/".
  if (!ec) dir = p.lexically_normal().string();
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir;
}
}  // namespace

const std::string& Device::DataDir() {
  std::lock_guard<std::mutex> l(gMu);
  // The default is worked out at the first call that finds no directory set, then kept.
  if (gDataDir.empty()) gDataDir = Absolute(DefaultDataDir());
  // Runs on each call, so a folder deleted while the game runs is created again.
  Files::MakeDirs(gDataDir);
  return gDataDir;
}

void Device::SetDataDir(std::string dir) {
  std::lock_guard<std::mutex> l(gMu);
  // An empty name clears the setting, and the next DataDir call goes back to the default.
  gDataDir = dir.empty() ? dir : Absolute(std::move(dir));
}

std::string Device::DataPath(std::string_view fileName) { return DataDir() + "/" + std::string(fileName); }

std::optional<std::string> Files::ReadAll(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return std::nullopt;
  std::ostringstream ss;
  ss << f.rdbuf();
  // Only a read error gives none. An empty file yields an empty string, which callers can tell
  // from a missing file.
  if (f.bad()) return std::nullopt;
  return ss.str();
}

// The temporary sits beside the target, so the rename stays within one file system and replaces
// the old file in one step.
bool Files::WriteAll(const std::string& path, std::string_view data) {
  // The temporary is this process's own: two processes writing one file must not write into one temporary.
  std::string tmp = path + "." + std::to_string(::getpid()) + ".tmp";
  {
    std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
    if (!f) return false;
    f.write(data.data(), static_cast<std::streamsize>(data.size()));
    // Flushing brings out errors such as a full disk while the old file is still untouched. The
    // block then closes the stream before the rename.
    f.flush();
    if (!f) {
      std::remove(tmp.c_str());
      return false;
    }
  }
  if (std::rename(tmp.c_str(), path.c_str()) != 0) {
    std::remove(tmp.c_str());
    return false;
  }
  return true;
}

bool Files::Exists(const std::string& path) {
  struct stat st{};
  // True for directories as well as files; a link whose target is gone counts as absent.
  return ::stat(path.c_str(), &st) == 0;
}

// False also when there was nothing to remove.
bool Files::Remove(const std::string& path) { return std::remove(path.c_str()) == 0; }

bool Files::MakeDirs(const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  // Judged by the error code, because create_directories itself returns false when the directory
  // already exists.
  return !ec;
}

bool Files::IsAbsolute(std::string_view path) { return !path.empty() && path[0] == '/'; }

}  // namespace engine
