// KXAssert: development checks that, when they fail, show a message box (at most one every two rendered frames)
// and hand the message to the framework log; execution always goes on after the check.
#pragma once
#include <cstdint>
#include <string>

#include "engine/core/SceneObject.h"

class KXAssert {
 public:
  static void IsTrue(bool b, const engine::SceneObject* go = nullptr);
  static void IsTrue(bool b, const std::string& msg, const engine::SceneObject* go = nullptr);
  static void IsFalse(bool b, const engine::SceneObject* go = nullptr);
  static void IsFalse(bool b, const std::string& msg, const engine::SceneObject* go = nullptr);
  static void IsNotNull(const void* obj, const engine::SceneObject* go = nullptr);
  static void IsNotNull(const void* obj, const std::string& msg, const engine::SceneObject* go = nullptr);
  static void IsNull(const void* obj, const engine::SceneObject* go = nullptr);
  static void IsNull(const void* obj, const std::string& msg, const engine::SceneObject* go = nullptr);
  static void Break(const std::string& msg);
  static void Break();
  static std::string GetStackTraceModelName() { return "堆栈空"; }

  // The rendered frame at which the last box was shown; -1 before the first.
  static std::int32_t sLastFrame;

 private:
  static void Fail(const std::string& msg, const engine::SceneObject* go);
};
