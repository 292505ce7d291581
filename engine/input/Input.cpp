// The input state: per-frame edges, touch phases and the scripted event queue.
#include "engine/input/Input.h"

#include <algorithm>

namespace engine {

void InputState::BeginFrame() {
  lastPointer_ = pointer_;
  pressed_ = released_ = false;
  std::fill(std::begin(down_), std::end(down_), false);
  std::fill(std::begin(up_), std::end(up_), false);
  typed_.clear();
  // Ended touches leave; the rest become stationary until they move again.
  touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                [](const Touch& t) {
                                  return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
                                }),
                 touches_.end());
  for (auto& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
}

void InputState::Apply(const InputEvent& e) {
  using T = InputEvent::Type;
  switch (e.type) {
    case T::PointerMove: pointer_ = e.position; break;
    case T::PointerDown:
      pointer_ = e.position;
      if (!held_) pressed_ = true;
      held_ = true;
      break;
    case T::PointerUp:
      pointer_ = e.position;
      if (held_) released_ = true;
      held_ = false;
      break;
    case T::KeyDown:
      if (!keys_[static_cast<int>(e.key)]) down_[static_cast<int>(e.key)] = true;
      keys_[static_cast<int>(e.key)] = true;
      break;
    case T::KeyUp:
      if (keys_[static_cast<int>(e.key)]) up_[static_cast<int>(e.key)] = true;
      keys_[static_cast<int>(e.key)] = false;
      break;
    case T::Text: typed_ += e.text; break;
    case T::TouchBegin: {
      Touch t;
      t.fingerId = e.finger;
      t.position = e.position;
      t.phase = TouchPhase::Began;
      touches_.push_back(t);
      break;
    }
    case T::TouchMove:
      for (auto& t : touches_)
        if (t.fingerId == e.finger) {
          t.deltaPosition += e.position - t.position;
          t.position = e.position;
          if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
        }
      break;
    case T::TouchEnd:
      for (auto& t : touches_)
        if (t.fingerId == e.finger) {
          t.deltaPosition += e.position - t.position;
          t.position = e.position;
          t.phase = TouchPhase::Ended;
        }
      break;
    case T::Acceleration: accel_ = e.vector; break;
  }
}

void InputState::Queue(InputEvent e, int framesFromNow) { queue_.push_back({std::move(e), framesFromNow}); }

void InputState::ApplyQueued() {
  // Events due now apply in order; a press and release queued for the same frame both count.
  // Events still waiting close up in place, in their order, so the queue keeps its storage from frame to frame.
  size_t kept = 0;
  for (size_t i = 0; i < queue_.size(); ++i) {
    Queued& q = queue_[i];
    if (q.delay <= 0) {
      Apply(q.e);
    } else {
      q.delay--;
      if (kept != i) queue_[kept] = std::move(q);
      ++kept;
    }
  }
  queue_.erase(queue_.begin() + static_cast<std::ptrdiff_t>(kept), queue_.end());
}

}  // namespace engine
