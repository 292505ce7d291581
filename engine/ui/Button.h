// Buttons: call their listeners, parameterless operations, when clicked. A button that is not interactable
// still catches the pointer (nothing under it is clicked) but calls nothing.
#pragma once
#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

// The listeners of a click: called in the order added. A listener may add or remove listeners.
class ClickEvent {
 public:
  void AddListener(std::function<void()> fn) { listeners_.push_back(std::move(fn)); }
  void RemoveAllListeners() { listeners_.clear(); }
  size_t ListenerCount() const { return listeners_.size(); }
  void Invoke();

 private:
  std::vector<std::function<void()>> listeners_;
};

class Button : public Behaviour, public PointerDownHandler, public PointerUpHandler, public PointerClickHandler {
 public:
  bool interactable = true;
  ClickEvent onClick;

  bool IsPressed() const { return pressed_; }
  // Clicks the button as the pointer would (when interactable).
  void Press();

  void OnPointerDown(const PointerEvent&) override;
  void OnPointerUp(const PointerEvent&) override { pressed_ = false; }
  void OnPointerClick(const PointerEvent&) override { Press(); }
  void OnDisable() override { pressed_ = false; }

 private:
  bool pressed_ = false;
};

}  // namespace engine
