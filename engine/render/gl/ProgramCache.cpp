// The program cache's files: "VPRG" and a format version, the driver's binary format, the payload's length
// and SHA-1, then the payload. A file that is short, damaged or refused by the driver is compiled again and
// replaced; a cache that cannot be written is reported once and the game goes on; files no start has loaded for
// 30 days are removed.
#include "engine/render/gl/ProgramCache.h"

#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <vector>

#include "engine/device/Device.h"
#include "engine/digest/Digest.h"
#include "engine/log/Log.h"
#include "engine/render/gl/GlUtil.h"

namespace engine::gl {

namespace {
constexpr char kMagic[8] = {'V', 'P', 'R', 'G', '0', '0', '0', '1'};
constexpr size_t kHeader = sizeof kMagic + 4 + 4 + 40;
constexpr size_t kMaxPayload = 16u << 20;
// Files no start has loaded for this long belong to programs no build uses any more (sources changed with a
// new version of the game, or a driver that was replaced): the first use of the cache removes them.
constexpr auto kUnusedFor = std::chrono::hours(24 * 30);

void PutU32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
std::uint32_t GetU32(const std::string& in, size_t at) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i)
    v |= static_cast<std::uint32_t>(static_cast<unsigned char>(in[at + static_cast<size_t>(i)])) << (8 * i);
  return v;
}
std::string GlText(GLenum name) {
  const GLubyte* s = glGetString(name);
  return s ? reinterpret_cast<const char*>(s) : "";
}
}  // namespace

ProgramCache::ProgramCache(std::string dir) : dir_(std::move(dir)) {}

bool ProgramCache::Usable() {
  if (usable_ < 0) {
    GLint formats = 0;
    if (!dir_.empty() && glGetIntegerv && glGetProgramBinary && glProgramBinary && glProgramParameteri)
      glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    usable_ = formats > 0 ? 1 : 0;
    if (!dir_.empty() && !usable_)
      Log::Info("shader cache: the driver keeps no program binaries; shaders are compiled at every start");
    if (usable_) {
      driver_ = GlText(GL_VENDOR) + '\n' + GlText(GL_RENDERER) + '\n' + GlText(GL_VERSION);
      Prune();
    }
  }
  return usable_ == 1;
}

void ProgramCache::Prune() {
  std::error_code ec;
  const auto now = std::filesystem::file_time_type::clock::now();
  for (const auto& f : std::filesystem::directory_iterator(dir_, ec)) {
    if (f.path().extension() != ".program") continue;
    std::error_code e;
    const auto written = f.last_write_time(e);
    if (!e && now - written > kUnusedFor) std::filesystem::remove(f.path(), e);
  }
}

std::string ProgramCache::PathFor(const char* vertexSrc, const char* fragmentSrc) {
  if (!Usable()) return "";
  std::string key = driver_;
  key += '\0';
  key += vertexSrc;
  key += '\0';
  key += fragmentSrc;
  return dir_ + "/" + Digest::Sha1Hex(key) + ".program";
}

GLuint ProgramCache::Load(const std::string& path) {
  const std::optional<std::string> file = Files::ReadAll(path);
  if (!file) return 0;
  const std::string& f = *file;
  const bool framed = f.size() >= kHeader && std::memcmp(f.data(), kMagic, sizeof kMagic) == 0 &&
                      GetU32(f, sizeof kMagic + 4) == f.size() - kHeader;
  const std::string payload = framed ? f.substr(kHeader) : std::string();
  if (!framed || Digest::Sha1Hex(payload) != f.substr(sizeof kMagic + 8, 40)) {
    Log::Info("shader cache: " + path + " is damaged; compiling that program again");
    return 0;
  }
  GLuint p = glCreateProgram();
  glProgramBinary(p, static_cast<GLenum>(GetU32(f, sizeof kMagic)), payload.data(),
                  static_cast<GLsizei>(payload.size()));
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    // A driver that was updated, or a binary it does not take: compiled again below.
    glDeleteProgram(p);
    return 0;
  }
  // A file in use is kept fresh (a day at a time), so that only programs no build uses any more age out.
  std::error_code ec;
  const auto now = std::filesystem::file_time_type::clock::now();
  const auto written = std::filesystem::last_write_time(path, ec);
  if (!ec && now - written > std::chrono::hours(24)) std::filesystem::last_write_time(path, now, ec);
  return p;
}

void ProgramCache::Store(GLuint program, const std::string& path) {
  GLint length = 0;
  glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
  if (length <= 0 || static_cast<size_t>(length) > kMaxPayload) return;
  std::string payload(static_cast<size_t>(length), '\0');
  GLenum format = 0;
  GLsizei written = 0;
  glGetProgramBinary(program, length, &written, &format, payload.data());
  if (written <= 0) return;
  payload.resize(static_cast<size_t>(written));
  std::string out(kMagic, sizeof kMagic);
  PutU32(out, format);
  PutU32(out, static_cast<std::uint32_t>(payload.size()));
  out += Digest::Sha1Hex(payload);
  out += payload;
  if ((Files::MakeDirs(dir_) && Files::WriteAll(path, out)) || warnedWrite_) return;
  warnedWrite_ = true;
  Log::Warning("shader cache: cannot write to " + dir_ + "; shaders are compiled at every start");
}

GLuint ProgramCache::Link(const char* vertexSrc, const char* fragmentSrc, std::string& error) {
  const std::string path = PathFor(vertexSrc, fragmentSrc);
  if (!path.empty()) {
    if (GLuint p = Load(path)) {
      ++loaded_;
      return p;
    }
  }
  GLuint p = MakeProgram(vertexSrc, fragmentSrc, error, !path.empty());
  if (!p) return 0;
  ++compiled_;
  if (!path.empty()) Store(p, path);
  return p;
}

}  // namespace engine::gl
