// The fallback font and the texts and text buttons made from code.
#include "framework/ui/KXFont.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/TextMetrics.h"
#include "engine/ui/UIRect.h"
#include "framework/config/KXResourcesKX.h"

// Keeps one shared reference to the fallback font and builds centred texts from it, each boxed to
// the measured width of its message. A button starts as such a text: the same object then gets a
// wider box if needed and a button behaviour, so both share the font and the measuring.
engine::FontRef KXFont::_font;

engine::FontRef KXFont::pDefaultFont() {
  if (!_font) _font = KXResourcesKX::Load<engine::Font>(kFontName);
  return _font;
}

engine::Vec2 KXFont::GetTextRect(const std::string& aMessage, int aFontSize) {
  engine::FontRef f = pDefaultFont();
  float w = engine::MeasureText(aMessage, f.get(), static_cast<float>(aFontSize)).x;
  return {w, static_cast<float>(aFontSize)};
}

engine::Text* KXFont::CreateUIText(const std::string& aMessage, int aFontSize, const std::string& aName) {
  engine::SceneObject* go = engine::SceneObject::Create(aName);
  auto* rect = go->AddBehaviour<engine::UIRect>();
  auto* text = go->AddBehaviour<engine::Text>(aMessage);
  text->fontSize = aFontSize;
  text->alignment = engine::TextAlignment::MiddleCenter;
  text->font = pDefaultFont();
  text->raycastTarget = false;
  // The height is one font size whatever the message holds, so a message with line breaks still
  // gets a box one line high.
  rect->SetSizeDelta(GetTextRect(aMessage, aFontSize));
  return text;
}

engine::Button* KXFont::CreateUITextButton(const std::string& aMessage, int aFontSize,
                                           std::function<void()> aOnClick, const std::string& aName) {
  engine::Text* text = CreateUIText(aMessage, aFontSize, aName);
  // CreateUIText switches raycasts off, and a button has to receive them to be pressed.
  text->raycastTarget = true;
  auto* rect = text->Object()->GetBehaviour<engine::UIRect>();
  engine::Vec2 size = rect->SizeDelta();
  // Each side grows on its own: a 30 x 24 text gets 80 x 80, a 200 x 24 one gets 200 x 80.
  rect->SetSizeDelta({std::max(size.x, kMinButtonSide), std::max(size.y, kMinButtonSide)});
  auto* button = text->Object()->AddBehaviour<engine::Button>();
  if (aOnClick) button->onClick.AddListener(std::move(aOnClick));
  return button;
}
