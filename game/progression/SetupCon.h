// The small behaviours of the main screen's settings and art: SetupCon (the settings panel with its sound and
// vibration switches), Language (the English or the Chinese art of the screen, chosen once per scene load),
// CeShi (the art switch that reloads the menu) and ShowBannerBottom (the bottom banner ad).
#pragma once
#include <vector>

#include "engine/resources/Assets.h"
#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

namespace engine {
class Animator;
class AudioSource;
class Image;
class Text;
}  // namespace engine

class SetupCon : public engine::Behaviour {
 public:
  engine::SceneObject* set = nullptr;        // the panel; its animator closes it by "OK" into "matter_out"
  std::vector<engine::SceneObject*> Not;     // off markers: [0] vibration, [1] sound
  std::vector<engine::AudioSource*> BGMusic;  // the scene's background music

  void Awake() override;
  void Start() override;
  void Update() override;

  void Set设置面板();
  void Music音乐控制();
  void Vibration振动控制();

 private:
  void Music(bool on);
};

class Language : public engine::Behaviour {
 public:
  // Every pair: [0] the English art, [1] the Chinese art.
  engine::Image* GameWinbtn_im = nullptr;
  std::vector<engine::SpriteRef> GameWinbtn_sp;
  engine::Image* GameLosebtn_im = nullptr;
  std::vector<engine::SpriteRef> GameLosebtn_sp;
  std::vector<engine::SceneObject*> YouName_gb;
  std::vector<engine::SceneObject*> Item_gb;
  engine::Image* Tip_im = nullptr;
  std::vector<engine::SpriteRef> Tip_sp;
  std::vector<engine::SceneObject*> Resurrection_gb;
  engine::SceneObject* GameSlipe_text = nullptr;
  engine::Image* ResurrectionBtn_im = nullptr;
  std::vector<engine::SpriteRef> ResurrectionBtn_sp;
  engine::Image* DayMoney_im = nullptr;
  std::vector<engine::SpriteRef> DayMoney_sp;
  std::vector<engine::SceneObject*> Three_gb;
  engine::SceneObject* ThreeMoney_text = nullptr;
  engine::Image* ThreeBtn_im = nullptr;
  std::vector<engine::SpriteRef> ThreeBtn_sp;
  std::vector<engine::SceneObject*> Tarck_gb;
  engine::SceneObject* TarckNum_text = nullptr;

  // The Chinese art is used when the language in force is Chinese and the art switch IsCh is on.
  static bool UseChinese();
  void Start() override;
};

class CeShi : public engine::Behaviour {
 public:
  engine::SceneObject* IsCeShi = nullptr;  // the test toggle of the scene; nothing reads it
  // Switches the art (IsCh) and loads the menu again, where Language applies it.
  void isch();
};

class ShowBannerBottom : public engine::Behaviour {
 public:
  void Start() override;
};
