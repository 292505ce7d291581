// The resource types that several facilities share: textures, sprites, fonts and sound clips, and the small
// interfaces through which tweens and animation controllers reach colours and anchored positions.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ProcessSerial.h"
#include "engine/math/Math.h"

namespace engine {

// RGBA8 pixels, row 0 at the top. `version` rises on every change so that a renderer re-uploads only then.
// A painted texture knows its size at once and draws its pixels the first time anyone draws, reads or writes
// them: art that nothing shows (a headless run) costs neither the time nor the memory. It keeps its painter:
// while its pixels are just what the painter drew, a renderer that holds its own copy may give them back
// (DropPaintedPixels), and they are painted again, the same, when anyone next reads them.
struct Texture {
  std::string name;
  int width = 0, height = 0;
  std::uint32_t version = 1;
  // Unique in the process: a renderer that keys its copies by address tells a new texture made where a freed
  // one lay from the old one (both start at version 1).
  std::uint64_t serial = NextProcessSerial();

  // A w x h texture, clear until `paint` draws on it (through SetPixel and friends) on first use.
  static std::shared_ptr<Texture> Painted(int w, int h, std::function<void(Texture&)> paint) {
    auto t = std::make_shared<Texture>();
    t->width = w;
    t->height = h;
    t->painter_ = std::move(paint);
    t->pending_ = true;
    return t;
  }
  // Whether the pixels exist now (a painted texture before its first use, or after they were given back,
  // has none).
  bool HasPixels() const { return !pending_; }
  // Whether the pixels are just what the painter drew: nothing wrote to them since.
  bool AsPainted() const { return static_cast<bool>(painter_); }

  // width * height * 4 bytes.
  const std::vector<std::uint8_t>& Pixels() const {
    Realise();
    return pixels_;
  }
  void SetPixels(int w, int h, std::vector<std::uint8_t> px) {
    Unpaint();
    width = w;
    height = h;
    pixels_ = std::move(px);
    ++version;
  }
  void Resize(int w, int h) {
    Unpaint();
    width = w;
    height = h;
    pixels_.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
    ++version;
  }
  void SetPixel(int x, int y, Color c) {
    Realise();
    if (!painting_) painter_ = nullptr;  // no longer what the painter draws
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    auto* p = &pixels_[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    p[0] = static_cast<std::uint8_t>(mathf::Clamp01(c.r) * 255.f + 0.5f);
    p[1] = static_cast<std::uint8_t>(mathf::Clamp01(c.g) * 255.f + 0.5f);
    p[2] = static_cast<std::uint8_t>(mathf::Clamp01(c.b) * 255.f + 0.5f);
    p[3] = static_cast<std::uint8_t>(mathf::Clamp01(c.a) * 255.f + 0.5f);
  }
  Color GetPixel(int x, int y) const {
    Realise();
    if (x < 0 || y < 0 || x >= width || y >= height) return Color::Clear();
    auto* p = &pixels_[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
  }
  // Gives back the pixels of a painted texture that holds just what its painter drew; true when it did. The
  // version stays: the pixels painted again are the same.
  bool DropPaintedPixels() const {
    if (pending_ || !painter_ || painting_) return false;
    std::vector<std::uint8_t>().swap(pixels_);
    pending_ = true;
    return true;
  }

 private:
  void Realise() const {
    if (!pending_) return;
    // Marked first: the painter's own pixel calls find nothing left to paint, and its writes leave the
    // pixels as painted. Textures are made on the engine's thread only, as the rest of the scene data is.
    pending_ = false;
    auto& self = const_cast<Texture&>(*this);
    self.pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    painting_ = true;
    const auto paint = painter_;  // a copy: the painter may not outlive its own call through a write
    paint(self);
    painting_ = false;
  }
  void Unpaint() {
    painter_ = nullptr;
    pending_ = false;
  }

  mutable std::vector<std::uint8_t> pixels_;
  std::function<void(Texture&)> painter_;  // what drew the pixels, while nothing else wrote to them
  mutable bool pending_ = false;           // the pixels are to be painted when first used
  mutable bool painting_ = false;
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

// A sound: interleaved float PCM in [-1, 1]. A made-later clip knows its length at once and makes its samples
// the first time anyone plays or reads them, so sounds a run never plays cost nothing.
struct AudioClip {
  std::string name;
  int sampleRate = 44100;
  int channels = 1;

  // A clip of `count` samples that `make` fills (it gets them zeroed) on first use.
  static std::shared_ptr<AudioClip> MadeLater(std::string name, int rate, int channels, size_t count,
                                              std::function<void(std::vector<float>&)> make) {
    auto c = std::make_shared<AudioClip>();
    c->name = std::move(name);
    c->sampleRate = rate;
    c->channels = channels;
    c->count_ = count;
    c->make_ = std::move(make);
    return c;
  }
  bool HasSamples() const { return !make_; }
  // Runs `then` over the samples once they are made (at once when they are): a later step of the making.
  void ThenMake(std::function<void(std::vector<float>&)> then) {
    if (!make_) {
      then(samples_);
      return;
    }
    make_ = [first = std::move(make_), then = std::move(then)](std::vector<float>& s) {
      first(s);
      then(s);
    };
  }

  const std::vector<float>& Samples() const {
    Realise();
    return samples_;
  }
  void SetSamples(std::vector<float> s) {
    make_ = nullptr;
    samples_ = std::move(s);
    count_ = samples_.size();
  }
  // Samples over all channels, made or not.
  size_t SampleCount() const { return make_ ? count_ : samples_.size(); }
  float Length() const {
    return sampleRate > 0 && channels > 0
               ? static_cast<float>(SampleCount()) / static_cast<float>(sampleRate * channels)
               : 0.f;
  }

 private:
  void Realise() const {
    if (!make_) return;
    auto make = std::move(make_);
    make_ = nullptr;
    auto& self = const_cast<AudioClip&>(*this);
    self.samples_.assign(count_, 0.f);
    make(self.samples_);
  }

  mutable std::vector<float> samples_;
  size_t count_ = 0;
  mutable std::function<void(std::vector<float>&)> make_;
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
