// The self-promotion ad: loading its picture, its countdown, its two buttons.
#include "framework/platform/SelfAdTemplateAI.h"

#include "engine/log/Log.h"
#include "engine/image/Png.h"
#include "engine/resources/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/net/Web.h"
#include "framework/config/KXFile.h"
#include "framework/config/KXResourcesKX.h"
#include "framework/config/KXSettingNames.h"
#include "framework/config/KXXmlSettings.h"
#include "framework/core/KXLog.h"
#include "framework/platform/KXAd.h"
#include "framework/platform/KXOpenURL.h"
#include "framework/platform/web/KXWWW.h"

// Runs a picture ad from request to closing. Show builds the picture's address, fetches and
// decodes it, then instantiates the template; the new object's Start takes the picture and Update
// drives the countdown, the blinking action button and the delayed close after a click. The static
// fields carry the request across that gap, so only one ad can be loading or shown at a time. The
// callback waits in sBonusAction until OnClose runs it and destroys the object.
std::string SelfAdTemplateAI::sNumID;
bool SelfAdTemplateAI::sNumIDDownloaded = false;
std::string SelfAdTemplateAI::sTargetUrl;
KXBoolAction SelfAdTemplateAI::sBonusAction;
engine::Handle<engine::SceneObject> SelfAdTemplateAI::sInstanceShown;
bool SelfAdTemplateAI::sLoadingJpg = false;
engine::SpriteRef SelfAdTemplateAI::sSpriteBG;

namespace {
float Now() { return static_cast<float>(engine::Time::RealtimeSinceStartup()); }
}  // namespace

// The server setting wins over the folder setting, and the writable data path is used when neither
// is configured.
std::string SelfAdTemplateAI::PictureUrl(const std::string& file) {
  if (auto server = KXXmlSettings::GetConfigured(KXSettingNames::selfad_server)) {
    std::string s = *server;
    while (!s.empty() && s.back() == '/') s.pop_back();
    std::string path;
    // Escaped one character at a time so that slashes stay path separators: "a/b.png" keeps its
    // folder level.
    for (char c : file) path += c == '/' ? std::string("/") : engine::FormEscape(std::string(1, c));
    return s + "/" + path;
  }
  // Adds a slash only if the file has none in front: folder "/ads" gives "/ads/a.png" for both
  // "a.png" and "/a.png".
  if (auto folder = KXXmlSettings::GetConfigured(KXSettingNames::selfad_folder))
    return "file://" + *folder + (file.rfind('/', 0) == 0 ? "" : "/") + file;
  return "file://" + KXFile::getWritablePath(file);
}

void SelfAdTemplateAI::ShowFromSettings(const std::string& numid, const std::string& file, KXBoolAction cb) {
  Show(numid, file, KXXmlSettings::GetConfigured(KXSettingNames::selfad_target_url).value_or(""), std::move(cb));
}

void SelfAdTemplateAI::Show(const std::string& numid, const std::string& aJpgFileInSaveDir,
                            const std::string& aTargetUrl, KXBoolAction aBonusAction) {
  // A call dropped here never runs its callback, and the request already under way keeps its own
  // values.
  if (sInstanceShown || sLoadingJpg) return;
  sLoadingJpg = true;
  sNumID = numid;
  sNumIDDownloaded = false;  // the desktop cannot ask whether another game is installed
  sTargetUrl = aTargetUrl;
  sBonusAction = aBonusAction;
  const std::string url = PictureUrl(aJpgFileInSaveDir);
  KXWWW::StartWWW(url, [url, aBonusAction](engine::WebRequest& www, const std::any&) {
    // Cleared before the outcome is examined, so a failed load does not block the next Show.
    sLoadingJpg = false;
    if (www.Failed()) {
      if (aBonusAction) aBonusAction(false);
      sTargetUrl.clear();
      sBonusAction = nullptr;
      return;
    }
    int w = 0, h = 0;
    std::vector<std::uint8_t> px;
    std::string err;
    if (!engine::DecodeImage(www.Text(), w, h, px, err)) {
      engine::Log::Warning("图片错误 " + url + ": " + err);
      if (aBonusAction) aBonusAction(false);
      sBonusAction = nullptr;
      return;
    }
    auto tex = std::make_shared<engine::Texture>();
    tex->name = "SelfAdPicture";
    tex->SetPixels(w, h, std::move(px));
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = "SelfAdPicture";
    sprite->texture = tex;
    // Parked in a static because the ad's behaviour does not exist yet; its Start picks the
    // picture up.
    sSpriteBG = sprite;
    auto tpl = KXResourcesKX::Load<engine::Template>(kTemplate);
    if (!tpl) {
      engine::Log::Warning(std::string("no template ") + kTemplate + ": the self-promotion ad is not shown");
      sSpriteBG.reset();
      if (aBonusAction) aBonusAction(false);
      sBonusAction = nullptr;
      return;
    }
    engine::SceneObject* go = engine::Instantiate(*tpl);
    go->SetLocalScale({1, 1, 1});
    go->SetLocalPosition({0, 0, 0});
    go->SetLocalRotation(engine::Quat::Identity());
    engine::MarkPersistent(go);
    sInstanceShown = go;
  });
}

void SelfAdTemplateAI::Close() {
  KXLog::Log("Close()=");
  if (engine::SceneObject* go = sInstanceShown.Get()) engine::Destroy(go);
  // With the handle emptied at once, the next Show passes its guard.
  sInstanceShown.Reset();
}

engine::SpriteRef SelfAdTemplateAI::GetSprite(int i) const {
  // The second pair of frames belongs to the installed state: i = 1 gives index 3 there and 1
  // otherwise. An index past the list gives null.
  size_t idx = sNumIDDownloaded ? (i != 0 ? 3 : 2) : (i != 0 ? 1 : 0);
  return idx < mSprites.size() ? mSprites[idx] : nullptr;
}

void SelfAdTemplateAI::Start() {
  mRealtimeSinceStartup = Now();
  if (mXButton) mXButton->Object()->SetActive(false);
  if (sSpriteBG && mBgImage) mBgImage->sprite = sSpriteBG;
  sSpriteBG.reset();
  if (auto* im = Object()->GetBehaviour<engine::Image>()) im->sprite = GetSprite(0);
}

void SelfAdTemplateAI::Update() {
  const float now = Now();
  // Runs in a later frame than the click, once the clock has moved on. State 2 keeps this from
  // running again and, being non-zero, still makes OnClose report true.
  if (mDownloadClick == 1 && now > mDownloadClickTime) {
    mDownloadClick = 2;
    OnClose();
    return;
  }
  if (mNeedCheckRealtimeSinceStartup) {
    const float t = now - mRealtimeSinceStartup;
    auto* closeImage = mXButton ? mXButton->Object()->GetBehaviour<engine::Image>() : nullptr;
    // The white image fills over 3.5 s, then the close button fades in over 0.5 s: t = 1.75 gives
    // a fill of 0.5, t = 3.75 an alpha of 0.5.
    if (t <= 3.5f) {
      if (mXWhite) mXWhite->SetFillAmount(t / 3.5f);
    } else if (t <= 4.0f) {
      if (mXButton) mXButton->Object()->SetActive(true);
      if (closeImage) closeImage->color = {1, 1, 1, (t - 3.5f) * 2};
    } else {
      // Sets the final state outright, since a long frame or a click on the action button can jump
      // past the fade.
      if (mXWhite) mXWhite->Object()->SetActive(false);
      if (mXBlack) mXBlack->Object()->SetActive(false);
      if (mXButton) mXButton->Object()->SetActive(true);
      if (closeImage) closeImage->color = {1, 1, 1, 1};
      mNeedCheckRealtimeSinceStartup = false;
    }
  }
  // Zero means the blink clock has not started; the frames then swap every half second.
  if (mLastTimeDelta == 0) mLastTimeDelta = now;
  if (now - mLastTimeDelta >= 0.5f) {
    mLastTimeDelta = now;
    if (auto* im = Object()->GetBehaviour<engine::Image>()) {
      bool first = !mSprites.empty() && im->sprite == mSprites[0];
      im->sprite = GetSprite(first ? 1 : 0);
    }
  }
}

void SelfAdTemplateAI::OnDownload() {
  KXLog::Log("OnDownload()");
  // A click arms the automatic close only while a callback is waiting; without one the ad stays up
  // until it is closed.
  if (sBonusAction) {
    mDownloadClick = 1;
    mDownloadClickTime = Now();
  }
  // Moves the countdown's start 4 s back, so the close button appears without further waiting.
  mRealtimeSinceStartup = Now() - 4;
  if (sNumIDDownloaded) {
    KXInterface::sInstance()->log()->LogEvent("Open " + sNumID + " APP");
  } else {
    KXInterface::sInstance()->log()->LogEvent("Open " + sNumID + " URL");
    // Only an address the settings name is opened.
    auto configured = KXXmlSettings::GetConfigured(KXSettingNames::selfad_target_url);
    if (!sTargetUrl.empty() && configured && *configured == sTargetUrl)
      KXOpenURL::Open(sTargetUrl);
    else
      engine::Log::Info(std::string("no ") + KXSettingNames::selfad_target_url +
                        " is set in KXSettings.xml: the ad opens nothing");
  }
  KXAd::sInstance()->SkipNextBGSelfAd();
}

void SelfAdTemplateAI::OnClose() {
  KXLog::Log("OnClose()");
  if (sBonusAction) {
    // Moved out and cleared before the call, so a nested or second OnClose cannot run the callback
    // twice.
    KXBoolAction cb = std::move(sBonusAction);
    sBonusAction = nullptr;
    try {
      // Swallowing what the callback throws lets Close below still remove the ad.
      cb(mDownloadClick != 0);
    } catch (...) {
    }
  }
  Close();
}
