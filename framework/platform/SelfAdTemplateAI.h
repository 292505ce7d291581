// SelfAdTemplateAI: the self-promotion interstitial, a full-screen ad for another of the publisher's games drawn
// from a picture fetched through KXWWW (a file in the configured folder, by default the data directory, or
// from the configured server), with a close button that fades in after 3.5 s and an action button that opens
// the configured address. The desktop never has the promoted game installed. Main thread only.
#pragma once
#include <string>
#include <vector>

#include "engine/resources/Assets.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "framework/platform/KXInterface.h"

class SelfAdTemplateAI : public engine::Behaviour {
 public:
  static constexpr const char* kTemplate = "SelfAdTemplate";

  // Set in the template: the action button's frames (0, 1 not installed; 2, 3 installed), the picture's image,
  // the close button and the countdown images.
  std::vector<engine::SpriteRef> mSprites;
  engine::Image* mBgImage = nullptr;
  engine::Button* mXButton = nullptr;
  engine::Image* mXBlack = nullptr;
  engine::Image* mXWhite = nullptr;

  int mDownloadClick = 0;  // 0 not clicked, 1 clicked, 2 handled
  float mDownloadClickTime = 0;
  float mLastTimeDelta = 0;
  float mRealtimeSinceStartup = 0;
  bool mNeedCheckRealtimeSinceStartup = true;

  static std::string sNumID;
  static bool sNumIDDownloaded;
  static std::string sTargetUrl;
  static KXBoolAction sBonusAction;
  static engine::Handle<engine::SceneObject> sInstanceShown;
  static bool sLoadingJpg;
  static engine::SpriteRef sSpriteBG;

  // Loads the picture and shows the ad; ignored while one is shown or loading. aBonusAction(false) when the
  // picture does not load; otherwise it is called once when the ad closes, true after the action button.
  static void Show(const std::string& numid, const std::string& aJpgFileInSaveDir, const std::string& aTargetUrl,
                   KXBoolAction aBonusAction);
  // The same with the address from the setting selfad_target_url.
  static void ShowFromSettings(const std::string& numid, const std::string& aJpgFileInSaveDir,
                               KXBoolAction aBonusAction);
  // The address the picture is fetched from.
  static std::string PictureUrl(const std::string& aJpgFileInSaveDir);
  static void Close();

  void OnDownload();
  void OnClose();
  engine::SpriteRef GetSprite(int index_0_1) const;

  void Start() override;
  void Update() override;
};
