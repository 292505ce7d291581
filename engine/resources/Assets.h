// The resource types that several facilities share: textures, sprites, fonts and sound clips, and the small
// interfaces through which tweens and animation controllers reach colours and anchored positions.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

// RGBA8 pixels, row 0 at the top. `version` rises on every change so that a renderer re-uploads only then.
struct Texture {
  std::string name;
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;  // width * height * 4
  std::uint32_t version = 1;
  void Resize(int w, int h) {
    width = w;
    height = h;
    pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
    ++version;
  }
  void SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    auto* p = &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    p[0] = static_cast<std::uint8_t>(mathf::Clamp01(c.r) * 255.f + 0.5f);
    p[1] = static_cast<std::uint8_t>(mathf::Clamp01(c.g) * 255.f + 0.5f);
    p[2] = static_cast<std::uint8_t>(mathf::Clamp01(c.b) * 255.f + 0.5f);
    p[3] = static_cast<std::uint8_t>(mathf::Clamp01(c.a) * 255.f + 0.5f);
  }
  Color GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Color::Clear();
    auto* p = &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
  }
};
using TextureRef = std::shared_ptr<Texture>;

// A sliced picture's frame, in texture pixels in from each side of its rectangle.
struct SliceFrame {
  float left = 0, bottom = 0, right = 0, top = 0;
  bool Empty() const { return left <= 0 && bottom <= 0 && right <= 0 && top <= 0; }
};

// A picture: a rectangle of a texture (the whole texture when rect is empty) with its pivot.
struct Sprite {
  std::string name;
  TextureRef texture;
  float x = 0, y = 0, w = 0, h = 0;  // pixel rectangle in the texture
  Vec2 pivot{0.5f, 0.5f};
  // Placed in a shared atlas texture with other pictures: its own source texture's size is not the atlas's.
  bool packed = false;
  // Drawn sliced (ImageType::Sliced), the frame's corners keep their size however the picture is stretched,
  // its sides stretch along their length and the middle both ways. `texelsPerUnit` is how many texture pixels
  // make one canvas unit of the frame: above the screen's pixels per unit, a corner is never magnified.
  SliceFrame slice;
  float texelsPerUnit = 1;
  float Width() const { return w > 0 ? w : (texture ? static_cast<float>(texture->width) : 0.f); }
  float Height() const { return h > 0 ? h : (texture ? static_cast<float>(texture->height) : 0.f); }
};
using SpriteRef = std::shared_ptr<Sprite>;

// A font resource: its name ("DroidSansFallbackFull") and the file that renders it.
struct Font {
  std::string name;
  std::string path;
};
using FontRef = std::shared_ptr<Font>;

// A sound: interleaved float PCM in [-1, 1].
struct AudioClip {
  std::string name;
  int sampleRate = 44100;
  int channels = 1;
  std::vector<float> samples;
  float Length() const {
    return sampleRate > 0 && channels > 0
               ? static_cast<float>(samples.size()) / static_cast<float>(sampleRate * channels)
               : 0.f;
  }
};
using AudioClipRef = std::shared_ptr<AudioClip>;

// Anything with a colour that tweens and animation tracks may drive (images, labels, materials, sprites).
class Tintable {
 public:
  virtual ~Tintable() = default;
  virtual Color GetColor() const = 0;
  virtual void SetColor(Color c) = 0;
};

// Anything placed by an anchored position (interface rectangles).
class AnchoredTarget {
 public:
  virtual ~AnchoredTarget() = default;
  virtual Vec2 GetAnchoredPosition() const = 0;
  virtual void SetAnchoredPosition(Vec2 p) = 0;
};

}  // namespace engine
