// The game's event types on the framework's event bus: their values, and delivery by type.
#include <gtest/gtest.h>

#include <any>
#include <vector>

#include "engine/Engine.h"
#include "framework/core/KXEvent.h"
#include "game/progression/GameEventType.h"
#include "tests/support/TestWorld.h"

using namespace engine;

// The numeric values are pinned as well as the routing, so reordering the enumerators fails here.
TEST(GameEventType, TheGamesEventTypesTravelTheBus) {
  EXPECT_EQ(static_cast<int>(GameEventType::NL_能量值变更消息), 0);
  EXPECT_EQ(static_cast<int>(GameEventType::JK_金块值变更消息), 1);
  EXPECT_EQ(static_cast<int>(GameEventType::YB_银币值变更消息), 2);
  testing_support::TestWorld w;
  SceneObject* o = w.LoadScene("s", [](Scene& s) { s.CreateObject("O"); })->FindRoot("O");
  std::vector<int> got;
  KXEvent::AddListener(o, GameEventType::YB_银币值变更消息, [&](const std::any& d) { got.push_back(std::any_cast<int>(d)); });
  KXEvent::SendEvent(GameEventType::JK_金块值变更消息, std::any(1));
  // No frame is stepped before the check, so delivery has to happen inside the send itself.
  KXEvent::SendEvent(GameEventType::YB_银币值变更消息, std::any(2));
  EXPECT_EQ(got, std::vector<int>{2});
  // The listener holds a reference to the local vector, which is destroyed before the world, so it
  // must be removed first.
  KXEvent::RemoveListenr(o);
}
