// The small components that fit cameras, canvases, backgrounds and pop-up scenes to the reference screen of
// KXPositionCenter, plus data-carrying components and the top-scene query. The fitters act when their object
// is created and when it starts, and again in the first frame after the screen changed size (a resized or
// rotated window), so a scene that stays open keeps fitting. KXShowFPS shows the frame rate, toggled by F3.
// The table of packed pictures' texture sizes, KXTexturesSizeInPack, lives with the size query in KXOrvexUtil.
#pragma once
#include <any>
#include <cstdint>
#include <vector>

#include "engine/resources/Assets.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

// Shared by the fitters: remembers the screen size it last fitted to and fits again when it changed.
class KXScreenFitter : public engine::Behaviour {
 public:
  void Update() override;

 protected:
  virtual void Fit() = 0;
  // Fits now and remembers the screen size.
  void FitNow();

 private:
  int mFittedW = -1, mFittedH = -1;
};

class KXCameraSizeRuntime : public KXScreenFitter {
 public:
  void Awake() override { changeCameraSize(); }
  void Start() override { changeCameraSize(); }
  // An orthographic camera's half-height becomes half the reference screen's height, in world units.
  void changeCameraSize();

 protected:
  void Fit() override;
};

class KXCanvasRuntime : public KXScreenFitter {
 public:
  void Awake() override { changeCavasSetting(); }
  void Start() override { changeCavasSetting(); }
  // The canvas scaler keeps 720 x 1280 and matches the width on tall screens, the height on wide ones.
  void changeCavasSetting();

 protected:
  void Fit() override;
};

class KXBg : public KXScreenFitter {
 public:
  void Start() override { SetBgSpritePosition(); }
  // Scales the background uniformly to cover the whole reference screen with a unit to spare on each side.
  void SetBgSpritePosition();

 protected:
  void Fit() override;
};

class KXPopupSetup : public engine::Behaviour {
 public:
  bool mIsChangeZ = false;
  // Gives the object's scene the next pop-up layer.
  void Start() override;
};

class KXDepthMaskable : public engine::Behaviour {
 public:
  std::int32_t renderQueue = 3300;  // not read: the queue applied is always 3300
  void Awake() override;
};

class KXCheckClickable {
 public:
  // True when the object's scene is the scene loaded last (the one on top).
  static bool IsClickable(const engine::SceneObject* clickedObject);
  static bool IsClickable(const engine::Behaviour* component);
};

class KXScript : public engine::Behaviour {
 public:
  const std::any& Data() const { return mData; }
  void SetData(std::any data) { mData = std::move(data); }

 private:
  std::any mData;
};

// The frame rate over the last measuring interval, drawn at (mX, mY) of the screen on its own top canvas
// while shown. F3 shows and hides it.
class KXShowFPS : public engine::Behaviour {
 public:
  float mFpsMeasuringDelta = 0.5f;
  float mX = 0.5f, mY = 0.07f;
  int mFontSizeIn720 = 40;

  void Awake() override;
  void Update() override;
  bool Shown() const;
  void SetShown(bool shown);
  float Fps() const { return mFps; }
  // The text on screen ("60 FPS"), empty until the first interval has passed.
  const std::string& Shows() const;

 private:
  engine::Handle<engine::SceneObject> mLabelObject;
  engine::Text* mLabel = nullptr;
  float mFps = 0;
  int mFrames = 0;
  double mIntervalStart = -1;
};

class _KXiPhoneBangSwitch : public engine::Behaviour {
 public:
  bool isIphoneX = false;       // not used
  float iPhoneXFromTime = 0;    // not used
  engine::Image* bang = nullptr;
  engine::Text* text = nullptr;
  // Looks up its image and its child "Text" and removes its own object.
  void Start() override;
};
