// The rating dialogue, the catalogue dialogue and the privacy button.
#include "framework/platform/review/KXReview.h"

#include "engine/Engine.h"
#include "engine/log/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIRect.h"
#include "framework/config/KXAppInfo.h"
#include "framework/config/KXSettingNames.h"
#include "framework/config/KXXmlSettings.h"
#include "framework/platform/KXAd.h"
#include "framework/platform/KXInterface.h"
#include "framework/platform/KXMsg.h"
#include "framework/platform/KXOpenURL.h"
#include "framework/platform/share/KXShare.h"
#include "framework/ui/KXFont.h"
#include "framework/ui/KXPosition.h"

// Leads the player through short confirmations towards the store, a support e-mail or the
// developer page, and makes the privacy button. Each follow-up box is opened from the answer
// callback of the box before it, so the order of a conversation is the nesting of the lambdas. On
// a yes that leads out of the game, SkipNextBGSelfAd is called before the address is opened.
// Rating and the general more-apps entry are passed straight to the services of KXInterface.
void KXReview::Review评论评星() { KXInterface::sInstance()->rate()->Rate(); }

void KXReview::myReviewByEmailOrStore() {
  // The callbacks capture this string by value, so they do not depend on this method's locals
  // still being there when an answer comes.
  const std::string product = KXAppInfo::kProductName;
  KXMsg::confirmBox(
      "Enjoying " + product + "?", "",
      [product](bool enjoying) {
        if (enjoying) {
          KXMsg::confirmBox(
              "How about a rating on the Google Play Store, then?", "",
              [](bool ok) {
                if (!ok) return;
                std::string url = KXShare::GetAppUrl();
                KXAd::sInstance()->SkipNextBGSelfAd();
                // Logged before the address is checked, so the event counts the player's consent
                // even when no store page can be opened.
                KXInterface::sInstance()->log()->LogEvent("Review btn");
                if (url.empty())
                  engine::Log::Info(std::string("no ") + KXSettingNames::store_url_prefix +
                                    " is set in KXSettings.xml: no store page to open");
                else
                  KXOpenURL::Open(url);
              },
              "OK, sure", "No, thanks");
        } else {
          KXMsg::confirmBox(
              "Would you mind giving us some feedback?", "",
              [product](bool ok) {
                if (!ok) return;
                KXAd::sInstance()->SkipNextBGSelfAd();
                auto to = KXXmlSettings::GetConfigured(KXSettingNames::support_email);
                if (to)
                  KXEmail::SendEmailText(*to, "I have criticism on " + product + "!\n");
                else
                  engine::Log::Info(std::string("no ") + KXSettingNames::support_email +
                                    " is set in KXSettings.xml: no e-mail to write");
                // This event belongs to the feedback branch; the store branch logs "Review btn".
                // It is sent whether or not a support address is set.
                KXInterface::sInstance()->log()->LogEvent("Open Review");
              },
              "OK, sure", "No, thanks");
        }
      },
      "Yes!", "Not really");
}

void KXMoreApps::Open() { KXInterface::sInstance()->moreapps()->Open(); }

void KXGoogleMoreapps::Open() {
  KXMsg::confirmBox(
      "Would you like to visit all of our games on the Google Play Store?", "Advertisement",
      [](bool yes) {
        if (!yes) return;
        KXAd::sInstance()->SkipNextBGSelfAd();
        KXOpenURL::OpenSetting(KXShare::PublisherIsKX0() ? KXSettingNames::store_developer_page_kx0
                                                         : KXSettingNames::store_developer_page_other);
      },
      "YES", "NO");
  // Stands outside the callback, so opening the dialogue is what counts, whatever the player
  // answers.
  KXInterface::sInstance()->log()->LogEvent("moreapps btn");
}

engine::Vec2 KXPrivacy::PositionAt(float xPercent, float yPercent) {
  // Hundredths become fractions: (50, 90) asks for the position at (0.5, 0.9).
  engine::Vec3 p = KXPositionAt::getPositionAt(xPercent / 100.f, yPercent / 100.f);
  return {p.x, p.y};
}

engine::Button* KXPrivacy::Show(int /*aFontSize*/, float x, float y) {
  engine::Engine* e = engine::Engine::Current();
  if (!e) return nullptr;
  engine::Canvas* target = nullptr;
  // The first match wins, by scene order and then root order; the test on target ends the inner
  // loop and the break ends the outer one.
  for (engine::Scene* s : e->Scenes().Loaded()) {
    for (size_t i = 0; i < s->RootCount() && !target; ++i) {
      std::vector<engine::Canvas*> found;
      s->Root(i)->GetBehavioursInChildren<engine::Canvas>(found, false);
      if (!found.empty()) target = found.front();
    }
    if (target) break;
  }
  if (!target) return nullptr;
  engine::Button* button = KXFont::CreateUITextButton(
      "Privacy Policy", 42, [] { KXOpenURL::OpenSetting(KXSettingNames::privacy_policy_url); }, "myPrivacyPolicy");
  button->Object()->SetParent(target->Object(), false);
  // A button without a UIRect is still returned, only not positioned.
  if (auto* rect = button->Object()->GetBehaviour<engine::UIRect>()) rect->SetAnchoredPosition(PositionAt(x, y));
  return button;
}
