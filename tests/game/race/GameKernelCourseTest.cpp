// GameKernel course building: the laid positions and counts, the finish 300 beyond the last obstacle, the
// unlock order and its keys, the AI racer roster with the first ranking, the tunnel, and pickup timing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/Engine.h"
#include "engine/store/KeyValueStore.h"
#include "game/progression/GamePref.h"
#include "game/race/GameKernel.h"
#include "scenes/Art/Art.h"
#include "tests/game/race/MainRace.h"

using race_test::RaceScene;
using testing_support::TestWorld;

namespace {
GamePref& G() { return GamePref::sInstance(); }

// Loads the main scene, presses start and runs the building frame.
void StartRace(TestWorld& w, RaceScene& s) {
  s.Load(w);
  w.Step(1);
  s.k->GameStart点击了任意键();
  w.Step(1);
  ASSERT_EQ(s.k->Gc, GameCondition::Count_down);
}

int CountOf(const std::string& name) {
  return name.rfind("GTZA", 0) == 0 ? 5 : 1;
}

int RootsNamed(const std::string& name) {
  int n = 0;
  for (engine::Scene* sc : engine::Engine::Get().Scenes().Loaded())
    for (size_t i = 0; i < sc->RootCount(); ++i)
      if (sc->Root(i)->Name() == name && !sc->Root(i)->IsPendingDestroy()) ++n;
  return n;
}
}  // namespace

TEST(GameKernelCourse, LayoutSpacingCountsAndFinishAcrossLevelsAndSeeds) {
  struct Case {
    int level;
    float zadis;
  };
  const Case cases[] = {{1, 500}, {2, 500}, {3, 420}, {10, 500}, {25, 380}};
  for (const Case& c : cases) {
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
      TestWorld::Options o;
      o.seed = seed;
      TestWorld w(o);
      G().Level(c.level);
      G().ZAdis(c.zadis);
      RaceScene s;
      StartRace(w, s);
      const int N = 20 + 5 * c.level - 5;
      auto pieces = s.Pieces();
      ASSERT_FALSE(pieces.empty());
      double expect = 1000 + c.zadis;
      int count = 0, solids = 0;
      for (size_t i = 0; i < pieces.size(); ++i) {
        const std::string& name = pieces[i]->Name();
        EXPECT_NEAR(pieces[i]->Position().z, expect, 0.01) << "piece " << i << " level " << c.level;
        bool regular = name.rfind("ZA", 0) == 0;
        if (!regular) {  // solids and strips only while the count is below N - 5
          EXPECT_LT(count, N - 5) << name;
        }
        count += CountOf(name);
        if (regular) {
          // Fresh install: kind 9 only, turned about the course axis by whole degrees 0..179.
          EXPECT_EQ(name, "ZA9");
          engine::Vec3 e = pieces[i]->EulerAngles();
          EXPECT_NEAR(e.x, 0, 1e-3);
          EXPECT_NEAR(e.y, 0, 1e-3);
          EXPECT_LT(e.z, 179.5f);
        }
        if (name.rfind("GTZA", 0) == 0) ++solids;
        expect += (regular ? 0 : 1200) + c.zadis;
      }
      EXPECT_EQ(count, N) << "level " << c.level;
      if (c.level < 3) {
        EXPECT_EQ(solids, 0);
      }
      EXPECT_EQ(pieces.back()->Name(), "ZA9");
      double last = pieces.back()->Position().z;
      EXPECT_NEAR(s.k->ZhongPos, last + 300, 0.01);
      EXPECT_NEAR(s.k->ZhongDian_gb->Position().z, last + 300, 0.01);
    }
  }
}

TEST(GameKernelCourse, AllRegularLevelOneCourseEndsAt11300) {
  TestWorld w;
  RaceScene s;
  s.Load(w);
  s.k->GTCT.clear();  // no strips: every draw falls through to a regular obstacle
  w.Step(1);
  s.k->GameStart点击了任意键();
  w.Step(1);
  auto pieces = s.Pieces();
  ASSERT_EQ(pieces.size(), 20u);
  for (size_t i = 0; i < pieces.size(); ++i) EXPECT_FLOAT_EQ(pieces[i]->Position().z, 1500.0f + 500.0f * i);
  EXPECT_DOUBLE_EQ(s.k->ZhongPos, 11300.0);
}

TEST(GameKernelCourse, SolidObstaclesAppearFromLevelThree) {
  int solids = 0;
  for (std::uint64_t seed = 1; seed <= 5; ++seed) {
    TestWorld::Options o;
    o.seed = seed;
    TestWorld w(o);
    G().Level(3);
    RaceScene s;
    StartRace(w, s);
    for (auto* p : s.Pieces()) solids += p->Name().rfind("GTZA", 0) == 0;
  }
  EXPECT_GT(solids, 0);
}

TEST(GameKernelCourse, UnlockOrderAndKeys) {
  TestWorld w;
  auto& store = w.E().Store();
  RaceScene s;
  s.Load(w);
  w.Step(1);
  const int kinds = static_cast<int>(s.k->ZAPrefab.size());
  // A fresh install seeds kind 9, once.
  EXPECT_EQ(store.GetInt("ZAnum9"), 1);
  EXPECT_EQ(G().Count终生解锁一次(), 1);
  EXPECT_EQ(s.k->ZAnum, std::vector<int>{9});

  const int order[9] = {7, 3, 11, 13, 6, 17, 15, 20, 21};
  for (int step = 0; step < 9; ++step) {
    int before = 0;
    for (int i = 0; i < kinds; ++i) before += store.GetInt(GameKernel::ZAKey(i)) == 1;
    s.k->ZA解锁();
    EXPECT_EQ(store.GetInt(GameKernel::ZAKey(order[step])), 1) << "step " << step;
    EXPECT_EQ(G().Count障碍解锁顺序(), step + 1);
    int after = 0;
    for (int i = 0; i < kinds; ++i) after += store.GetInt(GameKernel::ZAKey(i)) == 1;
    if (step < 8) {  // the ninth also unlocks a random kind
      EXPECT_EQ(after, before + 1) << "step " << step;
    }
  }
  for (int i = 0; i < 5; ++i) s.k->ZA解锁();  // later races: random kinds, the step stays at 9
  EXPECT_EQ(G().Count障碍解锁顺序(), 9);
  for (int i = 0; i < kinds; ++i) {
    auto v = store.Get(GameKernel::ZAKey(i));
    if (v) {
      EXPECT_EQ(store.GetInt(GameKernel::ZAKey(i)), 1);
    }
  }
  EXPECT_EQ(GameKernel::ZAKey(21), "ZAnum21");

  // The next controller reads the list in ascending order; kind 9 is not seeded again.
  store.DeleteKey("ZAnum9");
  RaceScene next;
  next.Load(w);
  std::vector<int> expect;
  for (int i = 0; i < kinds; ++i)
    if (store.GetInt(GameKernel::ZAKey(i)) == 1) expect.push_back(i);
  EXPECT_EQ(next.k->ZAnum, expect);
  EXPECT_EQ(store.GetInt("ZAnum9"), 0);
}

TEST(GameKernelCourse, AIRacersStandEvery200AndTheRankingStartsWithThemThenThePlayer) {
  TestWorld w;
  RaceScene s;
  StartRace(w, s);
  GameKernel& k = *s.k;
  ASSERT_EQ(G().AINum(), 4);
  ASSERT_EQ(k.AIpool.size(), 4u);
  ASSERT_EQ(k.RanKing.size(), 5u);
  for (size_t i = 0; i < 4; ++i) {
    engine::SceneObject* ai = k.AIpool[i];
    EXPECT_FLOAT_EQ(ai->Position().z, 300.0f + 200.0f * i);
    EXPECT_NE(std::find(k.AIName.begin(), k.AIName.end(), ai->Name()), k.AIName.end());
    int models = 0, trails = 0;
    for (int m = 0; m < 24; ++m) {
      models += ai->FindChild("AI/Player " + std::to_string(m))->ActiveSelf();
      trails += ai->FindChild("AI/Trail/" + std::to_string(m))->ActiveSelf();
    }
    EXPECT_EQ(models, 1);
    EXPECT_EQ(trails, 1);
    auto* gai = ai->FindChild("AI")->GetBehaviour<GameAI>();
    EXPECT_TRUE(ai->FindChild("AI/Player " + std::to_string(gai->Count模型))->ActiveSelf());
    EXPECT_TRUE(ai->FindChild("AI/Trail/" + std::to_string(gai->Count模型))->ActiveSelf());
    EXPECT_GE(gai->Level, 0);  // player level 1: AI levels 0 to 2
    EXPECT_LE(gai->Level, 2);
    // The building frame ranks nothing: placement order, the player last.
    EXPECT_EQ(k.RanKing[i]->Contestant.Get(), ai);
    EXPECT_DOUBLE_EQ(k.RanKing[i]->Dis, 300.0 + 200.0 * i);
  }
  EXPECT_EQ(k.RanKing[4]->Contestant.Get(), s.player);
  EXPECT_EQ(k.PM, k.RanKing[4]);
  EXPECT_EQ(k.PlayerRanKing_text->text, "5");
  EXPECT_DOUBLE_EQ(k.AInewpos, 900);
}

TEST(GameKernelCourse, TunnelPreviewAndRaceTunnelFollowTheSceneryIndex) {
  struct Case {
    int saved;     // TunnleNum in the save
    int used;      // the scenery previewed and raced
    int reports;   // warning lines about the save
  };
  const int n = static_cast<int>(scenes::art::Get().sceneries.size());
  ASSERT_GE(n, 2);
  for (Case c : {Case{1, 1, 0}, Case{0, 0, 0}, Case{n, 0, 1}, Case{-3, 0, 1}}) {
    TestWorld w;
    testing_support::LogCapture log;
    G().TunnleNum(c.saved);
    RaceScene s;
    StartRace(w, s);
    ASSERT_EQ(static_cast<int>(s.k->Tunnles.size()), n);
    for (int i = 0; i < n; ++i) {
      EXPECT_EQ(s.k->Tunnles_On[static_cast<size_t>(i)]->ActiveSelf(), i == c.used) << "saved " << c.saved;
      EXPECT_EQ(RootsNamed(s.k->Tunnles[static_cast<size_t>(i)]->Name()), i == c.used ? 1 : 0)
          << "saved " << c.saved;
    }
    EXPECT_EQ(log.Count("tunnel scenery"), c.reports) << "saved " << c.saved;
  }
}

TEST(GameKernelCourse, PickupsEveryFiveSecondsOfRacingFiveHundredAhead) {
  TestWorld w;
  RaceScene s;
  StartRace(w, s);
  ASSERT_TRUE(w.StepUntil([&] { return s.k->Gc == GameCondition::Game; }, 400));
  EXPECT_EQ(RootsNamed("Jiasu"), 0);  // none during the countdown
  s.Invincible();
  std::vector<int> frames;
  for (int f = 1; f <= 930 && frames.size() < 3; ++f) {
    if (f == 400) s.player->SetPosition({0, -27, 2000});
    const float before = s.player->Position().z;
    w.Step(1);
    if (RootsNamed("Jiasu") > static_cast<int>(frames.size())) {
      frames.push_back(f);
      engine::SceneObject* p = s.k->JiasuPrefab.Get();
      ASSERT_NE(p, nullptr);
      EXPECT_EQ(p->Name(), "Jiasu");
      engine::Vec3 pos = p->Position();
      // Laid where the racer stood within that frame (it moves on in the same frame).
      EXPECT_GE(pos.z - 500, before - 0.01);
      EXPECT_LE(pos.z - 500, s.player->Position().z + 0.01);
      EXPECT_NEAR(std::sqrt(pos.x * pos.x + pos.y * pos.y), 28, 0.01);  // on the wall, turned about the axis
    }
  }
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_NEAR(frames[0], 300, 1);
  EXPECT_NEAR(frames[1], 600, 1);
  EXPECT_NEAR(frames[2], 900, 1);

  // The revive dialog stops the pickup clock.
  s.k->Gc = GameCondition::Resuscitate;
  float timer = s.k->Stime加速道具生成;
  w.Step(400);
  EXPECT_EQ(RootsNamed("Jiasu"), 3);
  EXPECT_FLOAT_EQ(s.k->Stime加速道具生成, timer);
}
