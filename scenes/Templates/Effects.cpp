// Effect templates: the obstacle burst "ZADead" (recoloured per racer skin by the obstacle), the coin sparkle
// "JinBiLizi", the flying coin sprite and the coin-flight effect that throws twenty of them.
#include <string>

#include "engine/fx/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRect.h"
#include "game/progression/AddMoneyAnimatoion.h"
#include "scenes/Art/Art.h"
#include "scenes/Templates/Templates.h"

namespace scenes {

namespace {

using namespace engine;

void Burst(ParticleSystem& ps, int count, float life, MinMaxFloat speed, MinMaxFloat size, Color c) {
  ps.main.duration = 0.2f;
  ps.main.loop = false;
  ps.main.startLifetime = life;
  ps.main.startSpeed = speed;
  ps.main.startSize = size;
  ps.main.startColor = c;
  ps.main.maxParticles = count;
  ps.main.simulationSpace = ParticleSpace::World;
  ps.emission.rateOverTime = 0;
  ps.emission.bursts.push_back({0.f, count, 1, 0.01f});
  ps.shape.type = ParticleShapeType::Sphere;
  ps.shape.radius = 2;
}

void BuildZADead(SceneObject& root) {
  auto* ps = root.AddBehaviour<ParticleSystem>();
  Burst(*ps, 36, 0.7f, MinMaxFloat::Between(15, 40), MinMaxFloat::Between(0.6f, 1.6f), Color::White());
  ps->main.gravityModifier = 1.5f;
  ps->colorOverLifetime.enabled = true;
  ps->colorOverLifetime.color = Gradient::Between(Color::RGB8(0, 255, 139), Color::RGB8(255, 0, 255, 128));
}

void BuildJinBiLizi(SceneObject& root) {
  auto* ps = root.AddBehaviour<ParticleSystem>();
  Burst(*ps, 24, 0.9f, MinMaxFloat::Between(2, 5), MinMaxFloat::Between(0.15f, 0.35f), art::Art::kGold);
  ps->main.gravityModifier = 0.6f;
  ps->colorOverLifetime.enabled = true;
  ps->colorOverLifetime.color = Gradient::Between(Color::RGB8(255, 240, 150), Color::RGB8(255, 170, 0, 0));
}

void BuildCoin(SceneObject& root) {
  root.SetTag("JinBi");
  root.SetLocalScale({0, 0, 0});  // the effect grows it to full size as it leaves
  auto* r = root.AddBehaviour<UIRect>();
  r->SetSizeDelta({48, 48});
  root.AddBehaviour<Image>()->sprite = art::Get().coin;
  root.AddBehaviour<BoxCollider2D>(Vec2{40, 40});
}

}  // namespace

EffectTemplates RegisterEffects(Resources& res) {
  EffectTemplates t;
  t.zaDead = res.AddTemplate("ZADead", BuildZADead);
  t.jinBiLizi = res.AddTemplate("JinBiLizi", BuildJinBiLizi);
  t.coin = res.AddTemplate("JinBi", BuildCoin);
  TemplateRef coin = t.coin;
  t.addMoney = res.AddTemplate("AddMoneyAnimation", [coin](SceneObject& root) {
    auto* fx = root.AddBehaviour<AddMoneyAnimatoion>();
    fx->money = coin;
    // Start points: 0 the income card that collects, 5 and 6 the two buttons of its choice panel (reference
    // units divided by 100).
    const Vec3 starts[] = {{-2.15f, -3.17f, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {-1.3f, -1.7f, -1},
                           {1.3f, -1.7f, -1}};
    int i = 0;
    for (Vec3 s : starts) {
      SceneObject* o = root.AddChild("Start" + std::to_string(i++));
      o->SetLocalPosition(s);
      fx->Start_pos.push_back(o);
    }
  });
  return t;
}

}  // namespace scenes
