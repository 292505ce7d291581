// Gradient keys and evaluation.
#include "engine/fx/Gradient.h"

#include <algorithm>
#include <string>

#include "engine/log/Log.h"

namespace engine {

namespace {

// Turns lists of colour and alpha keys into a ramp that can be sampled at any time from 0 to 1.
// CopyKeys cleans and sorts each list into its fixed array, and SetKeys fills an empty one with a
// default key. EvaluateKeys depends on both: it reads the first key unasked and expects rising
// times. Evaluate runs it once for colour and once for alpha, as the two lists are independent.
template <class Key>
int CopyKeys(const Key* src, int n, std::array<Key, Gradient::kMaxKeys>& dst, const char* what) {
  if (n > Gradient::kMaxKeys) {
    Log::Warning(std::string("Gradient: ") + std::to_string(n) + " " + what + " keys given, only the first " +
                 std::to_string(Gradient::kMaxKeys) + " are kept");
    n = Gradient::kMaxKeys;
  }
  if (n < 0) n = 0;
  for (int i = 0; i < n; ++i) {
    dst[static_cast<size_t>(i)] = src[i];
    float t = dst[static_cast<size_t>(i)].time;
    // A NaN time would make every comparison in the sort and the lookup false, so it becomes 0.
    dst[static_cast<size_t>(i)].time = std::isfinite(t) ? mathf::Clamp01(t) : 0.f;
  }
  // A stable insertion sort: at most eight keys, and std::stable_sort would take a heap buffer for them on
  // every re-colour.
  for (size_t i = 1; i < static_cast<size_t>(n); ++i) {
    Key k = dst[i];
    size_t j = i;
    // The strict comparison keeps keys of equal time in the order given. Two keys at 0.5 thus make
    // a hard edge: the first holds at 0.5 itself, the second just after.
    for (; j > 0 && k.time < dst[j - 1].time; --j) dst[j] = dst[j - 1];
    dst[j] = k;
  }
  return n;
}

// Finds the pair of keys around t and the blend factor between them; Fixed mode takes the next key whole.
template <class Key, class Get, class Mix>
auto EvaluateKeys(const std::array<Key, Gradient::kMaxKeys>& keys, int n, float t, GradientMode mode, Get get,
                  Mix mix) {
  if (t <= keys[0].time || n == 1) return get(keys[0]);
  for (int i = 1; i < n; ++i) {
    const Key& b = keys[static_cast<size_t>(i)];
    if (t <= b.time) {
      if (mode == GradientMode::Fixed) return get(b);
      const Key& a = keys[static_cast<size_t>(i - 1)];
      float span = b.time - a.time;
      // With keys at 0.2 and 0.6, t = 0.3 gives 0.1 / 0.4 = 0.25, a quarter of the way from a to
      // b.
      float f = span > 0 ? (t - a.time) / span : 1.f;
      return mix(get(a), get(b), f);
    }
  }
  // Past the last key its value holds to the end.
  return get(keys[static_cast<size_t>(n - 1)]);
}

}  // namespace

Gradient::Gradient() {
  colors_[0] = {Color::White(), 0.f};
  alphas_[0] = {1.f, 0.f};
  colorCount_ = alphaCount_ = 1;
}

Gradient::Gradient(std::initializer_list<GradientColorKey> colors, std::initializer_list<GradientAlphaKey> alphas,
                   GradientMode mode)
    : Gradient() {
  // The delegated constructor has already set one white, opaque key; SetKeys then replaces both
  // lists.
  mode_ = mode;
  SetKeys(colors, alphas);
}

Gradient Gradient::Between(Color from, Color to) {
  return Gradient({{from, 0.f}, {to, 1.f}}, {{from.a, 0.f}, {to.a, 1.f}});
}

void Gradient::SetKeys(std::initializer_list<GradientColorKey> colors,
                       std::initializer_list<GradientAlphaKey> alphas) {
  SetKeys(colors.begin(), static_cast<int>(colors.size()), alphas.begin(), static_cast<int>(alphas.size()));
}

void Gradient::SetKeys(const GradientColorKey* colors, int colorCount, const GradientAlphaKey* alphas,
                       int alphaCount) {
  // A null pointer counts as an empty list, whatever its count says.
  colorCount_ = CopyKeys(colors, colors ? colorCount : 0, colors_, "colour");
  alphaCount_ = CopyKeys(alphas, alphas ? alphaCount : 0, alphas_, "alpha");
  if (colorCount_ == 0) {
    colors_[0] = {Color::White(), 0.f};
    colorCount_ = 1;
  }
  if (alphaCount_ == 0) {
    alphas_[0] = {1.f, 0.f};
    alphaCount_ = 1;
  }
}

Color Gradient::Evaluate(float t) const {
  // Infinities go to 0 as well as NaN, so positive infinity gives the start of the ramp, not its
  // end.
  if (!std::isfinite(t)) t = 0;
  t = mathf::Clamp01(t);
  Color c = EvaluateKeys(
      colors_, colorCount_, t, mode_, [](const GradientColorKey& k) { return k.color; },
      [](Color a, Color b, float f) { return Color::Lerp(a, b, f); });
  float a = EvaluateKeys(
      alphas_, alphaCount_, t, mode_, [](const GradientAlphaKey& k) { return k.alpha; },
      [](float x, float y, float f) { return mathf::Lerp(x, y, f); });
  // The alpha carried by the colour keys is dropped here in favour of the alpha keys.
  return {c.r, c.g, c.b, a};
}

bool Gradient::operator==(const Gradient& o) const {
  if (mode_ != o.mode_ || colorCount_ != o.colorCount_ || alphaCount_ != o.alphaCount_) return false;
  // Slots past the count are not compared, since they may still hold keys from a longer earlier
  // list.
  for (int i = 0; i < colorCount_; ++i) {
    const auto& a = colors_[static_cast<size_t>(i)];
    const auto& b = o.colors_[static_cast<size_t>(i)];
    if (!(a.color == b.color) || a.time != b.time) return false;
  }
  for (int i = 0; i < alphaCount_; ++i) {
    const auto& a = alphas_[static_cast<size_t>(i)];
    const auto& b = o.alphas_[static_cast<size_t>(i)];
    if (a.alpha != b.alpha || a.time != b.time) return false;
  }
  return true;
}

}  // namespace engine
