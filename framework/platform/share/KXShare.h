// Sharing and the publisher's pages: the screenshot share (KXScreenShotNew saves forShare.png and hands the
// share text to the phone's share sheet), the store addresses and the share kit (KXShare), the social pages
// (KXFacebook, KXTwiter) and the support e-mail (KXEmail). The desktop has no share kit and no share sheet: the
// kit is never present, and the share text goes to the log. Addresses come from the settings.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Scene.h"

class KXScreenShotNew : public engine::Behaviour {
 public:
  // The first scene that reported itself; none until one does.
  static std::optional<std::string> sFirstCallSceneName;
  static void FirstCallFromScene(const engine::Scene& scene);
  // The screenshot behaviour of the shared components ("ShareComponents", else "KXShareComponents").
  static void GetScreenShotFromMenu(const std::string& text);
  // Captures the whole screen at the end of this frame into forShare.png, then shares it 0.5 s later.
  void GetScreenShot(const std::string& text);

  // The share text: the caller's text, a space when it is not empty, then the game and its store page.
  static std::string ShareText(const std::string& text);
  // The outermost pixels repeat their inner neighbours: column 1 onto 0, row 1 onto 0, row h-2 onto h-1,
  // column w-2 onto w-1, in this order. RGBA rows from the top.
  static void RepeatEdges(std::vector<std::uint8_t>& rgba, int width, int height);
  static constexpr const char* kFileName = "forShare.png";

 private:
  engine::Routine Capture(std::string text);
};

class KXShare {
 public:
  static void DoShareNative(const std::string& text);
  static std::string GetAppName();
  // The store's address prefix (setting store_url_prefix) followed by the application identifier; empty
  // when no prefix is set.
  static std::string GetAppUrl();
  static std::string GetAndroidAppUrl();
  static std::string GetIOSAppUrl();
  // The desktop has no share kit: always false, and nothing is created.
  static bool HasShareKit();
  static void DoTakeScreenShot(std::function<void()> onTaken);
  static bool IsHasScreenShot();
  static void _DoShare(int type, const std::string& text);
  // Which publisher's pages apply (the catalogue and the social page).
  static bool PublisherIsKX0();
};

class KXFacebook {
 public:
  static void OpenFacebookPage();
};

class KXTwiter {
 public:
  static void OpenTwitterPage();
};

class KXEmail {
 public:
  // A mailto: address with the recipient, the subject "Support request from user #yyMMddHHmmss" and the body,
  // opened with the desktop's mail program.
  static void SendEmailText(const std::string& to, const std::string& content);
  static std::string MailtoUrl(const std::string& to, const std::string& content);
};
