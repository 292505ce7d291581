// Buttons and their click listeners.
#include "engine/ui/Button.h"

namespace engine {

void ClickEvent::Invoke() {
  // A copy, so that listeners changing the list do not disturb this call.
  std::vector<std::function<void()>> now = listeners_;
  for (auto& fn : now)
    if (fn) fn();
}

void Button::OnPointerDown(const PointerEvent&) { pressed_ = interactable; }

void Button::Press() {
  if (!interactable || !IsActiveAndEnabled()) return;
  onClick.Invoke();
}

}  // namespace engine
