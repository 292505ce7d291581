// Images: the fill test and the geometry of simple, linear and radial fills.
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// The direction the radial fill starts from, in normalised space.
Vec2 RadialStart(int origin) {
  switch (origin & 3) {
    case 0: return {0, -1};
    case 1: return {1, 0};
    case 2: return {0, 1};
    default: return {-1, 0};
  }
}

// The angle in degrees [0, 360) from the start direction to v, measured in the fill's direction.
float SweepAngle(Vec2 start, Vec2 v, bool clockwise) {
  float ccw = std::atan2(start.x * v.y - start.y * v.x, Vec2::Dot(start, v)) * kRad2Deg;
  float a = clockwise ? -ccw : ccw;
  if (a < 0) a += 360.f;
  if (a >= 360.f) a -= 360.f;
  return a;
}

Vec2 Rotate(Vec2 v, float deg) {
  float r = deg * kDeg2Rad, c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Where the ray from the centre in direction d leaves the unit square.
Vec2 SquareEdge(Vec2 d) {
  float m = std::max(std::fabs(d.x), std::fabs(d.y));
  return m > 0 ? Vec2{0.5f, 0.5f} + d * (0.5f / m) : Vec2{0.5f, 0.5f};
}
}  // namespace

void Image::SetFillAmount(float f) { fillAmount_ = std::isfinite(f) ? mathf::Clamp01(f) : 0.f; }

void Image::SetNativeSize() {
  if (!sprite) return;
  if (UIRect* r = Rect()) r->SetSize({sprite->Width(), sprite->Height()});
}

bool Image::IsDrawnAt(Vec2 n) const {
  if (n.x < 0 || n.y < 0 || n.x > 1 || n.y > 1) return false;
  if (type != ImageType::Filled) return true;
  float f = fillAmount_;
  if (f <= 0) return false;
  if (f >= 1) return true;
  switch (fillMethod) {
    case FillMethod::Horizontal: return fillOrigin == 1 ? n.x >= 1 - f : n.x <= f;
    case FillMethod::Vertical: return fillOrigin == 1 ? n.y >= 1 - f : n.y <= f;
    case FillMethod::Radial360: {
      Vec2 v = n - Vec2{0.5f, 0.5f};
      if (v.SqrLength() < 1e-12f) return true;
      return SweepAngle(RadialStart(fillOrigin), v, fillClockwise) <= f * 360.f;
    }
  }
  return true;
}

void Image::BuildGeometry(UIMesh& out) const {
  out.Clear();
  UIRect* rect = Rect();
  Rect2 r = rect ? rect->LocalRect() : Rect2{};
  auto vert = [&](Vec2 n) {
    out.vertices.push_back({{r.x + n.x * r.width, r.y + n.y * r.height}, n});
    return static_cast<std::uint16_t>(out.vertices.size() - 1);
  };
  auto quad = [&](Vec2 mn, Vec2 mx) {
    auto a = vert(mn), b = vert({mn.x, mx.y}), c = vert(mx), d = vert({mx.x, mn.y});
    out.indices.insert(out.indices.end(), {a, b, c, a, c, d});
  };
  float f = type == ImageType::Filled ? fillAmount_ : 1.f;
  if (f <= 0) return;
  if (type != ImageType::Filled || f >= 1) {
    quad({0, 0}, {1, 1});
    return;
  }
  switch (fillMethod) {
    case FillMethod::Horizontal:
      if (fillOrigin == 1) quad({1 - f, 0}, {1, 1});
      else quad({0, 0}, {f, 1});
      return;
    case FillMethod::Vertical:
      if (fillOrigin == 1) quad({0, 1 - f}, {1, 1});
      else quad({0, 0}, {1, f});
      return;
    case FillMethod::Radial360: {
      // A fan from the centre: the start edge point, every square corner inside the sweep, the end point.
      Vec2 start = RadialStart(fillOrigin);
      float sweep = f * 360.f;
      float sign = fillClockwise ? -1.f : 1.f;
      auto centre = vert({0.5f, 0.5f});
      std::uint16_t prev = vert(SquareEdge(start));
      const Vec2 corners[4] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
      float cornerAngles[4];
      for (int i = 0; i < 4; ++i) cornerAngles[i] = SweepAngle(start, corners[i], fillClockwise);
      // Corners in sweep order.
      int order[4] = {0, 1, 2, 3};
      std::sort(order, order + 4, [&](int a, int b) { return cornerAngles[a] < cornerAngles[b]; });
      for (int k = 0; k < 4; ++k) {
        float a = cornerAngles[order[k]];
        if (a <= 0 || a >= sweep) continue;
        std::uint16_t cur = vert(Vec2{0.5f, 0.5f} + corners[order[k]] * 0.5f);
        out.indices.insert(out.indices.end(), {centre, prev, cur});
        prev = cur;
      }
      std::uint16_t last = vert(SquareEdge(Rotate(start, sign * sweep)));
      out.indices.insert(out.indices.end(), {centre, prev, last});
      return;
    }
  }
}

}  // namespace engine
