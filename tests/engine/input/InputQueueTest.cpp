// Scripted input: queued events apply in the frame they are due, in the order they were queued.
#include <gtest/gtest.h>

#include <string>

#include "engine/input/Input.h"

using engine::InputEvent;
using engine::InputState;
using engine::Key;

namespace {

InputEvent KeyDown(Key k) {
  InputEvent e{};
  e.type = InputEvent::Type::KeyDown;
  e.key = k;
  return e;
}

InputEvent Typed(const std::string& text) {
  InputEvent e{};
  e.type = InputEvent::Type::Text;
  e.text = text;
  return e;
}

}  // namespace

TEST(InputQueue, DelayedEventsApplyInTheirFrameAndInQueueOrder) {
  InputState in;
  // Interleaved delays: waiting events must keep their order while due ones leave from between them. The long
  // text checks that a waiting event's own storage moves with it.
  const std::string longText(64, 'x');
  in.Queue(Typed("c"), 2);
  in.Queue(Typed("a"), 0);
  in.Queue(Typed(longText), 1);
  in.Queue(KeyDown(Key::Space), 1);
  in.Queue(Typed("b"), 0);
  in.Queue(Typed("d"), 2);

  const struct {
    std::string typed;
    bool space;
    size_t left;
  } frames[] = {{"ab", false, 4}, {longText, true, 2}, {"cd", false, 0}, {"", false, 0}};
  for (size_t f = 0; f < std::size(frames); ++f) {
    in.BeginFrame();
    in.ApplyQueued();
    EXPECT_EQ(in.TypedText(), frames[f].typed) << "frame " << f;
    EXPECT_EQ(in.KeyDown(Key::Space), frames[f].space) << "frame " << f;
    EXPECT_EQ(in.QueuedCount(), frames[f].left) << "frame " << f;
  }
}
