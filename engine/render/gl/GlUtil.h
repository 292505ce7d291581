// Small helpers of the OpenGL 3.3 renderer: shader programs, textures uploaded from engine textures
// (re-uploaded only when their version changes) and the offscreen frame the scene is drawn into.
#pragma once
#include "engine/render/gl/GlEntries.h"

#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/resources/Assets.h"

namespace engine::gl {

// Compiles and links; 0 with the reason in `error` on failure. `retrievable`: the driver is asked to keep the
// linked binary for glGetProgramBinary.
GLuint MakeProgram(const char* vertexSrc, const char* fragmentSrc, std::string& error, bool retrievable = false);

// A linear-filtered, edge-clamped RGBA8 texture of generated pixels (row 0 first).
GLuint MakeClampedTexture(int w, int h, const std::uint8_t* rgba);
// The same of a drawn line's coverage (one byte a pixel, row 0 first), kept in
// one channel and sampled as white with the coverage in alpha.
GLuint MakeCoverageTexture(int w, int h, const std::uint8_t* coverage);

// GPU copies of engine textures keyed by identity, refreshed when the texture's version moves on or another
// texture takes a freed one's address.
class TextureCache {
 public:
  ~TextureCache();
  GLuint Get(const Texture& t);
  GLuint White();
  // Frees the copies of textures not used for `frames` frames.
  void EndFrame(int frames = 600);

 private:
  struct Entry {
    GLuint id = 0;
    std::uint32_t version = 0;
    std::uint64_t serial = 0;
    std::int64_t lastUsed = 0;
  };
  std::unordered_map<const Texture*, Entry> entries_;
  GLuint white_ = 0;
  std::int64_t frame_ = 0;
};

// A colour + depth render target of a given size.
class Frame {
 public:
  ~Frame();
  bool Resize(int w, int h);
  void Bind() const;
  GLuint Fbo() const { return fbo_; }
  GLuint ColorTexture() const { return color_; }
  int Width() const { return w_; }
  int Height() const { return h_; }
  void Release();

 private:
  GLuint fbo_ = 0, color_ = 0, depth_ = 0;
  int w_ = 0, h_ = 0;
};

}  // namespace engine::gl
