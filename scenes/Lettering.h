// Lettered art: pictures that carry their own words, in an English and a Chinese variant, as button and
// banner art does. The picture is one of the generated shapes; its words are drawn by a label over it that
// reads which variant the picture is, so that swapping the sprite (as Language does) swaps the words.
#pragma once
#include <string>
#include <vector>

#include "engine/resources/Assets.h"
#include "engine/core/Behaviour.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace scenes {

// One piece of art in both variants: [0] English, [1] Chinese.
struct LetteredPair {
  std::vector<engine::SpriteRef> sprites;
};

struct LetteredArt {
  LetteredPair winButton, loseButton, tip, reviveButton, dayMoneyButton, threeButton;
};
// The process-wide lettered art, made on first call.
const LetteredArt& Lettered();
// The words a lettered picture carries, or null for a picture without words.
const char* WordsOf(const engine::Sprite* s);

// Shows the words of `source`'s picture on the label of its own object; a picture without words leaves
// the label as it is.
class Lettering : public engine::Behaviour {
 public:
  engine::Image* source = nullptr;
  void Start() override { Update(); }
  void Update() override;

 private:
  const engine::Sprite* shown_ = nullptr;
};

}  // namespace scenes
