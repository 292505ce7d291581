// The renderer's GPU copies of textures under a real window's GL context: they are kept by the texture's
// address, so a texture made where a freed one lay must not be shown with the freed one's pixels; a painted
// texture gives back its CPU copy once uploaded.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "engine/Engine.h"
#include "engine/platform/Backend.h"
#include "engine/render/gl/GlUtil.h"
#include "tests/support/WindowTest.h"

using namespace engine;

namespace {

std::vector<std::uint8_t> Solid(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  std::vector<std::uint8_t> px;
  for (int i = 0; i < 4; ++i) px.insert(px.end(), {r, g, b, 255});
  return px;
}

std::vector<std::uint8_t> ReadBack(GLuint id) {
  std::vector<std::uint8_t> px(2 * 2 * 4);
  glBindTexture(GL_TEXTURE_2D, id);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  return px;
}

// A window's GL context for the texture cache to upload into.
class GpuCopiesWindow : public testing_support::WindowTest {};

}  // namespace

TEST_F(GpuCopiesWindow, ANewTextureWhereAFreedOneLayIsUploadedAfresh) {
  gl::TextureCache cache;
  // One place in memory, two textures in turn, both at their first version.
  alignas(Texture) unsigned char slot[sizeof(Texture)];
  auto* red = new (slot) Texture();
  red->SetPixels(2, 2, Solid(255, 0, 0));
  EXPECT_EQ(ReadBack(cache.Get(*red)), Solid(255, 0, 0));
  const std::uint32_t version = red->version;
  red->~Texture();

  auto* blue = new (slot) Texture();
  blue->SetPixels(2, 2, Solid(0, 0, 255));
  ASSERT_EQ(blue->version, version);
  EXPECT_EQ(ReadBack(cache.Get(*blue)), Solid(0, 0, 255)) << "the freed texture's pixels were shown";
  blue->~Texture();
}

TEST_F(GpuCopiesWindow, APaintedTextureGivesBackItsPixelsOnceUploadedAndPaintsThemForTheNextUpload) {
  gl::TextureCache cache;
  int paints = 0;
  auto green = Texture::Painted(2, 2, [&paints](Texture& t) {
    ++paints;
    for (int i = 0; i < 4; ++i) t.SetPixel(i % 2, i / 2, Color::Green());
  });
  const GLuint id = cache.Get(*green);
  EXPECT_EQ(ReadBack(id), Solid(0, 255, 0));
  EXPECT_FALSE(green->HasPixels()) << "the CPU copy stayed after the upload";
  EXPECT_EQ(cache.Get(*green), id);
  EXPECT_EQ(paints, 1) << "drawn again from the GPU copy, not painted again";

  // Evicted when unused: the next draw paints and uploads the same pixels.
  cache.EndFrame(0);
  cache.EndFrame(0);
  EXPECT_EQ(ReadBack(cache.Get(*green)), Solid(0, 255, 0));
  EXPECT_EQ(paints, 2);
  EXPECT_FALSE(green->HasPixels());

  // Pixels someone changed are no longer the painter's: they are kept.
  auto changed = Texture::Painted(2, 2, [](Texture& t) { t.SetPixel(0, 0, Color::Red()); });
  for (int i = 0; i < 4; ++i) changed->SetPixel(i % 2, i / 2, Color::Blue());
  EXPECT_EQ(ReadBack(cache.Get(*changed)), Solid(0, 0, 255));
  EXPECT_TRUE(changed->HasPixels());
  EXPECT_EQ(changed->Pixels(), Solid(0, 0, 255));
}
