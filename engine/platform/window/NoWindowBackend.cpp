// A windowed backend that declines to start with a one-line reason: what a build without SDL gets, and what
// the game gets when its window module cannot be opened.
#include "engine/platform/window/NoWindowBackend.h"

namespace engine::window {

namespace {
class NoWindowBackend : public Backend {
 public:
  explicit NoWindowBackend(std::string reason) : reason_(std::move(reason)) {}
  const char* Name() const override { return "none"; }
  bool Start(Engine&, std::string& error) override {
    error = reason_;
    return false;
  }
  bool PollEvents(Engine&) override { return false; }
  double FrameDuration() override { return 1.0 / 60.0; }

 private:
  std::string reason_;
};
}  // namespace

std::unique_ptr<Backend> MakeDecliningBackend(std::string reason) {
  return std::make_unique<NoWindowBackend>(std::move(reason));
}

}  // namespace engine::window
