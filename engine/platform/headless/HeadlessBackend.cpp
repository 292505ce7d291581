// The headless backend: no window, no sound; every frame lasts exactly 1/60 s and runs as fast as it can.
#include "engine/Engine.h"
#include "engine/device/Device.h"
#include "engine/platform/Backend.h"

namespace engine {

namespace {
class HeadlessBackend : public Backend {
 public:
  HeadlessBackend(int w, int h) : w_(w), h_(h) {}
  const char* Name() const override { return "headless"; }
  bool Start(Engine&, std::string&) override {
    Device::SetScreenSize(w_, h_);
    return true;
  }
  bool PollEvents(Engine&) override { return true; }
  double FrameDuration() override { return 1.0 / 60.0; }

 private:
  int w_, h_;
};
}  // namespace

std::unique_ptr<Backend> MakeHeadlessBackend(int width, int height) {
  return std::make_unique<HeadlessBackend>(width, height);
}

}  // namespace engine
