// The busy indicator and its turning image.
#include "framework/ui/KXHourGlass.h"

#include "engine/resources/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "framework/config/KXResourcesKX.h"
#include "framework/core/KXLog.h"
#include "framework/core/KXRealTimeDelayCall.h"

// Shows and hides one busy indicator, found again by its object name, and turns its image by real
// time. Showing and hiding both raise a shared counter, and the delayed hide acts only if the
// counter still has the value it captured, so an old timer cannot take down an indicator shown
// later.
int KXHourGlass::thisShowTick = 0;

void KXHourGlass::ShowHourGlass() {
  ++thisShowTick;
  // The raised counter has already disarmed the running timer and no new one starts here, so the
  // indicator then stays until HideHourGlass.
  if (engine::Find(kObjectName)) return;
  auto tpl = KXResourcesKX::Load<engine::Template>(kTemplate);
  if (!tpl) {
    KXLog::LogError("KXHourGlass: no template", kTemplate);
    return;
  }
  engine::SceneObject* go = engine::Instantiate(*tpl);
  go->SetName(kObjectName);
  engine::MarkPersistent(go);
  const int tick = thisShowTick;
  KXRealTimeDelayCall::sInstance()->DelayCall(kAutoHideSeconds, [tick] {
    if (thisShowTick == tick) HideHourGlass();
  });
}

void KXHourGlass::HideHourGlass() {
  ++thisShowTick;
  if (engine::SceneObject* go = engine::Find(kObjectName)) engine::Destroy(go);
}

void KXHourGlass::Start() { lastTime = static_cast<float>(engine::Time::RealtimeSinceStartup()); }

void KXHourGlass::Update() {
  const float now = static_cast<float>(engine::Time::RealtimeSinceStartup());
  // With 3 seconds a turn, a frame of 0.1 s adds 0.1 * 360 / 3 = 12 degrees.
  mAngle += (now - lastTime) * 360.f / CIRCLE_TIME;
  lastTime = now;
  if (mAngle > 360.f) mAngle -= 360.f;
  Object()->SetLocalEulerAngles({0, 0, 360.f - mAngle});
}
