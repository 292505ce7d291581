// Text entry fields: focus, typing, backspace, the character limit and the label they show.
#include "engine/ui/InputField.h"

#include "engine/Engine.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMetrics.h"
#include "engine/ui/UISystem.h"

namespace engine {

// Keeps a field's text, focus and label in step. Every change of text_ goes through
// SetTextWithoutNotify, which caps the string, stores it and refreshes the label and placeholder;
// SetText adds the change callback. ProcessTyping builds a whole new string from the frame's input
// and hands it to SetText. Losing the focus ends in OnFocusLost, where onEndEdit fires.
std::string InputField::Capped(std::string t) const {
  if (characterLimit <= 0) return t;
  size_t i = 0, n = 0;
  while (i < t.size() && n < static_cast<size_t>(characterLimit)) {
    DecodeUtf8(t, i);
    ++n;
  }
  // i stops at a code point boundary, so the cut does not split a character: with a limit of 2,
  // "aéb" moves i from 0 to 1 to 3 and keeps three bytes.
  t.resize(i);
  return t;
}

void InputField::SetTextWithoutNotify(std::string t) {
  text_ = Capped(std::move(t));
  Refresh();
}

void InputField::SetText(std::string t) {
  std::string before = text_;
  SetTextWithoutNotify(std::move(t));
  // The comparison comes after capping, so typing into a full field reports nothing.
  if (text_ != before && onValueChanged) onValueChanged(text_);
}

void InputField::Refresh(bool placeholderToo) {
  if (textComponent && textComponent->text != text_) textComponent->text = text_;
  if (placeholderToo && placeholder && placeholder->ActiveSelf() != text_.empty()) placeholder->SetActive(text_.empty());
}

void InputField::ActivateInputField() {
  if (!interactable || !IsActiveAndEnabled()) return;
  if (focused_) return;
  focused_ = true;
  if (Engine* e = Engine::Current()) e->GetSystem<UISystem>().SetFocus(this);
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  if (Engine* e = Engine::Current())
    if (auto* s = e->FindSystem<UISystem>(); s && s->Focused() == this) {
      s->SetFocus(nullptr);  // comes back through OnFocusLost
      return;
    }
  OnFocusLost();
}

void InputField::OnFocusLost() {
  if (!focused_) return;
  // Cleared before the callback, so that ending the edit again from inside onEndEdit returns at
  // once.
  focused_ = false;
  if (onEndEdit) onEndEdit(text_);
}

void InputField::ProcessTyping(const InputState& in) {
  if (!focused_) return;
  std::string t = text_;
  if (in.KeyDown(Key::Backspace) && !t.empty()) t.resize(t.size() - LastCodePointLength(t));
  const std::string& typed = in.TypedText();
  for (size_t i = 0; i < typed.size();) {
    size_t start = i;
    char32_t c = DecodeUtf8(typed, i);
    if (c < 0x20 || c == 0x7F || c == 0xFFFD) continue;  // control characters and broken bytes
    t.append(typed, start, i - start);
  }
  SetText(std::move(t));
  // Handled after the typed text is stored, so onEndEdit receives what arrived in the same frame
  // as Return.
  if (in.KeyDown(Key::Return)) DeactivateInputField();
}

}  // namespace engine
