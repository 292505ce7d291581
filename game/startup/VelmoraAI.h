// VelmoraAI: the splash loader. It loads "main" in the background with its activation held back, fills the
// progress bar by at most 0.01 of the load scale a frame without overtaking the real progress, and lets
// "main" in once the bar is full, no earlier than 3 seconds (real time) after the splash's first frame.
#pragma once
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

enum class ProgressStatus { Updating = 0, Done = 1 };

class VelmoraAI : public engine::Behaviour {
 public:
  static constexpr const char* kNextScene = "main";
  static constexpr float kHoldSeconds = 3.0f;
  // The bar's fill amount over the load's 0..0.9 scale.
  static constexpr float kFillPerLoad = 1.1111112f;

  engine::Handle<engine::SceneObject> mProgressBar;  // carries the image whose fill amount is the bar
  std::shared_ptr<engine::AsyncLoad> ao;
  float mProgressPercent = 0;
  ProgressStatus mProgressStatus = ProgressStatus::Updating;
  float mTime = -1.0f;

  void Awake() override;
  void Start() override;
  void Update() override;
};
