// The rating, more-apps and privacy flows: short chains of native confirmations that may end by sending the
// player to the store page, a support e-mail or the privacy policy. Every address comes from the settings.
#pragma once
#include "engine/ui/Button.h"

class KXReview {
 public:
  // The binding's rating service (the dialogue on the phone, a test message box on the desktop).
  static void Review评论评星();
  // "Enjoying ...?": the store page for a happy player, a support e-mail for an unhappy one.
  static void myReviewByEmailOrStore();
};

class KXMoreApps {
 public:
  static void Open();
};

class KXGoogleMoreapps {
 public:
  // "Would you like to visit all of our games ...?": the publisher's developer page on the store.
  static void Open();
};

class KXPrivacy {
 public:
  // A "Privacy Policy" text button on the first canvas outside the persistent scene, at (x, y) in hundredths
  // of the screen; null when there is no such canvas. aFontSize is not used: the button is made at size 42.
  static engine::Button* Show(int aFontSize, float x, float y);
  // The position Show gives, in reference units: the screen's percentage position (the bottom banner's strip
  // and the notch left out).
  static engine::Vec2 PositionAt(float xPercent, float yPercent);
};
