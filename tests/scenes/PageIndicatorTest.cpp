// The page view's indicator template in the game's packaged resources: a page view built on it gets one
// white dot per page, tinted by the view's colours.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UIRect.h"
#include "framework/ui/KXPageView.h"
#include "scenes/Templates/Templates.h"
#include "tests/support/TestWorld.h"

using namespace engine;

TEST(PageIndicator, APageViewGetsItsDotsFromTheGamesTemplate) {
  testing_support::TestWorld w;
  scenes::RegisterTemplates(w.E().Res());
  KXPageView* view = nullptr;
  w.LoadScene("pages", [&](Scene& s) {
    SceneObject* canvas = s.CreateObject("Canvas");
    canvas->AddBehaviour<UIRect>();
    canvas->AddBehaviour<Canvas>();
    canvas->AddBehaviour<CanvasScaler>();
    SceneObject* sv = canvas->AddChild("Scroll View");
    sv->AddBehaviour<UIRect>()->SetSizeDelta({600, 900});
    auto* scroll = sv->AddBehaviour<ScrollView>();
    scroll->viewport = sv->AddChild("Viewport")->AddBehaviour<UIRect>();
    scroll->content = scroll->viewport->Object()->AddChild("Content")->AddBehaviour<UIRect>();
    view = sv->AddBehaviour<KXPageView>();
    view->mPageCount页数 = 4;
  });
  w.Step(2);
  EXPECT_TRUE(w.E().Dialog().ShownLog().empty());
  for (int i = 0; i < 4; ++i) {
    SceneObject* dot = view->Object()->FindChild("Viewport/Indicator" + std::to_string(i));
    ASSERT_NE(dot, nullptr) << i;
    Image* im = dot->GetBehaviour<Image>();
    ASSERT_NE(im, nullptr);
    ASSERT_NE(im->sprite, nullptr);
    // White art, so that the view's colour is the colour seen.
    Color centre = im->sprite->texture->GetPixel(im->sprite->texture->width / 2, im->sprite->texture->height / 2);
    EXPECT_EQ(centre, Color::White());
    EXPECT_EQ(im->color, i == 0 ? view->mPageIndicatorHighLight页指示器高亮颜色 : view->mPageIndicator页指示器颜色);
  }
}
