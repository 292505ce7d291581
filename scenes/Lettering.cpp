// The lettered art of both variants and the label that shows a picture's words.
#include "scenes/Lettering.h"

#include <map>
#include <memory>

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "scenes/Art/Art.h"

namespace scenes {

namespace {

// Keyed by the sprite's address, not its name. Entries are never erased, and the static art in
// Lettered() keeps the sprites it stores there alive, so those keys stay valid.
std::map<const engine::Sprite*, std::string>& Words() {
  static std::map<const engine::Sprite*, std::string> w;
  return w;
}

// Copies the shape, because both variants of a pair share one picture and need separate addresses
// to carry different words.
engine::SpriteRef Letter(const engine::SpriteRef& shape, const std::string& name, const std::string& words) {
  auto s = std::make_shared<engine::Sprite>(*shape);
  s->name = name;
  Words()[s.get()] = words;
  return s;
}

LetteredPair Pair(const engine::SpriteRef& shape, const std::string& name, const char* en, const char* cn) {
  return {{Letter(shape, name + "_en", en), Letter(shape, name + "_cn", cn)}};
}

}  // namespace

const LetteredArt& Lettered() {
  static const LetteredArt a = [] {
    const art::Art& art = art::Get();
    LetteredArt l;
    l.winButton = Pair(art.button, "GameWinbtn", "COLLECT", "领取");
    l.loseButton = Pair(art.button, "GameLosebtn", "COLLECT", "领取");
    l.tip = Pair(art.pill, "Tip", "drag left and right to steer", "左右滑动");
    l.reviveButton = Pair(art.button, "ResurrectionBtn", "REVIVE", "复活");
    l.dayMoneyButton = Pair(art.button, "DayMoney", "UPGRADE", "升级");
    l.threeButton = Pair(art.button, "ThreeBtn", "x3", "三倍");
    return l;
  }();
  return a;
}

// Calls Lettered() first because making the art is what fills the table; a lookup before that
// would find nothing. The pointer returned belongs to the table's string, so callers must not free
// it.
const char* WordsOf(const engine::Sprite* s) {
  Lettered();
  auto it = Words().find(s);
  return it == Words().end() ? nullptr : it->second.c_str();
}

void Lettering::Update() {
  const engine::Sprite* s = source ? source->sprite.get() : nullptr;
  // Nothing is looked up until the sprite pointer changes. A missing source counts as a null
  // sprite.
  if (s == shown_) return;
  shown_ = s;
  if (const char* w = WordsOf(s))
    if (auto* t = Object()->GetBehaviour<engine::Text>()) t->text = w;
}

}  // namespace scenes
