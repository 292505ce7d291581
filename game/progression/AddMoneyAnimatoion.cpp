// AddMoneyAnimatoion: throws the coin sprites of one reward and flies them to the coin counter.
#include "game/progression/AddMoneyAnimatoion.h"

#include "engine/anim/Tween.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"

namespace {
// Count区域: start point (entry of Start_pos, or the world origin), first-hop box, log line.
const AddMoneyAnimatoion::Zone kZones[] = {
    {1, 0, 1.2f, 3.0f, 0.2f, 1.2f, "金币池"},
    {2, -1, 1.2f, 3.0f, 0.2f, 1.2f, "升级获得的金币"},
    {3, -1, -1.f, 1.f, 0.5f, 1.5f, "升级获得的金币三倍"},
    {4, -1, -1.f, 1.f, 0.5f, 1.5f, "升级时获得的金币"},
    {5, -1, -1.f, 1.f, 0.5f, 1.5f, "升级三倍金币"},
    {6, 5, -2.2f, -0.2f, 1.1f, 1.5f, "已被金币池"},
    {7, 6, 0.2f, 2.2f, 1.1f, 1.5f, "三倍金币池金币"},
};
constexpr float kHopSeconds = 0.5f;
}  // namespace

const AddMoneyAnimatoion::Zone* AddMoneyAnimatoion::FindZone(std::int32_t aCount区域) {
  for (const Zone& z : kZones)
    if (z.value == aCount区域) return &z;
  return nullptr;
}

void AddMoneyAnimatoion::Start() {
  Stime金币生成间隔 = engine::Random::Range(0.02f, 0.1f);
  money_pos = engine::Find(kTargetPath);
  // The results screen hides the menu panel: its counter still stands where the menu shows it, so the coins
  // fly there rather than to the middle of the screen.
  if (!money_pos)
    if (engine::SceneObject* canvas = engine::Find("Canvas")) money_pos = canvas->FindChild("main/Jinbi");
}

void AddMoneyAnimatoion::Update() {
  Stime计时器 += engine::Time::DeltaTime();
  if (Stime计时器 < Stime金币生成间隔) return;
  if (NowNum >= JinBiNum) {
    engine::Destroy(Object());
    return;
  }
  const Zone* zone = FindZone(Count区域);
  if (!zone) return;  // an unknown reward throws nothing and waits
  ThrowOne(*zone);
  Stime金币生成间隔 = engine::Random::Range(0.02f, 0.1f);
  Stime计时器 = 0;
  ++NowNum;
}

void AddMoneyAnimatoion::ThrowOne(const Zone& aZone) {
  engine::Log::Debug(aZone.logLine);
  if (!money) return;
  engine::Vec3 start{};
  if (aZone.startIndex >= 0) {
    auto i = static_cast<size_t>(aZone.startIndex);
    if (i < Start_pos.size() && Start_pos[i]) start = Start_pos[i]->Position();
  }
  // Beside the effect (under its parent, in world placement), so that a sprite thrown inside a canvas is drawn
  // by it; the effect itself goes before its sprites arrive.
  engine::SceneObject* coin = engine::Instantiate(*money, start, Object()->Rotation(), Object()->Parent());
  engine::Tweens::Scale(coin, engine::Vec3(1, 1, 1), kHopSeconds);
  float x = engine::Random::Range(aZone.xMin, aZone.xMax);
  float y = engine::Random::Range(aZone.yMin, aZone.yMax);
  engine::Tweens::Move(coin, engine::Vec3(x, y, -1), kHopSeconds);
  engine::Vec3 target = money_pos ? money_pos->Position() : engine::Vec3{};
  engine::Tweens::Move(coin, engine::Vec3(target.x, target.y, -1), kHopSeconds)->SetDelay(kHopSeconds);
}
