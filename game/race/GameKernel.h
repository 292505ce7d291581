// GameKernel: the race controller on the scene object "GameKernel" of the main scene. It holds the race
// state Gc, runs the state machine every frame, builds the course (GameKernelCourse.cpp), keeps the ranking
// and the race HUD (GameKernelRanking.cpp) and settles the race (GameKernelSettle.cpp).
// References to scene objects, widgets, pictures and templates are set by the scene; templates (obstacles,
// tunnels, the AI racer, the pickup, the progress-bar marker) are engine templates, copies take their names.
#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/resources/Assets.h"
#include "engine/resources/Resources.h"
#include "game/race/GameCondition.h"
#include "game/race/PaiMing.h"

namespace engine {
class Animator;
class Image;
class Text;
}  // namespace engine

class GameResources;

class GameKernel : public engine::Behaviour {
 public:
  static constexpr const char* kObjectName = "GameKernel";
  // The controller of the loaded main scene, found by its object's name; null when there is none.
  static GameKernel* Find();

  // ---- fields, in declaration order ----
  GameCondition Gc = GameCondition::main;
  engine::SceneObject* Player = nullptr;  // carries the Player behaviour and a capsule trigger collider
  engine::SceneObject* main_gb = nullptr;  // main-menu panel; child "Tip"
  std::vector<engine::Animator*> mainUI_anim;  // parameter "OK" plays the menu's exit; [0] exits by "Setup_out"
  engine::SceneObject* Game_gb = nullptr;  // in-race HUD panel
  std::vector<engine::Animator*> GameUI_anim;  // parameter "OK" plays the HUD's exit; [0] exits by "RankinSlipe_out"
  int Count游戏UI退场 = 0;
  std::vector<engine::TemplateRef> ZAPrefab;  // obstacle templates by kind
  std::vector<engine::TemplateRef> GTZA;      // solid obstacles (count 5)
  std::vector<engine::TemplateRef> GTCT;      // long strips (count 1)
  engine::Handle<engine::SceneObject> P;      // the piece laid last
  int NowZANum = 0;
  double newPos = 1000;
  double ZhongPos = 0;
  engine::SceneObject* ZhongDian_gb = nullptr;  // the finish line
  engine::Text* Time_text = nullptr;
  engine::SceneObject* Resurrection_gb = nullptr;  // revive dialog; children "Time" and "Back"
  engine::SceneObject* Continue_gb = nullptr;
  engine::Text* ResurrectionTime_text = nullptr;
  engine::Text* GameSlipe_text = nullptr;
  engine::TemplateRef AI;  // AI racer template
  double AInewpos = 100;
  double Aidis = 200;
  int NowAINum = 0;
  std::array<std::string, 24> AIName = {"Emma",    "Edith",  "Larissa", "Caiden", "Leon",    "Larissa",
                                        "Kelly",   "May",    "Benson",  "Solomon", "Kenny",  "Amy",
                                        "Fred",    "Randy",  "Edith",   "Abraham", "Aaron",  "Lucy",
                                        "Loren",   "Albert", "Randy",   "Bill",    "Edwin",  "Anthony"};
  engine::Text* TRACK_text = nullptr;
  double Z = 0;
  int Count记录一次终点到玩家的位置 = 0;
  engine::SceneObject* RanKinSlipe = nullptr;  // parent of the progress-bar markers
  engine::TemplateRef AINo;                    // template of an AI marker (its root carries an image)
  engine::Image* me = nullptr;                 // the player's marker
  std::vector<engine::SpriteRef> No1;          // [0] marks a leading AI racer, [1] every other
  std::vector<engine::Image*> SlipNo;          // AI markers, made on the first progress-bar call
  std::vector<std::shared_ptr<PaiMing>> RanKing;
  std::vector<engine::SceneObject*> AIpool;
  engine::SceneObject* GameEnd = nullptr;  // results panel
  std::vector<engine::SceneObject*> win_gb;    // [0] English art, [1] Chinese art
  std::vector<engine::SceneObject*> great_gb;
  std::vector<engine::SceneObject*> lose_gb;   // each with variant children "0" to "3"
  std::vector<engine::SceneObject*> GameItem_gb;  // [0] after a finish, [1] after a crash
  engine::SpriteRef PlayerNotWin;
  engine::SceneObject* GameWin_gb = nullptr;  // the menu's level-progress panel
  engine::Image* LevelSlipe_im = nullptr;
  engine::Image* LevelSlipeGame_im = nullptr;
  std::vector<engine::Image*> Level_im;      // [0] current badge, [1] next badge
  std::vector<engine::SpriteRef> Level_sp;   // [L-1] is the badge of level L
  engine::SceneObject* LevelUp_gb = nullptr;  // level-up dialog; child image "T"
  engine::SceneObject* LevelUp_tip_gb = nullptr;
  std::vector<engine::Text*> AddName;  // [0] the entry field's text, [1] the displayed name
  std::vector<int> ZAnum;              // unlocked obstacle kinds, ascending
  int money = 0;
  engine::SceneObject* shop_tip_gb = nullptr;
  int Count管道更换 = 0;
  std::vector<engine::SceneObject*> Tunnles_On;  // menu previews, one per scenery
  std::vector<engine::TemplateRef> Tunnles;      // tunnel templates, same order
  int Count生成一次 = 0;
  std::vector<engine::SceneObject*> GameRanKing;  // the five results rows
  engine::SceneObject* PlayerLast = nullptr;
  int Count玩家排名 = -99;
  int Count游戏结束数据计算 = 0;
  int Count动画执行一次 = 0;
  int Count失败随机次数 = 0;
  int shanchu = 0;
  int Count音乐播放一次 = 0;
  engine::TemplateRef Jiasu;  // speed-pickup template
  engine::Handle<engine::SceneObject> JiasuPrefab;
  float Stime加速道具生成 = 0;
  engine::SceneObject* AIPrefab = nullptr;
  std::shared_ptr<PaiMing> PM;
  float stime加速时间 = 0;
  engine::Text* PlayerRanKing_text = nullptr;
  static int Count对齐经验条;  // survives scene loads: a reward was collected since the program started
  engine::SceneObject* liz = nullptr;  // particle effect at the tip of the level-progress bar
  // The start countdown: its timer starts here and loses one step per physics step.
  static constexpr float kCountdownFrom = 4, kCountdownStep = 0.02f;
  float Stime倒计时 = kCountdownFrom;
  int Count倒计时显示 = 0;
  float Stime复活倒计时 = 4;
  int Count获取一次 = 0;
  GameResources* GR = nullptr;

  // ---- engine callbacks ----
  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;

  // ---- race session (GameKernel.cpp) ----
  void Game();
  void Time开始游戏倒计时();
  void Time复活游戏倒计时();
  void GameStart点击了任意键();
  void Shopping商店按钮();
  void Resurrection复活按钮();
  void Resurrection不复活();
  void InOn主动升级();
  void tip_set();
  void SlipeLevel等级徽章显示();
  void MainUI();
  void GameUI();

  // ---- course building (GameKernelCourse.cpp) ----
  void LoadZAnum();  // reads the unlock keys into ZAnum
  void Tunnle_On更换管道();
  void TunnleStart初始化管道();
  void AIins电脑生成();
  void ZALoop();  // the obstacle loop of the building frame
  void ZAInitialization初始化障碍(const engine::TemplateRef& gb, double dis, int NeedZANum);
  void GTZAInitialization初始化固体障碍(const engine::TemplateRef& gb, double dis, int NeedZANum);
  void GTZAInitialization初始化长条(const engine::TemplateRef& gb, double dis, int NeedZANum);
  void ZhongDian终点生成();
  void Jiasu加速道具生成();
  void PreloadRace();  // the building frame: the race's pickups, bursts and hit sounds, idle in pools
  void ZA解锁();
  // The unlock key of an obstacle kind: "ZAnum" followed by the kind in decimal.
  static std::string ZAKey(int kind);

  // ---- ranking and HUD (GameKernelRanking.cpp) ----
  void Slipe排名系统();
  void PlayerRanKing玩家排名();
  void Player_And_AI玩家与AI行程条的位置(float pos1, float pos2, float pos3, bool isX);
  void PlayerIsOne玩家第一();
  void Slipe段位升级系统();
  void Slipe段位升级_效果(float pos1, float pos2, float pos3);
  void Slipe段位升级系统_游戏();
  bool PlayerIsLast(engine::SceneObject* gb) const;

  // ---- settlement (GameKernelSettle.cpp) ----
  void GameEndsettle游戏结束结算();
  void AchieveMoney获取一倍金币();
  void AchieveMoney获取三倍金币();
  // Started by the payouts (StartRoutine): waits 1.5 s of game time, then returns to the menu.
  engine::Routine loadScen场景跳();
  void Information数据重置();

 private:
  void HudExitAndEndTest();
  void ResultsHighlight();
  // The player's ranking entry: its racer object itself, so that an AI racer given the player's name is
  // still ranked, marked and helped as the AI racer it is.
  bool IsPlayerEntry(const engine::SceneObject* o) const;
  float BarCoordinate(double p, float pos1, float span) const;
  // The saved tunnel scenery, or the first one (reported once) when the save names none that exists.
  size_t SceneryIndex();

  std::string playerName_;  // GamePref.PlayerName as read this frame (kept to avoid re-reading the store)
  bool sceneryReported_ = false;
};
