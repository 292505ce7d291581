// The Android binding and its ad, rating and catalogue services.
#include "framework/platform/KXAndroidImpl.h"

#include "engine/log/Log.h"
#include "framework/core/KXLog.h"
#include "framework/platform/KXAndroidClass.h"
#include "framework/platform/review/KXReview.h"

// Forwards ad requests to the shared KXAndroidClass plugin object, and rating and the catalogue to
// KXReview and KXGoogleMoreapps. The ad class keeps no state: each call fetches the plugin object
// again. Both show methods ask for readiness first, start an ad only on a yes, then pass that
// answer on.
KXAndroidImpl::KXAndroidImpl() { KXLog::Log("KXAndroidImpl()"); }

void KXAndroidAD::BannerAdShow(bool aBottom) { KXAndroidClass::GetInstance().BannerAdShow(aBottom); }

void KXAndroidAD::BannerAdDestroy() { KXAndroidClass::GetInstance().BannerAdDestroy(); }

bool KXAndroidAD::RewardAdIsReady() { return KXAndroidClass::GetInstance().RewardAdIsReady(); }

bool KXAndroidAD::PageAdIsReady() { return KXAndroidClass::GetInstance().PageAdIsReady(); }

void KXAndroidAD::RewardAdShow(KXBoolAction aBonusAction) {
  bool shown = RewardAdIsReady();
  if (shown) KXAndroidClass::GetInstance().RewardAdShow();
  // Runs right after the show call, so true means an ad was started, not that it was watched to
  // the end.
  if (aBonusAction) aBonusAction(shown);
}

void KXAndroidAD::__不要直接调用PageAdShowNow立刻无条件显示(KXBoolAction aBonusAction) {
  bool shown = PageAdIsReady();
  if (shown) KXAndroidClass::GetInstance().PageAdShow();
  if (aBonusAction) aBonusAction(shown);
}

void KXAndroidRATE::Rate() { KXReview::myReviewByEmailOrStore(); }

void KXAndroidMoreapps::Open() { KXGoogleMoreapps::Open(); }
