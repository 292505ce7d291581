// Screenshot sharing, store addresses, social pages and the support e-mail.
#include "framework/platform/share/KXShare.h"

#include "engine/device/Device.h"
#include "engine/Engine.h"
#include "engine/log/Log.h"
#include "engine/image/Png.h"
#include "engine/core/Routine.h"
#include "framework/config/KXAppInfo.h"
#include "framework/config/KXDateTool.h"
#include "framework/config/KXSettingNames.h"
#include "framework/config/KXXmlSettings.h"
#include "framework/platform/KXAd.h"
#include "framework/platform/KXAndroidClass.h"
#include "framework/platform/KXGlobalData.h"
#include "framework/platform/KXInterface.h"
#include "framework/platform/KXOpenURL.h"

// Captures and shares a screenshot, and builds or opens the store, social and support addresses.
// DoShareNative leads to the KXScreenShotNew found in the scene, whose Capture routine does the
// work in steps: raw capture, edge repair, final PNG, a wait, then the share text to Android or to
// the log. The addresses are put together from settings and the application identifier, and pages
// are opened through KXOpenURL.
std::optional<std::string> KXScreenShotNew::sFirstCallSceneName;

void KXScreenShotNew::FirstCallFromScene(const engine::Scene& scene) {
  if (!sFirstCallSceneName) sFirstCallSceneName = scene.Name();
}

void KXScreenShotNew::GetScreenShotFromMenu(const std::string& text) {
  engine::SceneObject* host = engine::Find("ShareComponents");
  if (!host) host = engine::Find("KXShareComponents");
  // Any link of the lookup may be missing; a lost host, child or behaviour all end as a null b and
  // the same warning.
  engine::SceneObject* shot = host ? host->FindChild("ScreenShot") : nullptr;
  auto* b = shot ? shot->GetBehaviour<KXScreenShotNew>() : nullptr;
  if (!b) {
    engine::Log::Warning("no ScreenShot under the shared components: nothing is captured");
    return;
  }
  b->GetScreenShot(text);
}

void KXScreenShotNew::GetScreenShot(const std::string& text) { StartRoutine(Capture(text)); }

std::string KXScreenShotNew::ShareText(const std::string& text) {
  std::string out = text;
  if (!out.empty()) out += ' ';
  return out + "I'm playing " + KXShare::GetAppName() + ", Get it here, " + "Google Play: " +
         KXShare::GetAndroidAppUrl();
}

void KXScreenShotNew::RepeatEdges(std::vector<std::uint8_t>& px, int w, int h) {
  // With a single row or column there is no inner neighbour, and w - 2 or h - 2 would be -1.
  if (w < 2 || h < 2) return;
  // Four bytes per pixel; the casts come first so that the products are computed in size_t, not
  // int.
  auto at = [&](int x, int y) { return &px[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4]; };
  auto copy = [&](int sx, int sy, int dx, int dy) { std::copy(at(sx, sy), at(sx, sy) + 4, at(dx, dy)); };
  // The order settles the corners. In a 4 x 4 image (0,0) first takes (1,0), then (0,1), which by
  // now holds (1,1). Likewise (3,0) finally takes (2,0), which already holds (2,1). Each corner
  // thus ends with its nearest inner pixel.
  for (int y = 0; y < h; ++y) copy(1, y, 0, y);
  for (int x = 0; x < w; ++x) copy(x, 1, x, 0);
  for (int x = 0; x < w; ++x) copy(x, h - 2, x, h - 1);
  for (int y = 0; y < h; ++y) copy(w - 2, y, w - 1, y);
}

// The text is taken by value because the routine lives on across its waits, when a reference to
// the caller's string might no longer be valid.
engine::Routine KXScreenShotNew::Capture(std::string text) {
  co_await engine::WaitEndOfFrame();
  const std::string path = engine::Device::DataPath(kFileName);
  const std::string raw = path + ".capture";
  std::string err;
  std::vector<std::uint8_t> px;
  int w = 0, h = 0;
  // The raw file is read only if the capture succeeded; err then carries the reason of whichever
  // step failed to the warning below.
  bool ok = engine::Engine::Get().GetBackend().Capture(raw, err) && engine::ReadPng(raw, w, h, px, err);
  // Removed on success and failure alike; the pixels are already in px.
  engine::Files::Remove(raw);
  if (ok) {
    RepeatEdges(px, w, h);
    ok = engine::WritePng(path, w, h, px, err, true);  // 24-bit RGB
  }
  if (!ok) {
    engine::Log::Warning("screenshot for sharing not taken: " + err);
    co_return;
  }
  co_await engine::WaitSeconds(0.5);
  const std::string share = ShareText(text);
  if (KXInterface::ActiveBindingName() == std::string("android"))
    KXAndroidClass::GetInstance().onShare(share);
  else
    engine::Log::Info("share (the desktop has no share sheet): " + share);
  engine::Log::Info("截屏了一张图片:" + path);
}

void KXShare::DoShareNative(const std::string& text) {
  KXAd::sInstance()->SkipNextBGSelfAd();
  KXScreenShotNew::GetScreenShotFromMenu(text);
}

std::string KXShare::GetAppName() { return KXAppInfo::kProductName; }

std::string KXShare::GetAppUrl() { return GetAndroidAppUrl(); }

std::string KXShare::GetAndroidAppUrl() {
  auto prefix = KXXmlSettings::GetConfigured(KXSettingNames::store_url_prefix);
  // No separator is added between the two, so the setting must end exactly where the identifier
  // begins.
  return prefix ? *prefix + KXAppInfo::kIdentifier : "";
}

std::string KXShare::GetIOSAppUrl() { return KXGlobalData::APPSTORE_URL.value_or(""); }

bool KXShare::HasShareKit() { return false; }

void KXShare::DoTakeScreenShot(std::function<void()> /*onTaken*/) {
  engine::Log::Info("the desktop has no share kit: no kit screenshot is taken");
}

bool KXShare::IsHasScreenShot() { return HasShareKit(); }

void KXShare::_DoShare(int /*type*/, const std::string& /*text*/) {
  if (!IsHasScreenShot()) return;
}

bool KXShare::PublisherIsKX0() { return KXGlobalData::PUBLISHER_TYPE == enumPUBLISHER_TYPE::KX0; }

void KXFacebook::OpenFacebookPage() {
  KXOpenURL::OpenSetting(KXShare::PublisherIsKX0() ? KXSettingNames::facebook_page_kx0
                                                   : KXSettingNames::facebook_page_other);
}

void KXTwiter::OpenTwitterPage() { KXOpenURL::OpenSetting(KXSettingNames::twitter_page); }

namespace {
// Percent-encoding for a mailto: part (RFC 6068): unreserved characters stay, everything else is %XX.
std::string MailEscape(const std::string& s, bool keepAt) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  // Unsigned matters for UTF-8 text: byte 0xE7 stays 231, a valid argument for isalnum, and splits
  // into 14 and 7, giving "%E7". A signed char could yield a negative index into hex.
  for (unsigned char c : s) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~' || (keepAt && c == '@')) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}
}  // namespace

std::string KXEmail::MailtoUrl(const std::string& to, const std::string& content) {
  const std::string subject =
      "Support request from user #" + KXDateTool::ToString(KXDateTool::Now(), "yyMMddHHmmss");
  // Only the recipient keeps its "@". The "#" in the subject becomes "%23"; left plain, it would
  // start the URL's fragment and cut off the body.
  return "mailto:" + MailEscape(to, true) + "?subject=" + MailEscape(subject, false) +
         "&body=" + MailEscape(content, false);
}

void KXEmail::SendEmailText(const std::string& to, const std::string& content) {
  engine::Log::Info("Choose an app to send email to " + KXShare::GetAppName() + " Support Team");
  KXOpenURL::Open(MailtoUrl(to, content));
}
