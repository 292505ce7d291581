// Settings, the art switch and the bottom banner.
#include "game/progression/SetupCon.h"

#include "engine/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRect.h"
#include "framework/config/KXLang.h"
#include "framework/platform/KXAd.h"
#include "game/progression/GamePref.h"

namespace {

void Show(engine::SceneObject* o, bool on) {
  if (o) o->SetActive(on);
}

engine::SceneObject* At(const std::vector<engine::SceneObject*>& v, size_t i) { return i < v.size() ? v[i] : nullptr; }

bool Shown(const std::vector<engine::SceneObject*>& v, size_t i) {
  engine::SceneObject* o = At(v, i);
  return o && o->ActiveSelf();
}

}  // namespace

// ---- SetupCon ----

void SetupCon::Awake() {
  // A marker shows that its switch is off. Awake only turns markers on, so the scene has to start
  // with both hidden.
  GamePref& pref = GamePref::sInstance();
  if (!pref.IsMusic()) Show(At(Not, 1), true);
  if (!pref.IsVibrate()) Show(At(Not, 0), true);
}

void SetupCon::Start() {
  if (!GamePref::sInstance().IsMusic()) Music(false);
}

void SetupCon::Update() {
  // Closing takes two steps: the button sets "OK" on the animator, and the panel stays active
  // until "matter_out" has played through (normalized time 1.0). Only then is it deactivated here,
  // which lets the next press open it again.
  if (!set || !set->ActiveSelf()) return;
  auto* anim = set->GetBehaviour<engine::Animator>();
  if (anim && anim->CurrentStateName() == "matter_out" && anim->NormalizedTime() >= 1.0f) set->SetActive(false);
}

void SetupCon::Set设置面板() {
  if (!set) return;
  if (set->ActiveSelf()) {
    if (auto* anim = set->GetBehaviour<engine::Animator>()) anim->SetBool("OK", true);
  } else {
    set->SetActive(true);
  }
}

void SetupCon::Music音乐控制() {
  // The marker's state before the press doubles as the new setting: a shown marker gives off =
  // true, so the marker is hidden, IsMusic becomes true and the sources play.
  const bool off = Shown(Not, 1);
  Show(At(Not, 1), !off);
  GamePref::sInstance().IsMusic(off);
  Music(off);
}

void SetupCon::Vibration振动控制() {
  const bool off = Shown(Not, 0);
  Show(At(Not, 0), !off);
  GamePref::sInstance().IsVibrate(off);
}

void SetupCon::Music(bool on) {
  for (engine::AudioSource* s : BGMusic) {
    if (!s) continue;
    if (on) s->Play();
    else s->Stop();
  }
}

// ---- Language ----

bool Language::UseChinese() { return KXLang::IsCN_OR_TW() && GamePref::sInstance().IsCh(); }

void Language::Start() {
  // Index into every pair: 1 is the Chinese art, 0 the English. A list too short for it leaves its
  // image unchanged.
  const size_t v = UseChinese() ? 1 : 0;
  auto sprite = [v](engine::Image* im, const std::vector<engine::SpriteRef>& sp) {
    if (im && v < sp.size()) im->sprite = sp[v];
  };
  // Turns on the chosen object of a pair and does not turn off the other, so both should start
  // inactive in the scene.
  auto activate = [v](const std::vector<engine::SceneObject*>& pair) { Show(At(pair, v), true); };
  auto place = [](engine::SceneObject* o, engine::Vec2 p) {
    if (auto* r = o ? o->GetBehaviour<engine::UIRect>() : nullptr) r->SetAnchoredPosition(p);
  };
  sprite(GameWinbtn_im, GameWinbtn_sp);
  sprite(GameLosebtn_im, GameLosebtn_sp);
  activate(YouName_gb);
  activate(Item_gb);
  activate(Resurrection_gb);
  place(GameSlipe_text, v ? engine::Vec2{-104.7f, 342} : engine::Vec2{-160, 361});
  sprite(ResurrectionBtn_im, ResurrectionBtn_sp);
  sprite(DayMoney_im, DayMoney_sp);
  activate(Three_gb);
  place(ThreeMoney_text, v ? engine::Vec2{-149, 256.6576f} : engine::Vec2{-93.00002f, 256.6576f});
  sprite(ThreeBtn_im, ThreeBtn_sp);
  activate(Tarck_gb);
  place(TarckNum_text, v ? engine::Vec2{58.2f, 520.2473f} : engine::Vec2{129, 520.2473f});
  sprite(Tip_im, Tip_sp);
  // The tip's rect is resized along with its sprite: 192 by 48 for the Chinese one, 430 by 35 for
  // the English.
  if (Tip_im)
    if (auto* r = Tip_im->Object()->GetBehaviour<engine::UIRect>())
      r->SetSizeDelta(v ? engine::Vec2{192, 48} : engine::Vec2{430, 35});
}

// ---- CeShi, ShowBannerBottom ----

void CeShi::isch() {
  GamePref& pref = GamePref::sInstance();
  // The switch is stored before the load because Language reads it only in its Start.
  pref.IsCh(!pref.IsCh());
  engine::Engine::Get().Scenes().Load("main");
}

void ShowBannerBottom::Start() {
  if (KXAd* ad = KXAd::sInstance()) ad->BannerAdShow(true);
}
