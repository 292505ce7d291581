// KXEmptyAD: the ad service of the empty binding. Every ad is ready and every show succeeds at once without
// showing anything; banners do nothing.
#pragma once
#include "framework/platform/KXInterface.h"

class KXEmptyAD : public IKXAD {
 public:
  void BannerAdShow(bool /*aBottom*/) override {}
  void BannerAdDestroy() override {}
  bool RewardAdIsReady() override { return true; }
  void RewardAdShow(KXBoolAction aBonusAction) override {
    if (aBonusAction) aBonusAction(true);
  }
  bool PageAdIsReady() override { return true; }
  void __不要直接调用PageAdShowNow立刻无条件显示(KXBoolAction aBonusAction) override {
    if (aBonusAction) aBonusAction(true);
  }
};
