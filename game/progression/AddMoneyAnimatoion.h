// AddMoneyAnimatoion: the coin-fly effect made whenever coins are credited. It throws JinBiNum coin sprites one
// by one at random intervals of 0.02 to 0.1 s from the start point of its reward kind (Count区域); each hops to
// a random point near the start in 0.5 s, then flies to the coin counter's icon in the next 0.5 s. At the first
// due throw after the last sprite the effect destroys itself. An unknown Count区域 throws nothing.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/resources/Resources.h"

class AddMoneyAnimatoion : public engine::Behaviour {
 public:
  // The path of the coin counter's icon, the target of every sprite.
  static constexpr const char* kTargetPath = "Canvas/main/Jinbi";

  engine::TemplateRef money;                      // the coin sprite (tag "JinBi", a 2D trigger)
  std::vector<engine::SceneObject*> Start_pos;    // start points; entries 0, 5 and 6 are used
  engine::SceneObject* money_pos = nullptr;       // found at start
  std::int32_t Count区域 = 0;                     // which reward this is, set by the creator
  std::int32_t JinBiNum = 20;
  std::int32_t NowNum = 0;
  float Stime金币生成间隔 = 0;
  float Stime计时器 = 0;

  // One reward kind: where its sprites start, the box of their first hop and the line logged per sprite.
  struct Zone {
    std::int32_t value;
    int startIndex;  // -1: the world origin
    float xMin, xMax, yMin, yMax;
    const char* logLine;
  };
  // The kind for a Count区域 value, or null for a value that throws nothing.
  static const Zone* FindZone(std::int32_t aCount区域);

  void Start() override;
  void Update() override;

 private:
  void ThrowOne(const Zone& aZone);
};
