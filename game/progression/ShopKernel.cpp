// The skin shop's buttons, markers and tier markers.
#include "game/progression/ShopKernel.h"

#include <charconv>

#include "engine/Engine.h"
#include "engine/log/Log.h"
#include "engine/core/SceneObject.h"
#include "game/progression/GamePool.h"
#include "game/progression/GamePref.h"

namespace {

void Show(engine::SceneObject* o, bool on) {
  if (o) o->SetActive(on);
}

engine::SceneObject* At(const std::vector<engine::SceneObject*>& v, int i) {
  return i >= 0 && static_cast<size_t>(i) < v.size() ? v[static_cast<size_t>(i)] : nullptr;
}

// Each tier's stock counter, lowered when one of its skins is bought.
void LowerCounter(int skin) {
  // The tier bounds 3, 8 and 15 must match those in Price: skin 8 costs 6000 and lowers
  // Count600数量, skin 9 costs 10000 and lowers Count1000数量.
  GamePref& p = GamePref::sInstance();
  if (skin <= 3) p.Count200数量(p.Count200数量() - 1);
  else if (skin <= 8) p.Count600数量(p.Count600数量() - 1);
  else if (skin <= 15) p.Count1000数量(p.Count1000数量() - 1);
  else p.Count2500数量(p.Count2500数量() - 1);
}

}  // namespace

std::optional<std::int64_t> ShopKernel::Balance() {
  // A balance that was never stored counts as "0"; a stored empty text is refused below.
  const std::string t = GamePref::sInstance().MoneyNum().value_or("0");
  std::int64_t v = 0;
  auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  // from_chars stops at the first character that is no digit, so the end pointer is compared too:
  // "12a" is refused instead of read as 12.
  if (t.empty() || ec != std::errc() || p != t.data() + t.size() || v < 0) {
    engine::Log::Warning("MoneyNum \"" + t + "\" is not a whole number of coins of at least 0: the shop sells nothing until it is");
    return std::nullopt;
  }
  return v;
}

std::int64_t ShopKernel::Price(int skin) {
  if (skin <= 0) return 0;
  if (skin <= 3) return 2000;
  if (skin <= 8) return 6000;
  if (skin <= 15) return 10000;
  return 25000;
}

std::string ShopKernel::OwnKey(int skin) { return "Player" + std::to_string(skin); }

void ShopTip::Refresh() {
  // An unreadable balance counts as 0 here, which hides the markers of all four tiers.
  const std::int64_t b = ShopKernel::Balance().value_or(0);
  auto set = [](const std::vector<engine::SceneObject*>& v, bool on) {
    for (engine::SceneObject* o : v) Show(o, on);
  };
  set(tip_200, b >= 2000);
  set(tip_600, b > 5999);
  set(tip_1000, b > 9999);
  set(tip_2500, b > 24999);
}

void ShopKernel::Start() {
  GamePref& pref = GamePref::sInstance();
  // Written at each start, so skin 0 counts as owned before the loop below decides which price
  // tags to show.
  pref.SetInt(OwnKey(0), 1);
  const int selected = pref.SphereNum();
  for (int i = 0; static_cast<size_t>(i) < BuyOk.size(); ++i) {
    if (i == selected) {
      Show(At(NotOk, i), false);
      Show(At(BuyOk, i), true);
    }
    Show(At(NeedMoney, i), pref.GetIntDefault(OwnKey(i), 0) != 1);
  }
  st = Object()->GetBehaviour<ShopTip>();
}

bool ShopKernel::Tagged(int skin) const {
  engine::SceneObject* tag = At(NeedMoney, skin);
  return tag && tag->ActiveSelf();
}

void ShopKernel::Press(int skin) {
  GamePref& pref = GamePref::sInstance();
  if (skin <= 0) {
    pref.SphereNum(0);
    UIt();
    return;
  }
  if (skin >= kSkins) return;
  const std::int64_t price = Price(skin);
  // Ownership is judged by the price tag, not by the store, so Start must have set the tags before
  // a press. With 6000 coins skin 4 passes (6000 > 5999) and leaves 0; with 5999 nothing is
  // changed.
  if (Tagged(skin)) {
    const auto balance = Balance();
    if (balance && *balance > price - 1) {
      LowerCounter(skin);
      pref.MoneyNum(std::to_string(*balance - price));
      pref.SetInt(OwnKey(skin), 1);
      // Hiding the tag is what makes the second Tagged test below false, so a purchase goes on to
      // select the skin in the same press.
      Show(At(NeedMoney, skin), false);
      if (st) st->Refresh();
    }
  }
  if (!Tagged(skin)) {
    pref.SphereNum(skin);
    UIt();
  }
}

#define SHOP_BUTTON(n) \
  void ShopKernel::NotP##n() { Press(n); }
void ShopKernel::NotP() { Press(0); }
SHOP_BUTTON(1) SHOP_BUTTON(2) SHOP_BUTTON(3) SHOP_BUTTON(4) SHOP_BUTTON(5) SHOP_BUTTON(6) SHOP_BUTTON(7)
SHOP_BUTTON(8) SHOP_BUTTON(9) SHOP_BUTTON(10) SHOP_BUTTON(11) SHOP_BUTTON(12) SHOP_BUTTON(13) SHOP_BUTTON(14)
SHOP_BUTTON(15) SHOP_BUTTON(16) SHOP_BUTTON(17) SHOP_BUTTON(18) SHOP_BUTTON(19) SHOP_BUTTON(20) SHOP_BUTTON(21)
SHOP_BUTTON(22) SHOP_BUTTON(23)
#undef SHOP_BUTTON

void ShopKernel::UIt() {
  const int selected = GamePref::sInstance().SphereNum();
  // Unlike Start, this sets both markers of each skin, so the earlier selection is cleared as the
  // new one appears.
  for (int i = 0; i < static_cast<int>(BuyOk.size()); ++i) {
    Show(At(BuyOk, i), i == selected);
    Show(At(NotOk, i), i != selected);
  }
}

void ShopKernel::Back返回() {
  if (GamePref::sInstance().IsMusic()) GamePool::BtnDown点击按钮(this);
  engine::Engine::Get().Scenes().Load("main");
}
