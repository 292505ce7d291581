// The autopilot's meta-game: the idle income, the shop and the income upgrades, played through the
// interface driver one action every few frames, as a player would.
#include "app/AutopilotMeta.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdlib>

#include "engine/Engine.h"
#include "engine/clock/WallClock.h"
#include "engine/core/SceneObject.h"
#include "engine/device/Device.h"
#include "engine/ui/UIDriver.h"
#include "framework/platform/KXAd.h"
#include "game/progression/GamePref.h"
#include "game/progression/MoneyTime.h"
#include "game/progression/SetupCon.h"
#include "game/progression/ShopKernel.h"
#include "game/race/GameKernel.h"
#include "scenes/Interface.h"
#include "scenes/MetaUI.h"
#include "scenes/ShopScene.h"

namespace app {

namespace {

constexpr int kPace = 20;          // frames between two actions
constexpr int kUpgradesPerMenu = 3;

// Splits at the first slash: "A/B/C" finds the root "A" and then asks it for the child "B/C".
// Without a slash the root itself is the answer, and an unknown root gives null.
engine::SceneObject* At(const std::string& path) {
  const size_t slash = path.find('/');
  engine::SceneObject* root = engine::Find(path.substr(0, slash));
  return root && slash != std::string::npos ? root->FindChild(path.substr(slash + 1)) : root;
}

bool Shown(const char* path) {
  engine::SceneObject* o = At(path);
  return o && o->ActiveInHierarchy();
}

// Reads the leading whole number of a stored text, so "12.5" gives 12. The fallback comes back
// when there is no text, and also when no number can be read, because from_chars leaves v
// untouched on failure.
std::int64_t Whole(const GamePref::Text& t, std::int64_t fallback) {
  if (!t) return fallback;
  std::int64_t v = fallback;
  std::from_chars(t->data(), t->data() + t->size(), v);
  return v;
}

}  // namespace

AutopilotMeta::AutopilotMeta(engine::Engine& engine, int idleMinutes, std::uint64_t seed, Progress progress)
    : engine_(engine), idleMinutes_(idleMinutes), progress_(std::move(progress)) {
  rng_.Seed(seed ^ 0x1d1e5eedULL);
  // Unset, the variable leaves shotsDir_ empty, and ShotWanted then answers false for every name.
  if (const char* dir = std::getenv("VELMORA_META_SHOTS")) shotsDir_ = dir;
}

std::int64_t AutopilotMeta::Balance() { return Whole(GamePref::sInstance().MoneyNum(), 0); }

// Goes by index from 1 and returns the first unowned skin the balance covers, so it is the
// cheapest only as far as prices rise with the index. A balance equal to the price is enough.
int AutopilotMeta::AffordableSkin(std::int64_t balance) {
  for (int i = 1; i < ShopKernel::kSkins; ++i)
    if (GamePref::sInstance().GetIntDefault(ShopKernel::OwnKey(i), 0) != 1 && balance >= ShopKernel::Price(i)) return i;
  return -1;
}

void AutopilotMeta::NewMenu() {
  // The menu's own counts restart below, but idle_ and spent_ keep running, since they cover the
  // time since the last JSON line and only the Take calls clear them.
  if (idleMinutes_ > 0) engine::WallClock::Advance(std::chrono::minutes(idleMinutes_));
  step_ = Step::Collect;
  frames_ = 0;
  upgrades_ = 0;
  shopDone_ = inShop_ = tripled_ = false;
  wait_ = 0;
  menuIdle_ = menuSpent_ = 0;
}

std::int64_t AutopilotMeta::TakeIdlePaid() { return std::exchange(idle_, 0); }
std::int64_t AutopilotMeta::TakeSpent() { return std::exchange(spent_, 0); }

bool AutopilotMeta::Press(const std::string& path) {
  std::string err;
  if (engine::UIDriver::Tap(path, &err)) return true;
  progress_("cannot press " + path + ": " + err);
  return false;
}

// An existing file counts as done, so there is one picture for each name and language, across runs
// too.
bool AutopilotMeta::ShotWanted(const char* name) const {
  return !shotsDir_.empty() &&
         !engine::Files::Exists(shotsDir_ + "/" + name + (Language::UseChinese() ? "-cn" : "-en") + ".png");
}

void AutopilotMeta::Shot(const char* name) {
  if (!ShotWanted(name)) return;
  std::string path = shotsDir_ + "/" + name + (Language::UseChinese() ? "-cn" : "-en") + ".png", err;
  if (engine_.GetBackend().Capture(path, err)) progress_("saved " + path);
  else progress_("cannot save " + path + ": " + err);
}

bool AutopilotMeta::InMenu(GameKernel&) {
  // An action is followed by a pause, as a player's would be; with nothing to do the race starts at once.
  if (wait_ > 0) {
    // With a wait of 20, twenty calls end here and the next one acts. These calls do not advance
    // frames_, which counts only the looks between pauses.
    --wait_;
    return true;
  }
  ++frames_;
  engine::SceneObject* panel = At(scenes::kIncomePanel);
  MoneyTime* mt = panel ? panel->GetBehaviour<MoneyTime>() : nullptr;
  GamePref& pref = GamePref::sInstance();
  // Steps that press nothing run on within the same call: with no income, skin or upgrade to go
  // for and no picture wanted, Collect, Shop and Upgrade reach Done at once. A step that sets
  // wait_ ends the loop.
  while (step_ != Step::Done && wait_ == 0) {
    switch (step_) {
      case Step::Collect:
        if (ShotWanted("income") && frames_ < kPace) {
          wait_ = kPace;  // the panel shows the time that passed after a few steps
          // Moves the count past the test above, so that this wait for the picture happens once
          // per menu.
          frames_ = kPace;
          break;
        }
        // The picture shows the income waiting (a first run has none yet).
        if (mt && mt->money > 0) Shot("income");
        // Shop is the default next step; only a successful press on the collect control replaces
        // it with AwaitCollect.
        step_ = Step::Shop;
        if (mt && mt->Num > 0 && mt->money > 0) {
          // Balance and period start must be noted before the press: the payout is measured
          // against the one, and its arrival recognised by a change in the other.
          before_ = Balance();
          time1_ = pref.Time1().value_or("");
          if (Press(scenes::kIncomeCollectControl)) {
            step_ = Step::AwaitCollect;
            wait_ = kPace;
          }
        }
        break;
      case Step::AwaitCollect:
        if (Shown(scenes::kChoicePanel)) {
          Shot("choice");
          // Now and then the rewarded ad for three times; when no ad is ready, the single payout.
          const bool three = !tripled_ && rng_.Range(0, 100) < 30 && KXAd::sInstance()->RewardAdIsReady();
          tripled_ = tripled_ || three;
          Press(three ? scenes::kChoiceThreeControl : scenes::kChoiceOneControl);
          // The step stays AwaitCollect, so a choice panel that is still open after the pause is
          // pressed again.
          wait_ = kPace;
        } else if (pref.Time1().value_or("") != time1_ || frames_ > kPace * 60) {
          // Collected: a new period began.
          const std::int64_t paid = Balance() - before_;
          idle_ += paid;
          menuIdle_ += paid;
          step_ = Step::Shop;
        } else {
          wait_ = kPace;  // the ad is still up, or the payout not yet made
        }
        break;
      case Step::Shop:
        // Set first so that a failed press goes on to the upgrades. When the shop does open, the
        // step returns to Shop, and back in the menu shopDone_ leads it here and past the
        // purchase.
        step_ = Step::Upgrade;
        if (!shopDone_ && AffordableSkin(Balance()) >= 0) {
          before_ = Balance();
          inShop_ = Press(scenes::kShopControl);
          // InShop counts its own frames from zero with the same counter.
          frames_ = 0;
          if (inShop_) {
            step_ = Step::Shop;
            wait_ = kPace;
          }
        }
        break;
      case Step::Upgrade: {
        // An upgrade is booked on the look after its press, once the balance has moved: from 1000
        // to 765 adds 235 to both counts. The third press is booked this way too, before the step
        // moves on.
        if (upgrades_ > 0 && before_ != Balance()) {
          spent_ += before_ - Balance();
          menuSpent_ += before_ - Balance();
        }
        before_ = Balance();
        const std::int64_t price = Whole(pref.DayNeedMoney(), 235);
        // Strictly less: a balance of exactly the price buys nothing. The press counts even if it
        // fails, so a menu makes at most three attempts.
        if (mt && upgrades_ < kUpgradesPerMenu && price < Balance()) {
          ++upgrades_;
          Press(scenes::kIncomeUpgradeControl);
          wait_ = kPace;
        } else if (ShotWanted("settings")) {
          step_ = Step::Settings;
          Press(scenes::kSettingsControl);
          wait_ = kPace;
        } else {
          step_ = Step::Done;
        }
        break;
      }
      case Step::Settings:
        Shot("settings");
        Press(scenes::kSettingsCloseControl);
        step_ = Step::Done;
        wait_ = kPace;
        break;
      case Step::Done: break;
    }
  }
  // After the settings are closed the step is already Done, but the race still waits until the
  // last pause has run out.
  return step_ != Step::Done || wait_ > 0;
}

bool AutopilotMeta::InShop() {
  if (!engine_.Scenes().FindLoaded("shop")) return false;
  // Acts on every twentieth frame and holds the run in the shop in between.
  if (++frames_ % kPace != 0) return true;
  const int skin = AffordableSkin(Balance());
  // Buying is tried at frames 20 to 180, again after a failed press; from frame 200 the visit ends
  // without a purchase.
  if (!shopDone_ && skin >= 0 && frames_ < kPace * 10) {
    // One skin per visit: buying selects it, and the next race rides it.
    before_ = Balance();
    if (Press(scenes::ShopSkinControl(skin))) shopDone_ = true;
    return true;
  }
  if (shopDone_ && before_ != Balance()) {
    spent_ += before_ - Balance();
    menuSpent_ += before_ - Balance();
    // If the back control has to be pressed again 20 frames later, the purchase is not booked
    // twice.
    before_ = Balance();
  }
  Shot("shop");
  // Set even when nothing was bought, or the menu's Shop step would open the shop again.
  shopDone_ = true;
  Press(scenes::kShopBackControl);
  return true;
}

}  // namespace app
