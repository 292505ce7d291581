// The controller's reach into the racers and the game's sounds (see GameKernelRacers.h).
#include "game/race/GameKernelRacers.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/progression/GamePool.h"
#include "game/progression/GameResources.h"
#include "game/racers/AQZA.h"
#include "game/racers/GameAI.h"
#include "game/racers/Player.h"

namespace kernel_racers {

namespace {
// Null for a null object as well as for one without the behaviour, so the player functions below
// need only one test.
Player* PlayerOf(engine::SceneObject* o) { return o ? o->GetBehaviour<Player>() : nullptr; }
// GameAI is looked up on the child "AI", not on the racer's root; if any link is missing the
// result is null and the AI setters below do nothing.
GameAI* AIOf(engine::SceneObject* racer) {
  engine::SceneObject* ai = racer ? racer->FindChild("AI") : nullptr;
  return ai ? ai->GetBehaviour<GameAI>() : nullptr;
}
}  // namespace

void SetCountZAColor(int scheme) { AQZA::CountZAColor = scheme; }

// GameResources carries only the coin-flight template, used by the payouts.
GameResources* FindResources(engine::SceneObject* kernelObject) {
  return kernelObject ? kernelObject->GetBehaviour<GameResources>() : nullptr;
}

int PlayerHp(engine::SceneObject* player) {
  Player* p = PlayerOf(player);
  return p ? p->Hp : 1;  // no racer behaviour: nothing can crash
}

void SetPlayerHp(engine::SceneObject* player, int hp) {
  if (Player* p = PlayerOf(player)) p->Hp = hp;
}

bool PlayerInvincible(engine::SceneObject* player) {
  Player* p = PlayerOf(player);
  return p && p->iswudi;
}

void PlayerInvincibleStep(engine::SceneObject* player) {
  if (Player* p = PlayerOf(player)) p->InvincibleTime();
}

// Assigns rather than adds: a racer with 1 hit point ends with 3, not 4, and a running
// invincibility time restarts at 3.
void RevivePlayer(engine::SceneObject* player) {
  if (Player* p = PlayerOf(player)) {
    p->Hp = 3;
    p->iswudi = true;
    p->Stime无敌 = 3;
  }
}

void SetPlayerColliderEnabled(engine::SceneObject* player, bool enabled) {
  if (!player) return;
  auto* c = player->GetBehaviour<engine::CapsuleCollider>();
  // Reached only when the racer object itself has no capsule; a capsule on the root takes
  // precedence.
  if (!c) c = player->GetBehaviourInChildren<engine::CapsuleCollider>(true);
  if (c) c->SetEnabled(enabled);
}

// Stores both values unclamped. The roster code draws the level around the player's: at level 5 it
// passes 4, 5 or 6.
void SetAIModelAndLevel(engine::SceneObject* racer, int model, int level) {
  if (GameAI* ai = AIOf(racer)) {
    ai->Count模型 = model;
    ai->Level = level;
  }
}

// Replaces the previous bonus, so repeated calls do not accumulate.
void SetAIMoveBuff(engine::SceneObject* racer, float buff) {
  if (GameAI* ai = AIOf(racer)) ai->MoveBuff = buff;
}

void PlayButtonSound(const engine::Behaviour* caller) { GamePool::BtnDown点击按钮(caller); }

}  // namespace kernel_racers
