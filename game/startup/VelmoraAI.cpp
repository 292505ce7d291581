// The splash loader's frame.
#include "game/startup/VelmoraAI.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "framework/core/KXDelay.h"
#include "framework/platform/share/KXShare.h"

void VelmoraAI::Awake() {
  // The splash is the process's first scene: sharing remembers it.
  if (engine::Scene* s = Object()->GetScene()) KXScreenShotNew::FirstCallFromScene(*s);
}

void VelmoraAI::Start() {
  ao = engine::Engine::Get().Scenes().LoadAsync(kNextScene);
  ao->allowSceneActivation = false;
}

void VelmoraAI::Update() {
  if (mProgressStatus != ProgressStatus::Updating || !ao) return;
  const float now = static_cast<float>(engine::Time::RealtimeSinceStartup());
  if (mTime == -1.0f) mTime = now;
  mProgressPercent = ao->Progress();
  engine::Image* bar = mProgressBar ? mProgressBar->GetBehaviour<engine::Image>() : nullptr;
  const float shown = bar ? bar->FillAmount() / kFillPerLoad : mProgressPercent;
  if (shown >= 0.89f && !ao->allowSceneActivation) {
    mProgressStatus = ProgressStatus::Done;
    const float waited = now - mTime;
    if (waited > kHoldSeconds) {
      ao->allowSceneActivation = true;
    } else {
      // The load operation outlives the splash: the release holds it, not this behaviour.
      KXDelay::DelayCall(kHoldSeconds - waited, [op = ao] { op->allowSceneActivation = true; });
    }
  }
  if (bar && shown < mProgressPercent) bar->SetFillAmount(std::min((shown + 0.01f) * kFillPerLoad, 1.0f));
}
