// Materials: setters that raise the version, and copies with their own identity.
#include "engine/render/Material.h"

namespace engine {

namespace {
// Ids start at 1 and are not reused, so a new material cannot be mistaken for a freed one.
std::uint64_t NextMaterialId() {
  static std::uint64_t next = 1;
  return next++;
}
}  // namespace

Material::Material(std::string name, Color color, bool transparent)
    : name_(std::move(name)),
      color_(color),
      renderQueue_(transparent ? kQueueTransparent : kQueueGeometry),
      transparent_(transparent),
      id_(NextMaterialId()) {}

std::shared_ptr<Material> Material::Clone() const {
  auto m = std::make_shared<Material>(*this);
  // The copy constructor also copies the id and version, so both are replaced here; otherwise
  // batching would take the clone for its source.
  m->id_ = NextMaterialId();
  m->name_ += " copy";
  m->version_ = 1;
  return m;
}

void Material::SetColor(Color c) {
  if (c == color_) return;
  color_ = c;
  ++version_;
}

// There is no comparison with the present texture, so setting the same one again still raises the
// version.
void Material::SetTexture(TextureRef t) {
  texture_ = std::move(t);
  ++version_;
}

void Material::SetRenderQueue(int q) {
  if (q == renderQueue_) return;
  renderQueue_ = q;
  ++version_;
}

void Material::SetTransparent(bool t) {
  if (t == transparent_) return;
  transparent_ = t;
  // Only the two default queues are swapped. A material placed in queue 2450 by hand stays there
  // when the flag changes.
  if (t && renderQueue_ == kQueueGeometry) renderQueue_ = kQueueTransparent;
  if (!t && renderQueue_ == kQueueTransparent) renderQueue_ = kQueueGeometry;
  ++version_;
}

void Material::SetUnlit(bool u) {
  if (u == unlit_) return;
  unlit_ = u;
  ++version_;
}

void Material::SetOverlay(TextureRef t, Vec2 tiling) {
  overlay_ = std::move(t);
  overlayTiling_ = tiling;
  ++version_;
}

}  // namespace engine
