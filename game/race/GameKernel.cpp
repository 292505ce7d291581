// GameKernel, race session: creation and start of the controller, the per-frame state machine, the start
// and revive countdowns, and the menu controls and hints. Course, ranking and settlement live beside it.
#include "game/race/GameKernel.h"

#include <charconv>
#include <cstdint>
#include <string_view>

#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Tween.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/input/Input.h"
#include "engine/random/Random.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/progression/GamePref.h"
#include "game/race/GameKernelRacers.h"

int GameKernel::Count对齐经验条 = 0;

namespace {

// Writes an integer into a label without building a string (the HUD redraws every frame).
void SetIntText(engine::Text* t, long long v, std::string_view suffix = {}) {
  // A long long takes at most 20 characters, so a suffix must stay within 12 to fit the buffer.
  if (!t) return;
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf - 8, v);
  size_t n = static_cast<size_t>(r.ptr - buf);
  for (char c : suffix) buf[n++] = c;
  std::string_view s(buf, n);
  if (t->text != s) t->text.assign(s);
}

void SetActive(engine::SceneObject* o, bool a) {
  if (o && o->ActiveSelf() != a) o->SetActive(a);
}

void SetChildActive(engine::SceneObject* o, std::string_view path, bool a) {
  if (!o) return;
  SetActive(o->FindChild(path), a);
}

bool StateEnded(engine::Animator* a, std::string_view state) {
  if (!a) return false;
  // The name by reference and the time alone: the state snapshot would copy the name every frame.
  const std::string& name = a->CurrentStateName();
  return !name.empty() && name == state && a->NormalizedTime() >= 1.0f;
}

// Absent text, text without leading digits and an overflowing number all give 0. Trailing
// characters are ignored, so "12a" reads as 12, which ShopKernel::Balance would refuse.
std::int64_t ParseMoney(const GamePref::Text& t) {
  std::int64_t v = 0;
  if (t) std::from_chars(t->data(), t->data() + t->size(), v);
  return v;
}

}  // namespace

GameKernel* GameKernel::Find() {
  engine::SceneObject* o = engine::Find(kObjectName);
  return o ? o->GetBehaviour<GameKernel>() : nullptr;
}

bool GameKernel::IsPlayerEntry(const engine::SceneObject* o) const { return o && o == Player; }

// ---- creation and start ----

void GameKernel::Awake() {
  GamePref& pref = GamePref::sInstance();
  // Runs once per store: the counter is set to 1 right after the key is written, and later starts
  // skip the block. It comes before LoadZAnum so that the key is already in the store by then.
  if (pref.Count终生解锁一次() == 0) {
    GamePref::Store().SetInt(ZAKey(9), 1);
    pref.Count终生解锁一次(1);
  }
  LoadZAnum();
  kernel_racers::SetCountZAColor(engine::Random::Range(0, 11));
  // Each new controller grants one revive; Game spends it at the first crash.
  pref.ReliveNum(1);
  playerName_ = pref.PlayerName().value_or("");
}

void GameKernel::Start() {
  GR = kernel_racers::FindResources(Object());
  SlipeLevel等级徽章显示();
  int level = GamePref::sInstance().Level();
  // Integer division sets the upper argument: level 7 gives 7, while levels 0 and 1 give 4, equal
  // to the lower one.
  GamePref::sInstance().AINum(engine::Random::Range(4, level / 2 + 4));
  tip_set();
}

void GameKernel::Update() {
  GamePref& pref = GamePref::sInstance();
  if (engine::Input::KeyDown(engine::Key::A)) {
    // The test against INT32_MAX keeps the addition from overflowing.
    if (const int track = pref.TRACK(); track < INT32_MAX) pref.TRACK(track + 1);
  } else if (engine::Input::KeyDown(engine::Key::C)) {
    pref.IsCh(!pref.IsCh());
  }

  // Player name: the label and the racer's object carry the stored name; a typed name is stored for the
  // next frame. Writes happen only when the value changes, so a steady frame touches no store.
  {
    // The stored name goes to the label first, then the entry field is compared with the store.
    // With both texts empty, "Player" is stored in this frame and reaches the label and the
    // racer's object in the next.
    GamePref::Text stored = pref.PlayerName();
    playerName_ = stored.value_or("");
    engine::Text* entry = AddName.size() > 0 ? AddName[0] : nullptr;
    engine::Text* shown = AddName.size() > 1 ? AddName[1] : nullptr;
    if (shown && shown->text != playerName_) shown->text = playerName_;
    if (Player && Player->Name() != playerName_) Player->SetName(playerName_);
    bool entryEmpty = !entry || entry->text.empty();
    bool shownEmpty = !shown || shown->text.empty();
    if (entryEmpty && shownEmpty) {
      if (!stored || *stored != "Player") pref.PlayerName(std::string("Player"));
    } else if (!entryEmpty && !shownEmpty) {
      if (!stored || *stored != entry->text) pref.PlayerName(entry->text);
    }
  }

  Game();
}

void GameKernel::FixedUpdate() {
  // The start countdown takes a constant step per call, so it belongs in the fixed update; the
  // revive countdown runs from Update and subtracts the frame time instead.
  if (Gc == GameCondition::Count_down) Time开始游戏倒计时();
}

// ---- the state machine ----

void GameKernel::Game() {
  switch (Gc) {
    case GameCondition::main:
      SetActive(main_gb, true);
      Slipe段位升级系统();
      Tunnle_On更换管道();
      break;
    case GameCondition::mainGo_Game:
      // Guards the pipes and AI racers against being created twice by the same controller.
      if (Count生成一次 == 0) {
        Count生成一次 = 1;
        TunnleStart初始化管道();
        AIins电脑生成();
      }
      // "OK" only starts the menu's exit animation. MainUI hides the menu during Count_down, once
      // that animation has ended.
      for (engine::Animator* a : mainUI_anim)
        if (a) a->SetBool("OK", true);
      SetChildActive(main_gb, "Tip", false);
      ZALoop();
      ZhongDian终点生成();
      PreloadRace();
      Gc = GameCondition::Count_down;
      PlayerRanKing玩家排名();
      break;
    case GameCondition::Count_down:
      Slipe排名系统();
      Player_And_AI玩家与AI行程条的位置(-296.0f, 282.0f, 1.3f, true);
      MainUI();
      GameUI();
      break;
    case GameCondition::Game: {
      PlayerRanKing玩家排名();
      Jiasu加速道具生成();
      Slipe排名系统();
      Player_And_AI玩家与AI行程条的位置(-296.0f, 282.0f, 1.3f, true);
      PlayerIsOne玩家第一();
      GamePref& pref = GamePref::sInstance();
      int hp = kernel_racers::PlayerHp(Player);
      // The revive is spent when the offer appears, not when it is accepted: ReliveNum goes from 1
      // to 0 here, so the next crash takes the GameOver branch.
      if (hp <= 0 && pref.ReliveNum() >= 1) {
        pref.ReliveNum(pref.ReliveNum() - 1);
        SetActive(Resurrection_gb, true);
        kernel_racers::SetPlayerHp(Player, 0);
        // The collider stays off during the offer; Resurrection复活按钮 turns it on again.
        kernel_racers::SetPlayerColliderEnabled(Player, false);
        Gc = GameCondition::Resuscitate;
      } else if (hp <= 0) {
        Gc = GameCondition::GameOver;
      }
      if (kernel_racers::PlayerInvincible(Player)) kernel_racers::PlayerInvincibleStep(Player);
      break;
    }
    case GameCondition::Resuscitate:
      // The countdown does not change Gc itself. The revive button returns to Game, the decline
      // button to main.
      Time复活游戏倒计时();
      break;
    case GameCondition::GameOver:
      HudExitAndEndTest();
      break;
    case GameCondition::GameWin:
      ResultsHighlight();
      HudExitAndEndTest();
      break;
    default:
      break;
  }
}

void GameKernel::HudExitAndEndTest() {
  // The exit trigger is sent once, on the first frame after the race.
  if (Count游戏UI退场 == 0) {
    for (engine::Animator* a : GameUI_anim)
      if (a) a->SetBool("OK", true);
    Count游戏UI退场 = 1;
  }
  // The settlement waits for the first HUD animator to finish leaving, and is called on each frame
  // that finds it in that ended state.
  if (!GameUI_anim.empty() && StateEnded(GameUI_anim[0], "RankinSlipe_out")) GameEndsettle游戏结束结算();
}

void GameKernel::ResultsHighlight() {
  if (Count动画执行一次 != 0 || !GameEnd) return;
  engine::Animator* anim = GameEnd->GetBehaviour<engine::Animator>();
  if (!anim) return;
  // Waits for the results panel's animation to play through, trying again each frame until then.
  if (anim->NormalizedTime() < 1.0f) return;
  // Switched off before the tween starts, so that the animator and the tween do not both drive the
  // row.
  anim->SetEnabled(false);
  engine::SceneObject* row = nullptr;
  // RanKing and GameRanKing share their index: if the contestant with the "Player" child is at
  // index 2, the third row pulses. Beyond fourth place the separate PlayerLast row is used.
  if (Count玩家排名 <= 4) {
    for (size_t i = 0; i < RanKing.size() && i < GameRanKing.size(); ++i) {
      engine::SceneObject* c = RanKing[i]->Contestant.Get();
      if (c && c->FindChild("Player")) {
        row = GameRanKing[i];
        break;
      }
    }
  } else {
    row = PlayerLast;
  }
  if (row)
    engine::Tweens::Scale(row, 1.1f, 1.0f)->SetLoops(-1, engine::LoopType::Yoyo)->SetEase(engine::Ease::InOutQuad);
  // Set even when no row was found, so the search is not repeated.
  Count动画执行一次 = 1;
}

// ---- countdowns ----

void GameKernel::Time开始游戏倒计时() {
  if (Count倒计时显示 == 0) {
    Count倒计时显示 = 1;
    if (Time_text) SetActive(Time_text->Object(), true);
  }
  Stime倒计时 -= kCountdownStep;
  // The cast truncates, so 2.9 shows as 2. At 1.0 or below the label is hidden in the same call
  // and the race starts, so no 0 stays on screen.
  SetIntText(Time_text, static_cast<long long>(Stime倒计时));
  if (Stime倒计时 <= 1.0f) {
    if (Time_text) SetActive(Time_text->Object(), false);
    Gc = GameCondition::Game;
  }
}

void GameKernel::Time复活游戏倒计时() {
  if (GameSlipe_text && Player && ZhongDian_gb) {
    // Share of the course covered, measured along z from 0: 150 of 600 gives "25%". Two bytes of
    // the buffer are held back for the sign.
    double pct = static_cast<double>(Player->Position().z) / static_cast<double>(ZhongDian_gb->Position().z) * 100.0;
    char buf[48];
    auto r = std::to_chars(buf, buf + sizeof buf - 2, pct, std::chars_format::fixed, 0);
    size_t n = static_cast<size_t>(r.ptr - buf);
    if (r.ec != std::errc()) n = 0;
    buf[n++] = '%';
    std::string_view s(buf, n);
    if (GameSlipe_text->text != s) GameSlipe_text->text.assign(s);
  }
  Stime复活倒计时 -= engine::Time::DeltaTime();
  SetIntText(ResurrectionTime_text, static_cast<long long>(Stime复活倒计时));
  if (Stime复活倒计时 <= 1.0f) {
    // Held at 1 so that later frames come back to this branch and keep the timer hidden, while the
    // offer itself stays open.
    Stime复活倒计时 = 1;
    SetChildActive(Resurrection_gb, "Time", false);
    if (ResurrectionTime_text) SetActive(ResurrectionTime_text->Object(), false);
    SetActive(Continue_gb, false);
  } else if (Stime复活倒计时 <= 2.0f) {
    // The decline option appears only in the last stretch, between 2 and 1. Counting from 4, that
    // is after about two seconds.
    SetChildActive(Resurrection_gb, "Back", true);
  }
}

// ---- controls ----

void GameKernel::GameStart点击了任意键() {
  GamePref& pref = GamePref::sInstance();
  // Keeps the progress from before the race next to the running value.
  pref.LevelUpNum_old(pref.LevelUpNum());
  // Ending the loop lets the particle effect run out instead of cutting it off.
  if (liz)
    if (auto* ps = liz->GetBehaviour<engine::ParticleSystem>()) ps->main.loop = false;
  // Only the menu state can start a race, so repeated presses do not restart the build.
  if (Gc == GameCondition::main) Gc = GameCondition::mainGo_Game;
}

void GameKernel::Shopping商店按钮() {
  SetActive(shop_tip_gb, false);
  engine::Engine::Get().Scenes().Load("shop");
}

void GameKernel::Resurrection复活按钮() {
  if (GamePref::sInstance().IsMusic()) kernel_racers::PlayButtonSound(this);
  // The racer is restored before Gc returns to Game, because that state tests the hit points on
  // its next frame and would otherwise end the race.
  kernel_racers::RevivePlayer(Player);
  kernel_racers::SetPlayerColliderEnabled(Player, true);
  // Rewound so that a later offer would count down from 4 again.
  Stime复活倒计时 = 4;
  SetActive(Resurrection_gb, false);
  Gc = GameCondition::Game;
}

void GameKernel::Resurrection不复活() {
  if (GamePref::sInstance().IsMusic()) kernel_racers::PlayButtonSound(this);
  // The state first: a load outside a frame replaces this controller at once.
  Gc = GameCondition::main;
  engine::Engine::Get().Scenes().Load("main");
}

void GameKernel::InOn主动升级() {
  GamePref& pref = GamePref::sInstance();
  if (pref.IsMusic()) kernel_racers::PlayButtonSound(this);
  // A level-up costs 5.0 of progress and the remainder is kept: 7.0 leaves 2.0.
  if (pref.LevelUpNum() < 5.0f) return;
  SetActive(LevelUp_tip_gb, false);
  pref.LevelUpNum(pref.LevelUpNum() - 5.0f);
  if (LevelUp_gb) {
    engine::SceneObject* t = LevelUp_gb->FindChild("T");
    auto* im = t ? t->GetBehaviour<engine::Image>() : nullptr;
    // A negative level becomes a huge size_t and fails the bounds test, leaving the sprite as it
    // is.
    size_t level = static_cast<size_t>(pref.Level());
    if (im && level < Level_sp.size()) im->sprite = Level_sp[level];
  }
  SetActive(LevelUp_gb, true);
}

void GameKernel::tip_set() {
  GamePref& pref = GamePref::sInstance();
  // This method only turns hints on; the level-up and shop buttons turn them off.
  if (pref.LevelUpNum() >= 5.0f) SetActive(LevelUp_tip_gb, true);
  std::int64_t m = ParseMoney(pref.MoneyNum());
  if ((pref.Count200数量() >= 1 && m >= 200) || (pref.Count600数量() >= 1 && m >= 600) ||
      (pref.Count1000数量() >= 1 && m >= 1000) || (pref.Count2500数量() >= 1 && m >= 2500))
    SetActive(shop_tip_gb, true);
}

void GameKernel::SlipeLevel等级徽章显示() {
  int level = GamePref::sInstance().Level();
  auto badge = [&](size_t im, int sp) {
    if (im < Level_im.size() && Level_im[im] && sp >= 0 && static_cast<size_t>(sp) < Level_sp.size())
      Level_im[im]->sprite = Level_sp[static_cast<size_t>(sp)];
  };
  // Level 3 puts sprites 2 and 3 on the two badges. An index outside Level_sp, such as -1 at level
  // 0, leaves its badge unchanged.
  badge(0, level - 1);
  badge(1, level);
}

void GameKernel::MainUI() {
  // Called on each Count_down frame; after the menu is hidden, the hierarchy test ends the check
  // early.
  if (main_gb && main_gb->ActiveInHierarchy() && !mainUI_anim.empty() && StateEnded(mainUI_anim[0], "Setup_out"))
    main_gb->SetActive(false);
}

void GameKernel::GameUI() { SetActive(Game_gb, true); }
