// GameKernel, end-of-race settlement: the results screen, the payouts and the return to the menu. For now
// the results screen stays closed; the data reset and the timed return to the menu work already.
#include "engine/Engine.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "game/race/GameKernel.h"

void GameKernel::GameEndsettle游戏结束结算() {
  if (GameEnd && !GameEnd->ActiveSelf()) GameEnd->SetActive(true);
}

void GameKernel::AchieveMoney获取一倍金币() {}

void GameKernel::AchieveMoney获取三倍金币() {}

engine::Routine GameKernel::loadScen场景跳() {
  co_await engine::WaitSeconds(1.5);
  Gc = GameCondition::main;
  engine::Engine::Get().Scenes().Load("main");
}

void GameKernel::Information数据重置() {
  Count玩家排名 = -99;
  AInewpos = 100;
  Count游戏结束数据计算 = 0;
  Count记录一次终点到玩家的位置 = 0;
  Count倒计时显示 = 0;
  NowZANum = 0;
  NowAINum = 0;
  Stime倒计时 = 4;
  newPos = 800;
  if (Player) {
    Player->SetPosition(engine::Vec3{0, -27, 130});
    Player->SetRotation(engine::Quat{});
  }
  for (engine::SceneObject* ai : AIpool)
    if (ai) engine::Destroy(ai);
  AIpool.clear();
  RanKing.clear();
  if (ZhongDian_gb) ZhongDian_gb->SetPosition(engine::Vec3{0, 0, -500});
}
