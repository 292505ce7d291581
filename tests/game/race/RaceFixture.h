// A small main scene for the race controller's tests: the controller with every reference it uses, a
// player's racer, plain obstacle, strip, solid, AI racer, pickup, tunnel and marker templates, and the
// menu, HUD and revive widgets. Pieces are bare named objects, so positions and counts can be read back.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "game/race/GameKernel.h"
#include "game/racers/GameAI.h"
#include "game/racers/Player.h"
#include "tests/support/TestWorld.h"

namespace race_test {

// The default builder adds nothing, so such a template yields a bare object that a test can
// recognise by its name.
inline engine::TemplateRef Tpl(std::string name, engine::Template::Builder b = [](engine::SceneObject&) {}) {
  return std::make_shared<const engine::Template>(std::move(name), std::move(b));
}

// With a null parent the label becomes an object of its own instead of a child. The active flag is
// set last, once both behaviours are in place.
inline engine::Text* Label(engine::SceneObject* parent, const std::string& name, bool active = true) {
  engine::SceneObject* o = parent ? parent->AddChild(name) : engine::SceneObject::Create(name);
  o->AddBehaviour<engine::UIRect>();
  auto* t = o->AddBehaviour<engine::Text>();
  o->SetActive(active);
  return t;
}

inline engine::Image* Picture(engine::SceneObject* parent, const std::string& name) {
  engine::SceneObject* o = parent ? parent->AddChild(name) : engine::SceneObject::Create(name);
  o->AddBehaviour<engine::UIRect>();
  return o->AddBehaviour<engine::Image>();
}

// An AI racer as the controller expects it: the root, its moving child "AI" with the 24 models and trails
// (inactive), the crown and the head labels.
inline void BuildAIRacer(engine::SceneObject& root) {
  engine::SceneObject* ai = root.AddChild("AI");
  // Models are named "Player 0" to "Player 23", with a space, and trails plainly "0" to "23" below
  // "Trail". Code that finds them by name depends on this exact spelling.
  for (int i = 0; i < 24; ++i) ai->AddChild("Player " + std::to_string(i))->SetActive(false);
  engine::SceneObject* trail = ai->AddChild("Trail");
  for (int i = 0; i < 24; ++i) trail->AddChild(std::to_string(i))->SetActive(false);
  ai->AddBehaviour<GameAI>();
  ai->AddChild("crown")->SetActive(false);
  engine::SceneObject* canvas = ai->AddChild("Canvas");
  Label(canvas, "RanKing");
  Label(canvas, "name");
}

// The pointers are null until Build has run, and they do not own what they point to: they are good
// only while the loaded scene lives.
struct RaceScene {
  GameKernel* k = nullptr;
  engine::SceneObject* player = nullptr;
  engine::SceneObject* zaParent = nullptr;
  std::vector<engine::Sprite*> badges;
  // Build reads this flag, so it must be set before Load. Left false, racer stays null and the
  // player is only a named object with a position.
  bool withRacer = false;  // give the player's object its Player behaviour and capsule trigger
  ::Player* racer = nullptr;

  // Registers the scene under "main" and loads it.
  void Load(testing_support::TestWorld& w, float playerZ = 130) {
    // The builder captures this fixture's address, so the fixture must stay alive and must not be
    // moved while "main" can still be built.
    w.LoadScene("main", [this, playerZ](engine::Scene&) { Build(playerZ); });
  }

  void Build(float playerZ) {
    using engine::SceneObject;
    zaParent = SceneObject::Create("ZAPrefab");
    SceneObject* ko = SceneObject::Create("GameKernel");
    k = ko->AddBehaviour<GameKernel>();

    player = SceneObject::Create("Player");
    player->SetPosition({0, -27, playerZ});
    // The crown hangs on an inner child also called "Player", giving the path "Player/crown", the
    // counterpart of "AI/crown" on an AI racer.
    player->AddChild("Player")->AddChild("crown")->SetActive(false);
    if (withRacer) {
      player->SetTag("GameP");
      player->AddBehaviour<engine::CapsuleCollider>(2.f, 6.f, 2);
      racer = player->AddBehaviour<::Player>();
    }
    k->Player = player;

    // The index is part of the name, so the objects returned by Pieces() tell which template each
    // was made from.
    for (int i = 0; i < 22; ++i) k->ZAPrefab.push_back(Tpl("ZA" + std::to_string(i)));
    k->GTZA = {Tpl("GTZA0"), Tpl("GTZA1")};
    k->GTCT = {Tpl("GTCT0"), Tpl("GTCT1")};
    k->AI = Tpl("AIRacer", BuildAIRacer);
    k->Jiasu = Tpl("JiasuTemplate");
    k->Tunnles = {Tpl("Tunnle0"), Tpl("Tunnle1")};
    // Unlike the tunnel templates above, these two are real objects that stand in the scene from
    // the start.
    for (int i = 0; i < 2; ++i) k->Tunnles_On.push_back(SceneObject::Create("Tunnle_On" + std::to_string(i)));
    k->ZhongDian_gb = SceneObject::Create("ZhongDian");
    // The tag and the collider sit on the child, so moving the parent carries the finish line
    // along. The box is wide and high but only 4 deep along z, the direction of the race.
    SceneObject* line = k->ZhongDian_gb->AddChild("zhipian");
    line->SetTag("ZhongDian");
    line->AddBehaviour<engine::BoxCollider>(engine::Vec3{120, 120, 4});

    SceneObject* canvas = SceneObject::Create("Canvas");
    k->main_gb = canvas->AddChild("main");
    k->main_gb->AddChild("Tip");
    k->Game_gb = canvas->AddChild("Game");
    k->Game_gb->SetActive(false);
    k->Time_text = Label(canvas, "Time", false);
    k->Resurrection_gb = canvas->AddChild("Resurrection");
    k->Resurrection_gb->AddChild("Time");
    // "Back" starts hidden while "Time" and "Continue" keep their own active flags, so activating
    // the parent shows the offer as it looks at its beginning.
    k->Resurrection_gb->AddChild("Back")->SetActive(false);
    k->Resurrection_gb->SetActive(false);
    k->Continue_gb = k->Resurrection_gb->AddChild("Continue");
    k->ResurrectionTime_text = Label(k->Resurrection_gb, "Seconds");
    k->GameSlipe_text = Label(k->Resurrection_gb, "Progress");
    k->TRACK_text = Label(canvas, "Track");
    k->PlayerRanKing_text = Label(canvas, "Rank");
    k->RanKinSlipe = canvas->AddChild("RanKinSlipe");
    k->RanKinSlipe->AddBehaviour<engine::UIRect>();
    k->me = Picture(k->RanKinSlipe, "me");
    k->AINo = Tpl("AINo", [](SceneObject& o) {
      o.AddBehaviour<engine::UIRect>();
      o.AddBehaviour<engine::Image>();
    });
    // Two separate empty sprites suffice, because pictures are told apart by pointer: index 0
    // marks the leader, index 1 everyone else.
    k->No1 = {std::make_shared<engine::Sprite>(), std::make_shared<engine::Sprite>()};
    SceneObject* field = canvas->AddChild("NameField");
    // Order matters: index 0 is the text typed into the field, index 1 the label that shows the
    // name in use.
    k->AddName = {Label(field, "Text"), Label(canvas, "Name")};
    k->shop_tip_gb = canvas->AddChild("ShopTip");
    k->shop_tip_gb->SetActive(false);
    k->LevelUp_tip_gb = canvas->AddChild("LevelUpTip");
    k->LevelUp_tip_gb->SetActive(false);
    k->LevelUp_gb = canvas->AddChild("LevelUp");
    Picture(k->LevelUp_gb, "T");
    k->LevelUp_gb->SetActive(false);
    k->Level_im = {Picture(canvas, "Level"), Picture(canvas, "NextLevel")};
    // Each badge is its own sprite, so a test can compare addresses. The controller's list shares
    // ownership and keeps the sprites alive, while badges holds bare pointers in the same order.
    for (int i = 0; i < 27; ++i) {
      auto s = std::make_shared<engine::Sprite>();
      badges.push_back(s.get());
      k->Level_sp.push_back(s);
    }
  }

  // Every object directly under "ZAPrefab", in laying order.
  std::vector<engine::SceneObject*> Pieces() const {
    // The list is a copy taken at the time of the call, so ask again after pieces have been laid
    // or removed.
    std::vector<engine::SceneObject*> out;
    for (size_t i = 0; i < zaParent->ChildCount(); ++i) out.push_back(zaParent->Child(i));
    return out;
  }
};

}  // namespace race_test
