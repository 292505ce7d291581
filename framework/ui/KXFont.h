// KXFont: the framework's fallback font "DroidSansFallbackFull" (Latin and Chinese) and plain interface texts
// and text buttons made from code. A text button is never smaller than 80 x 80 units, so a short word stays
// easy to hit.
#pragma once
#include <functional>
#include <string>

#include "engine/resources/Assets.h"
#include "engine/math/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class KXFont {
 public:
  static constexpr const char* kFontName = "DroidSansFallbackFull";
  static constexpr float kMinButtonSide = 80;

  // The font resource, loaded once (again when it was dropped).
  static engine::FontRef pDefaultFont();
  // Width: the advances of the message's characters at the size; height: the size.
  static engine::Vec2 GetTextRect(const std::string& aMessage, int aFontSize);
  static engine::Text* CreateUIText(const std::string& aMessage, int aFontSize, const std::string& aName);
  static engine::Button* CreateUITextButton(const std::string& aMessage, int aFontSize,
                                            std::function<void()> aOnClick, const std::string& aName);

 private:
  static engine::FontRef _font;
};
