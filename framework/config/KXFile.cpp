// KXFile over the engine's device directory and file access.
#include "framework/config/KXFile.h"

#include <cerrno>
#include <cstring>

#include "engine/device/Device.h"

// Builds paths under the device's data directory and moves whole files between disk and memory.
// The save-path methods resolve the name with getWritablePath and then act like their full-path
// counterparts. A failed read or write is thrown as KXFileError with the system's error text,
// while the existence checks just answer true or false.
std::string KXFile::getWritablePath(const char* file) {
  return file ? getWritablePath(std::string_view(file)) : engine::Device::DataDir();
}

std::string KXFile::getWritablePath(std::string_view file) {
  const std::string& dir = engine::Device::DataDir();
  if (file.empty()) return dir;
  // A leading slash does not mean absolute here: passing an already resolved path puts the
  // directory in front a second time.
  if (file.front() == '/') return dir + std::string(file);
  return dir + "/" + std::string(file);
}

bool KXFile::isAbsolute(const char* path) { return path && isAbsolute(std::string_view(path)); }

bool KXFile::isAbsolute(std::string_view p) {
  if (!p.empty() && p[0] == '/') return true;
  // The shortest drive form is "C:/"; "C:" and "C:a.txt" therefore count as relative.
  if (p.size() < 3) return false;
  char d = p[0];
  bool drive = (d >= 'C' && d <= 'Z') || (d >= 'c' && d <= 'z');
  return drive && p[1] == ':' && (p[2] == '/' || p[2] == '\\');
}

bool KXFile::isRelative(const char* path) { return path && !isAbsolute(std::string_view(path)); }

void KXFile::writeToFullPath(const std::string& file, std::string_view data) {
  if (!engine::Files::WriteAll(file, data))
    throw KXFileError("cannot write " + file + ": " + std::strerror(errno ? errno : EIO));
}

void KXFile::writeToFullPath(const std::string& file, const KXBytes& data) {
  writeToFullPath(file, std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
}

void KXFile::writeToSavePath(const std::string& file, const KXBytes& data) {
  writeToFullPath(getWritablePath(file), data);
}

KXBytes KXFile::loadFromFullPath(const std::string& file) {
  // Cleared first so that a code left by some earlier call is not reported; if the read sets none,
  // ENOENT stands in.
  errno = 0;
  auto text = engine::Files::ReadAll(file);
  if (!text) throw KXFileError("cannot read " + file + ": " + std::strerror(errno ? errno : ENOENT));
  return KXBytes(text->begin(), text->end());
}

KXBytes KXFile::loadFromSavePath(const std::string& file) { return loadFromFullPath(getWritablePath(file)); }

bool KXFile::ExistsInFullPath(const std::string& path) { return engine::Files::Exists(path); }
bool KXFile::ExistsInSavePath(const std::string& path) { return engine::Files::Exists(getWritablePath(path)); }
