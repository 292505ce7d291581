// KXInterface: the one access point to the platform services (advertising, analytics events, store rating and
// the publisher's catalogue) and the service interfaces every binding implements. The binding is chosen once
// at start-up (desktop: the simulated services, or none with --ads empty; the phone build: the Android plugin)
// and nothing above this file knows which one runs. Main thread only.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

// The answer of a platform request: true when an ad was found loaded and started. May be null where allowed.
using KXBoolAction = std::function<void(bool)>;

class IKXAdBanner {
 public:
  virtual ~IKXAdBanner() = default;
  virtual void BannerAdShow(bool aBottom) = 0;
  virtual void BannerAdDestroy() = 0;
};

class IKXAdReward {
 public:
  virtual ~IKXAdReward() = default;
  virtual bool RewardAdIsReady() = 0;
  virtual void RewardAdShow(KXBoolAction aBonusAction) = 0;
};

class IKXAdPage {
 public:
  virtual ~IKXAdPage() = default;
  virtual bool PageAdIsReady() = 0;
  // Low level: shows a page ad now, bypassing any pacing. Game code goes through KXAd.
  virtual void __不要直接调用PageAdShowNow立刻无条件显示(KXBoolAction aBonusAction) = 0;
};

// Every ad implementation is all three.
class IKXAD : public IKXAdBanner, public IKXAdReward, public IKXAdPage {};

class IKXEVENT {
 public:
  virtual ~IKXEVENT() = default;
  virtual void LogEvent(const std::string& eventName) = 0;
};

class IKXRATE {
 public:
  virtual ~IKXRATE() = default;
  virtual void Rate() = 0;
};

class IKXMoreApps {
 public:
  virtual ~IKXMoreApps() = default;
  virtual void Open() = 0;
};

class KXInterface {
 public:
  virtual ~KXInterface() = default;

  // The active binding, constructed on first use: the one chosen by UseBinding, else the build's default.
  static KXInterface* sInstance();

  virtual IKXAD* ad() = 0;
  virtual IKXEVENT* log() = 0;
  virtual IKXRATE* rate() = 0;
  virtual IKXMoreApps* moreapps() = 0;

  // Chooses the binding by name: "standalone" (simulated ads), "empty" (no services) or "android" (the
  // plugin through the Java bridge). Called by start-up from the command line before any service is used;
  // an unknown name changes nothing and answers false. A process binds once: once a binding is made (chosen
  // here, or the default made by a first sInstance), a further call is refused with one log line and
  // answers false.
  static bool UseBinding(std::string_view aName);
  // The name of the binding in force ("standalone", "empty", "android"; "custom" for one installed by a test).
  static const char* ActiveBindingName();
  // The binding a build for this target uses when nothing was chosen.
  static const char* DefaultBindingName();
  // TEST SUPPORT ONLY; the game never calls it. Installs a binding of the caller's making (tests with their
  // own services), or with null forgets the binding and the choice, so that the next UseBinding or sInstance
  // binds anew: tests that run start-up more than once in one process need that.
  static void SetInstanceForTests(std::unique_ptr<KXInterface> aBinding);

 protected:
  KXInterface() = default;

 private:
  static std::unique_ptr<KXInterface> _sInstance;
  static const char* sBindingName;
};
