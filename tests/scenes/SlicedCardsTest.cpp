// The rounded cards are drawn sliced: every picture of the menu, the shop, the results, the pause card, the
// AI racers' name tags and the ad and service canvases whose sprite has a frame is a sliced image, and each
// rounded picture's frame holds its whole corner, so that only straight, even texels are stretched.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIDriver.h"
#include "framework/platform/SelfAdTemplateAI.h"
#include "scenes/Art/Art.h"
#include "scenes/Boot.h"
#include "scenes/GameScenes.h"
#include "scenes/Interface.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

// Every image with a framed sprite under o that is not drawn sliced (filled images stretch on purpose).
void Stretched(const SceneObject* o, std::vector<std::string>& out) {
  std::vector<Image*> images;
  o->GetBehavioursInChildren<Image>(images, true);
  for (const Image* im : images)
    if (im->sprite && !im->sprite->slice.Empty() && im->type == ImageType::Simple)
      out.push_back(im->Object()->Path() + " (" + im->sprite->name + ")");
}

void StretchedInScenes(Engine& e, std::vector<std::string>& out) {
  for (Scene* s : e.Scenes().Loaded())
    for (size_t i = 0; i < s->RootCount(); ++i) Stretched(s->Root(i), out);
}

}  // namespace

TEST(SlicedCards, EveryFramedPictureIsDrawnSliced) {
  testing_support::TestWorld w;
  std::string err;
  ASSERT_TRUE(scenes::Boot(w.E(), scenes::ForTests(), err)) << err;
  ASSERT_TRUE(w.E().Scenes().Load("main"));
  w.Step(30);
  std::vector<std::string> stretched;
  StretchedInScenes(w.E(), stretched);
  ASSERT_TRUE(UIDriver::Tap(scenes::kShopControl, &err)) << err;
  ASSERT_TRUE(w.StepUntil([&] { return w.E().Scenes().FindLoaded("shop") != nullptr; }, 30));
  w.Step(2);
  StretchedInScenes(w.E(), stretched);
  // The ad and service canvases, and an AI racer with its name tag, built as they are shown.
  for (const char* name : {"StandAloneBannerBottomCanvas", "StandAloneSelfAdCanvas", "StandAloneVideoAdCanvas",
                           "StandAlonePageAdCanvas", SelfAdTemplateAI::kTemplate, "AI"}) {
    TemplateRef t = w.E().Res().LoadTemplate(name);
    ASSERT_NE(t, nullptr) << name;
    SceneObject* o = Instantiate(*t);
    ASSERT_NE(o, nullptr) << name;
    Stretched(o, stretched);
  }
  for (const std::string& s : stretched) ADD_FAILURE() << s << " stretches a framed picture";
}

TEST(SlicedCards, AFramedPicturesStretchedTexelsAreEven) {
  // Across the middle of a framed texture every row (and every column) is one texel repeated: the frame
  // holds the whole corner and soft edge, so stretching cannot widen an arc.
  namespace art = scenes::art;
  const art::Art& a = art::Get();
  for (const SpriteRef& s : {a.panel, a.cap, a.tile, a.button, a.pill, a.barBack}) {
    ASSERT_FALSE(s->slice.Empty()) << s->name;
    const Texture& t = *s->texture;
    const int l = static_cast<int>(s->slice.left), r = t.width - static_cast<int>(s->slice.right);
    const int top = static_cast<int>(s->slice.top), bottom = t.height - static_cast<int>(s->slice.bottom);
    ASSERT_LT(l, r) << s->name;
    ASSERT_LT(top, bottom) << s->name;
    int uneven = 0;
    for (int y = 0; y < t.height; ++y)
      for (int x = l; x < r; ++x) uneven += t.GetPixel(x, y).a != t.GetPixel(l, y).a;
    for (int x = 0; x < t.width; ++x)
      for (int y = top; y < bottom; ++y) uneven += t.GetPixel(x, y).a != t.GetPixel(x, top).a;
    EXPECT_EQ(uneven, 0) << s->name;
    // Transparent all round its edge, and opaque in the middle.
    EXPECT_EQ(t.GetPixel(0, t.height / 2).a, 0.f) << s->name;
    EXPECT_EQ(t.GetPixel(t.width / 2, 0).a, 0.f) << s->name;
    EXPECT_EQ(t.GetPixel(t.width / 2, t.height / 2).a, 1.f) << s->name;
    EXPECT_EQ(s->texelsPerUnit, art::kSliceTexelsPerUnit) << s->name;
  }
}
