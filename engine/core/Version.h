// The engine's version, as reports and logs name it.
#pragma once

namespace engine {
inline constexpr const char* kEngineVersion = "1.4.0";
}
