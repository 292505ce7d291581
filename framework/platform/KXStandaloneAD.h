// KXStandaloneAD: the desktop binding's ad service. It imitates an ad network with full-screen canvases and a
// random "fill" (66 chances in 100 that a kind of ad is loaded), so that banner, page and rewarded flows can be
// played through without a phone. The canvases are packaged templates (see scenes/ads) found again by name;
// they survive scene loads until their button is pressed. While a full-screen ad is up the game's time scale
// is 0. After every rewarded request the next page-ad request is refused once.
#pragma once
#include <functional>
#include <memory>
#include <string_view>

#include "framework/platform/KXInterface.h"

namespace engine {
class SceneObject;
}

class KXStandaloneAD : public IKXAD {
 public:
  enum class RewardAdType { None = 0, Self = 1, Video = 2 };
  enum class PageAdType { None = 0, Page = 1 };

  static constexpr const char* kBannerTopCanvas = "StandAloneBannerTopCanvas";
  static constexpr const char* kBannerBottomCanvas = "StandAloneBannerBottomCanvas";
  static constexpr const char* kSelfAdCanvas = "StandAloneSelfAdCanvas";
  static constexpr const char* kVideoAdCanvas = "StandAloneVideoAdCanvas";
  static constexpr const char* kPageAdCanvas = "StandAlonePageAdCanvas";
  // The banner's close control (a direct child) and the full-screen ads' ending control.
  static constexpr const char* kBannerCloseButton = "Button";
  static constexpr const char* kBonusButton = "/Panel/ButtonBonus";

  KXStandaloneAD();
  ~KXStandaloneAD() override;

  void BannerAdShow(bool aBottom) override;
  void BannerAdDestroy() override;
  bool RewardAdIsReady() override;
  void RewardAdShow(KXBoolAction aBonusAction) override;
  bool PageAdIsReady() override;
  void __不要直接调用PageAdShowNow立刻无条件显示(KXBoolAction aBonusAction) override;

  // Readiness of one kind: already loaded, or a successful roll now loads it.
  bool _mySelfIsAdReady();
  bool _myVideoIsAdReady();
  bool _myPageIsAdReady();
  // A canvas of that kind is up.
  bool _mySelfIsAdShowing() const;
  bool _myVideoIsAdShowing() const;
  bool _myPageIsAdShowing() const;
  // Shows a simulated rewarded ad of that kind; `done(true)` when its button is pressed, `done(false)` at
  // once when one is already up or nothing fills.
  void _mySelfShowAd(KXBoolAction done);
  void _myVideoShowAd(KXBoolAction done);

  // The full-screen ad canvas on screen (self, video or page), or null: what a player, or the autopilot, has
  // to close through its "/Panel/ButtonBonus" before the game goes on.
  static const char* ShownFullScreenCanvas();

  RewardAdType RewardAdTypePicked() const { return _mRewardAdType; }
  bool SkipNextPageAdShow() const { return _mSkipNextPageAdShow; }

  // The random draws, integers in [a, b): the engine's shared source unless a test scripts them.
  std::function<int(int, int)> mRange;

 private:
  bool Roll();
  bool KindIsReady(bool& aLoaded);
  void ShowRewardCanvas(const char* aCanvas, bool& aLoaded, KXBoolAction done);

  RewardAdType _mRewardAdType = RewardAdType::None;
  float _mLastClickShowAd = 0;
  bool _mSelfIsReady = false;
  bool mVideoIsReady = false;
  bool _mPageIsReady = false;
  bool _mSkipNextPageAdShow = false;
  // Canvas buttons hold a weak reference, so a press after the service went (a new binding) changes nothing
  // here.
  std::shared_ptr<bool> mAlive;
};
