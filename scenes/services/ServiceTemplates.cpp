// Builders of the services' templates and their generated art, and the packaged settings file.
#include "scenes/services/ServiceTemplates.h"

#include <cmath>
#include <string>

#include "engine/resources/Assets.h"
#include "engine/device/Device.h"
#include "engine/core/Handle.h"
#include "engine/resources/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/render/TextureGen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "framework/config/KXSettingNames.h"
#include "framework/platform/SelfAdTemplateAI.h"
#include "framework/platform/share/KXShare.h"
#include "framework/ui/KXFont.h"
#include "framework/ui/KXHourGlass.h"
#include "scenes/Art/Art.h"
#include "scenes/UiParts.h"

namespace scenes {

namespace {

using namespace engine;

// The busy indicator and the self-promotion ad lie above the game's screens and the simulated ads.
constexpr int kHourGlassSortOrder = 1100;
// Lower than the busy indicator's 1100, so the indicator's veil also covers this ad and takes its
// taps.
constexpr int kSelfAdSortOrder = 1050;

using art::MakeSprite;

// A ring whose opacity rises around it, a comet's tail: turning, it reads as busy.
TextureRef SpinnerTexture(int size) {
  // For a size of 128 the centre is 64, the outer radius 62 and the inner one 38.44. The ring is
  // painted white so that the image's tint alone gives it its colour.
  return Texture::Painted(size, size, [size](Texture& t) {
    const float c = static_cast<float>(size) * 0.5f, outer = c - 2.f, inner = outer * 0.62f;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        // The added half samples at the pixel's centre, which keeps the ring symmetric in a
        // texture of even size.
        float dx = static_cast<float>(x) + 0.5f - c, dy = static_cast<float>(y) + 0.5f - c;
        float r = std::sqrt(dx * dx + dy * dy);
        // Both distances are negative inside the band, and one turns positive beyond either rim;
        // taking the smaller coverage softens the outer and inner edges alike.
        float edge = std::min(TextureGen::Coverage(r - outer, 1.5f), TextureGen::Coverage(inner - r, 1.5f));
        // Maps the angle from -pi..pi to 0..1. Opacity then runs from 0.15 to 1: halfway round, at
        // dx > 0 and dy = 0, it is 0.575. The jump from full to faint lies on the negative x side.
        float a = (std::atan2(dy, dx) + 3.14159265f) / (2 * 3.14159265f);
        t.SetPixel(x, y, Color(1, 1, 1, edge * (0.15f + 0.85f * a)));
      }
  });
}

using ui::AddImage;
using ui::AddLabel;
using ui::Rect;

void CanvasRoot(SceneObject& root, int sortOrder) {
  root.AddBehaviour<UIRect>();
  root.AddBehaviour<Canvas>()->sortingOrder = sortOrder;
  auto* scaler = root.AddBehaviour<CanvasScaler>();
  scaler->referenceResolution = {720, 1280};
  // A match of 0 scales by width alone, so the layout stays 720 units wide and a taller screen
  // gains units in height.
  scaler->matchWidthOrHeight = 0;
}

struct ServiceArt {
  SpriteRef spinner, card, disc, ring, actionFrames[4];
};

ServiceArt MakeArt() {
  ServiceArt a;
  a.spinner = MakeSprite("HourGlassSpinner", SpinnerTexture(128));
  a.card = art::RoundedCard("SelfAdCard", 44, Color::RGB8(252, 250, 255));
  a.disc = MakeSprite("SelfAdCloseDisc", TextureGen::Disc(64, 64, 30.f, Color::RGB8(40, 40, 56), 1.5f));
  // Shown in the same 72-unit box as the disc, the ring from radius 24 to 31 lies over the rim of
  // the disc, whose radius is 30.
  a.ring = MakeSprite("SelfAdCountdown", TextureGen::Ring(64, 64, 24.f, 31.f, Color::White(), 1.5f));
  const Color frames[4] = {Color::RGB8(60, 190, 110), Color::RGB8(90, 215, 140), Color::RGB8(70, 130, 255),
                           Color::RGB8(110, 165, 255)};
  // The count 4 also stands in the size of `frames` and of ServiceArt::actionFrames; change the
  // three together.
  for (int i = 0; i < 4; ++i)
    a.actionFrames[i] = art::RoundedCard("SelfAdAction" + std::to_string(i), 40, frames[i]);
  return a;
}

void BuildHourGlass(SceneObject& root, const ServiceArt& art) {
  CanvasRoot(root, kHourGlassSortOrder);
  // The veil catches every tap while the game is busy.
  SceneObject* veil = root.AddChild("Veil");
  Rect(veil, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  AddImage(veil, nullptr, Color(0.04f, 0.03f, 0.10f, 0.55f));
  SceneObject* spinner = veil->AddChild("HourGlass");
  Rect(spinner, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {128, 128});
  AddImage(spinner, art.spinner, Color::RGB8(255, 214, 236));
  // Sits on the spinner, not on the veil, so that the behaviour's own object is the ring.
  spinner->AddBehaviour<KXHourGlass>();
}

// Builds the ad and fills in the fields of SelfAdTemplateAI as the pieces come to exist.
// AddBehaviour returns before those fields are set, so the behaviour cannot use them while it is
// being added.
void BuildSelfAd(SceneObject& root, const ServiceArt& art) {
  CanvasRoot(root, kSelfAdSortOrder);
  SceneObject* panel = root.AddChild("Panel");
  Rect(panel, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  AddImage(panel, nullptr, Color(0.06f, 0.05f, 0.12f, 0.9f));

  SceneObject* card = panel->AddChild("Card");
  Rect(card, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {620, 980});
  AddImage(card, art.card);

  SceneObject* picture = card->AddChild("Picture");
  // In the 620 x 980 card the picture becomes 580 x 840, raised by 50: 20 units stay free at the
  // top and sides and 120 at the bottom. The action button takes 26 to 110 of those 120.
  Rect(picture, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 50}, {-40, -140});
  // Starts without a sprite; the image is handed to the behaviour below as mBgImage.
  Image* bg = AddImage(picture, nullptr);

  SceneObject* action = card->AddChild("Download");
  Rect(action, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 26}, {360, 84});
  AddImage(action, art.actionFrames[0]);
  auto* ai = action->AddBehaviour<SelfAdTemplateAI>();
  // The order matters: the button already shows frame 0, which is also the first entry of this
  // list.
  for (const auto& f : art.actionFrames) ai->mSprites.push_back(f);
  ai->mBgImage = bg;
  AddLabel(action, "Text", "PLAY NOW", 38, Color::White());
  // The click listeners hold a handle instead of the raw pointer and test it on every click, so a
  // click after the behaviour is gone does nothing.
  Handle<SelfAdTemplateAI> self(ai);
  action->AddBehaviour<Button>()->onClick.AddListener([self] {
    if (auto* s = self.Get()) s->OnDownload();
  });

  // The countdown sits where the close button will appear: a dark disc and a white ring filling radially.
  SceneObject* black = panel->AddChild("XBlack");
  Rect(black, {1, 1}, {1, 1}, {1, 1}, {-24, -24}, {72, 72});
  ai->mXBlack = AddImage(black, art.disc);
  // Added after the dark disc with the same rectangle, so the ring is drawn over it; the close
  // button comes last and lies on top of both.
  SceneObject* white = panel->AddChild("XWhite");
  Rect(white, {1, 1}, {1, 1}, {1, 1}, {-24, -24}, {72, 72});
  ai->mXWhite = AddImage(white, art.ring);
  // The type is set after AddImage, as SetPicture does not choose Filled itself. A fill of 0
  // starts the ring empty.
  ai->mXWhite->type = ImageType::Filled;
  ai->mXWhite->SetFillAmount(0);

  SceneObject* close = panel->AddChild("XButton");
  Rect(close, {1, 1}, {1, 1}, {1, 1}, {-24, -24}, {72, 72});
  AddImage(close, art.disc);
  AddLabel(close, "Text", "X", 36, Color::White());
  ai->mXButton = close->AddBehaviour<Button>();
  ai->mXButton->onClick.AddListener([self] {
    if (auto* s = self.Get()) s->OnClose();
  });
}

}  // namespace

// Returns a string literal, so the pointer stays valid for the whole run and the caller must not
// free it.
const char* PackagedSettings() {
  // The text begins right after the opening parenthesis because an XML declaration must be the
  // very first thing in a document; a line break before it would make the file malformed.
  return R"(<?xml version="1.0" encoding="utf-8"?>
<!-- The game's settings. A KXSettings.xml in the data directory is read first, element by element. -->
<KXSettings>
  <statistics_server></statistics_server>
  <store_url_prefix></store_url_prefix>
  <store_developer_page_kx0></store_developer_page_kx0>
  <store_developer_page_other></store_developer_page_other>
  <facebook_page_kx0></facebook_page_kx0>
  <facebook_page_other></facebook_page_other>
  <twitter_page></twitter_page>
  <privacy_policy_url></privacy_policy_url>
  <support_email></support_email>
  <selfad_folder></selfad_folder>
  <selfad_server></selfad_server>
  <selfad_target_url></selfad_target_url>
  <android_mta_app_id></android_mta_app_id>
  <android_umeng_app_id></android_umeng_app_id>
</KXSettings>
)";
}

// Drawn when a template is first built: most runs never show either.
static const ServiceArt& Art() {
  // Built on the first call and kept until the program ends, so both templates and repeated builds
  // share one set of sprites.
  static ServiceArt art = MakeArt();
  return art;
}

void RegisterServiceTemplates(Resources& res) {
  // Art() is called inside the lambda and not captured; capturing its result would paint the art
  // at registration.
  res.AddTemplate(KXHourGlass::kTemplate, [](SceneObject& root) { BuildHourGlass(root, Art()); });
  res.AddTemplate(SelfAdTemplateAI::kTemplate, [](SceneObject& root) { BuildSelfAd(root, Art()); });
  auto font = std::make_shared<Font>();
  font->name = KXFont::kFontName;
  // The first path that exists wins. If neither does, the font is still registered under its name,
  // with its path left at the default.
  for (const char* p : {"/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
                        "/usr/share/fonts/droid/DroidSansFallbackFull.ttf"})
    if (Files::Exists(p)) {
      font->path = p;
      break;
    }
  res.Add<Font>(KXFont::kFontName, font);
  res.AddText("KXSettings", PackagedSettings());
}

}  // namespace scenes
