// A windowed backend that cannot open: its start fails with the one-line reason it was made with.
#pragma once
#include <memory>
#include <string>

#include "engine/platform/Backend.h"

namespace engine::window {

std::unique_ptr<Backend> MakeDecliningBackend(std::string reason);

}  // namespace engine::window
