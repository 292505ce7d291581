// KXAd: the one place through which game and framework code asks for ads: a banner at the top or bottom, a
// full-screen page ad and a rewarded video. It forwards every request to the active binding's ad service and
// adds a banner state that suppresses duplicate platform calls, the fallback from a rewarded ad to a page ad,
// an answer that always arrives later (through the delayed calls, never inside the request), a real-time
// stamp for pacing page ads, and a log line for every decision. It lives on its own persistent object "__KXAd".
#pragma once
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "framework/platform/KXInterface.h"

class KXAd : public engine::Behaviour {
 public:
  static constexpr const char* kObjectName = "__KXAd";

  // The single instance, created on first use (again after its object was destroyed).
  static KXAd* sInstance();

  void BannerAdShow(bool aBottom);
  void BannerAdDestroy();
  // True when the platform has a rewarded ad or, as a substitute, a page ad loaded.
  bool RewardAdIsReady();
  // Shows a rewarded ad, else a page ad, else nothing; later answers aBonusAction (may be null) with whether
  // an ad was started.
  void RewardAdShow(KXBoolAction aBonusAction);
  bool PageAdIsReady();
  // Shows a page ad now if one is loaded, bypassing any pacing; later answers aBonusAction (may be null).
  void __不要直接调用PageAdShowNow立刻无条件显示(KXBoolAction aBonusAction);

  // At least 40 seconds of real time since the latest ad request (true right after start-up).
  static bool IsPageAfter40Sec();
  static void UpdatePageOpenTime();
  // The next return of the application to the foreground is not treated as a foreground event.
  void SkipNextBGSelfAd();

  // The build's target platform; both false on the desktop.
  bool pIsAndroid() const;
  bool pIsIphone() const;

  bool BannerShowed() const { return mBannerShowed; }
  bool BannerLastIsBottom() const { return mBannerLastIsBottom; }

  // Real time of the latest page or rewarded request.
  static float sPageLastOpenTime;

  void Awake() override;

 private:
  static IKXAD* Platform();
  static void Answer(const KXBoolAction& aBonusAction, bool ret);

  static engine::Handle<KXAd> _sInstance;
  bool mBannerShowed = false;
  bool mBannerLastIsBottom = false;
};

// KXGameShowPageAd: a marker a scene may carry. It does nothing while the game plays; outside play (an
// object built before the engine runs) it keeps its object named "KXGameShowPageAd".
class KXGameShowPageAd : public engine::Behaviour {
 public:
  static constexpr const char* kObjectName = "KXGameShowPageAd";
  void Awake() override;
};
