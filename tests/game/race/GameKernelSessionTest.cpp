// GameKernel race session: the AI count by level, the 151-step start countdown, the start control in other
// states, the revive countdown and its controls, name entry, the menu hints and the level-up control.
#include <gtest/gtest.h>

#include <set>

#include "engine/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/progression/GamePref.h"
#include "game/race/GameKernel.h"
#include "tests/game/race/MainRace.h"

using race_test::RaceScene;
using testing_support::TestWorld;

namespace {
GamePref& G() { return GamePref::sInstance(); }
}  // namespace

// The count is drawn anew for each loaded race, so a range can only be checked by sampling. If
// level 25 drew its twelve counts 4 to 15 equally often, 120 races would miss a given end with
// chance (11/12)^120, about 3 in 100,000.
TEST(GameKernelSession, AICountByLevel) {
  struct Case {
    int level, lo, hi;  // every count in [lo, hi], and with enough races each end is seen
  };
  const Case cases[] = {{1, 4, 4}, {2, 4, 4}, {3, 4, 4}, {4, 4, 5}, {5, 4, 5}, {25, 4, 15}};
  for (const Case& c : cases) {
    TestWorld w;
    G().Level(c.level);
    // A set is sorted, so its first and last elements are the lowest and highest counts seen.
    // Checking those two bounds every count in between.
    std::set<int> seen;
    for (int race = 0; race < 120; ++race) {
      RaceScene s;
      s.Load(w);
      w.Step(1);
      seen.insert(G().AINum());
    }
    EXPECT_EQ(*seen.begin(), c.lo) << "level " << c.level;
    EXPECT_EQ(*seen.rbegin(), c.hi) << "level " << c.level;
  }
}

// The countdown is called by hand with no frame stepped in between, so one call is one step and
// the step numbers are exact.
TEST(GameKernelSession, CountdownShowsThreeTwoOneFiftyStepsEachAndStartsOnStep151) {
  TestWorld w;
  RaceScene s;
  s.Load(w);
  w.Step(1);
  GameKernel& k = *s.k;
  k.Gc = GameCondition::Count_down;
  std::string digits;
  for (int step = 1; step <= 151; ++step) {
    k.Time开始游戏倒计时();
    if (step == 1) {
      EXPECT_TRUE(k.Time_text->Object()->ActiveSelf());
    }
    // The last step of each fifty still shows the old digit: step 50 reads 3 and step 51 reads 2.
    // Step 151 sets the text to 0 and changes the state in the same call.
    const char* want = step <= 50 ? "3" : step <= 100 ? "2" : step <= 150 ? "1" : "0";
    EXPECT_EQ(k.Time_text->text, want) << "step " << step;
    EXPECT_EQ(k.Gc, step < 151 ? GameCondition::Count_down : GameCondition::Game) << "step " << step;
  }
  // The numbers fit a clock that starts at 4 and loses 0.02 per step: 151 steps take 3.02 and
  // leave 0.98.
  EXPECT_NEAR(k.Stime倒计时, 0.98f, 1e-4);
  EXPECT_FALSE(k.Time_text->Object()->ActiveSelf());
}

TEST(GameKernelSession, AStartedRaceCountsDown151PhysicsStepsThenRaces) {
  TestWorld w;
  RaceScene s;
  s.Load(w);
  w.Step(2);
  ASSERT_EQ(s.k->Gc, GameCondition::main);
  s.k->GameStart点击了任意键();
  EXPECT_EQ(s.k->Gc, GameCondition::mainGo_Game);
  w.Step(1);  // the building frame
  ASSERT_EQ(s.k->Gc, GameCondition::Count_down);
  // Read after the building frame, so that only physics steps spent in the countdown are counted.
  std::int64_t before = engine::Time::FixedStepCount();
  // 151 steps of 0.02 s last 3.02 s, about 181 frames at 60 per second, so 400 leaves ample room.
  // A frame that short holds at most one physics step, so checking once per frame cannot overshoot
  // the 151.
  ASSERT_TRUE(w.StepUntil([&] { return s.k->Gc == GameCondition::Game; }, 400));
  EXPECT_EQ(engine::Time::FixedStepCount() - before, 151);
  EXPECT_TRUE(s.k->Game_gb->ActiveSelf());
}

TEST(GameKernelSession, StartInAnyOtherStateOnlyAlignsTheShownProgress) {
  const GameCondition states[] = {GameCondition::mainGo_Game, GameCondition::Count_down, GameCondition::Game,
                                  GameCondition::Resuscitate, GameCondition::GameOver, GameCondition::GameWin};
  TestWorld w;
  RaceScene s;
  s.Load(w);
  w.Step(1);
  for (GameCondition st : states) {
    // Both values are set again for each state. The previous pass left the shown value at 2.5, and
    // without the reset the check below would pass even if the call did nothing.
    G().LevelUpNum(2.5f);
    G().LevelUpNum_old(1.0f);
    s.k->Gc = st;
    s.k->GameStart点击了任意键();
    EXPECT_EQ(s.k->Gc, st);
    EXPECT_FLOAT_EQ(G().LevelUpNum_old(), 2.5f);
  }
}

TEST(GameKernelSession, ReviveOfferShowsBackAtTwoSecondsAndExpiresAtOneButWaitsForBack) {
  TestWorld w;
  RaceScene s;
  s.Load(w);
  w.Step(1);
  GameKernel& k = *s.k;
  // With the finish at 1000 and the racer at 250, the offer must report 250 / 1000, which is the
  // 25% checked after the loop.
  k.ZhongDian_gb->SetPosition({0, 0, 1000});
  s.player->SetPosition({0, -27, 250});
  k.Resurrection_gb->SetActive(true);
  k.Gc = GameCondition::Resuscitate;
  engine::SceneObject* back = k.Resurrection_gb->FindChild("Back");
  // -1 means not seen yet, so each variable keeps the first frame in which its change showed.
  int backFrame = -1, expiredFrame = -1;
  for (int f = 1; f <= 400; ++f) {
    w.Step(1);
    if (backFrame < 0 && back->ActiveSelf()) backFrame = f;
    if (expiredFrame < 0 && !k.Continue_gb->ActiveSelf()) expiredFrame = f;
    // Half a second in, the clock stands near 3.5 and the text shows the whole seconds, 3.
    if (f == 30) {
      EXPECT_EQ(k.ResurrectionTime_text->text, "3");
    }
  }
  EXPECT_EQ(k.GameSlipe_text->text, "25%");
  // The offer starts at 4 s, so 2 s are left after 120 frames and 1 s after 180. One frame of
  // tolerance absorbs the rounding of the summed frame times.
  EXPECT_NEAR(backFrame, 120, 1);     // 2 s left
  EXPECT_NEAR(expiredFrame, 180, 1);  // 1 s left
  EXPECT_FALSE(k.Resurrection_gb->FindChild("Time")->ActiveSelf());
  EXPECT_FALSE(k.ResurrectionTime_text->Object()->ActiveSelf());
  EXPECT_TRUE(k.Resurrection_gb->ActiveSelf());
  EXPECT_EQ(k.Gc, GameCondition::Resuscitate);
  // The loop ran some 220 frames past expiry, yet the clock still reads 1: it stops there instead
  // of running down to zero, and the state waits for the player's choice.
  EXPECT_FLOAT_EQ(k.Stime复活倒计时, 1.0f);

  // Declining reloads the menu: a fresh controller in main.
  G().IsMusic(false);
  // The handle can be asked whether the old controller still exists once the reload has destroyed
  // it. After the next step k and the references taken from the old scene must not be used.
  engine::Handle<engine::Behaviour> old(&k);
  k.Resurrection不复活();
  w.Step(1);
  GameKernel* fresh = GameKernel::Find();
  ASSERT_NE(fresh, nullptr);
  EXPECT_FALSE(old.Alive());
  EXPECT_EQ(fresh->Gc, GameCondition::main);
  EXPECT_FLOAT_EQ(fresh->Stime复活倒计时, 4.0f);
}

TEST(GameKernelSession, ReviveControlResumesTheRaceAndResetsTheOffer) {
  TestWorld w;
  RaceScene s;
  s.Load(w);
  w.Step(1);
  GameKernel& k = *s.k;
  k.Resurrection_gb->SetActive(true);
  k.Gc = GameCondition::Resuscitate;
  // Lets the clock run down to about 3.5 first, so that the 4.0 below proves a reset and not an
  // untouched start value.
  w.Step(30);
  k.Resurrection复活按钮();
  EXPECT_EQ(k.Gc, GameCondition::Game);
  EXPECT_FALSE(k.Resurrection_gb->ActiveSelf());
  EXPECT_FLOAT_EQ(k.Stime复活倒计时, 4.0f);
}

TEST(GameKernelSession, NameEntry) {
  struct Case {
    const char* stored;  // nullptr: never written
    const char* typed;
    const char* after;   // GamePref.PlayerName after one frame
  };
  const Case cases[] = {
      {"", "", "Player"},        // nothing anywhere: the default name
      {"Bob", "", "Bob"},        // an empty field keeps the stored name
      {"Bob", "Ann", "Ann"},     // a typed name is taken
      {nullptr, "Zed", "Zed"},
  };
  for (const Case& c : cases) {
    TestWorld w;
    // A null entry skips the write, which leaves the preference absent. That is a different
    // starting point from a stored empty string.
    if (c.stored) G().PlayerName(std::string(c.stored));
    RaceScene s;
    s.Load(w);
    s.k->AddName[0]->text = c.typed;
    w.Step(1);
    // An absent name turns into "?", which matches no row, so a missing write fails the
    // comparison.
    EXPECT_EQ(G().PlayerName().value_or("?"), c.after) << c.typed;
    w.Step(1);
    EXPECT_EQ(s.player->Name(), c.after) << c.typed;
    EXPECT_EQ(s.k->AddName[1]->text, c.after) << c.typed;
  }
}

TEST(GameKernelSession, TypedNameReachesTheRacerTheFrameAfterItIsStored) {
  TestWorld w;
  RaceScene s;
  s.Load(w);
  w.Step(1);
  s.k->AddName[0]->text = "Ann";
  w.Step(1);
  EXPECT_EQ(G().PlayerName(), "Ann");
  // The frame that stores the typed name leaves the racer with its earlier one. This is why
  // NameEntry steps a second frame before it looks at the racer and the label.
  EXPECT_EQ(s.player->Name(), "Player");
  w.Step(1);
  EXPECT_EQ(s.player->Name(), "Ann");
}

TEST(GameKernelSession, ShopHintByBalanceAndLevelUpHint) {
  struct Case {
    const char* money;
    int count200;
    float levelUp;
    bool shopTip, levelTip;
  };
  // A balance of 300 shows the shop hint with a count of 3 but not with 0, while 600 and 2500 show
  // it even with 0. The last two rows straddle the level-up threshold: 5.0 shows that hint, 4.99
  // does not.
  const Case cases[] = {
      {"300", 3, 0.0f, true, false}, {"150", 3, 0.0f, false, false}, {"300", 0, 0.0f, false, false},
      {"600", 0, 5.0f, true, true},  {"2500", 0, 4.99f, true, false},
  };
  for (const Case& c : cases) {
    TestWorld w;
    G().MoneyNum(std::string(c.money));
    G().Count200数量(c.count200);
    G().LevelUpNum(c.levelUp);
    RaceScene s;
    s.Load(w);
    w.Step(1);
    EXPECT_EQ(s.k->shop_tip_gb->ActiveSelf(), c.shopTip) << c.money;
    EXPECT_EQ(s.k->LevelUp_tip_gb->ActiveSelf(), c.levelTip) << c.money;
  }
}

TEST(GameKernelSession, LevelUpControlNeedsFivePoints) {
  for (float have : {5.4f, 4.9f}) {
    TestWorld w;
    G().Level(3);
    G().LevelUpNum(have);
    RaceScene s;
    s.Load(w);
    w.Step(1);
    s.k->InOn主动升级();
    bool opened = have >= 5.0f;
    EXPECT_EQ(s.k->LevelUp_gb->ActiveSelf(), opened);
    // Opening the panel spends five points and keeps the rest, so 5.4 leaves 0.4. With 4.9 the
    // call changes nothing.
    EXPECT_FLOAT_EQ(G().LevelUpNum(), opened ? have - 5.0f : have);
    if (opened) {
      auto* t = s.k->LevelUp_gb->FindChild("T")->GetBehaviour<engine::Image>();
      EXPECT_EQ(t->sprite.get(), s.badges[3]);  // the badge of level 4
      // No frame has run since the call, so the control itself must hide the hint.
      EXPECT_FALSE(s.k->LevelUp_tip_gb->ActiveSelf());
    }
  }
}

TEST(GameKernelSession, LevelBadgesShowThisAndTheNextLevel) {
  TestWorld w;
  G().Level(25);
  RaceScene s;
  s.Load(w);
  w.Step(1);
  // Levels count from 1 and badges from 0: level 25 uses index 24, and the next level index 25.
  EXPECT_EQ(s.k->Level_im[0]->sprite.get(), s.badges[24]);
  EXPECT_EQ(s.k->Level_im[1]->sprite.get(), s.badges[25]);
}

TEST(GameKernelSession, CrashOpensTheReviveOfferOnceAndTheSecondCrashEndsTheRace) {
  TestWorld w;
  G().IsMusic(false);
  RaceScene s;
  s.Load(w);
  w.Step(1);
  GameKernel& k = *s.k;
  k.GameStart点击了任意键();
  ASSERT_TRUE(w.StepUntil([&] { return k.Gc == GameCondition::Game; }, 400));
  auto* capsule = s.player->GetBehaviour<engine::CapsuleCollider>();

  // Health is written directly in place of a collision, and the controller notices it in the next
  // frame.
  s.racer->Hp = 0;
  w.Step(1);
  EXPECT_EQ(k.Gc, GameCondition::Resuscitate);
  // The count is already 0 while the offer is still open, before the player has chosen, so the
  // second crash finds no revive left.
  EXPECT_EQ(G().ReliveNum(), 0);
  EXPECT_TRUE(k.Resurrection_gb->ActiveSelf());
  EXPECT_FALSE(capsule->Enabled());
  float z = s.player->Position().z;
  w.Step(60);
  // The comparison is exact on purpose: a frozen race may not drift even by a rounding error.
  EXPECT_EQ(s.player->Position().z, z);  // the race is frozen

  k.Resurrection复活按钮();
  // These checks follow the revive call with no frame in between, so the call alone must restore
  // the health, start the invincibility and switch the capsule back on.
  EXPECT_EQ(k.Gc, GameCondition::Game);
  EXPECT_EQ(s.racer->Hp, 3);
  EXPECT_TRUE(s.racer->iswudi);
  EXPECT_FLOAT_EQ(s.racer->Stime无敌, 3.0f);
  EXPECT_TRUE(capsule->Enabled());
  // The controller runs the invincibility clock: about 3 seconds.
  ASSERT_TRUE(w.StepUntil([&] { return !s.racer->iswudi; }, 400));

  // A value below zero has to count as a crash just as zero did.
  s.racer->Hp = -1;
  w.Step(1);
  EXPECT_EQ(k.Gc, GameCondition::GameOver);
  EXPECT_FALSE(k.Resurrection_gb->ActiveSelf());
}

TEST(GameKernelSession, KeyboardAAdvancesTheTrackAndCSwitchesTheArt) {
  TestWorld w;
  RaceScene s;
  s.Load(w);
  w.Step(1);
  auto press = [&](engine::Key key) {
    engine::InputEvent e{};
    e.type = engine::InputEvent::Type::KeyDown;
    e.key = key;
    // A queued event takes effect in the next stepped frame. The key is released and a second
    // frame run, so that no key is still held when the next one is pressed.
    engine::Input::State().Queue(e);
    w.Step(1);
    engine::InputEvent up = e;
    up.type = engine::InputEvent::Type::KeyUp;
    engine::Input::State().Queue(up);
    w.Step(1);
  };
  press(engine::Key::A);
  EXPECT_EQ(G().TRACK(), 2);
  EXPECT_FALSE(G().IsCh());
  press(engine::Key::C);
  EXPECT_TRUE(G().IsCh());
  // Each key changes its own setting only: A left the art alone, and C leaves the track at 2.
  EXPECT_EQ(G().TRACK(), 2);
}

TEST(GameKernelSession, ALevelOneRaceRunsFromTheStartControlToTheFinish) {
  TestWorld w;
  RaceScene s;
  s.Load(w);
  w.Step(1);
  // Nobody steers in this test, so without invincibility the obstacles could end the race before
  // the finish.
  s.Invincible();
  s.k->GameStart点击了任意键();
  ASSERT_TRUE(w.StepUntil([&] { return s.k->Gc == GameCondition::GameWin; }, 4000));
  // The finish lies 300 beyond the last obstacle; the racer stopped on it, and the HUD exit was asked for.
  EXPECT_GE(s.player->Position().z, s.k->ZhongPos - 10);
  w.Step(1);
  EXPECT_EQ(s.k->Count游戏UI退场, 1);
  // Level 1 always has four AI racers, and the player makes five.
  EXPECT_EQ(s.k->RanKing.size(), 5u);
}
