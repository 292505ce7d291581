// OpenGL helpers: program linking, the texture cache and offscreen frames.
#include "engine/render/gl/GlUtil.h"

#include <vector>

#include "engine/render/MipChain.h"

namespace engine::gl {

namespace {
// The caller owns the returned shader. On failure the shader is already deleted and the result is
// 0.
GLuint Compile(GLenum type, const char* src, std::string& error) {
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    error = std::string("shader compile failed: ") + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}
}  // namespace

GLuint MakeProgram(const char* vertexSrc, const char* fragmentSrc, std::string& error, bool retrievable) {
  GLuint vs = Compile(GL_VERTEX_SHADER, vertexSrc, error);
  if (!vs) return 0;
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSrc, error);
  if (!fs) {
    glDeleteShader(vs);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  // The hint only takes effect at the next link, so it must be set before glLinkProgram. The
  // function may be absent from a 3.3 context, hence the pointer test.
  if (retrievable && glProgramParameteri) glProgramParameteri(p, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
  glLinkProgram(p);
  // An attached shader is only marked for deletion and goes away with the program, so this is
  // right whether or not the link succeeded.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    error = std::string("shader link failed: ") + log;
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

GLuint MakeClampedTexture(int w, int h, const std::uint8_t* rgba) {
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  // The default minifying filter expects mipmaps. With only level 0 uploaded, the texture would be
  // incomplete and could not be sampled properly.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return t;
}

GLuint MakeCoverageTexture(int w, int h, const std::uint8_t* coverage) {
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);  // rows of one byte a pixel are packed
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, coverage);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);  // the default, which the RGBA uploads keep
  // Red, green and blue read as one and alpha reads the stored channel: a coverage of 128 samples
  // as (1, 1, 1, 0.5), so a tint colours the text directly.
  const GLint white[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
  glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return t;
}

// Deletes OpenGL names, so the context must still be current.
TextureCache::~TextureCache() {
  for (auto& [k, e] : entries_) glDeleteTextures(1, &e.id);
  if (white_) glDeleteTextures(1, &white_);
}

// The smaller levels are made here rather than by glGenerateMipmap: the software driver runs that pass
// through shaders of its own, a few compiled variants (about a third of a megabyte each) for textures of
// different shapes.
static void Upload(GLuint id, int w, int h, const std::uint8_t* pixels) {
  glBindTexture(GL_TEXTURE_2D, id);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  const std::vector<MipLevel> levels = MipChain(pixels, w, h);
  // Level 0 is the full picture, so levels[0] goes to level 1 and so on.
  for (size_t i = 0; i < levels.size(); ++i)
    glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i + 1), GL_RGBA8, levels[i].width, levels[i].height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, levels[i].rgba.data());
  // Ends the chain at the last level uploaded, which the mipmapped filter needs to treat the
  // texture as complete. An empty chain gives 0, leaving the base level alone.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(levels.size()));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
}

// The returned name belongs to the cache and can be deleted by a later EndFrame, so ask again each
// frame rather than keep it; asking also marks the texture as used.
GLuint TextureCache::Get(const Texture& t) {
  if (t.width <= 0 || t.height <= 0) return White();
  auto it = entries_.find(&t);
  if (it == entries_.end() || it->second.version != t.version || it->second.serial != t.serial) {
    // A painted texture draws its pixels here, the first time it is drawn (and again once its copy here was
    // evicted). Pixels just as painted are given back once uploaded: they are painted again when read.
    if (t.Pixels().empty()) return White();
    // Reached only when there are pixels, so an empty texture adds no entry. A stale entry keeps
    // its OpenGL name and only its contents are replaced.
    Entry& e = entries_[&t];
    if (!e.id) glGenTextures(1, &e.id);
    Upload(e.id, t.width, t.height, t.Pixels().data());
    e.version = t.version;
    e.serial = t.serial;
    t.DropPaintedPixels();
    e.lastUsed = frame_;
    return e.id;
  }
  it->second.lastUsed = frame_;
  return it->second.id;
}

// Made on first use and held outside entries_, so EndFrame never evicts it.
GLuint TextureCache::White() {
  if (!white_) {
    const std::uint8_t px[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    Upload(white_, 1, 1, px);
  }
  return white_;
}

void TextureCache::EndFrame(int frames) {
  ++frame_;
  for (auto it = entries_.begin(); it != entries_.end();) {
    // With the default of 600, a copy last used at frame 10 survives frame 610 and is deleted when
    // the counter reaches 611.
    if (frame_ - it->second.lastUsed > frames) {
      glDeleteTextures(1, &it->second.id);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

Frame::~Frame() { Release(); }

void Frame::Release() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (color_) glDeleteTextures(1, &color_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  // Zeroed names make a second call harmless. The size stays as it was, which is why Resize tests
  // fbo_ as well as the dimensions.
  fbo_ = color_ = depth_ = 0;
}

// Cheap to call each frame: an unchanged size returns at once and leaves the bindings alone. A
// rebuild loses the old contents and leaves the window's framebuffer bound, so callers must bind
// their target afterwards.
bool Frame::Resize(int w, int h) {
  if (w == w_ && h == h_ && fbo_) return true;
  Release();
  w_ = w;
  h_ = h;
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glGenTextures(1, &color_);
  glBindTexture(GL_TEXTURE_2D, color_);
  // A null pointer only reserves storage; the pixels are undefined until something is drawn or
  // copied in.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  // Depth and stencil share one renderbuffer, attached to both points at once below.
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
  bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return ok;
}

// The viewport is not part of a framebuffer's state, so it is set along with the binding;
// otherwise the previous target's size would still apply.
void Frame::Bind() const {
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glViewport(0, 0, w_, h_);
}

}  // namespace engine::gl
