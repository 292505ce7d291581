// The simulated ad network of the desktop binding.
#include "framework/platform/KXStandaloneAD.h"

#include <exception>
#include <string>

#include "engine/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "framework/core/KXLog.h"
#include "framework/platform/KXAd.h"
#include "framework/platform/KXMsg.h"

namespace {

float RealNow() { return static_cast<float>(engine::Time::RealtimeSinceStartup()); }

// A canvas root of that name that is not on its way out, in the persistent scene or a loaded one.
engine::SceneObject* FindCanvas(std::string_view name) {
  engine::Engine* e = engine::Engine::Current();
  if (!e) return nullptr;
  auto inScene = [&](engine::Scene* s) -> engine::SceneObject* {
    if (!s) return nullptr;
    for (size_t i = 0; i < s->RootCount(); ++i) {
      engine::SceneObject* r = s->Root(i);
      if (r->Name() == name && !r->IsPendingDestroy() && !r->IsDestroyed()) return r;
    }
    return nullptr;
  };
  // The persistent scene first, where the canvases live; walked in place, as the autopilot asks every frame.
  if (engine::SceneObject* r = inScene(e->Scenes().Persistent())) return r;
  for (engine::Scene* s : e->Scenes().Loaded())
    if (engine::SceneObject* r = inScene(s)) return r;
  return nullptr;
}

void DestroyCanvas(std::string_view name) {
  // Both banners may have been requested within one frame; take every copy.
  while (engine::SceneObject* o = FindCanvas(name)) engine::Destroy(o);
}

// Instantiates the packaged canvas under its name, marked to survive scene loads; none (with a clear line in
// the engine log) when the template is not registered.
engine::SceneObject* ShowCanvas(const char* name) {
  engine::Engine* e = engine::Engine::Current();
  engine::TemplateRef t = e ? e->Res().LoadTemplate(name) : nullptr;
  if (!t) {
    engine::Log::Error(std::string("KXStandaloneAD: the ad canvas \"") + name + "\" is not a packaged resource");
    return nullptr;
  }
  engine::SceneObject* o = engine::Instantiate(*t);
  o->SetName(name);
  engine::MarkPersistent(o);
  return o;
}

engine::Button* ButtonAt(engine::SceneObject* canvas, std::string_view path) {
  engine::SceneObject* o = canvas->FindChild(path);
  engine::Button* b = o ? o->GetBehaviour<engine::Button>() : nullptr;
  if (!b)
    engine::Log::Error("KXStandaloneAD: the ad canvas \"" + canvas->Name() + "\" has no button at \"" +
                       std::string(path) + "\"");
  return b;
}

// Runs the game's callback; what it throws is logged, not passed into the button's click.
void CallGuarded(const KXBoolAction& cb, bool b) {
  if (!cb) return;
  try {
    cb(b);
  } catch (const std::exception& ex) {
    engine::Log::Error(std::string("KXStandaloneAD: the ad callback failed: ") + ex.what());
  } catch (...) {
    engine::Log::Error("KXStandaloneAD: the ad callback failed");
  }
}

const char* TypeName(KXStandaloneAD::RewardAdType t) {
  switch (t) {
    case KXStandaloneAD::RewardAdType::Self: return "Self";
    case KXStandaloneAD::RewardAdType::Video: return "Video";
    default: return "None";
  }
}

}  // namespace

KXStandaloneAD::KXStandaloneAD()
    : mRange([](int a, int b) { return engine::Random::Range(a, b); }), mAlive(std::make_shared<bool>(true)) {}

KXStandaloneAD::~KXStandaloneAD() { *mAlive = false; }

bool KXStandaloneAD::Roll() { return mRange(0, 100) <= 65; }

bool KXStandaloneAD::KindIsReady(bool& aLoaded) {
  if (aLoaded) return true;
  if (Roll()) aLoaded = true;
  return aLoaded;
}

bool KXStandaloneAD::_mySelfIsAdReady() { return KindIsReady(_mSelfIsReady); }
bool KXStandaloneAD::_myVideoIsAdReady() { return KindIsReady(mVideoIsReady); }
bool KXStandaloneAD::_myPageIsAdReady() { return KindIsReady(_mPageIsReady); }
bool KXStandaloneAD::PageAdIsReady() { return _myPageIsAdReady(); }

bool KXStandaloneAD::_mySelfIsAdShowing() const { return FindCanvas(kSelfAdCanvas) != nullptr; }
bool KXStandaloneAD::_myVideoIsAdShowing() const { return FindCanvas(kVideoAdCanvas) != nullptr; }
bool KXStandaloneAD::_myPageIsAdShowing() const { return FindCanvas(kPageAdCanvas) != nullptr; }

const char* KXStandaloneAD::ShownFullScreenCanvas() {
  for (const char* name : {kSelfAdCanvas, kVideoAdCanvas, kPageAdCanvas})
    if (FindCanvas(name)) return name;
  return nullptr;
}

void KXStandaloneAD::BannerAdShow(bool aBottom) {
  BannerAdDestroy();
  KXLog::Log("aBottom=", aBottom);
  engine::SceneObject* canvas = ShowCanvas(aBottom ? kBannerBottomCanvas : kBannerTopCanvas);
  if (!canvas) return;
  if (engine::Button* close = ButtonAt(canvas, kBannerCloseButton))
    // Through the orchestrator, so that its banner state is cleared; it then destroys the canvas here.
    close->onClick.AddListener([] { KXAd::sInstance()->BannerAdDestroy(); });
}

void KXStandaloneAD::BannerAdDestroy() {
  DestroyCanvas(kBannerTopCanvas);
  DestroyCanvas(kBannerBottomCanvas);
}

bool KXStandaloneAD::RewardAdIsReady() {
  if (_mRewardAdType == RewardAdType::None)
    _mRewardAdType = mRange(0, 2) == 0 ? RewardAdType::Self : RewardAdType::Video;
  bool ready = _mRewardAdType == RewardAdType::Self ? _mySelfIsAdReady() : _myVideoIsAdReady();
  if (!ready) _mRewardAdType = RewardAdType::None;
  return ready;
}

void KXStandaloneAD::RewardAdShow(KXBoolAction aBonusAction) {
  std::weak_ptr<bool> alive = mAlive;
  // Every rewarded flow, whatever its outcome, makes the next page-ad request show nothing.
  auto finish = [this, alive, aBonusAction](bool b) {
    if (auto a = alive.lock(); a && *a) _mSkipNextPageAdShow = true;
    if (aBonusAction) aBonusAction(b);
  };

  float now = RealNow();
  if (now - _mLastClickShowAd <= 1.0f) {
    finish(false);
    return;
  }
  _mLastClickShowAd = now;
  if (!RewardAdIsReady()) {
    KXLog::Log("广告还没有准备好");
    KXMsg::msgBox("No Ad Fill");
    finish(false);
    return;
  }

  RewardAdType type = _mRewardAdType;
  KXLog::Log("RewardAdShow", TypeName(type));
  float remembered = engine::Time::TimeScale();
  engine::Time::SetTimeScale(0);
  auto done = [this, alive, remembered, finish](bool b) {
    engine::Time::SetTimeScale(remembered);
    if (auto a = alive.lock(); a && *a) _mRewardAdType = RewardAdType::None;
    CallGuarded(finish, b);
  };
  if (type == RewardAdType::Video) _myVideoShowAd(done);
  else _mySelfShowAd(done);
}

void KXStandaloneAD::_mySelfShowAd(KXBoolAction done) { ShowRewardCanvas(kSelfAdCanvas, _mSelfIsReady, done); }

void KXStandaloneAD::_myVideoShowAd(KXBoolAction done) { ShowRewardCanvas(kVideoAdCanvas, mVideoIsReady, done); }

void KXStandaloneAD::ShowRewardCanvas(const char* aCanvas, bool& aLoaded, KXBoolAction done) {
  if (FindCanvas(aCanvas)) {
    done(false);
    return;
  }
  if (!aLoaded && !Roll()) {
    done(false);
    return;
  }
  aLoaded = false;
  engine::SceneObject* canvas = ShowCanvas(aCanvas);
  engine::Button* bonus = canvas ? ButtonAt(canvas, kBonusButton) : nullptr;
  if (!bonus) {
    // An ad that cannot be closed would leave the game standing still: refuse it instead.
    if (canvas) engine::Destroy(canvas);
    done(false);
    return;
  }
  auto once = std::make_shared<bool>(false);
  engine::Handle<engine::SceneObject> handle(canvas);
  bonus->onClick.AddListener([once, handle, done] {
    if (*once) return;
    *once = true;
    if (engine::SceneObject* c = handle.Get()) engine::Destroy(c);
    done(true);
  });
}

void KXStandaloneAD::__不要直接调用PageAdShowNow立刻无条件显示(KXBoolAction aBonusAction) {
  if (_mSkipNextPageAdShow) {
    _mSkipNextPageAdShow = false;
    if (aBonusAction) aBonusAction(false);
    return;
  }
  if (FindCanvas(kPageAdCanvas) || (!_mPageIsReady && !Roll())) {
    if (aBonusAction) aBonusAction(false);
    return;
  }
  _mPageIsReady = false;
  engine::SceneObject* canvas = ShowCanvas(kPageAdCanvas);
  engine::Button* bonus = canvas ? ButtonAt(canvas, kBonusButton) : nullptr;
  if (!bonus) {
    if (canvas) engine::Destroy(canvas);
    if (aBonusAction) aBonusAction(false);
    return;
  }
  float remembered = engine::Time::TimeScale();
  engine::Time::SetTimeScale(0);
  auto once = std::make_shared<bool>(false);
  engine::Handle<engine::SceneObject> handle(canvas);
  std::weak_ptr<bool> alive = mAlive;
  bonus->onClick.AddListener([this, alive, once, handle, remembered, aBonusAction] {
    if (*once) return;
    *once = true;
    if (remembered != 0) engine::Time::SetTimeScale(remembered);
    // A simulated click on the ad half of the time.
    bool clicked = false;
    if (auto a = alive.lock(); a && *a) clicked = mRange(0, 100) < 50;
    if (engine::SceneObject* c = handle.Get()) engine::Destroy(c);
    CallGuarded(aBonusAction, clicked);
  });
}
