// The positioning components' arithmetic and the per-frame write of their positions.
#include "framework/ui/KXPosition.h"

#include <cmath>

#include "engine/log/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRect.h"
#include "framework/core/KXOrvexUtil.h"
#include "framework/ui/KXPositionCenter.h"

using engine::Vec2;
using engine::Vec3;

namespace {

// Works out where an object belongs, from its sprite's place on the design texture, from
// percentages, from a screen edge or from another object, and writes that to the object. Each
// component returns its position divided by 100, and MyUpdate writes it in world or local space,
// for the chosen axes only. The kinds that follow another object ask that object's component for a
// freshly computed position where they need one, so components can build on each other.
constexpr const char* kNoPositioning = "GameObject必须具有KXPositionInterface子类组件";

// The positioning component of `go`, or none with the error the Part's users expect in the engine log.
KXPositionInterface* Required(const engine::SceneObject* go) {
  KXPositionInterface* p = KXPositionInterface::Of(go);
  if (!p) engine::Log::Error(std::string(kNoPositioning) + ": " + (go ? go->Path() : std::string("null")));
  return p;
}

float Finite(float v) { return std::isfinite(v) ? v : 0.f; }

struct SpriteBox {
  float tw, th, rx, ry, rw, rh;
};

// The sprite's rectangle on its design texture (the texture it was cut from before packing), bottom-left
// origin (the engine keeps rows from the top).
SpriteBox BoxOf(const engine::Sprite& s) {
  const float rw = s.Width(), rh = s.Height();
  // A view of the sprite without owning it, for the size query.
  const engine::SpriteRef view(engine::SpriteRef{}, const_cast<engine::Sprite*>(&s));
  const KXOrvexUtil::KXTextureSize size = KXOrvexUtil::GetSpriteUnpackTexturSize(view);
  // Without a known design size the sprite counts as its own whole texture.
  const float tw = size.width > 0 ? size.width : rw;
  const float th = size.height > 0 ? size.height : rh;
  // Rows are counted from the top: a sprite 80 high at row 100 of a 1280 high texture has its
  // bottom edge at 1280 - 180 = 1100.
  return {tw, th, s.x, th - (s.y + rh), rw, rh};
}

}  // namespace

KXPositionInterface* KXPositionInterface::Of(const engine::SceneObject* go) {
  return go ? go->GetBehaviour<KXPositionInterface>() : nullptr;
}

void KXPositionInterface::Start() {
  // Looked up once, so an interface rect added after Start is not noticed.
  mIsRectTransform = Object()->GetBehaviour<engine::UIRect>() != nullptr;
  MyUpdate();
}

void KXPositionInterface::MyUpdate() {
  engine::SceneObject* o = Object();
  Vec3 c = GetComputePositionDivice100();
  // The computed position is kept even when neither axis is written.
  mComputeBackup = c;
  if (!mUseX && !mUseY) return;
  if (!mIsUseLocalPosition) {
    Vec3 w = o->Position();
    // The components place x and y only, so the object keeps its own z, or gets 0 when that is not
    // finite.
    c.z = Finite(w.z);
    if (mUseX) w.x = c.x;
    if (mUseY) w.y = c.y;
    w.z = c.z;
    o->SetPosition(w);
    return;
  }
  Vec3 l = o->LocalPosition();
  // Local positions of interface rects are in whole units, so 3.6 becomes 360 again. The z is
  // divided by the same scale first and so comes back as it was.
  const float scale = mIsRectTransform ? 100.f : 1.f;
  c.z = Finite(l.z / scale);
  c = c * scale;
  if (mUseX) l.x = c.x;
  if (mUseY) l.y = c.y;
  l.z = c.z;
  // An unchanged position is not written again.
  if (l.x != o->LocalPosition().x || l.y != o->LocalPosition().y || l.z != o->LocalPosition().z) o->SetLocalPosition(l);
}

// KXPosition

engine::SpriteRef KXPosition::getSprite(const engine::SceneObject* go) {
  if (!go) return nullptr;
  if (auto* im = go->GetBehaviour<engine::Image>()) return im->sprite;
  return nullptr;
}

Vec3 KXPosition::getSpritePositionInScreenDivice100(const engine::Sprite* sprite, bool aIsUseIPhoneX, float, float) {
  if (!sprite) return {};
  const SpriteBox b = BoxOf(*sprite);
  const float W = KXPositionCenter::GetFullScreenWidth新旧分辨率通用();
  const float N = KXPositionCenter::GetNotchHeight求LH刘海高度();
  const float B = static_cast<float>(KXPositionCenter::BOTTOM_BANNER_HEIGHT());
  const float full = KXPositionCenter::GetFullScreenHeight新旧分辨率通用();
  const float H = aIsUseIPhoneX ? full - N : full;
  // The sprite centre's share of the texture width is applied to the screen width, then counted
  // from the screen's middle.
  const float x = (b.rx + b.rw * 0.5f) / b.tw * W - W * 0.5f;
  // The banner strip at the bottom keeps its height and only the part above it stretches. With no
  // notch, a banner of 100, a 1280 high texture and a 1480 high screen, a centre at 690 gives 590
  // / 1180 * 1380 + 100 - 740 = 50.
  const float y = (b.ry + b.rh * 0.5f - B) / (b.th - B) * (H - B) + B - H * 0.5f - N * 0.5f;
  return Vec3{x, y, 0} / 100.f;
}

Vec3 KXPosition::getSpritePositionInScreenDivice100(const engine::SceneObject* go, bool aIsUseIPhoneX) {
  return getSpritePositionInScreenDivice100(getSprite(go).get(), aIsUseIPhoneX, 0, 0);
}

Vec3 KXPosition::getSpritePositionInTextureDivice100(const engine::Sprite* sprite) {
  if (!sprite) return {};
  const SpriteBox b = BoxOf(*sprite);
  // The distance from the texture's centre, with no fitting to the screen.
  return Vec3{b.rx + b.rw * 0.5f - b.tw * 0.5f, b.ry + b.rh * 0.5f - b.th * 0.5f, 0} / 100.f;
}

Vec3 KXPosition::getSpritePositionInTextureDivice100(const engine::SceneObject* go) {
  return getSpritePositionInTextureDivice100(getSprite(go).get());
}

Vec3 KXPosition::GetComputePositionDivice100() {
  return getSpritePositionInScreenDivice100(Object(), useIPhoneX) + Vec3{offsetX, offsetY, 0} / 100.f;
}

// KXPositionAt

Vec3 KXPositionAt::getPositionAtDivice100考虑刘海广告条(float xp, float yp, bool) {
  const float W = KXPositionCenter::GetFullScreenWidth新旧分辨率通用();
  const float H = KXPositionCenter::GetFullScreenHeight新旧分辨率通用();
  const float N = KXPositionCenter::GetNotchHeight求LH刘海高度();
  const int B = KXPositionCenter::BOTTOM_BANNER_HEIGHT();
  const float x = (xp - 0.5f) * W;
  // Spans the area between notch and banner. With a height of 1480, a notch of 80 and a banner of
  // 100, yp = 1 gives 650 + 50 - 40 = 660, the notch's lower edge, and yp = 0 gives -640, the
  // banner's upper edge.
  const float y = (yp - 0.5f) * (H - N - static_cast<float>(B)) + static_cast<float>(B / 2) - N * 0.5f;
  return Vec3{x, y, 0} / 100.f;
}

Vec3 KXPositionAt::getPositionAt(float xp, float yp, bool flag) {
  return getPositionAtDivice100考虑刘海广告条(xp, yp, flag) * 100.f;
}

Vec3 KXPositionAt::GetPositionAtFullScreen结果没除100(float x, float y) {
  const bool tall = KXPositionCenter::Is720Width_Tall高屏OrNoBannerAd();
  const float w = tall ? 720.f : KXPositionCenter::GetFullWidthIfHeight1280();
  const float h = tall ? KXPositionCenter::GetFullHeightIfWidth720() : 1280.f;
  // Takes percentages and leaves the factor of 100 in: x = 75 at a width of 720 gives 25 * 720 =
  // 18000, which stands for 180 units.
  return {(x - 50.f) * w, (y - 50.f) * h, 0};
}

Vec3 KXPositionAt::GetComputePositionDivice100() {
  return getPositionAtDivice100考虑刘海广告条(xPercent / 100.f, yPercent / 100.f, useIPhoneX) +
         Vec3{offsetX, offsetY, 0} / 100.f;
}

// KXPositionCorner

Vec2 KXPositionCorner::OwnSize(const engine::SceneObject* go) {
  // The sprite's own size goes before the rect's, so a stretched image is still placed by its
  // unstretched size.
  if (auto s = KXPosition::getSprite(go)) return {s->Width(), s->Height()};
  if (auto* r = go ? go->GetBehaviour<engine::UIRect>() : nullptr) return r->Size();
  return {};
}

Vec3 KXPositionCorner::GetComputePositionDivice100() {
  const float fx = align == ALIGN水平位置::LEFT左 ? 0.f : align == ALIGN水平位置::CENTER中 ? 0.5f : 1.f;
  const float fy = valign == VALIGN上下位置::BOTTOM下 ? 0.f : valign == VALIGN上下位置::MIDDLE中 ? 0.5f : 1.f;
  Vec3 p = KXPositionAt::getPositionAt(fx, fy);
  const Vec2 size = OwnSize(Object());
  // Moves the object inwards by half its size, so that with a centred pivot its edge meets the
  // border: a 100 wide object on the left moves 50 to the right, a centred one stays.
  p.x += (0.5f - fx) * size.x;
  p.y += (0.5f - fy) * size.y;
  p.z = 0;
  return p / 100.f;
}

// KXPositionCopy

Vec3 KXPositionCopy::GetComputePositionDivice100() {
  engine::SceneObject* from = fromGameObject.Get();
  // With no source the result is zero and the offsets are left out too.
  if (!from) return {};
  KXPositionInterface* p = Required(from);
  // Uses the source's computed position, not where it stands now, so it does not matter which of
  // the two updates first.
  const Vec3 base = p ? p->GetComputePositionDivice100() : Vec3{};
  return base + Vec3{offsetX, offsetY, 0} / 100.f;
}

// KXPositionFrom

Vec3 KXPositionFrom::GetPositionReleateDivice100(Vec3 anchor_position, const engine::Sprite* anchor,
                                                 const engine::Sprite* offset) {
  // Keeps the distance the two sprites have on the design texture: centres at 1.0 and 1.5 put the
  // result 0.5 beyond the anchor. This needs both to be cut from designs with the same centre.
  return anchor_position + (KXPosition::getSpritePositionInTextureDivice100(offset) -
                            KXPosition::getSpritePositionInTextureDivice100(anchor));
}

Vec3 KXPositionFrom::GetPositionReleateDivice100(Vec3 anchor_position, const engine::SceneObject* anchor,
                                                 const engine::SceneObject* offset) {
  return GetPositionReleateDivice100(anchor_position, KXPosition::getSprite(anchor).get(),
                                     KXPosition::getSprite(offset).get());
}

Vec3 KXPositionFrom::GetPositionReleateDivice100(const engine::SceneObject* anchor, const engine::SceneObject* offset) {
  if (!anchor) return {};
  KXPositionInterface* pa = KXPositionInterface::Of(anchor);
  KXPositionInterface* po = KXPositionInterface::Of(offset);
  Vec3 at;
  // Local positions are used only when both components work locally; a rect's are divided by 100
  // to match the other values. In the other cases the anchor's world position is taken.
  if (pa && po && pa->mIsUseLocalPosition && po->mIsUseLocalPosition)
    at = pa->mIsRectTransform ? anchor->LocalPosition() / 100.f : anchor->LocalPosition();
  else
    at = anchor->Position();
  return GetPositionReleateDivice100(at, anchor, offset);
}

Vec3 KXPositionFrom::GetComputePositionDivice100() {
  engine::SceneObject* from = fromGameObject.Get();
  if (!from) return {};
  Vec3 shift{};
  if (engine::SceneObject* na = newAnchorGameObject.Get()) {
    KXPositionInterface* pn = Required(na);
    KXPositionInterface* pf = Required(from);
    // How far the new anchor lies from the old one; the result moves along by that much.
    shift = (pn ? pn->GetComputePositionDivice100() : Vec3{}) - (pf ? pf->GetComputePositionDivice100() : Vec3{});
  }
  // Without a separate offset object, this object's own sprite gives the distance.
  engine::SceneObject* off = offsetGameObject.Get() ? offsetGameObject.Get() : Object();
  return shift + GetPositionReleateDivice100(from, off) + Vec3{offsetX, offsetY, 0} / 100.f;
}
