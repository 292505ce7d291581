// KXPositionCenter: the reference screen for the device in use. Interface art is designed on a portrait screen
// of 720 x 1280 units; a screen at least as tall as 16:9 (or one without a reserved bottom banner) keeps the
// width at 720 and grows in height, a wider one keeps the height at 1280 and grows in width. It also tells how
// high a camera notch is and how much room the bottom banner (120 units) takes. Screen sizes are the device's
// in pixels, read on every call, so a resized window is followed at once.
#pragma once

class KXPositionCenter {
 public:
  static bool USE_BOTTOM_BANNER();
  static int BOTTOM_BANNER_HEIGHT();
  static bool Is720Width_Tall高屏OrNoBannerAd();
  static float GetFullScreenWidth新旧分辨率通用();
  static float GetFullScreenHeight新旧分辨率通用();
  static float GetFullHeightIfWidth720();
  static float GetFullWidthIfHeight1280();
  static float GetNotchHeight求LH刘海高度();
  static float GetScreenAspect1();
  static float newScreenHeightDivideWidthForIphoneX(bool aUseIPhoneX);

  // A game that reserves no bottom banner says so before the first layout; this game declares nothing, so the
  // banner is reserved. Read once per run, as the switch is.
  static void DeclareGameBannerSwitch(bool aUseBottomBanner);
  // Whether the device may carry a camera notch: the phone builds; a desktop window has none. Tests of the
  // notch arithmetic turn it on.
  static bool sDeviceMayHaveNotch;

  static bool sUSE_BOTTOM_BANNER;
  static bool sUSE_BOTTOM_BANNERInited;

 private:
  static bool sGameDeclared;
  static bool sGameBannerSwitch;
};
