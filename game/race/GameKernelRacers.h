// The controller's reach into the racers, the obstacle catalogue and the game's sounds: the few fields and
// operations of Player, GameAI, AQZA, GameResources and GamePool that the race session reads and writes,
// gathered in one place so the state machine reads as the race rules and not as component plumbing.
#pragma once

namespace engine {
class SceneObject;
class Behaviour;
}
class GameResources;

namespace kernel_racers {

// The obstacle colour scheme of this race (AQZA.CountZAColor).
void SetCountZAColor(int scheme);
// The GameResources behaviour on the controller's own object.
GameResources* FindResources(engine::SceneObject* kernelObject);

// The player's racer: the Player behaviour on the racer object, and its capsule trigger.
int PlayerHp(engine::SceneObject* player);
void SetPlayerHp(engine::SceneObject* player, int hp);
bool PlayerInvincible(engine::SceneObject* player);
void PlayerInvincibleStep(engine::SceneObject* player);
// Three hit points and three seconds of invincibility.
void RevivePlayer(engine::SceneObject* player);
void SetPlayerColliderEnabled(engine::SceneObject* player, bool enabled);

// An AI racer copy: model index and level on the GameAI of its child "AI", and its catch-up bonus.
void SetAIModelAndLevel(engine::SceneObject* racer, int model, int level);
void SetAIMoveBuff(engine::SceneObject* racer, float buff);

// The button sound (the caller tests GamePref.IsMusic).
void PlayButtonSound(const engine::Behaviour* caller);

}  // namespace kernel_racers
