// GameKernel, course building: the obstacle unlock list and its keys, the tunnel scenery, the AI racer
// roster, the obstacle line with the finish 300 beyond its last piece, and the speed pickups of the race.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/random/Random.h"
#include "engine/resources/Assets.h"
#include "engine/resources/Resources.h"
#include "engine/store/KeyValueStore.h"
#include "framework/core/KXPool.h"
#include "framework/core/KXSpawnPool.h"
#include "game/progression/GamePool.h"
#include "game/progression/GamePref.h"
#include "game/race/GameKernel.h"
#include "game/race/GameKernelRacers.h"
#include "game/racers/Player.h"

namespace {

constexpr engine::Vec3 kCourseAxis{0, 0, 1};

// Kinds unlocked by the first nine finished races, in order.
constexpr int kUnlockOrder[9] = {7, 3, 11, 13, 6, 17, 15, 20, 21};

}  // namespace

std::string GameKernel::ZAKey(int kind) { return "ZAnum" + std::to_string(kind); }

// ---- unlock list ----

void GameKernel::LoadZAnum() {
  ZAnum.clear();
  engine::KeyValueStore& store = GamePref::Store();
  for (size_t i = 0; i < ZAPrefab.size(); ++i)
    if (store.GetInt(ZAKey(static_cast<int>(i)), 0) == 1) ZAnum.push_back(static_cast<int>(i));
}

void GameKernel::ZA解锁() {
  engine::Log::Info("障碍解锁");
  GamePref& pref = GamePref::sInstance();
  engine::KeyValueStore& store = GamePref::Store();
  int s = pref.Count障碍解锁顺序();
  if (s >= 0 && s <= 8) {
    store.SetInt(ZAKey(kUnlockOrder[s]), 1);
    pref.Count障碍解锁顺序(s + 1);
  }
  if (pref.Count障碍解锁顺序() >= 9) {
    int kind = engine::Random::Range(0, static_cast<int>(ZAPrefab.size()));
    store.SetInt(ZAKey(kind), 1);
  }
  pref.Save();
}

// ---- tunnel scenery ----

size_t GameKernel::SceneryIndex() {
  int n = GamePref::sInstance().TunnleNum();
  if (n >= 0 && static_cast<size_t>(n) < Tunnles.size()) return static_cast<size_t>(n);
  // Only a save written outside the game gets here (the payout keeps the index in range): race in the first
  // scenery rather than in no tunnel at all.
  if (!sceneryReported_ && !Tunnles.empty()) {
    sceneryReported_ = true;
    engine::Log::Warning("GameKernel: the saved tunnel scenery " + std::to_string(n) + " does not exist (0 to " +
                         std::to_string(Tunnles.size() - 1) + "); racing in scenery 0");
  }
  return 0;
}

void GameKernel::Tunnle_On更换管道() {
  if (Count管道更换 != 0) return;
  Count管道更换 = 1;
  size_t n = SceneryIndex();
  for (size_t i = 0; i < Tunnles_On.size(); ++i)
    if (Tunnles_On[i]) Tunnles_On[i]->SetActive(i == n);
}

void GameKernel::TunnleStart初始化管道() {
  size_t n = SceneryIndex();
  if (n < Tunnles.size() && Tunnles[n]) engine::Instantiate(*Tunnles[n]);
}

// ---- AI racers ----

void GameKernel::AIins电脑生成() {
  GamePref& pref = GamePref::sInstance();
  if (AI) {
    while (NowAINum < pref.AINum()) {
      AInewpos += Aidis;
      AIPrefab = engine::Instantiate(*AI, engine::Vec3{0, 0, static_cast<float>(AInewpos)}, engine::Quat{});
      int model = engine::Random::Range(0, 24);
      AIPrefab->SetName(AIName[static_cast<size_t>(engine::Random::Range(0, 24))]);
      int level = engine::Random::Range(pref.Level() - 1, pref.Level() + 2);
      kernel_racers::SetAIModelAndLevel(AIPrefab, model, level);
      std::string m = std::to_string(model);
      if (auto* o = AIPrefab->FindChild("AI/Player " + m)) o->SetActive(true);
      if (auto* o = AIPrefab->FindChild("AI/Trail/" + m)) o->SetActive(true);
      PM = std::make_shared<PaiMing>(AIPrefab, AIPrefab->Position().z);
      RanKing.push_back(PM);
      AIpool.push_back(AIPrefab);
      ++NowAINum;
    }
  }
  if (Player) {
    PM = std::make_shared<PaiMing>(Player, Player->Position().z);
    RanKing.push_back(PM);
  }
}

// ---- obstacle line and finish ----

void GameKernel::ZALoop() {
  GamePref& pref = GamePref::sInstance();
  const int level = pref.Level();
  const int N = pref.NeedZANum() + 5 * level - 5;
  const double D = static_cast<double>(pref.ZAdis());
  while (NowZANum < N) {
    bool trySolid;
    if (level >= 3) {
      trySolid = engine::Random::Range(0, 10) > 6;
    } else {
      trySolid = engine::Random::Range(0, 6) > 5;
    }
    if (trySolid) {
      if (NowZANum < N - 5 && !GTZA.empty()) {
        const engine::TemplateRef& t = GTZA[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(GTZA.size())))];
        GTZAInitialization初始化固体障碍(t, D, N);
        continue;
      }
    } else if (engine::Random::Range(0, 5) > 2 && NowZANum < N - 5 && !GTCT.empty()) {
      const engine::TemplateRef& t = GTCT[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(GTCT.size())))];
      GTZAInitialization初始化长条(t, D, N);
      continue;
    }
    if (ZAnum.empty()) {
      // Only a controller whose catalogue lacks the seeded kind gets here; lay nothing rather than loop forever.
      engine::Log::Error("GameKernel: no unlocked obstacle kind in the catalogue; the course has no obstacles");
      break;
    }
    int k = ZAnum[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(ZAnum.size())))];
    ZAInitialization初始化障碍(ZAPrefab[static_cast<size_t>(k)], D, N);
  }
}

namespace {

// Places a copy of a course piece on the axis at z, turned by the given degrees, under "ZAPrefab".
engine::SceneObject* LayPiece(const engine::TemplateRef& gb, double z, float turnDeg) {
  if (!gb) return nullptr;
  engine::SceneObject* parent = engine::Find("ZAPrefab");
  engine::Vec3 pos{0, 0, static_cast<float>(z)};
  engine::Quat rot = turnDeg != 0 ? engine::Quat::AngleAxis(turnDeg, kCourseAxis) : engine::Quat{};
  engine::SceneObject* o = engine::Instantiate(*gb, pos, rot, parent);
  o->SetName(gb->Name());
  return o;
}

}  // namespace

void GameKernel::ZAInitialization初始化障碍(const engine::TemplateRef& gb, double dis, int NeedZANum) {
  NowZANum += 1;
  if (NowZANum == NeedZANum) ZhongPos = newPos + dis + 300;
  newPos += dis;
  // The turn is drawn after the copy exists, as the piece is created first and turned after.
  if (!gb) return;
  engine::SceneObject* parent = engine::Find("ZAPrefab");
  engine::SceneObject* o = engine::Instantiate(*gb, engine::Vec3{0, 0, static_cast<float>(newPos)}, engine::Quat{});
  o->SetName(gb->Name());
  P = o;
  float turn = static_cast<float>(engine::Random::Range(0, 180));
  o->SetRotation(engine::Quat::AngleAxis(turn, kCourseAxis));
  if (parent) o->SetParent(parent, true);
}

void GameKernel::GTZAInitialization初始化固体障碍(const engine::TemplateRef& gb, double dis, int NeedZANum) {
  NowZANum += 5;
  if (NowZANum == NeedZANum) ZhongPos = newPos + dis + 300;
  newPos += dis;
  P = LayPiece(gb, newPos, 0);
  newPos += 1200;
}

void GameKernel::GTZAInitialization初始化长条(const engine::TemplateRef& gb, double dis, int NeedZANum) {
  NowZANum += 1;
  if (NowZANum == NeedZANum) ZhongPos = newPos + dis + 300;
  newPos += dis;
  P = LayPiece(gb, newPos, 0);
  newPos += 1200;
}

void GameKernel::ZhongDian终点生成() {
  if (!ZhongDian_gb) return;
  // The finish is placed, not driven there: its triggers re-register at the new spot so that the jump from
  // the scene's placement is not swept through the racers standing at the start.
  std::vector<engine::Collider*> triggers;
  ZhongDian_gb->GetBehavioursInChildren<engine::Collider>(triggers, true);
  for (size_t i = 0; i < triggers.size();) {
    if (triggers[i]->Enabled()) {
      triggers[i]->SetEnabled(false);
      ++i;
    } else {
      triggers.erase(triggers.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  ZhongDian_gb->SetPosition(engine::Vec3{0, 0, static_cast<float>(ZhongPos)});
  for (engine::Collider* c : triggers) c->SetEnabled(true);
}

// ---- speed pickups ----

namespace {

// The pool's template for a packaged name, or none without the pool's message box: a missing one is reported
// where the race first asks for it.
engine::TemplateRef PackagedTemplate(std::string_view name) {
  const engine::Resources& res = engine::Engine::Get().Res();
  if (!res.Has<const engine::Template>(name) && !res.Has<engine::AudioClip>(name)) return nullptr;
  return KXPool::LoadResource(name);
}

}  // namespace

// Built with the course, so that what the race spawns later takes an idle copy. Pickups: one per 5 seconds of
// the way to the finish at cruising speed, and half as many again for the hits that slow a racer down.
// Obstacle bursts: two at once per racer, each lasting under a second; the player's hit sound, four at once
// (the sound pool keeps each a little beyond its clip). A race that needs more builds the rest when they come.
void GameKernel::PreloadRace() {
  engine::Scene* scene = Object()->GetScene();
  KXSpawnPool* pool = KXPool::GetSpawnPool(scene);
  if (engine::TemplateRef burst = PackagedTemplate(GamePool::kZADead))
    pool->Preload(burst, 2 * (AIpool.size() + 1));
  if (engine::TemplateRef hit = PackagedTemplate(GamePool::kCollisionMusic))
    KXPool::GetGlobalSpawnPool()->Preload(hit, 4);
  if (!Jiasu || !Player) return;
  const double way = ZhongPos - static_cast<double>(Player->Position().z);
  const double speed = RacerCruiseSpeed(GamePref::sInstance().Level());
  if (!(way > 0) || !(speed > 0)) return;
  const auto pickups = static_cast<size_t>(std::min(std::ceil(way / speed / (5.0 * 60.0) * 1.5) + 2, 200.0));
  pool->Preload(Jiasu, pickups);
  // Each stands as a root of the scene while it is out.
  scene->ReserveRoots(scene->RootCount() + pickups);
}

void GameKernel::Jiasu加速道具生成() {
  Stime加速道具生成 += engine::Time::DeltaTime();
  if (Stime加速道具生成 < 5.0f) return;
  Stime加速道具生成 = 0;
  if (!Jiasu || !Player) return;
  float z = Player->Position().z;
  // Taken pickups go back to the scene's pool, so a new one is built only when none is idle there. It leaves
  // the pool's object to stand as a root of the scene, as a freshly built one would.
  engine::SceneObject* o = KXPool::GetSpawnPool(Object()->GetScene())->Spawn(Jiasu);
  o->SetParent(nullptr);
  o->SetPosition(engine::Vec3{0, -28, z + 500});
  o->SetName("Jiasu");
  JiasuPrefab = o;
  o->RotateAround(engine::Vec3{}, kCourseAxis, static_cast<float>(engine::Random::Range(0, 180)));
}
