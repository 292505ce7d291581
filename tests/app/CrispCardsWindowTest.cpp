// The game's cards in real windows, the default 450 x 800 and large ones (a 1440 x 2560 phone, two pixels a
// canvas unit, and a 2560 x 1440 desktop): the settings panel and the pause card have a left edge that turns
// from the background to the card within two pixels, and bottom-left corners that are quarter circles (the
// same profile up the side as along the bottom), not a small picture's soft edge blown up or a corner
// stretched into an oval. It needs a display (make test runs under xvfb-run) and skips without one;
// VELMORA_SHOTS_DIR keeps the pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/image/Png.h"
#include "engine/input/Input.h"
#include "engine/platform/Backend.h"
#include "engine/ui/UIDriver.h"
#include "engine/ui/UIRect.h"
#include "framework/platform/KXInterface.h"
#include "game/progression/GamePref.h"
#include "game/race/GameKernel.h"
#include "scenes/Boot.h"
#include "scenes/GameScenes.h"
#include "scenes/Interface.h"
#include "scenes/MetaUI.h"
#include "tests/app/MenuWindow.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

struct Shot {
  int w = 0, h = 0;
  std::vector<std::uint8_t> px;
  // Screen pixels, bottom-left origin.
  const std::uint8_t* At(int x, int y) const {
    return &px[(static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
  }
  // The card's white inside, what its soft edge is not.
  bool Inside(int x, int y) const {
    if (x < 0 || y < 0 || x >= w || y >= h) return false;
    const std::uint8_t* p = At(x, y);
    return p[0] >= 245 && p[1] >= 245 && p[2] >= 245;
  }
  int Sum(int x, int y) const {
    const std::uint8_t* p = At(x, y);
    return p[0] + p[1] + p[2];
  }
};

// The soft edge's width along the row y, across the card's left edge at about x: from the first white pixel
// outwards, the pixels of neither the card's white nor the background's colour (a dozen pixels out), each
// clearly lighter than the background or than the pixel outside it (the background's own streaks are fainter).
int EdgeWidth(const Shot& s, int x, int y) {
  int in = x - 10;
  while (in < x + 10 && !s.Inside(in, y)) ++in;
  const int bg = s.Sum(in - 12, y), lighter = bg + (765 - bg) / 4;
  int n = 0;
  for (int xx = in - 1; xx > in - 12 && (s.Sum(xx, y) > lighter || s.Sum(xx, y) - s.Sum(xx - 1, y) > 45); --xx) ++n;
  return n;
}

// How far the bottom-left corner's outline departs from a quarter circle: the card's outline seen up its
// left side (how far in the first white pixel lies, row by row from the bottom) against the same seen along
// its bottom (how far up, column by column from the left). A round corner gives the same profile both ways.
float CornerSkew(const Shot& s, const Rect2& card, float radius, std::string& profile) {
  const int x0 = static_cast<int>(std::lround(card.x)), y0 = static_cast<int>(std::lround(card.y));
  const int r = static_cast<int>(radius);
  auto inFromLeft = [&](int y) {
    for (int d = 0; d < 2 * r; ++d)
      if (s.Inside(x0 - 3 + d, y)) return d;
    return 2 * r;
  };
  auto upFromBottom = [&](int x) {
    for (int d = 0; d < 2 * r; ++d)
      if (s.Inside(x, y0 - 3 + d)) return d;
    return 2 * r;
  };
  // The outline's offsets from the straight edges, a long way from the corner.
  const int side = inFromLeft(y0 + 3 * r), bottom = upFromBottom(x0 + 3 * r / 2);
  float worst = 0;
  for (int t = 2; t < r; t += std::max(1, r / 16)) {
    const int a = inFromLeft(y0 - 3 + bottom + t) - side, b = upFromBottom(x0 - 3 + side + t) - bottom;
    worst = std::max(worst, static_cast<float>(std::abs(a - b)));
    profile += std::to_string(t) + ": " + std::to_string(a) + " / " + std::to_string(b) + "  ";
  }
  return worst;
}

struct Size {
  int w, h;
  const char* name;
};

class CrispCards : public ::testing::TestWithParam<Size> {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: run under xvfb-run (make test does)";
  }
  Shot Capture(Engine& e, const std::string& what) {
    Shot s;
    std::string err;
    const char* keep = std::getenv("VELMORA_SHOTS_DIR");
    const std::string name = what + "-" + GetParam().name + ".png";
    const std::string path = keep ? std::string(keep) + "/" + name : dir_.File(name);
    EXPECT_TRUE(e.GetBackend().Capture(path, err)) << err;
    EXPECT_TRUE(ReadPng(path, s.w, s.h, s.px, err)) << err;
    return s;
  }
  // The card at `path` has a sharp left edge and a round bottom-left corner of about 80 canvas units.
  void ExpectCrisp(const Shot& s, const char* path, float pixelsPerUnit) {
    SceneObject* o = Find(path);
    ASSERT_NE(o, nullptr) << path;
    const Rect2 card = o->GetBehaviour<UIRect>()->ScreenRect();
    const int left = static_cast<int>(std::lround(card.x));
    for (float f : {0.2f, 0.25f, 0.3f}) {
      const int y = static_cast<int>(card.y + card.height * f);
      EXPECT_LE(EdgeWidth(s, left, y), 2) << path << ": the left edge at " << f << " of its height";
    }
    std::string profile;
    EXPECT_LE(CornerSkew(s, card, 80.f * pixelsPerUnit, profile), 2.f)
        << path << ": the corner's outline up the side / along the bottom, by distance from the corner: " << profile;
  }
  testing_support::TempDir dir_;
};

// Taps the control until `done` holds, at most three times. A window larger than the display lies under the
// display's pointer, and a window that another test opens meanwhile makes the display report the pointer
// over this one: a move between the press and the release turns the tap into a drag, which is no tap.
template <class Done>
void TapUntil(Engine& e, const char* path, Done done, int frames) {
  for (int attempt = 0; attempt < 3 && !done(); ++attempt) {
    std::string err;
    ASSERT_TRUE(UIDriver::Tap(Find(path), &err)) << path << ": " << err;
    for (int i = 0; i < frames && !done(); ++i) e.Step();
  }
  ASSERT_TRUE(done()) << "three taps on " << path << " did not take";
}

}  // namespace

TEST_P(CrispCards, TheSettingsPanelAndThePauseCardHaveSharpEdgesAndRoundCorners) {
  const Size size = GetParam();
  std::unique_ptr<Engine> window;
  std::string err;
  ASSERT_TRUE(testing_support::OpenMenuWindow(window, dir_.Path(), size.w, size.h, err)) << err;
  Engine& e = *window;
  // The canvas is 720 units wide on the tall phone and 1280 units high on the desktop.
  const float perUnit = std::min(static_cast<float>(size.w) / 720.f, static_cast<float>(size.h) / 1280.f);

  const auto settingsOpen = [] {
    SceneObject* panel = Find("Canvas/main/set/Panel");
    return panel && panel->ActiveInHierarchy();
  };
  TapUntil(e, scenes::kSettingsControl, settingsOpen, 10);
  for (int i = 0; i < 60; ++i) e.Step();  // the panel grows in
  ExpectCrisp(Capture(e, "settings"), "Canvas/main/set/Panel", perUnit);
  TapUntil(e, scenes::kSettingsCloseControl, [&] { return !settingsOpen(); }, 60);

  GameKernel* k = GameKernel::Find();
  ASSERT_NE(k, nullptr);
  TapUntil(e, scenes::kStartControl, [k] { return k->Gc != GameCondition::main; }, 10);
  for (int i = 0; i < 600 && k->Gc != GameCondition::Game; ++i) e.Step();
  ASSERT_EQ(k->Gc, GameCondition::Game);
  InputEvent p{};
  p.type = InputEvent::Type::KeyDown;
  p.key = Key::P;
  e.InputData().Queue(p);
  p.type = InputEvent::Type::KeyUp;
  e.InputData().Queue(p, 1);
  for (int i = 0; i < 10; ++i) e.Step();
  ASSERT_TRUE(e.GamePaused());
  ExpectCrisp(Capture(e, "pause"), "Canvas/Pause/Panel", perUnit);
}

INSTANTIATE_TEST_SUITE_P(Windows, CrispCards,
                         ::testing::Values(Size{450, 800, "Phone450x800"}, Size{1440, 2560, "Phone1440x2560"},
                                           Size{2560, 1440, "Desktop2560x1440"}),
                         [](const ::testing::TestParamInfo<Size>& i) { return std::string(i.param.name); });
