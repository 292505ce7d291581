// The shop scene and the main screen's settings and art on the real scene data: buying and selecting skins
// (the next race rides the selection), the tier markers, the sound and vibration switches, the settings
// panel's closing animation, the art rule and the art switch, and the bottom banner.
#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIDriver.h"
#include "engine/ui/UIRect.h"
#include "framework/config/KXLang.h"
#include "framework/platform/KXAd.h"
#include "game/progression/GamePref.h"
#include "game/progression/SetupCon.h"
#include "game/progression/ShopKernel.h"
#include "scenes/GameScenes.h"
#include "scenes/Lettering.h"
#include "scenes/MetaUI.h"
#include "scenes/ShopScene.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::SceneObject;

// Finds the root by the part before the first slash, then walks down from it:
// "Player/Player/Ball5" looks up the root "Player" and its descendant "Player/Ball5". A path
// without a slash gives the root itself, and a missing root gives null. The tests also use it to
// reach objects that are switched off.
SceneObject* At(const std::string& path) {
  const size_t slash = path.find('/');
  SceneObject* root = engine::Find(path.substr(0, slash));
  return root && slash != std::string::npos ? root->FindChild(path.substr(slash + 1)) : root;
}

class MetaScreensTest : public ::testing::Test {
 protected:
  testing_support::TestWorld w;
  // No scene is loaded here, so each test can first write the balance or the music setting that
  // the scene is to start with.
  void SetUp() override {
    Pref().IsMusic(false);
    scenes::RegisterAll(w.E());
  }
  // The language is static state that outlives the world, so a test that selects Chinese would
  // otherwise hand it on to the next one.
  void TearDown() override { KXLang::Reset(); }
  static GamePref& Pref() { return GamePref::sInstance(); }
  void Load(const char* scene) {
    ASSERT_TRUE(w.E().Scenes().Load(scene));
    w.Step(2);
  }
  // A failed ASSERT in a helper leaves only the helper, and the calling test carries on. The three
  // steps let the tap take effect before the caller reads the result.
  void Tap(const std::string& path) {
    std::string err;
    ASSERT_TRUE(engine::UIDriver::Tap(path, &err)) << path << ": " << err;
    w.Step(3);
  }
  ShopKernel* Shop() { return At("ShopKernel")->GetBehaviour<ShopKernel>(); }
  // The price tag stays on a skin until it is bought, so an active tag means not owned.
  bool Tagged(int i) { return Shop()->NeedMoney[static_cast<size_t>(i)]->ActiveSelf(); }
  // Both markers have to agree: BuyOk on and NotOk off.
  bool Selected(int i) { return Shop()->BuyOk[static_cast<size_t>(i)]->ActiveSelf() && !Shop()->NotOk[static_cast<size_t>(i)]->ActiveSelf(); }
};

TEST_F(MetaScreensTest, FreshShopOwnsAndSelectsOnlyTheFirstSkin) {
  Load("shop");
  // The fallback is 0, so reading 1 shows that ownership of the first skin was really stored.
  EXPECT_EQ(Pref().GetIntDefault("Player0", 0), 1);
  EXPECT_FALSE(Tagged(0));
  EXPECT_TRUE(Selected(0));
  for (int i = 1; i < 24; ++i) {
    EXPECT_TRUE(Tagged(i)) << i;
    EXPECT_FALSE(Selected(i)) << i;
    // Every skin is shown as a ball with its own material and a trail.
    EXPECT_NE(engine::Find("Ball" + std::to_string(i)), nullptr) << i;
  }
}

TEST_F(MetaScreensTest, BuyingNeedsThePriceSelectsAtOnceAndHappensOnce) {
  // One coin short of the 2000 price. The refused purchase must leave the balance, the tag and the
  // selection as they were.
  Pref().MoneyNum("1999");
  Load("shop");
  Tap(scenes::ShopSkinControl(1));
  EXPECT_EQ(Pref().MoneyNum().value_or(""), "1999");
  EXPECT_TRUE(Tagged(1));
  EXPECT_EQ(Pref().SphereNum(), 0);

  Pref().MoneyNum("2000");
  // The balance was changed behind the open shop's back, so the tier markers need a refresh before
  // they reflect it.
  Shop()->st->Refresh();
  EXPECT_TRUE(Shop()->st->tip_200[0]->ActiveSelf());
  Tap(scenes::ShopSkinControl(1));
  EXPECT_EQ(Pref().MoneyNum().value_or(""), "0");
  // This counts the skins of the tier still to be bought: 3 at first, 2 after this purchase.
  EXPECT_EQ(Pref().Count200数量(), 2);
  EXPECT_EQ(Pref().GetIntDefault("Player1", 0), 1);
  EXPECT_EQ(Pref().SphereNum(), 1);
  EXPECT_TRUE(Selected(1));
  EXPECT_FALSE(Selected(0));
  EXPECT_FALSE(Shop()->st->tip_200[0]->ActiveSelf()) << "the 2000 tier is out of reach again";

  // A second press only selects; skin 0 is selected with no coins at all.
  Pref().MoneyNum("5000");
  // NotP presses skin 0 and NotP1 skin 1. Both are owned by now, so the 5000 coins stay untouched
  // although they would cover another purchase.
  Shop()->NotP();
  EXPECT_EQ(Pref().SphereNum(), 0);
  Shop()->NotP1();
  EXPECT_EQ(Pref().MoneyNum().value_or(""), "5000");
  EXPECT_EQ(Pref().Count200数量(), 2);
  EXPECT_EQ(Pref().SphereNum(), 1);

  // The prices by tier, each bought with exactly its price.
  struct Tier {
    int skin;
    const char* price;
  };
  // One skin is bought from each remaining tier. No refresh is needed in between, because the
  // balance is read at the press.
  for (Tier t : {Tier{4, "6000"}, Tier{9, "10000"}, Tier{16, "25000"}}) {
    Pref().MoneyNum(t.price);
    Shop()->Press(t.skin);
    EXPECT_EQ(Pref().MoneyNum().value_or(""), "0") << t.skin;
    EXPECT_EQ(Pref().SphereNum(), t.skin);
  }
  // With the bought ones added back the tiers hold 5, 7 and 8 skins, which together with the 3 at
  // 2000 and the free first skin make the 24 in the shop.
  EXPECT_EQ(Pref().Count600数量(), 4);
  EXPECT_EQ(Pref().Count1000数量(), 6);
  EXPECT_EQ(Pref().Count2500数量(), 7);
}

TEST_F(MetaScreensTest, ANegativeBalanceBuysNothing) {
  // The amount without its sign would cover the 2000 price, so this fails if the sign is lost when
  // the stored text is read.
  Pref().MoneyNum("-5000");
  Load("shop");
  Shop()->NotP1();
  EXPECT_TRUE(Tagged(1));
  EXPECT_EQ(Pref().SphereNum(), 0);
  EXPECT_EQ(Pref().Count200数量(), 3);
}

TEST_F(MetaScreensTest, TheSelectedSkinIsWhatTheNextRaceRides) {
  Pref().MoneyNum("6000");
  Load("shop");
  Shop()->NotP5();
  Tap(scenes::kShopBackControl);
  // The way back to the main scene takes some frames, so the test waits for the ball to exist,
  // then gives the selection two more frames to be applied.
  ASSERT_TRUE(w.StepUntil([&] { return At("Player/Player/Ball5") != nullptr; }, 30));
  w.Step(2);
  EXPECT_TRUE(At("Player/Player/Ball5")->ActiveSelf());
  EXPECT_TRUE(At("Player/Player/Trail/5")->ActiveSelf());
  EXPECT_FALSE(At("Player/Player/Ball0")->ActiveSelf());
}

TEST_F(MetaScreensTest, SoundSwitchStopsTheMusicAndTheMarkerSurvivesAReload) {
  Pref().IsMusic(true);
  Load("main");
  // This pointer belongs to the first load of the scene. After the reload below the source is
  // looked up again.
  auto* music = engine::Find("BGMusic")->GetBehaviour<engine::AudioSource>();
  EXPECT_TRUE(music->IsPlaying());
  Tap(scenes::kSettingsControl);
  ASSERT_TRUE(At(scenes::kSettingsPanel)->ActiveSelf());
  Tap(scenes::kSoundControl);
  EXPECT_FALSE(Pref().IsMusic());
  EXPECT_FALSE(music->IsPlaying());
  Load("main");
  EXPECT_TRUE(At(std::string(scenes::kSoundControl) + "/Off")->ActiveSelf());
  EXPECT_FALSE(engine::Find("BGMusic")->GetBehaviour<engine::AudioSource>()->IsPlaying());
  // The reloaded scene starts with the panel closed, so it has to be opened again before the sound
  // control can be tapped.
  Tap(scenes::kSettingsControl);
  Tap(scenes::kSoundControl);
  EXPECT_TRUE(Pref().IsMusic());
  EXPECT_TRUE(engine::Find("BGMusic")->GetBehaviour<engine::AudioSource>()->IsPlaying());

  Tap(scenes::kVibrationControl);
  EXPECT_FALSE(Pref().IsVibrate());
  EXPECT_TRUE(At(std::string(scenes::kVibrationControl) + "/Off")->ActiveSelf());
  Tap(scenes::kVibrationControl);
  EXPECT_TRUE(Pref().IsVibrate());
}

TEST_F(MetaScreensTest, SecondPressOfTheSettingsButtonPlaysTheCloseAndThenHidesThePanel) {
  Load("main");
  Tap(scenes::kSettingsControl);
  SceneObject* set = At(scenes::kSettingsPanel);
  ASSERT_TRUE(set->ActiveSelf());
  Tap(scenes::kSettingsControl);
  // The panel stays active while its closing animation plays, so the hiding is awaited and not
  // expected at once.
  EXPECT_TRUE(w.StepUntil([&] { return !set->ActiveSelf(); }, 60));
  Tap(scenes::kSettingsControl);
  EXPECT_TRUE(set->ActiveSelf()) << "opens afresh";
  // Half a minute of frames is not needed: 30 are enough to catch a leftover of the earlier close
  // hiding the reopened panel.
  w.Step(30);
  EXPECT_TRUE(set->ActiveSelf());
}

TEST_F(MetaScreensTest, ChineseArtNeedsTheChineseLanguageAndTheSwitch) {
  struct Case {
    LangType lang;
    bool isCh;
    bool chinese;
  };
  Load("main");  // start-up runs with the first scene and selects English; the cases choose after it
  // The first two cases each lack one of the two conditions and must give English art. The last
  // two show that either Chinese language will do once the switch is on.
  for (Case c : {Case{LangType::cn, false, false}, Case{LangType::en, true, false}, Case{LangType::cn, true, true},
                 Case{LangType::tw, true, true}}) {
    KXLang::SetLangType(c.lang);
    Pref().IsCh(c.isCh);
    // The art is chosen as the scene is set up, so the language and the switch must be in place
    // before this load.
    Load("main");
    // Each lettered picture keeps its English sprite at index 0 and its Chinese one at index 1.
    const size_t v = c.chinese ? 1 : 0;
    const scenes::LetteredArt& art = scenes::Lettered();
    EXPECT_EQ(At(std::string(scenes::kIncomeUpgradeControl))->GetBehaviour<engine::Image>()->sprite,
              art.dayMoneyButton.sprites[v]);
    EXPECT_EQ(At("Canvas/GameEnd/ItemWin/One")->GetBehaviour<engine::Image>()->sprite, art.winButton.sprites[v]);
    EXPECT_EQ(At("Canvas/main/Tip/Text")->GetBehaviour<engine::Text>()->text, c.chinese ? "左右滑动" : "drag left and right to steer");
    EXPECT_TRUE(At(c.chinese ? "Canvas/main/Top/YouName_cn" : "Canvas/main/Top/YouName_en")->ActiveSelf());
    EXPECT_FALSE(At(c.chinese ? "Canvas/main/Top/YouName_en" : "Canvas/main/Top/YouName_cn")->ActiveSelf());
    auto* tip = At("Canvas/main/Tip")->GetBehaviour<engine::UIRect>();
    // The tip's width and the track's position follow the length of the wording, so they change
    // together with the art.
    EXPECT_EQ(tip->SizeDelta().x, c.chinese ? 192.f : 430.f);
    EXPECT_EQ(At("Canvas/Game/RankinSlipe/TrackRow/Track")->GetBehaviour<engine::UIRect>()->AnchoredPosition().x,
              c.chinese ? 58.2f : 129.f);
    // The art switch shows only where it can change the art.
    EXPECT_EQ(At(scenes::kArtControl)->ActiveSelf(), c.lang != LangType::en);
  }
}

TEST_F(MetaScreensTest, ArtSwitchTogglesAndReloadsAndTheMenuShowsTheBottomBanner) {
  Load("main");  // start-up selects English with the first scene
  KXLang::SetLangType(LangType::cn);
  // The second load is needed for the art control to appear, since the first one came up in
  // English, where it is hidden.
  Load("main");
  EXPECT_TRUE(KXAd::sInstance()->BannerShowed());
  EXPECT_TRUE(KXAd::sInstance()->BannerLastIsBottom());
  // Kept only to be compared with the kernel found later, not to be used after the reload.
  SceneObject* before = engine::Find("GameKernel");
  Tap(scenes::kSettingsControl);
  Tap(scenes::kArtControl);
  EXPECT_TRUE(Pref().IsCh());
  // The scene has the same name before and after, so a different GameKernel object is the sign
  // that the reload has happened.
  ASSERT_TRUE(w.StepUntil([&] { return engine::Find("GameKernel") && engine::Find("GameKernel") != before; }, 30));
  w.Step(2);
  EXPECT_EQ(At(scenes::kIncomeUpgradeControl)->GetBehaviour<engine::Image>()->sprite,
            scenes::Lettered().dayMoneyButton.sprites[1]);
}

}  // namespace
