// Registration of the game's templates and packaged resources, grouped by what they are. Each Register*
// function adds its templates to the engine's resources and returns the references the scenes hand to the
// behaviours' fields.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/resources/Resources.h"

namespace scenes {

// Layer of obstacle pieces, the only layer the AI racers' look-ahead ray hits.
inline constexpr int kObstacleLayer = 8;

struct ObstacleTemplates {
  std::vector<engine::TemplateRef> za;    // regular kinds, index = obstacle kind
  std::vector<engine::TemplateRef> gtza;  // solid obstacles
  std::vector<engine::TemplateRef> gtct;  // long strips
};
ObstacleTemplates RegisterObstacles(engine::Resources& res);

struct TunnelTemplates {
  std::vector<engine::TemplateRef> sceneries;  // "Tunnles0".. one per scenery
  engine::TemplateRef guan, fd;                // pool resources "Guan" and "FD"
};
TunnelTemplates RegisterTunnels(engine::Resources& res);

struct RacerTemplates {
  engine::TemplateRef ai;       // the AI racer
  engine::TemplateRef jiasu;    // the speed pickup
};
RacerTemplates RegisterRacers(engine::Resources& res);

struct EffectTemplates {
  engine::TemplateRef zaDead;      // "ZADead": the obstacle burst
  engine::TemplateRef jinBiLizi;   // "JinBiLizi": the coin sparkle
  engine::TemplateRef coin;        // the flying coin sprite
  engine::TemplateRef addMoney;    // the coin-flight effect
};
EffectTemplates RegisterEffects(engine::Resources& res);

// The six "Music/..." sounds and the background music "Music/bgm", each a template holding an audio source.
inline constexpr const char* kSoundNames[] = {"BtnDown", "JinBi", "CollisionMusic", "DayMoneyLevelUp", "win", "lose",
                                              "bgm"};
// The music plays at this source volume; effects at full volume.
inline constexpr float kMusicVolume = 0.2f;
// The peak each clip is normalised to (name without "Music/").
float SoundPeak(const std::string& name);
void RegisterSounds(engine::Resources& res);
// The scene's background music source "BGMusic", looping, started when sound is on.
engine::SceneObject* AddBackgroundMusic(engine::Scene& scene, engine::Resources& res);

// Everything above, once per resources object; later calls return the same references.
struct AllTemplates {
  ObstacleTemplates obstacles;
  TunnelTemplates tunnels;
  RacerTemplates racers;
  EffectTemplates effects;
};
const AllTemplates& RegisterTemplates(engine::Resources& res);

}  // namespace scenes
