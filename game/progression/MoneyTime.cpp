// MoneyTime: the idle income's accrual, collection and upgrades, and its number texts.
#include "game/progression/MoneyTime.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/store/KeyValueStore.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/config/KXDateTool.h"
#include "framework/platform/KXAd.h"
#include "game/progression/GamePool.h"
#include "game/progression/GamePref.h"
#include "game/progression/GameResources.h"
#include "game/race/GameKernel.h"
#include "game/race/Settle.h"

namespace {

constexpr double kTickSeconds = 10.0;
// Longest period, in seconds, that AddDayMoney pays out directly; beyond it the choice panel
// opens.
constexpr std::int64_t kCollectAtOnceSeconds = 180;

// Accepts only a text that is wholly one 64-bit integer: an empty text, "12a", a leading space or
// a number too large gives nullopt. "-5" does parse, so callers that need a lower bound test it
// themselves.
std::optional<std::int64_t> ParseWhole(const std::string& t) {
  std::int64_t v = 0;
  auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (ec != std::errc() || p != t.data() + t.size() || t.empty()) return std::nullopt;
  return v;
}

std::string NowText() { return engine::Culture::FormatDeviceGeneral(KXDateTool::Now()); }

// A widget the scene left unset is skipped, and an unchanged text is not assigned again, since
// AddTime calls this on every fixed step.
void SetText(engine::Text* t, const std::string& s) {
  if (t && t->text != s) t->text = s;
}

void SetFill(engine::Image* im, float v) {
  if (im) im->SetFillAmount(v);
}

// The coins fly inside the canvas the panel is drawn on: the root above it.
engine::SceneObject* CanvasOf(engine::SceneObject* o) {
  while (o && o->Parent()) o = o->Parent();
  return o;
}

void SetActive(engine::SceneObject* o, bool on) {
  if (o) o->SetActive(on);
}

// One price-rise band: new income levels up to `upTo` add a draw from [lo, hi).
struct Rise {
  std::int32_t upTo;
  int lo, hi;
};
// The bands must stay in ascending order because RiseOf takes the first that fits: level 10 draws
// from 200 to 299, level 11 from 300 to 999. The equal bounds for levels 71 to 80 mean no rise at
// all.
constexpr Rise kRises[] = {{10, 200, 300},     {30, 300, 1000},    {40, 1000, 2000},  {50, 2000, 5000},
                           {60, 5000, 10000},  {70, 10000, 12000}, {80, 0, 0},        {90, 12000, 15000},
                           {110, 15000, 20000}, {std::numeric_limits<std::int32_t>::max(), 20000, 30000}};

const Rise& RiseOf(std::int32_t level) {
  for (const Rise& r : kRises)
    if (level <= r.upTo) return r;
  // The last band reaches the largest int32, so the loop has already returned for every level.
  return kRises[std::size(kRises) - 1];
}

std::string OneDecimal(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.1f", v);
  return buf;
}

}  // namespace

// ---- texts ----

std::string MoneyTime::SegmentKey(std::size_t i) { return std::to_string(i) + "DayMoney"; }

std::string MoneyTime::AmountText(std::int64_t n) {
  struct Unit {
    double at;
    const char* suffix;
  };
  static constexpr Unit kUnits[] = {{1e15, "P"}, {1e12, "T"}, {1e9, "G"}, {1e6, "M"}, {1e3, "K"}};
  // The division is done in single precision, as the panel always did.
  const float f = static_cast<float>(n);
  // Largest unit first, so the first match is the right one: 1500 gives "1.5K", while 999 matches
  // none and stays "999".
  for (const Unit& u : kUnits)
    if (static_cast<double>(n) >= u.at) return OneDecimal(static_cast<double>(f / static_cast<float>(u.at))) + u.suffix;
  return std::to_string(n);
}

std::string MoneyTime::PriceText(std::int64_t v) {
  struct Unit {
    std::int64_t div;
    const char* suffix;
  };
  // The comparison below is strict, unlike the one in AmountText: 1000 reads "1000.0" and 1001
  // reads "1.0K".
  static constexpr Unit kUnits[] = {{1'000'000'000'000'000, "P"}, {1'000'000'000'000, "T"}, {1'000'000'000, "G"},
                                    {1'000'000, "M"},             {1'000, "K"}};
  // An integer quotient: the decimal always reads 0.
  for (const Unit& u : kUnits)
    if (v > u.div) return std::to_string(v / u.div) + ".0" + u.suffix;
  return std::to_string(v) + ".0";
}

std::string MoneyTime::RateText(std::int32_t level) {
  // The level is widened before the multiplication, so the product cannot overflow 32 bits.
  return std::to_string(static_cast<std::int64_t>(level) * 12) + "/10s";
}

// The rise for reaching this level, not the whole price; DayMoney adds it to the price just paid.
// A band with equal bounds returns 0 without drawing, so the price stands still there.
std::int64_t MoneyTime::DayNeedMoney(std::int32_t Level) {
  const Rise& r = RiseOf(Level);
  return r.hi > r.lo ? engine::Random::Range(r.lo, r.hi) : 0;
}

// Replays the upgrades from level 2 with the lowest draw each time. For level 12 that is 235 + 9 *
// 200 + 2 * 300 = 2635; level 1 or less gives 235.
std::int64_t MoneyTime::LowestPrice(std::int32_t level) {
  std::int64_t p = 235;
  for (std::int32_t l = 2; l <= level; ++l) p += RiseOf(l).hi > RiseOf(l).lo ? RiseOf(l).lo : 0;
  return p;
}

// ---- reading the save soundly ----

std::optional<std::int64_t> MoneyTime::Balance() {
  // The callers that pay or buy return on nullopt before they touch the balance, so an unreadable
  // amount is not overwritten.
  const std::string t = GamePref::sInstance().MoneyNum().value_or("0");
  auto v = ParseWhole(t);
  if (!v || *v < 0) {
    engine::Log::Warning("MoneyNum \"" + t + "\" is not a whole number of coins of at least 0: nothing is paid or bought until it is");
    return std::nullopt;
  }
  return v;
}

std::int64_t MoneyTime::Price() {
  GamePref& pref = GamePref::sInstance();
  const std::string t = pref.DayNeedMoney().value_or("235");
  auto v = ParseWhole(t);
  // GamePref's getter has already turned unreadable text into 235 and a negative price into 0, so
  // the value left to repair here is 0.
  if (v && *v > 0) return *v;
  const std::int64_t fixed = LowestPrice(pref.DayMoneyLevel());
  engine::Log::Warning("DayNeedMoney \"" + t + "\" is not a price: set to " + std::to_string(fixed) +
                       ", the lowest it can be at income level " + std::to_string(pref.DayMoneyLevel()));
  // Stored as well as returned, so that tip_set, which reads the key itself, compares with the
  // same price.
  pref.DayNeedMoney(std::to_string(fixed));
  return fixed;
}

// A missing key is an ordinary 0 without a warning. Whole numbers are accepted as an integer or as
// text, and must fit the int32 elements of Moneys.
std::int32_t MoneyTime::SegmentValue(std::size_t i) const {
  engine::KeyValueStore& s = GamePref::Store();
  const std::string key = SegmentKey(i);
  auto type = s.TypeOf(key);
  if (!type) return 0;
  std::optional<std::int64_t> v;
  if (*type == engine::KeyValueStore::Type::Int) v = s.GetInt(key);
  else if (*type == engine::KeyValueStore::Type::Text) v = ParseWhole(s.GetString(key));
  if (v && *v >= 0 && *v <= std::numeric_limits<std::int32_t>::max()) return static_cast<std::int32_t>(*v);
  engine::Log::Warning("income segment " + key + " does not hold a whole number of coins of at least 0: counted as 0");
  return 0;
}

// ---- engine callbacks ----

void MoneyTime::Awake() {
  GamePref& pref = GamePref::sInstance();
  // Only a save without a period start gets one here. Otherwise the stored start stands, which is
  // how time spent with the game closed counts as income.
  if (!pref.Time1()) {
    t1 = KXDateTool::Now();
    pref.Time1(engine::Culture::FormatDeviceGeneral(t1));
  }
}

void MoneyTime::Start() {
  if (engine::SceneObject* k = engine::Find(GameKernel::kObjectName)) {
    GR = k->GetBehaviour<GameResources>();
    GK = k->GetBehaviour<GameKernel>();
  }
  tip_set();
  ShowPriceAndRate();
  GamePref& pref = GamePref::sInstance();
  std::int32_t last = pref.DayMoneyL();
  // Level 25 gives 975 entries; if DayMoneyL were 980, the list would be made 981 long.
  const std::size_t size = static_cast<std::size_t>(std::max(1000 - pref.Level(), 1));
  if (last < 0) {
    engine::Log::Warning("DayMoneyL " + std::to_string(last) + " is below 0: the income counts from segment 0");
    last = 0;
    pref.DayMoneyL(0);
  }
  // More upgrades in one period than the list holds grow the list: every segment keeps its coins.
  Moneys.assign(std::max(size, static_cast<std::size_t>(last) + 1), 0);
  // Entries above the current segment stay 0 whatever the store holds. The current one is worked
  // out again from DayMoneyP in AddMoney, so the stored values matter for the segments already
  // closed.
  for (std::size_t i = 0; i <= static_cast<std::size_t>(last); ++i) Moneys[i] = SegmentValue(i);
}

void MoneyTime::FixedUpdate() { AddTime(); }

// ---- accrual ----

void MoneyTime::AddTime() {
  SetText(Money_text, AmountText(money));
  GamePref& pref = GamePref::sInstance();
  const GamePref::Text time1 = pref.Time1();
  if (time1) {
    t2 = KXDateTool::Now();
    // The text is parsed only when it differs from the one last seen, so a new Time1 written by
    // Collect or SetMoney is picked up on the next step.
    if (*time1 != lastTime1_) {
      if (auto parsed = engine::Culture::ParseDeviceGeneral(*time1)) {
        t1 = *parsed;
      } else {
        // The ticks already counted stay counted: the period goes on from where they end.
        const std::int32_t counted = std::max(pref.DayMoneyH(), 0);
        // With 30 ticks counted the start is put 300 seconds back, so Num comes out as 30 again
        // and AddMoney credits nothing twice.
        t1 = t2.AddSeconds(-kTickSeconds * counted);
        engine::Log::Warning("Time1 \"" + *time1 + "\" is not a date and time: the income period goes on from now, " +
                             std::to_string(counted) + " ticks already counted");
        pref.Time1(engine::Culture::FormatDeviceGeneral(t1));
      }
      // Read back from the store, so that a start rewritten just above is not parsed again on the
      // next step.
      lastTime1_ = pref.Time1().value_or("");
    }
    const double elapsed =
        static_cast<double>(t2.TicksSince(t1)) / static_cast<double>(engine::DateTime::kTicksPerSecond);
    if (elapsed < 0) {
      // The clock was set back: nothing accrues until it passes the period's start again.
      if (!clockBackReported_)
        engine::Log::Warning("the clock reads " + engine::Culture::FormatDeviceGeneral(t2) +
                             ", before the income period began at " + *time1 + ": nothing accrues until then");
      clockBackReported_ = true;
      hour = static_cast<std::int32_t>(DoTime / 3600);
      min = static_cast<std::int32_t>(DoTime % 3600 / 60);
      sec = static_cast<std::int32_t>(DoTime % 60);
      SetFill(Rate_im, 0);
      SetFill(AddTime_im, 0);
      // AddMoney still runs below; with no tick above the stored count it adds nothing but keeps
      // the total shown.
      Num = 0;
    } else if (elapsed <= static_cast<double>(DoTime)) {
      clockBackReported_ = false;
      const double remaining = static_cast<double>(DoTime) - elapsed;
      // A remaining 3725.9 seconds gives 1, 2 and 5, shown as "1:2:5" without leading zeros.
      hour = static_cast<std::int32_t>(static_cast<std::int64_t>(remaining) / 3600);
      min = static_cast<std::int32_t>(std::fmod(remaining, 3600.0) / 60.0);
      sec = static_cast<std::int32_t>(std::fmod(remaining, 60.0));
      SetFill(Rate_im, static_cast<float>(elapsed / 14400.0));
      // Whole ticks since the start: 125 seconds give 12 ticks, and the tick bar below stands at
      // 0.5.
      Num = static_cast<std::int32_t>(static_cast<std::int64_t>(elapsed) / 10);
      SetFill(AddTime_im, static_cast<float>(std::fmod(elapsed, kTickSeconds) / kTickSeconds));
    } else {
      clockBackReported_ = false;
      hour = min = sec = 0;
      SetFill(Rate_im, 1);
      // The cap of one period, 14400 seconds in ticks of 10: a longer absence earns no more until
      // the income is collected.
      Num = 1440;
      SetFill(AddTime_im, 0);
    }
    AddMoney();
  }
  SetText(AddTime_text, std::to_string(hour) + ":" + std::to_string(min) + ":" + std::to_string(sec));
}

void MoneyTime::AddMoney() {
  GamePref& pref = GamePref::sInstance();
  // DayMoneyH is the number of ticks already credited in this period, DayMoneyP the part of them
  // that belongs to the current segment. A segment is a stretch at one income level, so an upgrade
  // does not revalue earlier ticks.
  std::int32_t h = pref.DayMoneyH();
  if (h < 0) {
    // A negative count would credit ticks again, or ticks that never passed: the ticks up to now count as
    // counted, and the segments keep what they hold.
    engine::Log::Warning("DayMoneyH " + std::to_string(h) + " is below 0: the ticks up to now count as counted");
    h = std::max(Num, 0);
    pref.DayMoneyH(h);
  }
  if (h < Num) {
    // Every tick observed counts once, in the current segment.
    pref.DayMoneyH(Num);
    // With 12 counted and Num at 15, three ticks are added. After a restart the whole absence
    // arrives as one such difference, at the current income level.
    pref.DayMoneyP(pref.DayMoneyP() + (Num - h));
  }
  const std::size_t l = static_cast<std::size_t>(std::max(pref.DayMoneyL(), 0));
  if (l >= Moneys.size()) Moneys.resize(l + 1, 0);
  const double level12 = static_cast<double>(pref.DayMoneyLevel()) * 12.0;
  // Computed from all the segment's ticks instead of added tick by tick, so fractions are not
  // lost: at level 1 one tick is worth 1.2 and stored as 1, five are worth 6. Doubles and the
  // clamp keep the result within int32.
  const double value = level12 * static_cast<double>(pref.DayMoneyP()) / 10.0;
  Moneys[l] = value >= static_cast<double>(std::numeric_limits<std::int32_t>::max())
                  ? std::numeric_limits<std::int32_t>::max()
                  : static_cast<std::int32_t>(std::max(value, 0.0));
  // Summed in 64 bits, since several segments near the int32 limit would overflow a narrower sum.
  std::int64_t sum = 0;
  for (std::int32_t m : Moneys) sum += m;
  money = sum;
  SetText(AddMoney_text, AmountText(money));
}

// ---- buttons ----

void MoneyTime::DayMoney() {
  GamePref& pref = GamePref::sInstance();
  // The price is read first because Price may repair the stored one.
  const std::int64_t price = Price();
  const auto balance = Balance();
  if (!balance) return;
  // The balance must exceed the price, the same strict test tip_set uses, so the hint does not
  // announce a purchase that is refused here.
  if (price >= *balance) {
    engine::Log::Info("钱不够");
    return;
  }
  engine::Log::Info("升级成功");
  if (engine::ParticleSystem* ps = GamePool::JinBi金币粒子(this)) {
    ps->Object()->SetPosition({-1.5f, -4.5f, -10.f});
    ps->Object()->SetEulerAngles({-90.f, 0.f, 0.f});
  }
  if (pref.IsMusic()) GamePool::DayMoneyLevelUp日常收益升级(this);
  SetActive(tip, false);
  pref.MoneyNum(std::to_string(*balance - price));
  // Saved before the segment is closed: AddMoney recomputes only the current segment, so after a
  // restart a closed one can be recovered from its key alone.
  for (std::size_t i = 0; i < Moneys.size(); ++i) pref.SetInt(SegmentKey(i), Moneys[i]);
  // With no ticks since the last upgrade the current segment is worth nothing and is used again;
  // two upgrades within one tick open at most one new segment.
  if (pref.DayMoneyP() > 0) {
    pref.DayMoneyL(pref.DayMoneyL() + 1);
    if (static_cast<std::size_t>(pref.DayMoneyL()) >= Moneys.size()) Moneys.resize(static_cast<std::size_t>(pref.DayMoneyL()) + 1, 0);
  }
  // Only the segment's count restarts. DayMoneyH stays, or the ticks already credited would be
  // credited again at the new level.
  pref.DayMoneyP(0);
  pref.DayMoneyLevel(pref.DayMoneyLevel() + 1);
  // The level was raised first, so the rise is drawn for the new one: from level 1 at 235 the next
  // price is 435 to 534.
  pref.DayNeedMoney(std::to_string(price + DayNeedMoney(pref.DayMoneyLevel())));
  ShowPriceAndRate();
  if (GK) GK->tip_set();
}

void MoneyTime::AddDayMoney() {
  // Less than one full tick has passed, so there is nothing to collect.
  if (Num <= 0) return;
  // Uses the times of the last AddTime. At exactly 180 seconds the income is still paid at once;
  // above that the player chooses between the single and the triple payout.
  if (t2.TicksSince(t1) > kCollectAtOnceSeconds * engine::DateTime::kTicksPerSecond) {
    SetActive(Three_gb, true);
    return;
  }
  Collect(1, 1, false);
}

void MoneyTime::AddDayOneMoney() { Collect(1, 6, true); }

void MoneyTime::AddDayThreeMoney() {
  KXAd* ad = KXAd::sInstance();
  if (!ad || !ad->RewardAdIsReady()) return;
  // The callback may run after this behaviour is gone, so it holds a handle and pays only if that
  // still leads to the object.
  engine::Handle<MoneyTime> self(this);
  ad->RewardAdShow([self](bool) {
    if (MoneyTime* m = self.Get()) m->Collect(3, 7, true);
  });
}

void MoneyTime::Back() { SetActive(Three_gb, false); }

void MoneyTime::GetLevel() {
  GamePref& pref = GamePref::sInstance();
  pref.DayMoneyLevel(pref.DayMoneyLevel() + 1);
}

void MoneyTime::SetMoney() {
  // Pays the income once, without the sound, the flying coins or the panel handling of Collect.
  const auto balance = Balance();
  if (!balance) return;
  GamePref& pref = GamePref::sInstance();
  pref.MoneyNum(settle::AddCoins(std::to_string(*balance), money));
  // The new start and the zeroed DayMoneyH belong together: with the old start the paid ticks
  // would be credited again, and with the old count new ticks would go uncredited until they
  // passed it.
  pref.Time1(NowText());
  ResetSegments();
}

void MoneyTime::tip_set() {
  const std::string m = GamePref::sInstance().MoneyNum().value_or("0");
  const std::string p = GamePref::sInstance().DayNeedMoney().value_or("235");
  auto mv = ParseWhole(m), pv = ParseWhole(p);
  // Only switches the hint on; DayMoney switches it off. Unreadable texts leave it as it is,
  // without the warnings Balance and Price would log.
  if (mv && pv && *pv < *mv) SetActive(tip, true);
}

// The one payout path of the panel's buttons: pays the income times the factor and starts a new
// period. False means the balance was unreadable and nothing was changed.
bool MoneyTime::Collect(std::int64_t factor, int countArea, bool hidePanel) {
  const auto balance = Balance();
  if (!balance) return false;
  GamePref& pref = GamePref::sInstance();
  if (pref.IsMusic()) GamePool::BtnDown点击按钮(this);
  if (GR) GR->ThrowCoins(countArea, CanvasOf(Object()));
  pref.Time1(NowText());
  std::int64_t paid = 0;
  // A product beyond 64 bits pays the largest amount instead of wrapping to a negative one.
  if (__builtin_mul_overflow(money, factor, &paid)) paid = std::numeric_limits<std::int64_t>::max();
  pref.MoneyNum(settle::AddCoins(std::to_string(*balance), paid));
  // Zeroes every slot, not just those up to DayMoneyL, so later periods cannot load old coins from
  // a leftover key.
  for (std::size_t i = 0; i < Moneys.size(); ++i) pref.SetInt(SegmentKey(i), 0);
  std::fill(Moneys.begin(), Moneys.end(), 0);
  if (GK) GK->tip_set();
  tip_set();
  if (hidePanel) SetActive(Three_gb, false);
  pref.DayMoneyL(0);
  pref.DayMoneyH(0);
  pref.DayMoneyP(0);
  // Cleared at once, not on the next fixed step: a second press before then finds Num at 0 in
  // AddDayMoney, or pays 0 coins through the panel.
  money = 0;
  Num = 0;
  t1 = t2 = KXDateTool::Now();
  return true;
}

void MoneyTime::ResetSegments() {
  GamePref& pref = GamePref::sInstance();
  // The same clearing as in Collect, in the store and in memory, but Num and the times are left
  // for the next AddTime to renew.
  for (std::size_t i = 0; i < Moneys.size(); ++i) pref.SetInt(SegmentKey(i), 0);
  std::fill(Moneys.begin(), Moneys.end(), 0);
  pref.DayMoneyL(0);
  pref.DayMoneyH(0);
  pref.DayMoneyP(0);
  money = 0;
}

void MoneyTime::ShowPriceAndRate() {
  GamePref& pref = GamePref::sInstance();
  // Price may replace an unusable stored price here, so the text shows what an upgrade will really
  // cost.
  SetText(LevelUpNeedMoney_text, PriceText(Price()));
  SetText(SecMoney_text, RateText(pref.DayMoneyLevel()));
}
