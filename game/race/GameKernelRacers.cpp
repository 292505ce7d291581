// The controller's reach into the racers and the game's sounds (see GameKernelRacers.h).
#include "game/race/GameKernelRacers.h"

#include "engine/SceneObject.h"

namespace kernel_racers {

void SetCountZAColor(int) {}
GameResources* FindResources(engine::SceneObject*) { return nullptr; }
int PlayerHp(engine::SceneObject*) { return 3; }
void SetPlayerHp(engine::SceneObject*, int) {}
bool PlayerInvincible(engine::SceneObject*) { return false; }
void PlayerInvincibleStep(engine::SceneObject*) {}
void RevivePlayer(engine::SceneObject*) {}
void SetPlayerColliderEnabled(engine::SceneObject*, bool) {}
void SetAIModelAndLevel(engine::SceneObject*, int, int) {}
void SetAIMoveBuff(engine::SceneObject*, float) {}
void PlayButtonSound() {}

}  // namespace kernel_racers
