// The game's procedural art: the palette, the shared materials (obstacle colours, tunnel sceneries, ball
// skins), the interface pictures (panels, buttons, markers, crown) and the level badges. Everything is drawn
// in code once per process and shared by every scene build afterwards; each picture's pixels are drawn the
// first time it is drawn or read, so a headless run draws none.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Material.h"
#include "engine/resources/Assets.h"

namespace scenes::art {

// Course geometry every piece of scene data agrees on.
inline constexpr float kTubeRadius = 30.f;     // the tube's wall, around the world z axis
inline constexpr float kRacerY = -27.f;        // where racers run (ball centre)
inline constexpr float kBallRadius = 3.f;      // so the ball touches the wall
inline constexpr float kSegmentLength = 1180.f;
inline constexpr int kSkinCount = 24;
inline constexpr int kBadgeCount = 27;         // levels 1 to 25, the next badge of level 25, AI level 26
// How often a tube segment's wall pattern and the wind's streaks repeat, around the tube and along it.
inline constexpr engine::Vec2 kWallTiles{6, 40};
inline constexpr engine::Vec2 kStreakTiles{3, 12};

// One tunnel scenery: its tube and wind-tunnel material choices and the menu's tint.
struct Scenery {
  std::vector<engine::MaterialRef> guan;  // tube materials (one is drawn per race)
  std::vector<engine::MaterialRef> fd;    // wind-tunnel materials
  // guan[k] carrying fd[j]'s streaks, at k * fd.size() + j: the tube's wall with the wind's streaks laid over
  // it in the wall's own pass (the material's overlay).
  std::vector<engine::MaterialRef> guanFd;
  engine::Color fog;                      // background and fog colour
};

struct Art {
  // Obstacle colours, indexed by the race's colour scheme (0 to 10) and beyond.
  std::vector<engine::MaterialRef> zaColor;
  // Neutral material obstacle pieces carry until they pop up in the race colour.
  engine::MaterialRef zaHidden;
  std::vector<Scenery> sceneries;
  // Ball skins: the two colours of a skin, its ball material and trail colours.
  std::array<engine::Color, kSkinCount> skinA{}, skinB{};
  std::array<engine::MaterialRef, kSkinCount> skin{};
  engine::MaterialRef pickup, pickupGlow, pickupRing, finish, finishStripe, confetti, crown, crownPearl, crownGem,
      windStreak, gateStripe, surgeGlow, speedLines;

  // Interface pictures, white unless noted so an image's colour tints them. The rounded rectangles are
  // sliced (see RoundedCard): panel for the cards, cap for a card's header band (the card's top corners over
  // small bottom ones), tile for small cards and the shop's cells, button, pill and barBack fully rounded.
  engine::SpriteRef panel, cap, tile, button, pill, disc, ring, barBack, barFill, coin, markerAI, markerLead,
      markerMe, crownIcon, star, arrow;
  std::vector<engine::SpriteRef> badges;  // kBadgeCount, badge of level L at L - 1

  // Colours of the interface.
  static constexpr engine::Color kInk = engine::Color::RGB8(60, 40, 90);
  static constexpr engine::Color kAccent = engine::Color::RGB8(255, 90, 150);
  static constexpr engine::Color kGold = engine::Color::RGB8(255, 200, 40);
  static constexpr engine::Color kSky = engine::Color::RGB8(80, 190, 255);
  static constexpr engine::Color kMint = engine::Color::RGB8(60, 220, 150);
};

// The process-wide art, built on first call.
const Art& Get();

// A sprite over the whole of `tex`, both named `name`.
engine::SpriteRef MakeSprite(std::string name, engine::TextureRef tex);

// Texture pixels per canvas unit of the sliced pictures' corners: at least the screen's pixels per unit up to
// a 1440 x 2560 phone (2) or a 3840 x 2160 desktop (1.7), so a corner is drawn down from its texture there.
inline constexpr float kSliceTexelsPerUnit = 2.f;
// A rounded rectangle to draw sliced (engine::ImageType::Sliced): its corners are `radius` canvas units at
// any size of the image (`bottomRadius` for the lower two when not negative), its edge about one unit soft.
// A radius above half the image's height or width makes a fully rounded end.
engine::SpriteRef RoundedCard(std::string name, float radius, engine::Color c = engine::Color::White(),
                              float bottomRadius = -1.f);

}  // namespace scenes::art
