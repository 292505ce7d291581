// The reference screen's arithmetic, in single precision as the layout works.
#include "framework/ui/KXPositionCenter.h"

#include "engine/device/Device.h"

namespace {
// Turns the device's pixel size into a reference screen that is either 720 units wide or 1280
// high, and works out notch and aspect figures beside it. The banner switch and the screen's ratio
// decide in Is720Width_Tall高屏OrNoBannerAd which side stays fixed, and both full-size getters
// follow that one answer, so width and height agree. Only the switches are kept in statics; a zero
// pixel size falls back to fixed values instead of dividing.
constexpr float kTall = 1.7777778f;  // 16:9
float W() { return static_cast<float>(engine::Device::ScreenWidth()); }
float H() { return static_cast<float>(engine::Device::ScreenHeight()); }
}  // namespace

bool KXPositionCenter::sUSE_BOTTOM_BANNER = true;
bool KXPositionCenter::sUSE_BOTTOM_BANNERInited = false;
bool KXPositionCenter::sGameDeclared = false;
bool KXPositionCenter::sGameBannerSwitch = true;
#if defined(__ANDROID__) || defined(VELMORA_TARGET_IOS)
bool KXPositionCenter::sDeviceMayHaveNotch = true;
#else
bool KXPositionCenter::sDeviceMayHaveNotch = false;
#endif

void KXPositionCenter::DeclareGameBannerSwitch(bool aUseBottomBanner) {
  sGameDeclared = true;
  sGameBannerSwitch = aUseBottomBanner;
  // Makes the next query take the declared value, even when the switch was read before.
  sUSE_BOTTOM_BANNERInited = false;
}

bool KXPositionCenter::USE_BOTTOM_BANNER() {
  if (!sUSE_BOTTOM_BANNERInited) {
    sUSE_BOTTOM_BANNERInited = true;
    if (sGameDeclared) sUSE_BOTTOM_BANNER = sGameBannerSwitch;
  }
  return sUSE_BOTTOM_BANNER;
}

int KXPositionCenter::BOTTOM_BANNER_HEIGHT() { return USE_BOTTOM_BANNER() ? 120 : 0; }

bool KXPositionCenter::Is720Width_Tall高屏OrNoBannerAd() {
  return (W() > 0 && H() / W() >= kTall) || !USE_BOTTOM_BANNER();
}

float KXPositionCenter::GetFullScreenWidth新旧分辨率通用() {
  // With the banner, 1200 x 1600 pixels give 960 x 1280 units; without it, 720 x 960.
  return Is720Width_Tall高屏OrNoBannerAd() ? 720.f : GetFullWidthIfHeight1280();
}

float KXPositionCenter::GetFullScreenHeight新旧分辨率通用() {
  return Is720Width_Tall高屏OrNoBannerAd() ? GetFullHeightIfWidth720() : 1280.f;
}

float KXPositionCenter::GetFullHeightIfWidth720() { return W() > 0 ? H() * 720.f / W() : 1280.f; }

float KXPositionCenter::GetFullWidthIfHeight1280() { return H() > 0 ? W() * 1280.f / H() : 720.f; }

float KXPositionCenter::GetNotchHeight求LH刘海高度() {
  if (!sDeviceMayHaveNotch) return 0;
  const float h = GetFullHeightIfWidth720();
  if (h > 1558.f) return h + 115.f - 1558.f;
  // A height of 1440 units gives 160 * 115 / 1280, about 14.4.
  if (h > 1280.f) return (h - 1280.f) * 115.f / 1280.f;
  return 0;
}

float KXPositionCenter::GetScreenAspect1() { return H() > 0 ? (W() / H()) / 0.5625f : 1.f; }

float KXPositionCenter::newScreenHeightDivideWidthForIphoneX(bool aUseIPhoneX) {
  const float r = W() > 0 ? H() / W() : kTall;
  // Only the part above 16:9 shrinks: a ratio of 2 becomes about 1.908.
  if (r > kTall && aUseIPhoneX) return (r - kTall) * 0.5862069f + kTall;
  return r;
}
