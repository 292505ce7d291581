// The renderer's text textures and measured lines, both kept at stepped sizes and freed when unused.
#include "engine/render/gl/TextCache.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/gl/GlUtil.h"

namespace engine::gl {

// The GL context must still be current here, because the textures are deleted through it.
TextCache::~TextCache() {
  for (auto& [k, img] : images_) glDeleteTextures(1, &img.texture);
}

// Steps widen with the size: every pixel up to 18, then twos to 36, fours to 72 and eights to 256.
// So 19 gives 20, 37 gives 36, 38 gives 40 and 100 gives 104.
int TextCache::StepSize(int px) {
  px = std::clamp(px, 4, 256);
  if (px <= 18) return px;
  if (px <= 36) return (px + 1) / 2 * 2;
  if (px <= 72) return (px + 2) / 4 * 4;
  return (px + 4) / 8 * 8;
}

std::pair<int, int> TextCache::Measure(const std::string& text, int pixelSize) {
  if (!IsOpen() || text.empty()) return {0, pixelSize};
  const int step = StepSize(pixelSize);
  auto key = std::make_pair(step, text);
  auto it = extents_.find(key);
  if (it == extents_.end()) {
    auto [w, h] = raster_.Measure(text, step);
    it = extents_.emplace(std::move(key), Extent{w, h, 0}).first;
  }
  it->second.lastUsed = frame_;
  const int total = it->second.width, height = it->second.height;
  // The extent was taken at the stepped size, so it is scaled back: size 37 uses step 36, and a
  // width of 180 there becomes 185.
  const double k = static_cast<double>(pixelSize) / step;
  return {static_cast<int>(std::lround(total * k)), height > 0 ? static_cast<int>(std::lround(height * k)) : pixelSize};
}

const TextImage* TextCache::Get(const std::string& text, int pixelSize) {
  if (!IsOpen() || text.empty()) return nullptr;
  pixelSize = StepSize(pixelSize);
  auto key = std::make_pair(pixelSize, text);
  auto it = images_.find(key);
  if (it != images_.end()) {
    it->second.lastUsed = frame_;
    return &it->second;
  }
  TextBitmap bitmap;
  // A failed draw stores nothing, so the next call for the same text tries again.
  if (!raster_.Draw(text, pixelSize, bitmap)) return nullptr;
  TextImage img;
  img.width = bitmap.width;
  img.height = bitmap.height;
  img.pixelSize = pixelSize;
  img.lastUsed = frame_;
  img.texture = MakeCoverageTexture(img.width, img.height, bitmap.coverage.data());
  bytes_ += ImageBytes(img.width, img.height);
  // Map entries do not move, so the pointer survives later inserts, but only until EndFrame frees
  // the entry.
  return &images_.emplace(key, img).first->second;
}

std::int64_t TextCache::ImageBytes(int width, int height) {
  // Rounds up to whole tiles, at least one: 100 by 20 counts as 128 * 64 = 8192 bytes.
  auto tiles = [](int n) { return (static_cast<std::int64_t>(std::max(n, 1)) + 63) / 64 * 64; };
  return tiles(width) * tiles(height);  // one byte a texel
}

void TextCache::EndFrame() {
  ++frame_;
  if (frame_ % 60 == 0)
    for (auto it = extents_.begin(); it != extents_.end();) {
      if (frame_ - it->second.lastUsed > 300) it = extents_.erase(it);
      else ++it;
    }
  auto drop = [this](decltype(images_)::iterator it) {
    glDeleteTextures(1, &it->second.texture);
    // Takes off exactly what Get added, which keeps bytes_ equal to the sum over images_.
    bytes_ -= ImageBytes(it->second.width, it->second.height);
    return images_.erase(it);
  };
  for (auto it = images_.begin(); it != images_.end();) {
    if (frame_ - it->second.lastUsed > 300) it = drop(it);
    else ++it;
  }
  if (bytes_ <= kBudgetBytes) return;
  // Over budget: a label growing towards the camera leaves a larger image behind at every step. The ones
  // unused the longest go first; what the last frame drew is kept.
  std::vector<decltype(images_)::iterator> idle;
  // frame_ has already advanced, so an image used in the frame just ended carries frame_ - 1.
  // Erasing one map entry leaves the other collected iterators valid.
  for (auto it = images_.begin(); it != images_.end(); ++it)
    if (it->second.lastUsed < frame_ - 1) idle.push_back(it);
  std::sort(idle.begin(), idle.end(), [](auto a, auto b) { return a->second.lastUsed < b->second.lastUsed; });
  for (auto it : idle) {
    if (bytes_ <= kBudgetBytes) break;
    drop(it);
  }
}

}  // namespace engine::gl
