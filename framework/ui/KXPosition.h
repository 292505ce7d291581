// The positioning components: each places its interface object on the reference screen of KXPositionCenter
// every frame (so they follow a resized window and the objects they copy): by percentage of the area between
// the bottom banner and the notch (KXPositionAt), at a corner of that area (KXPositionCorner), where a sprite
// sat on its full-screen design texture (KXPosition), as a copy of another positioned object (KXPositionCopy),
// or relative to another object by their sprites' places on the design texture (KXPositionFrom). Positions are
// computed in reference units / 100 (world units); an interface rectangle takes them in reference units.
// Sprite rectangles are read with their origin at the texture's bottom-left, as the design textures are drawn.
#pragma once
#include "engine/resources/Assets.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/math/Math.h"
#include "engine/core/SceneObject.h"

class KXPositionInterface : public engine::Behaviour {
 public:
  bool mIsUseLocalPosition = true;
  bool mUseX = true;
  bool mUseY = true;
  bool mIsRectTransform = false;  // set at start
  engine::Vec3 mComputeBackup{};

  virtual engine::Vec3 GetComputePositionDivice100() = 0;
  engine::Vec3 GetComputePosition没除100() { return GetComputePositionDivice100() * 100.f; }

  void Start() override;
  void Update() override { MyUpdate(); }
  // Computes and writes the position now.
  void MyUpdate();

  // The positioning component of an object, or none.
  static KXPositionInterface* Of(const engine::SceneObject* go);
};

class KXPosition : public KXPositionInterface {
 public:
  float offsetX = 0, offsetY = 0;
  float mParentWidth = 0, mParentHeight = 0;  // not used
  bool useIPhoneX = true;

  engine::Vec3 GetComputePositionDivice100() override;

  // The sprite of an object's interface image, or none.
  static engine::SpriteRef getSprite(const engine::SceneObject* go);
  static engine::Vec3 getSpritePositionInScreenDivice100(const engine::Sprite* sprite, bool aIsUseIPhoneX,
                                                         float aParentWidth, float aParentHeight);
  static engine::Vec3 getSpritePositionInScreenDivice100(const engine::SceneObject* go, bool aIsUseIPhoneX);
  static engine::Vec3 getSpritePositionInTextureDivice100(const engine::Sprite* sprite);
  static engine::Vec3 getSpritePositionInTextureDivice100(const engine::SceneObject* go);
};

class KXPositionAt : public KXPositionInterface {
 public:
  float xPercent = 50, yPercent = 50;
  float offsetX = 0, offsetY = 0;
  bool useIPhoneX = true;

  engine::Vec3 GetComputePositionDivice100() override;

  // Fractions 0..1 of the usable area (between the banner and the notch), centred on the reference origin.
  static engine::Vec3 getPositionAtDivice100考虑刘海广告条(float xPercent, float yPercent, bool flag = true);
  static engine::Vec3 getPositionAt(float xPercent_0到1, float yPercent_0到1, bool flag = true);
  static engine::Vec3 getLB左下坐标(bool flag = true) { return getPositionAt(0, 0, flag); }
  static engine::Vec3 getRB右下坐标(bool flag = true) { return getPositionAt(1, 0, flag); }
  static engine::Vec3 getLT左上坐标(bool flag = true) { return getPositionAt(0, 1, flag); }
  static engine::Vec3 getRT右上坐标(bool flag = true) { return getPositionAt(1, 1, flag); }
  static engine::Vec3 getCenter中心坐标(bool flag = true) { return getPositionAt(0.5f, 0.5f, flag); }
  static float getScreenW_屏幕宽(bool flag = true) { return getRB右下坐标(flag).x - getLB左下坐标(flag).x; }
  static float getScreenH_屏幕高(bool flag = true) { return getLT左上坐标(flag).y - getLB左下坐标(flag).y; }
  // Percentages 0..100 of the whole screen, banner and notch included; reference units.
  static engine::Vec3 GetPositionAtFullScreen结果没除100(float x_0_100, float y_0_100);
};

enum class VALIGN上下位置 { TOP上 = 0, MIDDLE中 = 1, BOTTOM下 = 2 };
enum class ALIGN水平位置 { LEFT左 = 0, CENTER中 = 1, RIGHT右 = 2 };

class KXPositionCorner : public KXPositionInterface {
 public:
  VALIGN上下位置 valign = VALIGN上下位置::TOP上;
  ALIGN水平位置 align = ALIGN水平位置::LEFT左;

  engine::Vec3 GetComputePositionDivice100() override;
  // The size the corner moves inwards by: the object's sprite rectangle, else its interface rectangle.
  static engine::Vec2 OwnSize(const engine::SceneObject* go);
};

class KXPositionCopy : public KXPositionInterface {
 public:
  engine::Handle<engine::SceneObject> fromGameObject;
  float offsetX = 0, offsetY = 0;

  engine::Vec3 GetComputePositionDivice100() override;
};

class KXPositionFrom : public KXPositionInterface {
 public:
  engine::Handle<engine::SceneObject> fromGameObject, offsetGameObject, newAnchorGameObject;
  float offsetX = 0, offsetY = 0;

  engine::Vec3 GetComputePositionDivice100() override;

  static engine::Vec3 GetPositionReleateDivice100(engine::Vec3 anchor_position, const engine::Sprite* anchor,
                                                  const engine::Sprite* offset);
  static engine::Vec3 GetPositionReleateDivice100(engine::Vec3 anchor_position, const engine::SceneObject* anchor,
                                                  const engine::SceneObject* offset);
  static engine::Vec3 GetPositionReleateDivice100(const engine::SceneObject* anchor, const engine::SceneObject* offset);
};
