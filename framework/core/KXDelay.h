// TEMPORARY local stub (not committed)
#pragma once
#include <functional>
#include <string>
class KXDelay {
 public:
  static bool DelayContains(const std::string&) { return false; }
  static void DelayCall(const std::string&, float, std::function<void()> f) { f(); }
};
