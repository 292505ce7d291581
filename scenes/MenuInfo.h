// Small readings on the menu and the results: the level as a number on the level bars, the player's name
// shown once (the entry field holds it while typed; the label shows it otherwise), and LEVEL UP saying what is
// missing when the bar is not yet full.
#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/ui/Text.h"

namespace engine {
class Button;
class InputField;
class SceneObject;
}  // namespace engine

namespace scenes {

// Keeps a label on "LEVEL N" with the stored level.
class LevelNumber : public engine::Behaviour {
 public:
  engine::Text* label = nullptr;
  void Update() override;

 private:
  int shown_ = -1;
};

// The name label is hidden while the entry field holds a name or is being typed in.
class NameOnce : public engine::Behaviour {
 public:
  engine::InputField* entry = nullptr;
  engine::SceneObject* shown = nullptr;
  void Update() override;
};

// A press of LEVEL UP before the bar is full shows, for a while, how much is missing in place of the tip.
class LevelUpMissing : public engine::Behaviour {
 public:
  engine::Button* button = nullptr;
  engine::Text* tip = nullptr;
  void Start() override;
  void LateUpdate() override;
  static std::string MissingText(float progress, bool chinese);

 private:
  float before_ = 0;
  double until_ = -1;
  std::string tipText_;
};

// Adds the level number on a level bar (its parent rectangle).
void AddLevelNumber(engine::SceneObject* bar, int fontSize);

}  // namespace scenes
