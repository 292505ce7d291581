// GameEventType: the event types this game declares for the framework's event bus (KXEvent). Nothing in
// the game subscribes or sends yet.
#pragma once
#include <cstdint>

enum class GameEventType : std::int32_t {
  NL_能量值变更消息 = 0,  // energy value changed
  JK_金块值变更消息 = 1,  // gold-nugget value changed
  YB_银币值变更消息 = 2,  // silver-coin value changed
};
