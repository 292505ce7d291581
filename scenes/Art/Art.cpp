// Builds the shared art: bright flat colours with soft edges, readable on a small phone-shaped window.
#include "scenes/Art/Art.h"

#include <cmath>
#include <memory>
#include <string>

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

SpriteRef MakeSprite(std::string name, TextureRef tex) {
  auto s = std::make_shared<Sprite>();
  tex->name = name;
  s->name = std::move(name);
  s->texture = std::move(tex);
  return s;
}

MaterialRef Mat(std::string name, Color c, TextureRef tex = nullptr) {
  auto m = std::make_shared<Material>(std::move(name), c);
  if (tex) m->SetTexture(std::move(tex));
  return m;
}

// Paints over a texture with an alpha-blended colour where the coverage function says so.
template <class F>
void Paint(Texture& t, Color c, F coverage) {
  for (int y = 0; y < t.height; ++y)
    for (int x = 0; x < t.width; ++x) {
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

TextureRef Blank(int w, int h) {
  auto t = std::make_shared<Texture>();
  t->Resize(w, h);
  return t;
}

// Level badge L: a ringed medal in the tier colour with a star and one to five pips.
SpriteRef Badge(int level) {
  static const Color tiers[] = {Color::RGB8(224, 140, 70),  Color::RGB8(190, 205, 225), Color::RGB8(255, 205, 40),
                                Color::RGB8(40, 210, 140),  Color::RGB8(240, 60, 110),  Color::RGB8(110, 170, 255)};
  int tier = std::min((level - 1) / 5, 5);
  int pips = (level - 1) % 5 + 1;
  Color base = tiers[tier];
  Color dark = Color(base.r * 0.6f, base.g * 0.6f, base.b * 0.6f, 1);
  auto t = Blank(64, 64);
  Paint(*t, dark, [](float x, float y) { return DiscCov(x, y, 32, 32, 30); });
  Paint(*t, base, [](float x, float y) { return DiscCov(x, y, 32, 32, 25); });
  Paint(*t, Color::White(), [](float x, float y) { return StarCov(x, y, 32, 27, 13); });
  for (int i = 0; i < pips; ++i) {
    float px = 32.f + (static_cast<float>(i) - static_cast<float>(pips - 1) * 0.5f) * 8.f;
    Paint(*t, Color::White(), [px](float x, float y) { return DiscCov(x, y, px, 49, 3); });
  }
  return MakeSprite("Level" + std::to_string(level), t);
}

SpriteRef Crown() {
  auto t = Blank(64, 48);
  Paint(*t, Art::kGold, [](float x, float y) {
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
    Paint(*t, Art::kGold, [cx](float x, float y) { return DiscCov(x, y, cx, 8, 4); });
  return MakeSprite("crown", t);
}

SpriteRef Arrow(Color c) {
  auto t = Blank(32, 40);
  Paint(*t, c, [](float x, float y) {
    if (y < 22) return DiscCov(x, y, 16, 13, 12);
    float half = (38.f - y) / 16.f * 10.f;
    return std::fabs(x - 16.f) < half ? 1.f : 0.f;
  });
  Paint(*t, Color::White(), [](float x, float y) { return DiscCov(x, y, 16, 13, 6); });
  return MakeSprite("marker", t);
}

Art Build() {
  Art a;
  // Obstacle colours: twelve bright, saturated paints that stand out on every tunnel scenery.
  const Color za[] = {Color::RGB8(255, 60, 80),   Color::RGB8(255, 140, 0),  Color::RGB8(255, 220, 0),
                      Color::RGB8(130, 230, 20),  Color::RGB8(0, 200, 120),  Color::RGB8(0, 210, 230),
                      Color::RGB8(40, 110, 255),  Color::RGB8(140, 70, 255), Color::RGB8(230, 40, 220),
                      Color::RGB8(255, 90, 170),  Color::RGB8(250, 250, 255), Color::RGB8(40, 40, 60)};
  int i = 0;
  for (Color c : za) a.zaColor.push_back(Mat("ZAColor" + std::to_string(i++), c));
  a.zaHidden = Mat("ZAHidden", Color::RGB8(200, 200, 210));

  // Tunnel sceneries: ringed tube walls (the rings rush past and show the speed) in one family of colours
  // each, with matching wind streaks and fog.
  struct Family {
    const char* name;
    Color a, b, fd, fog;
  };
  const Family fams[] = {
      {"Candy", Color::RGB8(255, 150, 190), Color::RGB8(255, 205, 225), Color::RGB8(255, 255, 255, 120),
       Color::RGB8(255, 214, 236)},
      {"Ocean", Color::RGB8(90, 180, 255), Color::RGB8(170, 225, 255), Color::RGB8(220, 255, 255, 120),
       Color::RGB8(200, 236, 255)},
      {"Sunset", Color::RGB8(255, 160, 70), Color::RGB8(255, 215, 130), Color::RGB8(255, 250, 210, 120),
       Color::RGB8(255, 228, 190)},
      {"Mint", Color::RGB8(90, 215, 160), Color::RGB8(180, 245, 210), Color::RGB8(235, 255, 240, 120),
       Color::RGB8(210, 250, 228)},
  };
  for (const Family& f : fams) {
    Scenery s;
    s.fog = f.fog;
    // Three tints per family so two races in the same scenery may still differ.
    const float shades[] = {1.f, 0.9f, 1.06f};
    int k = 0;
    for (float sh : shades) {
      Color ca(std::min(f.a.r * sh, 1.f), std::min(f.a.g * sh, 1.f), std::min(f.a.b * sh, 1.f), 1);
      Color cb(std::min(f.b.r * sh, 1.f), std::min(f.b.g * sh, 1.f), std::min(f.b.b * sh, 1.f), 1);
      auto tex = TextureGen::Stripes(16, 64, ca, cb, 16, false);
      s.guan.push_back(Mat(std::string("guan_") + f.name + std::to_string(k), Color::White(), tex));
      auto fd = Mat(std::string("FD_") + f.name + std::to_string(k), f.fd.WithAlpha(f.fd.a * sh * 0.9f), nullptr);
      fd->SetTransparent(true);
      fd->SetUnlit(true);
      s.fd.push_back(fd);
      ++k;
    }
    a.sceneries.push_back(std::move(s));
  }

  // Ball skins: the two colours of each skin's burst, painted as bands on the ball.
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
    a.skinA[static_cast<size_t>(s)] = Color::RGB8(skinRgb[s][0], skinRgb[s][1], skinRgb[s][2]);
    a.skinB[static_cast<size_t>(s)] = Color::RGB8(skinRgb[s][3], skinRgb[s][4], skinRgb[s][5]);
    auto tex = TextureGen::Stripes(32, 32, a.skinA[static_cast<size_t>(s)], a.skinB[static_cast<size_t>(s)], 8, true);
    a.skin[static_cast<size_t>(s)] = Mat("Skin" + std::to_string(s), Color::White(), tex);
  }

  a.pickup = Mat("Jiasu", Color::RGB8(255, 230, 40));
  a.pickupGlow = Mat("JiasuGlow", Color::RGB8(255, 250, 170, 150));
  a.pickupGlow->SetTransparent(true);
  a.pickupGlow->SetUnlit(true);
  a.finish = Mat("ZhongDian", Color::White(), TextureGen::Checker(64, 16, Color::White(), Color::RGB8(30, 30, 40), 8));
  a.finishStripe = Mat("ZhongDianStripe", Color::RGB8(255, 80, 120));
  a.confetti = Mat("zhipian", Art::kGold);
  a.crown = Mat("crown", Art::kGold);
  a.crown->SetUnlit(true);
  a.windStreak = Mat("Quicken", Color::RGB8(255, 255, 255, 170));
  a.windStreak->SetTransparent(true);
  a.windStreak->SetUnlit(true);

  // Interface pictures.
  a.panel = MakeSprite("panel", TextureGen::RoundedRect(96, 96, 28, Color::White(), 1.5f));
  a.button = MakeSprite("button", TextureGen::RoundedRect(96, 64, 30, Color::White(), 1.5f));
  a.pill = MakeSprite("pill", TextureGen::RoundedRect(128, 32, 16, Color::White(), 1.2f));
  a.disc = MakeSprite("disc", TextureGen::Disc(64, 64, 30, Color::White(), 1.5f));
  a.ring = MakeSprite("ring", TextureGen::Ring(64, 64, 24, 30, Color::White(), 1.5f));
  a.barBack = MakeSprite("barBack", TextureGen::RoundedRect(128, 24, 12, Color::White(), 1.2f));
  a.barFill = MakeSprite("barFill", TextureGen::HorizontalGradient(128, 24, Color::RGB8(255, 220, 60),
                                                                   Color::RGB8(255, 120, 60)));
  {
    auto t = Blank(48, 48);
    Paint(*t, Color::RGB8(230, 150, 0), [](float x, float y) { return DiscCov(x, y, 24, 24, 22); });
    Paint(*t, Art::kGold, [](float x, float y) { return DiscCov(x, y, 24, 24, 17); });
    Paint(*t, Color::RGB8(255, 240, 150), [](float x, float y) { return StarCov(x, y, 24, 25, 10); });
    a.coin = MakeSprite("coin", t);
  }
  a.markerAI = Arrow(Color::RGB8(255, 255, 255));
  a.markerLead = Arrow(Art::kGold);
  a.markerMe = Arrow(Art::kAccent);
  a.crownIcon = Crown();
  {
    auto t = Blank(48, 48);
    Paint(*t, Color::White(), [](float x, float y) { return StarCov(x, y, 24, 25, 22); });
    a.star = MakeSprite("star", t);
  }
  {
    auto t = Blank(48, 48);
    Paint(*t, Color::White(), [](float x, float y) {
      float half = (44.f - y) / 40.f * 22.f;
      return (y > 4 && y < 44 && std::fabs(x - 24.f) < half) ? 1.f : 0.f;
    });
    a.arrow = MakeSprite("arrow", t);
  }
  for (int L = 1; L <= kBadgeCount; ++L) a.badges.push_back(Badge(L));
  return a;
}

}  // namespace

const Art& Get() {
  static const Art art = Build();
  return art;
}

}  // namespace scenes::art
