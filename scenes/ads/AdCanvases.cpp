// Builders of the simulated ad canvases and their generated art.
#include "scenes/ads/AdCanvases.h"

#include <memory>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/render/TextureGen.h"
#include "engine/resources/Assets.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "framework/ui/KXScreenFit.h"
#include "scenes/Art/Art.h"
#include "scenes/UiParts.h"

namespace scenes {

namespace {

using namespace engine;

// Banners sit above the game's screens; full-screen ads above everything but the native dialogs.
constexpr int kBannerSortOrder = 900;
constexpr int kFullScreenSortOrder = 1000;

using art::MakeSprite;

// The card and its button are sliced rounded rectangles; the rest are drawn at half the size they are shown at.
struct AdArt {
  SpriteRef bannerBar, closeDisc, card, button, videoArt, selfArt, pageArt;
};

// Discs and rings stop short of the texture's border so their soft edges are not cut off: radius
// 30 in a 64-pixel picture leaves 2 pixels, radius 58 in 128 leaves 6.
AdArt MakeArt() {
  AdArt a;
  a.bannerBar = MakeSprite("AdBannerBar", TextureGen::HorizontalGradient(64, 8, Color::RGB8(255, 196, 64),
                                                                         Color::RGB8(255, 112, 150)));
  a.closeDisc = MakeSprite("AdCloseDisc", TextureGen::Disc(64, 64, 30.f, Color::RGB8(40, 40, 56), 1.5f));
  a.card = art::RoundedCard("AdCard", 44, Color::RGB8(252, 250, 255));
  a.button = art::RoundedCard("AdButton", 56, Color::RGB8(60, 190, 110));
  a.videoArt = MakeSprite("AdVideoArt", TextureGen::Stripes(128, 128, Color::RGB8(70, 130, 255),
                                                            Color::RGB8(120, 180, 255), 16, false));
  a.selfArt = MakeSprite("AdSelfArt", TextureGen::Ring(128, 128, 30.f, 58.f, Color::RGB8(255, 120, 170), 2.f));
  a.pageArt = MakeSprite("AdPageArt", TextureGen::Checker(128, 128, Color::RGB8(255, 214, 236),
                                                          Color::RGB8(255, 170, 200), 16));
  return a;
}

using ui::AddImage;
using ui::AddLabel;
using ui::Rect;

// Shared root of the five ad canvases. The sizes and offsets in the builders below are units of
// this 720 x 1280 reference, not screen pixels.
void CanvasRoot(SceneObject& root, int sortOrder) {
  root.AddBehaviour<UIRect>();
  root.AddBehaviour<Canvas>()->sortingOrder = sortOrder;
  auto* scaler = root.AddBehaviour<CanvasScaler>();
  scaler->referenceResolution = {720, 1280};
  root.AddBehaviour<KXCanvasRuntime>();
}

void BuildBanner(SceneObject& root, const AdArt& art, bool bottom) {
  CanvasRoot(root, kBannerSortOrder);
  // One number serves as both anchor and pivot height: 0 pins the bar to the bottom edge of the
  // screen, 1 to the top edge, and the bar grows inwards from there.
  const float edge = bottom ? 0.f : 1.f;
  const Vec2 pivot{0.5f, edge};

  SceneObject* bar = root.AddChild("Banner");
  // Anchors from x = 0 to 1 with a width delta of 0 stretch the bar across the screen, while its
  // height stays 112.
  Rect(bar, {0, edge}, {1, edge}, pivot, {0, 0}, {0, 112});
  AddImage(bar, art.bannerBar);
  AddLabel(bar, "Text", bottom ? "AD  Simulated bottom banner" : "AD  Simulated top banner", 34,
           Color::RGB8(60, 30, 50));

  // The close control is the canvas's own child, over the banner's right end.
  SceneObject* close = root.AddChild("Button");
  // The vertical offset changes sign so that it points into the screen from either edge. A 72-unit
  // button 20 from the edge leaves 20 on the other side of the 112-unit bar, so it sits centred in
  // it.
  Rect(close, {1, edge}, {1, edge}, {1, edge}, {-18, bottom ? 20.f : -20.f}, {72, 72});
  AddImage(close, art.closeDisc);
  // No listener is attached here; the button is found by its name directly under the root, so
  // renaming or nesting it breaks closing the banner.
  close->AddBehaviour<Button>();
  AddLabel(close, "Text", "X", 36, Color::White());
}

// What differs between the three full-screen ads. The texts are plain pointers and must outlive
// the build; string literals do.
struct FullScreenLook {
  const char* title;
  const char* subtitle;
  const char* button;
  SpriteRef picture;
};

// Builds the dimmed panel, the card with title, picture and subtitle on it, and the button below
// the card. The vertical positions are worked out against each other, so moving one piece means
// checking its neighbours.
void BuildFullScreen(SceneObject& root, const AdArt& art, const FullScreenLook& look) {
  CanvasRoot(root, kFullScreenSortOrder);

  // The panel covers the screen and catches every tap, so nothing of the game underneath is reached.
  SceneObject* panel = root.AddChild("Panel");
  Rect(panel, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  AddImage(panel, nullptr, Color(0.06f, 0.05f, 0.12f, 0.88f));

  SceneObject* card = panel->AddChild("Card");
  // Around the screen's centre the card spans y from -320 to 440. The bonus button further down
  // spans -482 to -358, which leaves a gap of 38 between them.
  Rect(card, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 60}, {600, 760});
  AddImage(card, art.card);

  SceneObject* title = card->AddChild("Title");
  // The width delta of -40 leaves 20 free on both sides. Measured from the card's centre the title
  // spans y from 260 to 340, the picture -210 to 230 and the subtitle -340 to -270.
  Rect(title, {0, 1}, {1, 1}, {0.5f, 1}, {0, -40}, {-40, 80});
  auto* t = title->AddBehaviour<Text>(look.title);
  t->fontSize = 44;
  t->alignment = TextAlignment::MiddleCenter;
  t->color = Color::RGB8(50, 40, 80);

  SceneObject* picture = card->AddChild("Picture");
  Rect(picture, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 10}, {440, 440});
  AddImage(picture, look.picture);

  SceneObject* sub = card->AddChild("Subtitle");
  Rect(sub, {0, 0}, {1, 0}, {0.5f, 0}, {0, 40}, {-40, 70});
  auto* st = sub->AddBehaviour<Text>(look.subtitle);
  st->fontSize = 28;
  st->alignment = TextAlignment::MiddleCenter;
  st->color = Color::RGB8(110, 100, 140);

  // A child of the panel, not of the card, because the ad is ended through the path
  // "/Panel/ButtonBonus".
  SceneObject* bonus = panel->AddChild("ButtonBonus");
  Rect(bonus, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -420}, {440, 124});
  AddImage(bonus, art.button);
  bonus->AddBehaviour<Button>();
  AddLabel(bonus, "Text", look.button, 40, Color::White());
}

}  // namespace

void RegisterAdCanvases(Resources& res) {
  // The art is painted once, at registration. The lambdas each hold a share of it, so it outlives
  // this function and stays valid for as long as a template can still be built.
  auto art = std::make_shared<const AdArt>(MakeArt());
  res.AddTemplate("StandAloneBannerTopCanvas", [art](SceneObject& root) { BuildBanner(root, *art, false); });
  res.AddTemplate("StandAloneBannerBottomCanvas", [art](SceneObject& root) { BuildBanner(root, *art, true); });
  res.AddTemplate("StandAloneSelfAdCanvas", [art](SceneObject& root) {
    // The look is a temporary that lives until BuildFullScreen returns, so the builder may read it
    // by reference but must not keep that reference.
    BuildFullScreen(root, *art, {"Simulated Promo Ad", "Another game from our studio", "Get Reward",
                                 art->selfArt});
  });
  res.AddTemplate("StandAloneVideoAdCanvas", [art](SceneObject& root) {
    BuildFullScreen(root, *art, {"Simulated Video Ad", "Watched to the end", "Get Reward", art->videoArt});
  });
  res.AddTemplate("StandAlonePageAdCanvas", [art](SceneObject& root) {
    BuildFullScreen(root, *art, {"Simulated Page Ad", "An interstitial stand-in", "Close", art->pageArt});
  });
}

}  // namespace scenes
