// KXAppInfo: what the game says of itself to stores, reports and share texts: its application identifier,
// product name and version.
#pragma once

class KXAppInfo {
 public:
  static constexpr const char* kIdentifier = "com.velmora.racer";
  static constexpr const char* kProductName = "Velmora Racer";
  static constexpr const char* kVersion = "1.0.0";
};
