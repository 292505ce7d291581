// Text entry fields: a click gives the field the focus; while focused it takes the frame's typed text,
// Backspace removes the last character, Return (or a press elsewhere) ends the editing. The text is capped at
// the character limit (0: none) counted in characters, not bytes. The field shows its text on its label and
// its placeholder while the text is empty.
#pragma once
#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/input/Input.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Text;

class InputField : public Behaviour, public PointerClickHandler {
 public:
  Text* textComponent = nullptr;
  SceneObject* placeholder = nullptr;
  int characterLimit = 0;
  bool interactable = true;
  std::function<void(const std::string&)> onValueChanged;
  std::function<void(const std::string&)> onEndEdit;

  const std::string& GetText() const { return text_; }
  // Sets the text (capped at the limit) and reports the change.
  void SetText(std::string t);
  void SetTextWithoutNotify(std::string t);
  bool IsFocused() const { return focused_; }
  void ActivateInputField();
  void DeactivateInputField();

  void OnPointerClick(const PointerEvent&) override { ActivateInputField(); }
  void OnEnable() override { Refresh(false); }
  void LateUpdate() override { Refresh(true); }
  void OnDisable() override { DeactivateInputField(); }

  // Called by the interface system each frame while focused.
  void ProcessTyping(const InputState& in);
  // Called by the interface system when the focus moves away.
  void OnFocusLost();

 private:
  void Refresh(bool placeholderToo = true);
  std::string Capped(std::string t) const;
  std::string text_;
  bool focused_ = false;
};

}  // namespace engine
