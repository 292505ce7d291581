// GameKernel ranking and HUD: the one-bubble-pass ranking with its labels and crowns, the player's rank
// number, progress-bar marker positions and pictures, the catch-up timer, and the menu's progress bar.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/UIRect.h"
#include "game/progression/GamePref.h"
#include "game/race/GameKernel.h"
#include "tests/game/race/MainRace.h"

using race_test::RaceScene;
using testing_support::TestWorld;

namespace {
GamePref& G() { return GamePref::sInstance(); }

// A ranking of hand-made racers: AI roots (their "AI" child at the given z) and the player at its z.
struct Field {
  RaceScene s;
  std::vector<engine::SceneObject*> racers;  // by id: AI racers "A0", "A1"..., and the player

  void Make(TestWorld& w, const std::vector<float>& aiZ, float playerZ, size_t playerIndex) {
    s.Load(w);
    w.Step(1);
    GameKernel& k = *s.k;
    k.ZhongPos = 10000;
    s.player->SetPosition({0, -27, playerZ});
    for (size_t i = 0, a = 0; i <= aiZ.size(); ++i) {
      if (i == playerIndex) {
        k.RanKing.push_back(std::make_shared<PaiMing>(s.player, playerZ));
        racers.push_back(s.player);
        continue;
      }
      engine::SceneObject* root = engine::Instantiate(*k.AI, engine::Vec3{0, 0, 0}, engine::Quat{});
      root->SetName("A" + std::to_string(a));
      root->FindChild("AI")->SetPosition({0, -27, aiZ[a]});
      k.AIpool.push_back(root);
      k.RanKing.push_back(std::make_shared<PaiMing>(root, 0));
      racers.push_back(root);
      ++a;
    }
  }
  std::string Order() const {
    std::string out;
    for (auto& e : s.k->RanKing) out += (out.empty() ? "" : " ") + e->Contestant.Get()->Name();
    return out;
  }
  void SetZ(engine::SceneObject* r, float z) {
    engine::SceneObject* moving = r == s.player ? r : r->FindChild("AI");
    moving->SetPosition({0, -27, z});
  }
};

engine::Vec2 Anchored(engine::SceneObject* o) { return o->GetBehaviour<engine::UIRect>()->AnchoredPosition(); }
}  // namespace

TEST(GameKernelRanking, OneBubblePassPerFrame) {
  TestWorld w;
  Field f;
  // Placement order A0 A1 A2 A3, the player last; distances chosen per case below.
  f.Make(w, {100, 200, 300, 400}, 50, 4);
  GameKernel& k = *f.s.k;
  k.Slipe排名系统();
  // Everyone ahead of the one before: the leader climbs one place per pass.
  EXPECT_EQ(f.Order(), "A1 A2 A3 A0 Player");
  k.Slipe排名系统();
  EXPECT_EQ(f.Order(), "A2 A3 A1 A0 Player");
  k.Slipe排名系统();
  k.Slipe排名系统();
  EXPECT_EQ(f.Order(), "A3 A2 A1 A0 Player");
  // The leader drops to last in a single pass.
  f.SetZ(f.racers[3], 10);
  k.Slipe排名系统();
  EXPECT_EQ(f.Order(), "A2 A1 A0 Player A3");
  // Equal positions keep their order.
  for (auto* r : f.racers) f.SetZ(r, 700);
  k.Slipe排名系统();
  EXPECT_EQ(f.Order(), "A2 A1 A0 Player A3");
}

TEST(GameKernelRanking, LabelsShowTheOrderBeforeThePassAndTheLeaderWearsTheCrown) {
  TestWorld w;
  Field f;
  f.Make(w, {500, 100, 300}, 400, 3);  // A0 A1 A2 Player
  GameKernel& k = *f.s.k;
  k.Slipe排名系统();
  auto label = [](engine::SceneObject* r, const char* p) {
    return r->FindChild(std::string("AI/Canvas/") + p)->GetBehaviour<engine::Text>()->text;
  };
  EXPECT_EQ(label(f.racers[0], "RanKing"), "1th");
  EXPECT_EQ(label(f.racers[1], "RanKing"), "2th");
  EXPECT_EQ(label(f.racers[2], "RanKing"), "3th");
  EXPECT_EQ(label(f.racers[1], "name"), "A1");
  EXPECT_EQ(f.Order(), "A0 A2 Player A1");  // A1 falls to the end, A2 and the player rise one place
  EXPECT_TRUE(f.racers[0]->FindChild("AI/crown")->ActiveSelf());
  EXPECT_FALSE(f.racers[2]->FindChild("AI/crown")->ActiveSelf());
  k.Slipe排名系统();
  EXPECT_EQ(label(f.racers[1], "RanKing"), "4th");
  // A racer renamed while its rank stays: its label follows at the next pass.
  f.racers[1]->SetName("Zed");
  k.Slipe排名系统();
  EXPECT_EQ(label(f.racers[1], "RanKing"), "4th");
  EXPECT_EQ(label(f.racers[1], "name"), "Zed");
  // The player takes the lead: its crown goes on, the old leader's off.
  f.SetZ(f.s.player, 9000);
  for (int i = 0; i < 4; ++i) k.Slipe排名系统();
  EXPECT_EQ(k.RanKing[0]->Contestant.Get(), f.s.player);
  EXPECT_TRUE(f.s.player->FindChild("Player/crown")->ActiveSelf());
  EXPECT_FALSE(f.racers[0]->FindChild("AI/crown")->ActiveSelf());
  k.PlayerRanKing玩家排名();
  EXPECT_EQ(k.PlayerRanKing_text->text, "1");
}

TEST(GameKernelRanking, ProgressBarMarkers) {
  TestWorld w;
  G().AINum(4);
  Field f;
  // Ranked: A0 (leader) A1, the player third, A2 A3 behind.
  f.Make(w, {5000, 4000, 2000, 1000}, 3000, 2);
  GameKernel& k = *f.s.k;
  k.Player_And_AI玩家与AI行程条的位置(-296.0f, 282.0f, 1.3f, true);
  EXPECT_DOUBLE_EQ(k.Z, 10000 - 3000);
  ASSERT_EQ(k.SlipNo.size(), 4u);
  for (auto* m : k.SlipNo) {
    EXPECT_EQ(m->Object()->Parent(), k.RanKinSlipe);
    EXPECT_EQ(m->Object()->LocalScale().x, 1.0f);
  }
  auto bar = [&](double p) { return 578.0f * std::min(static_cast<float>(p / k.Z), 1.0f) - 296.0f; };
  EXPECT_NEAR(Anchored(k.me->Object()).x, bar(3000), 1e-3);
  EXPECT_NEAR(Anchored(k.me->Object()).y, 1.3f, 1e-6);
  // The AI markers follow the ranking with the player skipped: A0, A1, A2, A3.
  for (size_t j = 0; j < 4; ++j) {
    EXPECT_NEAR(Anchored(k.SlipNo[j]->Object()).x, bar(k.RanKing[j < 2 ? j : j + 1]->Dis), 1e-3) << j;
    EXPECT_EQ(k.SlipNo[j]->sprite, k.No1[j == 0 ? 0 : 1]) << j;
  }
  // Real course positions: rank, then redraw.
  k.Slipe排名系统();
  k.Player_And_AI玩家与AI行程条的位置(-296.0f, 282.0f, 1.3f, true);
  EXPECT_NEAR(Anchored(k.SlipNo[0]->Object()).x, bar(5000), 1e-3);
  EXPECT_NEAR(Anchored(k.SlipNo[3]->Object()).x, bar(1000), 1e-3);

  // Beyond the finish the marker stays at the right end; with the player leading no AI marker leads.
  f.SetZ(f.s.player, 20000);
  for (int i = 0; i < 4; ++i) k.Slipe排名系统();
  k.Player_And_AI玩家与AI行程条的位置(-296.0f, 282.0f, 1.3f, true);
  EXPECT_FLOAT_EQ(Anchored(k.me->Object()).x, 282.0f);
  for (auto* m : k.SlipNo) EXPECT_EQ(m->sprite, k.No1[1]);
  EXPECT_EQ(k.SlipNo.size(), 4u);  // made once
  EXPECT_EQ(k.TRACK_text->text, "1");
}

TEST(GameKernelRanking, CatchUpTimerRunsOnlyWhileThePlayerLeads) {
  TestWorld w;
  Field f;
  f.Make(w, {100}, 500, 0);  // the player first
  GameKernel& k = *f.s.k;
  for (int i = 0; i < 60; ++i) k.PlayerIsOne玩家第一();
  EXPECT_GT(k.stime加速时间, 0.0f);
  float t = k.stime加速时间;
  std::swap(k.RanKing[0], k.RanKing[1]);  // the player loses the lead: the timer keeps its value
  for (int i = 0; i < 60; ++i) k.PlayerIsOne玩家第一();
  EXPECT_FLOAT_EQ(k.stime加速时间, t);
}

TEST(GameKernelRanking, MenuProgressBarFillsByOneHundredthPerFrameAfterAReward) {
  TestWorld w;
  G().LevelUpNum(1.0f);
  G().LevelUpNum_old(0.5f);
  GameKernel::Count对齐经验条 = 1;
  RaceScene s;
  s.Load(w);
  w.Step(1);  // the menu shows the panel from the start: it fills from the first frame
  EXPECT_TRUE(s.k->GameWin_gb->ActiveSelf());
  EXPECT_NEAR(G().LevelUpNum_old(), 0.51f, 1e-4);
  w.Step(9);
  EXPECT_NEAR(G().LevelUpNum_old(), 0.6f, 1e-4);
  EXPECT_TRUE(s.k->liz->ActiveSelf());
  EXPECT_NEAR(s.k->LevelSlipe_im->FillAmount(), 0.6f / 5.0f, 1e-4);
  EXPECT_NEAR(Anchored(s.k->liz).x, 335.8f * (0.6f / 5.0f) - 167.9f, 1e-2);
  w.Step(60);
  EXPECT_FLOAT_EQ(G().LevelUpNum_old(), 1.0f);
  GameKernel::Count对齐经验条 = 0;
}

TEST(GameKernelRanking, MenuProgressBarShowsTheEarnedValueBeforeAnyReward) {
  TestWorld w;
  GameKernel::Count对齐经验条 = 0;
  G().LevelUpNum(3.0f);
  G().LevelUpNum_old(1.0f);
  RaceScene s;
  s.Load(w);
  w.Step(1);
  EXPECT_FLOAT_EQ(G().LevelUpNum_old(), 3.0f);
}

TEST(GameKernelRanking, CatchUpBonusByTimeInTheLead) {
  struct Case {
    int frames;   // frames in the lead
    float buff;   // the AI racers' bonus afterwards
  };
  // 60 frames per second: under 5 s 0.6, under 10 s 1.0, 10 to 15 s nothing new (1.0), over 15 s 1.2.
  const Case cases[] = {{60, 0.6f}, {420, 1.0f}, {720, 1.0f}, {960, 1.2f}};
  for (const Case& c : cases) {
    TestWorld w;
    Field f;
    f.Make(w, {100, 200}, 500, 0);
    GameKernel& k = *f.s.k;
    for (int i = 0; i < c.frames; ++i) {
      w.Step(1);
      k.PlayerIsOne玩家第一();
    }
    for (auto* ai : k.AIpool) EXPECT_FLOAT_EQ(ai->FindChild("AI")->GetBehaviour<GameAI>()->MoveBuff, c.buff) << c.frames;
  }
}

// A player who types the name of an AI racer: the player's own entry is the racer object, so the rank
// number, the markers and the catch-up bonus still tell the two apart.
TEST(GameKernelRanking, AnAIRacerSharingThePlayersNameStaysAnAIRacer) {
  TestWorld w;
  G().AINum(2);
  G().PlayerName(std::string("Emma"));
  Field f;
  f.Make(w, {5000, 1000}, 3000, 2);  // A0 A1 Player
  GameKernel& k = *f.s.k;
  w.Step(1);  // the racer's object takes the stored name
  ASSERT_EQ(f.s.player->Name(), "Emma");
  f.racers[1]->SetName("Emma");
  k.Slipe排名系统();
  ASSERT_EQ(f.Order(), "A0 Emma Emma");
  ASSERT_EQ(k.RanKing[1]->Contestant.Get(), f.s.player);
  k.PlayerRanKing玩家排名();
  EXPECT_EQ(k.PlayerRanKing_text->text, "2");
  k.Player_And_AI玩家与AI行程条的位置(-296.0f, 282.0f, 1.3f, true);
  auto bar = [&](double p) { return 578.0f * std::min(static_cast<float>(p / k.Z), 1.0f) - 296.0f; };
  EXPECT_NEAR(Anchored(k.SlipNo[0]->Object()).x, bar(5000), 1e-3);
  EXPECT_NEAR(Anchored(k.SlipNo[1]->Object()).x, bar(1000), 1e-3);
  // The namesake leads: that is no lead of the player's.
  f.racers[0]->SetName("Emma");
  for (int i = 0; i < 30; ++i) k.PlayerIsOne玩家第一();
  EXPECT_EQ(k.stime加速时间, 0.0f);
  for (auto* ai : k.AIpool) EXPECT_EQ(ai->FindChild("AI")->GetBehaviour<GameAI>()->MoveBuff, 0.0f);
}
