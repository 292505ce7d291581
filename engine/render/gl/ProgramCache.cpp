// The program cache's files: "VPRG" and a format version, the driver's binary format, the payload's length
// and SHA-1, then the payload. A file that is short, damaged or refused by the driver is compiled again and
// replaced; a cache that cannot be written is reported once and the game goes on.
#include "engine/render/gl/ProgramCache.h"

#include <cstdint>
#include <cstring>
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
    if (usable_) driver_ = GlText(GL_VENDOR) + '\n' + GlText(GL_RENDERER) + '\n' + GlText(GL_VERSION);
  }
  return usable_ == 1;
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
