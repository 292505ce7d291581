// MoneyTime: the idle income of the main screen. Wall-clock time since the last collection (Time1) is counted
// in 10-second ticks, at most 4 hours' worth; each tick is valued at the income level in force when it was
// counted, the levels splitting the period into segments (one store key per segment, "<i>DayMoney"). The
// panel shows the uncollected amount, the countdown to full and two fills; its buttons collect (at once, or
// through the choice panel once more than 180 s have passed, tripled after a rewarded ad) and buy the next
// income level at a rising price. Information restates two income rules as functions.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/culture/Culture.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class GameKernel;
class GameResources;

class MoneyTime : public engine::Behaviour {
 public:
  // ---- fields (scene references are set by the scene) ----
  engine::Text* AddMoney_text = nullptr;
  engine::Image* AddTime_im = nullptr;
  engine::Image* Rate_im = nullptr;
  engine::Text* AddTime_text = nullptr;
  std::int64_t DoTime = 14400;
  engine::DateTime t1, t2;
  std::int32_t hour = 0, min = 0, sec = 0;
  std::int64_t money = 0;
  std::vector<std::int32_t> Moneys;
  std::int32_t Num = 0;
  engine::Text* LevelUpNeedMoney_text = nullptr;
  engine::Text* SecMoney_text = nullptr;
  engine::SceneObject* Three_gb = nullptr;
  engine::Text* Money_text = nullptr;
  GameResources* GR = nullptr;
  GameKernel* GK = nullptr;
  engine::SceneObject* tip = nullptr;

  // ---- engine callbacks ----
  void Awake() override;
  void Start() override;
  void FixedUpdate() override;

  // ---- buttons ----
  void DayMoney();
  void AddDayMoney();
  void AddDayOneMoney();
  void AddDayThreeMoney();
  void Back();
  void GetLevel();
  void SetMoney();
  void tip_set();

  // ---- steps, public for tests ----
  void AddTime();
  void AddMoney();
  // The price rise of buying income level `Level` (drawn from that level's range; 0 for levels 71 to 80).
  static std::int64_t DayNeedMoney(std::int32_t Level);

  // The store key of income segment i: the decimal i followed by "DayMoney".
  static std::string SegmentKey(std::size_t i);
  // The uncollected amount as the panel shows it: 1500 reads 1.5K, twelve million 12.0M.
  static std::string AmountText(std::int64_t n);
  // The upgrade price as the panel shows it: 235 reads 235.0, 2350 reads 2.0K.
  static std::string PriceText(std::int64_t v);
  // The income rate: level times 12, then "/10s".
  static std::string RateText(std::int32_t level);
  // The lowest price the upgrade can have reached at income level `level`: the start price plus the least
  // rise of every level bought. A price key that is not a number is set to it.
  static std::int64_t LowestPrice(std::int32_t level);

 private:
  // Pays `factor` times the amount with the coin-fly of `countArea` and starts a new period; false (and
  // nothing changes) when the balance cannot be read.
  bool Collect(std::int64_t factor, int countArea, bool hidePanel);
  // The balance, or none (with one log line) when it does not parse as a whole number of at least 0.
  static std::optional<std::int64_t> Balance();
  // The price, set to the lowest one it can be at the current level (with one log line) when unreadable.
  static std::int64_t Price();
  void ResetSegments();
  void ShowPriceAndRate();
  std::int32_t SegmentValue(std::size_t i) const;

  std::string lastTime1_;  // the Time1 text last parsed into t1, to read it only when it changes
  bool clockBackReported_ = false;
};

class Information {
 public:
  Information() = delete;
  static double SetDayMoney日常收益金币(std::int32_t Level) { return static_cast<double>(Level) * 12.0; }
  static std::int32_t SetDayMoney日常收益最高等级() { return 999; }
  static std::int64_t SetDayNeedMoney升级日常收益需要的金币(std::int64_t NeedMoney) { return NeedMoney; }
};
