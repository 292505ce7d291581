// The CPU picture: clipping, line coverage and blending, and the PNG it saves.
#include "engine/image/Raster.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/image/Png.h"

namespace engine {
namespace {

constexpr Rgba8 kBlack{0, 0, 0, 255};
constexpr Rgba8 kRed{255, 0, 0, 255};

TEST(RasterTest, FillRectClipsToThePictureAndBlendsHalfAlpha) {
  Raster r(4, 3, kBlack);
  r.FillRect(-5, -5, 2, 100, kRed);  // reaches past three edges: only columns 0 and 1 change
  EXPECT_EQ(r.At(0, 0).r, 255);
  EXPECT_EQ(r.At(1, 2).r, 255);
  EXPECT_EQ(r.At(2, 0).r, 0);
  r.FillRect(3, 0, 4, 1, Rgba8{255, 255, 255, 128});
  EXPECT_NEAR(r.At(3, 0).g, 128, 1);
  EXPECT_EQ(r.At(3, 0).a, 255);
  EXPECT_EQ(r.At(-1, 0).a, 0);  // outside reads as nothing
}

TEST(RasterTest, LineCoversItsWidthWithSoftEdgesAndNothingBeyond) {
  Raster r(20, 20, kBlack);
  r.Line(2, 10, 18, 10, 5, kRed);  // rows 8..11 inside; rows 7 and 12, their centres 2.5 away, on the ramp
  EXPECT_EQ(r.At(10, 9).r, 255);
  EXPECT_EQ(r.At(10, 10).r, 255);
  EXPECT_EQ(r.At(10, 4).r, 0);
  EXPECT_EQ(r.At(10, 16).r, 0);
  const int edge = r.At(10, 12).r;  // half covered, as row 7
  EXPECT_EQ(r.At(10, 7).r, edge);
  EXPECT_GT(edge, 60);
  EXPECT_LT(edge, 200);
  // Round ends: the cap reaches past the end point by the half width, not further.
  EXPECT_GT(r.At(19, 10).r, 0);
  EXPECT_EQ(r.At(10, 10).g, 0);
  // A zero-length segment is a disc.
  Raster d(9, 9, kBlack);
  d.Disc(4.5f, 4.5f, 3, kRed);
  EXPECT_EQ(d.At(4, 4).r, 255);
  EXPECT_EQ(d.At(0, 0).r, 0);
}

TEST(RasterTest, StampTintsByCoverageAndSavesAPngOfItsSize) {
  Raster r(5, 4, kBlack);
  std::vector<std::uint8_t> cov = {128, 255, 0};  // 3 x 1: half, full, empty
  r.Stamp(cov, 3, 1, 2, 3, kRed);
  EXPECT_NEAR(r.At(2, 3).r, 128, 1);
  EXPECT_EQ(r.At(3, 3).r, 255);
  EXPECT_EQ(r.At(4, 3).r, 0);
  r.Stamp(cov, 4, 1, 0, 0, kRed);  // too few pixels for its size: nothing drawn
  EXPECT_EQ(r.At(0, 0).r, 0);

  const auto path = (std::filesystem::temp_directory_path() / "velmora-raster-test.png").string();
  std::string err;
  ASSERT_TRUE(r.SavePng(path, err)) << err;
  int w = 0, h = 0;
  std::vector<std::uint8_t> back;
  ASSERT_TRUE(ReadPng(path, w, h, back, err)) << err;
  EXPECT_EQ(w, 5);
  EXPECT_EQ(h, 4);
  EXPECT_EQ(back[(3 * 5 + 3) * 4], 255);
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace engine
