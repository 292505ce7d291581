// Builds the shared art: bright flat colours with soft edges, readable on a small phone-shaped window.
#include "scenes/Art/Art.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/TextureGen.h"

namespace scenes::art {

namespace {

using engine::Color;
using engine::Material;
using engine::MaterialRef;
using engine::Sprite;
using engine::SpriteRef;
using engine::Texture;
using engine::TextureGen;
using engine::TextureRef;

// The cards' corner radius in canvas units (their header bands share it at the top).
constexpr float kPanelRadius = 80.f;

MaterialRef Mat(std::string name, Color c, TextureRef tex = nullptr) {
  auto m = std::make_shared<Material>(std::move(name), c);
  if (tex) m->SetTexture(std::move(tex));
  return m;
}

// Paints over a texture with an alpha-blended colour where the coverage function says so, within the pixel
// rows and columns [x0, x1) x [y0, y1) (the whole texture by default; coverage is zero outside them).
template <class F>
void Paint(Texture& t, Color c, F coverage, int x0 = 0, int y0 = 0, int x1 = 1 << 30, int y1 = 1 << 30) {
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, t.width);
  y1 = std::min(y1, t.height);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      float a = coverage(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f) * c.a;
      if (a <= 0) continue;
      Color d = t.GetPixel(x, y);
      float oa = a + d.a * (1 - a);
      Color o = oa > 0 ? Color((c.r * a + d.r * d.a * (1 - a)) / oa, (c.g * a + d.g * d.a * (1 - a)) / oa,
                               (c.b * a + d.b * d.a * (1 - a)) / oa, oa)
                       : Color::Clear();
      t.SetPixel(x, y, o);
    }
}

float DiscCov(float x, float y, float cx, float cy, float r) {
  return TextureGen::Coverage(std::hypot(x - cx, y - cy) - r, 1.2f);
}

// A five-pointed star of outer radius r (signed distance by polar interpolation, good enough for icons).
float StarCov(float x, float y, float cx, float cy, float r) {
  float dx = x - cx, dy = cy - y;
  float ang = std::atan2(dx, dy);
  float seg = 2.f * 3.14159265f / 5.f;
  float a = std::fmod(std::fabs(ang) + seg * 0.5f, seg) - seg * 0.5f;  // -seg/2..seg/2 around a point
  float t = std::fabs(a) / (seg * 0.5f);
  float edge = r * (1.f - t) + r * 0.45f * t;
  return TextureGen::Coverage(std::hypot(dx, dy) - edge, 1.2f);
}

// Discs and stars paint only the square around them: their coverage is zero a pixel beyond the radius.
void PaintDisc(Texture& t, Color c, float cx, float cy, float r) {
  Paint(t, c, [=](float x, float y) { return DiscCov(x, y, cx, cy, r); }, static_cast<int>(std::floor(cx - r - 2)),
        static_cast<int>(std::floor(cy - r - 2)), static_cast<int>(std::ceil(cx + r + 2)),
        static_cast<int>(std::ceil(cy + r + 2)));
}
void PaintStar(Texture& t, Color c, float cx, float cy, float r) {
  Paint(t, c, [=](float x, float y) { return StarCov(x, y, cx, cy, r); }, static_cast<int>(std::floor(cx - r - 2)),
        static_cast<int>(std::floor(cy - r - 2)), static_cast<int>(std::ceil(cx + r + 2)),
        static_cast<int>(std::ceil(cy + r + 2)));
}

// A w x h texture, clear until `paint` draws on it the first time it is drawn or read: a run that shows
// nothing (headless) paints almost none of the art.
TextureRef Painted(int w, int h, std::function<void(Texture&)> paint) {
  return Texture::Painted(w, h, std::move(paint));
}

// What TextureGen::Solid makes, on a texture being painted.
void FillSolid(Texture& t, Color c) {
  for (int y = 0; y < t.height; ++y)
    for (int x = 0; x < t.width; ++x) t.SetPixel(x, y, c);
}

// Level badge L: a ringed medal in the tier colour with a star and one to five pips.
SpriteRef Badge(int level) {
  static const Color tiers[] = {Color::RGB8(224, 140, 70),  Color::RGB8(190, 205, 225), Color::RGB8(255, 205, 40),
                                Color::RGB8(40, 210, 140),  Color::RGB8(240, 60, 110),  Color::RGB8(110, 170, 255)};
  int tier = std::min((level - 1) / 5, 5);
  int pips = (level - 1) % 5 + 1;
  Color base = tiers[tier];
  Color dark = Color(base.r * 0.6f, base.g * 0.6f, base.b * 0.6f, 1);
  auto tex = Painted(64, 64, [=](Texture& t) {
    PaintDisc(t, dark, 32, 32, 30);
    PaintDisc(t, base, 32, 32, 25);
    PaintStar(t, Color::White(), 32, 27, 13);
    for (int i = 0; i < pips; ++i) {
      float px = 32.f + (static_cast<float>(i) - static_cast<float>(pips - 1) * 0.5f) * 8.f;
      PaintDisc(t, Color::White(), px, 49, 3);
    }
  });
  return MakeSprite("Level" + std::to_string(level), tex);
}

SpriteRef Crown() {
  auto tex = Painted(64, 48, [](Texture& t) {
    Paint(t, Art::kGold, [](float x, float y) {
      if (y > 44 || y < 8) return 0.f;
      if (y > 30) return (x > 8 && x < 56) ? 1.f : 0.f;
      // three spikes
      for (float cx : {12.f, 32.f, 52.f}) {
        float half = (y - 8.f) / 22.f * 10.f;
        if (std::fabs(x - cx) < half) return 1.f;
      }
      return 0.f;
    });
    for (float cx : {12.f, 32.f, 52.f})
      PaintDisc(t, Art::kGold, cx, 8, 4);
  });
  return MakeSprite("crown", tex);
}

SpriteRef Arrow(Color c) {
  auto tex = Painted(32, 40, [c](Texture& t) {
    Paint(t, c, [](float x, float y) {
      if (y < 22) return DiscCov(x, y, 16, 13, 12);
      float half = (38.f - y) / 16.f * 10.f;
      return std::fabs(x - 16.f) < half ? 1.f : 0.f;
    });
    PaintDisc(t, Color::White(), 16, 13, 6);
  });
  return MakeSprite("marker", tex);
}

Color Shade(Color c, float k) {
  return Color(std::clamp(c.r * k, 0.f, 1.f), std::clamp(c.g * k, 0.f, 1.f), std::clamp(c.b * k, 0.f, 1.f), c.a);
}

// Soft band: 1 inside [0, width) of a period, with a one-pixel ramp at both edges.
float Band(float phase, float period, float width) {
  float p = std::fmod(std::fmod(phase, period) + period, period);
  return std::clamp(std::min(p, width - p) + 0.5f, 0.f, 1.f);
}

// The wall patterns, one per scenery. The tube maps u around the wall (x) and v along the course (y), and
// each texture tiles in both directions.
enum class Wall { Rings, Waves, Chevrons, Studs };

TextureRef WallTexture(Wall kind, Color base, Color mark, Color line) {
  constexpr int kW = 64, kH = 64;
  return Painted(kW, kH, [=](Texture& t) {
    FillSolid(t, base);
    switch (kind) {
      case Wall::Rings:
        Paint(t, mark, [](float, float y) { return Band(y, 32, 14); });
        Paint(t, line, [](float, float y) { return Band(y - 22, 32, 2.5f); });
        break;
      case Wall::Waves:
        Paint(t, mark, [](float x, float y) {
          return Band(y + x + 5.f * std::sin(x * 2.f * 3.14159265f / 32.f), 32, 12);
        });
        Paint(t, line, [](float x, float y) { return Band(y + x - 16.f, 32, 2.f); });
        break;
      case Wall::Chevrons:
        Paint(t, mark, [](float x, float y) { return Band(y + std::fabs(x - 32.f), 32, 13); });
        Paint(t, line, [](float x, float y) { return Band(y + std::fabs(x - 32.f) - 20.f, 32, 2.5f); });
        break;
      case Wall::Studs: {
        // A staggered grid of raised studs: each drops a soft shadow on the wall, is shaded like a dome
        // (lighter than the wall, bright towards the upper left, darker at its foot) and carries a glint.
        // Read the other way round (a dark disc, a spot off-centre) they look like holes.
        const float kR = 8.5f;
        std::vector<engine::Vec2> centres;
        for (float cy : {0.f, 32.f, 64.f})
          for (float cx : {0.f, 16.f, 32.f, 48.f, 64.f}) {
            const bool odd = static_cast<int>(cy) % 64 == 32;
            if (static_cast<int>(cx) % 32 == (odd ? 16 : 0)) centres.push_back({cx, cy});
          }
        auto nearest = [&](float x, float y, float ox, float oy) {
          float d = 1e9f;
          engine::Vec2 c{};
          for (engine::Vec2 p : centres) {
            float dd = std::hypot(x - p.x - ox, y - p.y - oy);
            if (dd < d) d = dd, c = p;
          }
          return std::pair{d, c};
        };
        Paint(t, Shade(base, 0.55f).WithAlpha(0.55f), [&](float x, float y) {
          return std::clamp((kR + 2.5f - nearest(x, y, 1.5f, 2.5f).first) / 4.f, 0.f, 1.f);
        });
        const Color lit = Color::Lerp(base, line, 0.55f), foot = Shade(mark, 0.95f);
        for (int y = 0; y < kH; ++y)
          for (int x = 0; x < kW; ++x) {
            const float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f;
            auto [d, c] = nearest(fx, fy, 0, 0);
            const float cov = TextureGen::Coverage(d - kR, 1.2f);
            if (cov <= 0) continue;
            const float k = std::clamp(std::hypot(fx - c.x + 3.f, fy - c.y + 3.f) / (kR + 4.f), 0.f, 1.f);
            t.SetPixel(x, y, Color::Lerp(t.GetPixel(x, y), Color::Lerp(lit, foot, k * k), cov));
          }
        Paint(t, Color::White().WithAlpha(0.85f), [&](float x, float y) {
          return TextureGen::Coverage(nearest(x, y, -3.f, -3.5f).first - 2.2f, 1.5f);
        });
        break;
      }
    }
  });
}

// Wind-tunnel streaks: long thin lines along the course on a clear ground, a few brighter than the rest.
// `bold` makes the lines wider and brighter, for the surge's speed lines.
TextureRef StreakTexture(Color c, std::uint32_t seed, bool bold = false) {
  constexpr int kW = 64, kH = 32;
  return Painted(kW, kH, [=](Texture& t) {
    std::uint32_t s = seed * 2654435761u + 1;
    auto next = [&s] {
      s ^= s << 13;
      s ^= s >> 17;
      s ^= s << 5;
      return static_cast<float>(s % 1000) / 1000.f;
    };
    for (int i = 0; i < 9; ++i) {
      float x0 = next() * kW, w = 0.5f + next() * 0.8f, a = 0.2f + next() * 0.45f;
      if (bold) w += 0.8f, a = std::min(1.f, a + 0.35f);
      float y0 = next() * kH, len = kH * (0.4f + next() * 0.5f);
      Paint(t, c.WithAlpha(a), [=](float x, float y) {
        float dy = std::fmod(y - y0 + kH, static_cast<float>(kH));
        if (dy > len) return 0.f;
        float fade = std::min(dy, len - dy) / (len * 0.5f);
        return TextureGen::Coverage(std::fabs(x - x0) - w * 0.5f, 1.f) * std::clamp(fade * 1.5f, 0.f, 1.f);
      });
    }
  });
}

// A face of an obstacle: the full colour framed by a dark rim, with a soft lighter band at the top, so every
// piece reads against a wall of any colour. Materials tint it with the race colour.
TextureRef FaceTexture(float rim) {
  constexpr int kN = 32;
  return Painted(kN, kN, [rim](Texture& t) {
    FillSolid(t, Color(rim, rim, rim, 1));
    Paint(t, Color::White(), [](float x, float y) {
      float dx = std::max(std::fabs(x - 16.f) - 11.5f, 0.f), dy = std::max(std::fabs(y - 16.f) - 11.5f, 0.f);
      return TextureGen::Coverage(std::hypot(dx, dy) - 1.5f, 1.2f);
    });
    Paint(t, Color(1, 1, 1, 0.35f), [](float x, float y) {
      return (std::fabs(x - 16.f) < 11 && y > 6 && y < 10) ? 1.f : 0.f;
    });
  });
}

// A ball skin: six pattern families over the skin's two colours.
constexpr float kSkinTint = 0.72f;

TextureRef SkinTexture(int skin, Color a, Color b) {
  constexpr int kW = 64, kH = 32;
  return Painted(kW, kH, [=](Texture& t) {
    FillSolid(t, a);
    switch (skin % 6) {
      case 0:  // two-tone halves with a white seam
        Paint(t, b, [](float x, float) { return x > 32 ? 1.f : 0.f; });
        Paint(t, Color::White(), [](float x, float) {
          return std::max(Band(x - 31, 32, 2), 0.f);
        });
        break;
      case 1:  // broad bands round the ball
        Paint(t, b, [](float, float y) { return Band(y - 11, 32, 10); });
        break;
      case 2:  // pinstripes from pole to pole
        Paint(t, b, [](float x, float) { return Band(x, 8, 2.5f); });
        break;
      case 3:  // polka dots
        Paint(t, b, [](float x, float y) {
          float c = 0;
          for (int i = 0; i < 4; ++i) {
            float cx = 8.f + 16.f * static_cast<float>(i);
            c = std::max({c, DiscCov(x, y, cx, 9, 4.5f), DiscCov(x, y, cx + 8.f, 23, 4.5f)});
          }
          return c;
        });
        break;
      case 4:  // checks
        Paint(t, b, [](float x, float y) {
          return (static_cast<int>(x / 8) + static_cast<int>(y / 8)) % 2 ? 1.f : 0.f;
        });
        break;
      default:  // an equator band with a star on each side
        Paint(t, b, [](float, float y) { return std::fabs(y - 16.f) < 4.f ? 1.f : 0.f; });
        Paint(t, Color::White(), [](float x, float y) {
          return std::max(StarCov(x, y, 16, 16, 7), StarCov(x, y, 48, 16, 7));
        });
        break;
    }
  });
}

Art Build() {
  Art a;
  // Obstacle colours: twelve bright, saturated paints, each face framed by a darker rim.
  const Color za[] = {Color::RGB8(255, 50, 70),   Color::RGB8(255, 130, 0),  Color::RGB8(255, 215, 0),
                      Color::RGB8(120, 220, 20),  Color::RGB8(0, 190, 110),  Color::RGB8(0, 200, 225),
                      Color::RGB8(40, 100, 255),  Color::RGB8(135, 60, 250), Color::RGB8(225, 30, 215),
                      Color::RGB8(255, 70, 160),  Color::RGB8(250, 250, 255), Color::RGB8(50, 45, 75)};
  TextureRef face = FaceTexture(0.3f);
  TextureRef lightFace = FaceTexture(2.2f);  // ink obstacles get a light rim instead
  int i = 0;
  for (Color c : za) {
    bool dark = c.r + c.g + c.b < 0.8f;
    a.zaColor.push_back(Mat("ZAColor" + std::to_string(i++), c, dark ? lightFace : face));
  }
  a.zaHidden = Mat("ZAHidden", Color::RGB8(190, 190, 205), face);

  // Tunnel sceneries: a hue family each, a pattern of its own on the wall, streaks and fog to match.
  struct Family {
    const char* name;
    Wall wall;
    Color base, mark, line, fd, fog;
  };
  const Family fams[] = {
      {"Candy", Wall::Rings, Color::RGB8(250, 170, 205), Color::RGB8(215, 150, 225), Color::RGB8(255, 245, 250),
       Color::RGB8(255, 255, 255), Color::RGB8(255, 205, 230)},
      {"Ocean", Wall::Waves, Color::RGB8(70, 150, 230), Color::RGB8(40, 110, 200), Color::RGB8(190, 240, 255),
       Color::RGB8(200, 250, 255), Color::RGB8(170, 220, 250)},
      {"Sunset", Wall::Chevrons, Color::RGB8(255, 170, 95), Color::RGB8(235, 120, 120), Color::RGB8(255, 225, 165),
       Color::RGB8(255, 245, 200), Color::RGB8(255, 210, 170)},
      {"Mint", Wall::Studs, Color::RGB8(105, 212, 172), Color::RGB8(70, 182, 160), Color::RGB8(220, 255, 235),
       Color::RGB8(225, 255, 235), Color::RGB8(195, 245, 220)},
  };
  for (const Family& f : fams) {
    Scenery s;
    s.fog = f.fog;
    // Three tints per family so two races in the same scenery may still differ.
    const float shades[] = {1.f, 0.9f, 1.07f};
    int k = 0;
    for (float sh : shades) {
      auto tex = WallTexture(f.wall, Shade(f.base, sh), Shade(f.mark, sh), f.line);
      s.guan.push_back(Mat(std::string("guan_") + f.name + std::to_string(k), Color::White(), tex));
      auto fd = Mat(std::string("FD_") + f.name + std::to_string(k), Color::White(),
                    StreakTexture(f.fd, static_cast<std::uint32_t>(k + 1)));
      fd->SetTransparent(true);
      fd->SetUnlit(true);
      s.fd.push_back(fd);
      ++k;
    }
    // Each wall with each wind's streaks over it, read at the streaks' own rate. The wall is drawn after the
    // other solid pieces: the balls and blocks in front of it then hide its pixels before they are shaded.
    const engine::Vec2 tiling{kStreakTiles.x / kWallTiles.x, kStreakTiles.y / kWallTiles.y};
    for (const MaterialRef& g : s.guan)
      for (const MaterialRef& w : s.fd) {
        auto m = Mat(g->Name() + "_" + w->Name(), Color::White(), g->Texture());
        m->SetOverlay(w->Texture(), tiling);
        m->SetRenderQueue(Material::kQueueGeometry + 400);
        s.guanFd.push_back(m);
      }
    a.sceneries.push_back(std::move(s));
  }

  // Ball skins: the two colours of each skin's burst, in one of six patterns.
  const int skinRgb[kSkinCount][6] = {
      {0, 255, 139, 255, 0, 255},     {255, 0, 255, 255, 0, 255},     {255, 255, 0, 255, 66, 66},
      {255, 0, 99, 255, 0, 174},      {255, 142, 0, 255, 0, 0},       {255, 255, 255, 255, 180, 180},
      {0, 149, 255, 134, 51, 255},    {255, 255, 255, 17, 17, 17},    {146, 255, 0, 255, 255, 255},
      {0, 139, 255, 255, 56, 56},     {255, 186, 83, 255, 56, 56},    {238, 255, 83, 17, 17, 17},
      {255, 100, 83, 17, 17, 17},     {83, 255, 169, 169, 0, 0},      {255, 84, 194, 255, 255, 255},
      {255, 255, 255, 0, 0, 0},       {255, 0, 0, 255, 206, 0},       {86, 86, 86, 255, 255, 255},
      {53, 180, 255, 255, 255, 255},  {0, 165, 15, 255, 255, 255},    {129, 0, 174, 255, 255, 255},
      {199, 199, 199, 0, 0, 129},     {255, 0, 0, 0, 0, 201},         {0, 0, 161, 255, 0, 0}};
  for (int s = 0; s < kSkinCount; ++s) {
    auto si = static_cast<size_t>(s);
    a.skinA[si] = Color::RGB8(skinRgb[s][0], skinRgb[s][1], skinRgb[s][2]);
    a.skinB[si] = Color::RGB8(skinRgb[s][3], skinRgb[s][4], skinRgb[s][5]);
    // Skin 1 has one colour twice: its pattern uses a deeper shade so the pattern still shows.
    Color b = a.skinA[si] == a.skinB[si] ? Shade(a.skinB[si], 0.55f) : a.skinB[si];
    // A tint under white: ambient and sun together light the ball's sunny side past full, and a tint of
    // one keeps that whole side at the clipped colour, a flat disc; this keeps it just short of clipping so the
    // ball reads round.
    a.skin[si] = Mat("Skin" + std::to_string(s), Color(kSkinTint, kSkinTint, kSkinTint), SkinTexture(s, a.skinA[si], b));
  }

  a.pickup = Mat("Jiasu", Color::RGB8(255, 215, 30), FaceTexture(0.75f));
  a.pickupGlow = Mat("JiasuGlow", Color::RGB8(255, 245, 150, 90));
  a.pickupGlow->SetTransparent(true);
  a.pickupGlow->SetUnlit(true);
  a.pickupRing = Mat("JiasuRing", Color::RGB8(255, 255, 210, 200));
  a.pickupRing->SetTransparent(true);
  a.pickupRing->SetUnlit(true);
  a.finish = Mat("ZhongDian", Color::White(), TextureGen::Checker(64, 16, Color::White(), Color::RGB8(30, 30, 40), 8));
  a.finishStripe = Mat("ZhongDianStripe", Color::RGB8(255, 80, 120));
  a.confetti = Mat("zhipian", Art::kGold);
  a.crown = Mat("crown", Color::RGB8(255, 205, 50));
  a.crownPearl = Mat("crownPearl", Color::RGB8(255, 250, 235));
  a.crownGem = Mat("crownGem", Color::RGB8(235, 30, 70));
  // The surge's sleeve: soft streaks fading towards its open end.
  {
    auto t = StreakTexture(Color::RGB8(255, 250, 200), 11);
    a.windStreak = Mat("Quicken", Color(1, 1, 1, 0.9f), t);
  }
  a.windStreak->SetTransparent(true);
  a.windStreak->SetUnlit(true);
  a.gateStripe = Mat("ZAStripe", Color::RGB8(255, 255, 255));
  // The surge's warm flare around the ball and the speed lines that fill the view while it lasts.
  a.surgeGlow = Mat("QuickenGlow", Color::RGB8(255, 245, 190, 95));
  a.surgeGlow->SetTransparent(true);
  a.surgeGlow->SetUnlit(true);
  a.speedLines = Mat("QuickenLines", Color(1, 1, 1, 1), StreakTexture(Color::RGB8(255, 255, 240), 23, true));
  a.speedLines->SetTransparent(true);
  a.speedLines->SetUnlit(true);

  // Interface pictures. The rounded rectangles are sliced: their corners keep one size in canvas units on
  // every card, so they stay round and sharp at any window size and card shape.
  a.panel = RoundedCard("panel", kPanelRadius);
  a.cap = RoundedCard("cap", kPanelRadius, Color::White(), 24);
  a.tile = RoundedCard("tile", 24);
  a.button = RoundedCard("button", 64);
  a.pill = RoundedCard("pill", 64);
  a.disc = MakeSprite("disc", TextureGen::Disc(256, 256, 120, Color::White(), 1.5f));
  a.ring = MakeSprite("ring", TextureGen::Ring(256, 256, 96, 120, Color::White(), 1.5f));
  a.barBack = RoundedCard("barBack", 16);
  a.barFill = MakeSprite("barFill", TextureGen::HorizontalGradient(128, 24, Color::RGB8(255, 220, 60),
                                                                   Color::RGB8(255, 120, 60)));
  a.coin = MakeSprite("coin", Painted(48, 48, [](Texture& t) {
    PaintDisc(t, Color::RGB8(230, 150, 0), 24, 24, 22);
    PaintDisc(t, Art::kGold, 24, 24, 17);
    PaintStar(t, Color::RGB8(255, 240, 150), 24, 25, 10);
  }));
  a.markerAI = Arrow(Color::RGB8(255, 255, 255));
  a.markerLead = Arrow(Art::kGold);
  a.markerMe = Arrow(Art::kAccent);
  a.crownIcon = Crown();
  a.star = MakeSprite("star", Painted(48, 48, [](Texture& t) { PaintStar(t, Color::White(), 24, 25, 22); }));
  a.arrow = MakeSprite("arrow", Painted(48, 48, [](Texture& t) {
    Paint(t, Color::White(), [](float x, float y) {
      float half = (44.f - y) / 40.f * 22.f;
      return (y > 4 && y < 44 && std::fabs(x - 24.f) < half) ? 1.f : 0.f;
    });
  }));
  for (int L = 1; L <= kBadgeCount; ++L) a.badges.push_back(Badge(L));
  return a;
}

}  // namespace

const Art& Get() {
  static const Art art = Build();
  return art;
}

SpriteRef MakeSprite(std::string name, TextureRef tex) {
  auto s = std::make_shared<Sprite>();
  tex->name = name;
  s->name = std::move(name);
  s->texture = std::move(tex);
  return s;
}

SpriteRef RoundedCard(std::string name, float radius, Color c, float bottomRadius) {
  // The corners at kSliceTexelsPerUnit, a transparent margin for the soft edge and the texture's filtering,
  // and a few texels of middle, which the image stretches.
  constexpr float k = kSliceTexelsPerUnit, soft = 1.5f, margin = 2.f;
  const float top = std::max(radius, 0.f) * k, bottom = (bottomRadius < 0 ? radius : bottomRadius) * k;
  const float side = std::ceil(std::max(top, bottom) + margin);
  const int size = static_cast<int>(side) * 2 + 8;
  auto t = Painted(size, size, [=](Texture& tex) {
    const float half = static_cast<float>(size) * 0.5f, box = half - margin;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        // Row 0 is the top: the upper half rounds by `top`, the lower by `bottom`. The distance to a box
        // shrunk by the radius, less the radius.
        const float r = y < size / 2 ? top : bottom;
        const float qx = std::fabs(static_cast<float>(x) + 0.5f - half) - (box - r);
        const float qy = std::fabs(static_cast<float>(y) + 0.5f - half) - (box - r);
        const float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
        const float d = std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - r;
        tex.SetPixel(x, y, c.WithAlpha(c.a * TextureGen::Coverage(d, soft)));
      }
  });
  auto s = MakeSprite(std::move(name), t);
  // The frame no deeper than each corner, so that a band no taller than the top and bottom corners keeps them.
  s->slice = {side, std::ceil(bottom + margin), side, std::ceil(top + margin)};
  s->texelsPerUnit = k;
  return s;
}

}  // namespace scenes::art
