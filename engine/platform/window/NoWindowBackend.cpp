// The windowed backend of a build without SDL: it declines to start with a one-line reason.
#include "engine/platform/Backend.h"

namespace engine {

namespace {
class NoWindowBackend : public Backend {
 public:
  const char* Name() const override { return "none"; }
  bool Start(Engine&, std::string& error) override {
    error = "this build has no window support; run with --headless";
    return false;
  }
  bool PollEvents(Engine&) override { return false; }
  double FrameDuration() override { return 1.0 / 60.0; }
};
}  // namespace

std::unique_ptr<Backend> MakeWindowBackend(const WindowOptions&) { return std::make_unique<NoWindowBackend>(); }

std::unique_ptr<TextRasterizer> MakeFontRasterizer() { return nullptr; }

}  // namespace engine
