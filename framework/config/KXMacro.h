// KXMacro: build-time facts of this distribution, such as the channel name that analytics report.
#pragma once
#include <string>

class KXMacro {
 public:
  static std::string GetMBML模板单目录() { return "GOOGLE"; }
};
