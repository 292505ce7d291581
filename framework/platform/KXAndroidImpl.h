// KXAndroidImpl: the phone build's binding. Ads go to the native plugin object (KXAndroidClass) through the
// Java bridge, events to the vendor analytics SDKs and the plugin, rating and the catalogue to their
// dialogues. Bridge failures (a missing class, a Java exception) pass to the caller as engine::BridgeError.
#pragma once
#include <functional>

#include "framework/platform/KXImpl.h"
#include "framework/platform/analytics/KXAndroidEvent.h"

class KXAndroidAD : public IKXAD {
 public:
  void BannerAdShow(bool aBottom) override;
  void BannerAdDestroy() override;
  bool RewardAdIsReady() override;
  // Shows only when the plugin reports a loaded ad; answers at once either way.
  void RewardAdShow(KXBoolAction aBonusAction) override;
  bool PageAdIsReady() override;
  void __不要直接调用PageAdShowNow立刻无条件显示(KXBoolAction aBonusAction) override;
};

class KXAndroidRATE : public IKXRATE {
 public:
  void Rate() override;
};

class KXAndroidMoreapps : public IKXMoreApps {
 public:
  void Open() override;
};

class KXAndroidImpl : public KXImpl<KXAndroidAD, KXAndroidEvent, KXAndroidRATE, KXAndroidMoreapps> {
 public:
  KXAndroidImpl();
};
