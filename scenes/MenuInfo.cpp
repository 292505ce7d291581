// The level number, the name shown once and the LEVEL UP hint.
#include "scenes/MenuInfo.h"

#include <cstdio>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "framework/config/KXLang.h"
#include "game/progression/GamePref.h"
#include "scenes/Art/Art.h"
#include "scenes/UiParts.h"

namespace scenes {

namespace {
bool Chinese() { return KXLang::IsCN_OR_TW() && GamePref::sInstance().IsCh(); }
}  // namespace

void LevelNumber::Update() {
  const int level = GamePref::sInstance().Level();
  if (!label || level == shown_) return;
  shown_ = level;
  label->text = (Chinese() ? "等级 " : "LEVEL ") + std::to_string(level);
}

void NameOnce::Update() {
  if (!entry || !shown) return;
  const bool typing = entry->IsFocused() || (entry->textComponent && !entry->textComponent->text.empty());
  if (shown->ActiveSelf() == typing) shown->SetActive(!typing);
}

std::string LevelUpMissing::MissingText(float progress, bool chinese) {
  float missing = 5.0f - progress;
  if (missing < 0.1f) missing = 0.1f;  // never "0.0 to go" for a bar a hair short of full
  char b[96];
  if (chinese)
    std::snprintf(b, sizeof b, "进度条满才能升级：还差 %.1f / 5", static_cast<double>(missing));
  else
    std::snprintf(b, sizeof b, "Fill the bar to level up: %.1f to go", static_cast<double>(missing));
  return b;
}

void LevelUpMissing::Start() {
  before_ = GamePref::sInstance().LevelUpNum();
  if (!button) return;
  // The click comes before this frame's updates: before_ still holds the progress as it was.
  button->onClick.AddListener([this] {
    if (before_ >= 5.0f || !tip) return;
    if (until_ < 0) tipText_ = tip->text;  // the tip in force, whichever art it has now
    tip->text = MissingText(before_, Chinese());
    until_ = engine::Time::RealtimeSinceStartup() + 2.5;
  });
}

void LevelUpMissing::LateUpdate() {
  before_ = GamePref::sInstance().LevelUpNum();
  if (until_ >= 0 && engine::Time::RealtimeSinceStartup() >= until_) {
    until_ = -1;
    if (tip) tip->text = tipText_;
  }
}

void AddLevelNumber(engine::SceneObject* bar, int fontSize) {
  engine::Text* t = ui::Label(bar, "LevelNumber", "", {0, 0}, {320, static_cast<float>(fontSize) + 8}, fontSize,
                              engine::Color::White());
  bar->AddBehaviour<LevelNumber>()->label = t;
}

}  // namespace scenes
