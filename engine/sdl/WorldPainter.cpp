// World drawing. Filled in as the models land: until then the frame shows the clear colour.
#include "engine/sdl/WorldPainter.h"

namespace engine::gl {

WorldPainter::~WorldPainter() = default;

bool WorldPainter::Init(std::string&) { return true; }

float WorldPainter::DrawWorld(Engine&, int, int) {
  drawCalls_ = 0;
  return 1.0f;
}

void WorldPainter::DrawScreenOverlay(Engine&, int, int) {}

}  // namespace engine::gl
