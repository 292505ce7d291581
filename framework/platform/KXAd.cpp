// The ad orchestrator and the page-ad marker.
#include "framework/platform/KXAd.h"

#include "engine/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "framework/core/KXDelay.h"
#include "framework/core/KXLog.h"
#include "framework/platform/KXApplicationPause.h"

// Each request fetches the binding's ad service anew through Platform(). Banner calls are filtered
// by the two banner fields, while the page and rewarded requests stamp a shared time, test what is
// loaded, start at most one ad and hand the outcome to Answer. The instance is held by a handle,
// which is tested on every access so that a lost object leads to a new one.
engine::Handle<KXAd> KXAd::_sInstance;
// Starting at -40 makes the 40-second test pass at time zero: 0 - (-40) = 40.
float KXAd::sPageLastOpenTime = -40.0f;

KXAd* KXAd::sInstance() {
  if (!_sInstance) {
    engine::SceneObject* host = engine::SceneObject::Create(kObjectName);
    engine::MarkPersistent(host);
    _sInstance = engine::Handle<KXAd>(host->AddBehaviour<KXAd>());
  }
  return _sInstance.Get();
}

IKXAD* KXAd::Platform() { return KXInterface::sInstance()->ad(); }

void KXAd::Awake() {
  // Gives the platform an early chance to start loading a page ad; the answer does not matter yet.
  (void)Platform()->PageAdIsReady();
}

void KXAd::BannerAdShow(bool aBottom) {
  // Repeating the same side does nothing; changing sides destroys the old banner first. Bottom,
  // bottom, top reaches the platform as show, destroy, show.
  if (mBannerShowed && mBannerLastIsBottom == aBottom) return;
  if (mBannerShowed) BannerAdDestroy();
  mBannerShowed = true;
  mBannerLastIsBottom = aBottom;
  Platform()->BannerAdShow(aBottom);
}

void KXAd::BannerAdDestroy() {
  if (!mBannerShowed) return;
  mBannerShowed = false;
  Platform()->BannerAdDestroy();
}

bool KXAd::RewardAdIsReady() {
  IKXAD* p = Platform();
  // The same two checks, in the same order, as RewardAdShow uses to choose its ad.
  return p->RewardAdIsReady() || p->PageAdIsReady();
}

bool KXAd::PageAdIsReady() { return Platform()->PageAdIsReady(); }

void KXAd::Answer(const KXBoolAction& aBonusAction, bool ret) {
  if (!aBonusAction) return;
  // Never inside the request: the caller may still change its own state after the call returns.
  KXDelay::DelayCall(0.0f, [aBonusAction, ret] { aBonusAction(ret); });
}

void KXAd::RewardAdShow(KXBoolAction aBonusAction) {
  KXLog::Log("调用了RewardAdShow()");
  // Stamped before looking for an ad, so even a request that shows nothing restarts the 40
  // seconds.
  UpdatePageOpenTime();
  bool ret = false;
  IKXAD* p = Platform();
  if (p->RewardAdIsReady()) {
    ret = true;
    KXLog::Log("激励有缓存，直接 显示激励广告 RewardAdShow()");
    // The platform's own result is dropped. The caller gets ret, which says an ad was requested,
    // not that it was watched to the end.
    p->RewardAdShow([](bool) {});
  } else if (p->PageAdIsReady()) {
    ret = true;
    KXLog::Log("插页有缓存 间接 __不要直接调用PageAdShowNow立刻无条件显示()");
    p->__不要直接调用PageAdShowNow立刻无条件显示([](bool) {});
  } else {
    KXLog::Log("激励和插页都无缓存 不会显示任何广告");
  }
  Answer(aBonusAction, ret);
}

void KXAd::__不要直接调用PageAdShowNow立刻无条件显示(KXBoolAction aBonusAction) {
  KXLog::Log("调用了 __不要直接调用PageAdShowNow立刻无条件显示()");
  UpdatePageOpenTime();
  bool ret = false;
  IKXAD* p = Platform();
  if (p->PageAdIsReady()) {
    ret = true;
    KXLog::Log("插页有缓存，会显示插页广告  __不要直接调用PageAdShowNow立刻无条件显示()");
    p->__不要直接调用PageAdShowNow立刻无条件显示([](bool) {});
  } else {
    KXLog::Log("__不要直接调用PageAdShowNow立刻无条件显示() 不会显示任何东西");
  }
  Answer(aBonusAction, ret);
}

bool KXAd::IsPageAfter40Sec() {
  // With a stamp of 100 this turns true at 140.
  return static_cast<float>(engine::Time::RealtimeSinceStartup()) - sPageLastOpenTime >= 40.0f;
}

void KXAd::UpdatePageOpenTime() { sPageLastOpenTime = static_cast<float>(engine::Time::RealtimeSinceStartup()); }

void KXAd::SkipNextBGSelfAd() { KXForegroundEvent::SkipNextBGEvent(); }

bool KXAd::pIsAndroid() const {
#if defined(__ANDROID__)
  return true;
#else
  return false;
#endif
}

bool KXAd::pIsIphone() const {
#if defined(VELMORA_TARGET_IOS)
  return true;
#else
  return false;
#endif
}

void KXGameShowPageAd::Awake() {
  engine::Engine* e = engine::Engine::Current();
  bool playing = e && e->Started();
  // No engine, or one not yet started, counts as not playing.
  if (!playing && Object()->Name() != kObjectName) Object()->SetName(kObjectName);
}
