// Interface drawing.
#include "engine/sdl/CanvasPainter.h"

namespace engine::gl {

// Draws nothing: both canvas passes report zero draw calls.
int CanvasPainter::DrawScreenCanvases(Engine&, int, int) { return 0; }
int CanvasPainter::DrawWorldCanvases(Engine&, Camera&) { return 0; }

}  // namespace engine::gl
