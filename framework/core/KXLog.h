// KXLog: the framework's logging facade. Shipped builds accept every call and write nothing; a developer turns
// the output on with the environment variable VELMORA_KXLOG=1 (or SetEnabled), and it then goes to the engine
// log under the tag "KXLOG".
#pragma once
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/SceneObject.h"

class KXLog {
 public:
  struct TimePair {
    float currentTime = 0;
    float lastTime = 0;
  };
  // Kept for the timing helpers of older framework code; nothing active uses it.
  static std::map<std::string, TimePair> myTimes;

  template <class... A> static void Log(const A&... a) { Emit(0, a...); }
  template <class... A> static void Log0(const A&... a) { Emit(0, a...); }
  template <class... A> static void Log1(const A&... a) { Emit(0, a...); }
  template <class... A> static void Log2(const A&... a) { Emit(0, a...); }
  template <class... A> static void Log3(const A&... a) { Emit(0, a...); }
  template <class... A> static void Log4(const A&... a) { Emit(0, a...); }
  template <class... A> static void LogSlow(const A&... a) { Emit(0, a...); }
  template <class... A> static void LogWarning(const A&... a) { Emit(1, a...); }
  template <class... A> static void LogError(const A&... a) { Emit(2, a...); }
  template <class... A> static void LogError1(const A&... a) { Emit(2, a...); }
  template <class A> static void LogMethod(const A& a) { Emit(0, a); }

  static void myLog(std::string_view file, int line, std::string_view msg, const engine::SceneObject* context = nullptr);
  static void myLogWarning(std::string_view file, int line, std::string_view msg,
                           const engine::SceneObject* context = nullptr);
  static void myLogError(std::string_view file, int line, std::string_view msg,
                         const engine::SceneObject* context = nullptr);

  // The framework's "running in the editor" query: the desktop build counts as a development build.
  static bool IsEditor() { return true; }

  static bool Enabled();
  static void SetEnabled(bool on);

 private:
  template <class T>
  static void Append(std::ostringstream& os, const T& v) {
    if constexpr (std::is_convertible_v<const T&, const engine::SceneObject*>) {
      const engine::SceneObject* o = v;
      os << (o ? o->Name() : std::string("null"));
    } else if constexpr (std::is_same_v<T, bool>) {
      os << (v ? "True" : "False");
    } else {
      os << v;
    }
  }
  template <class... A>
  static void Emit(int level, const A&... a) {
    if (!Enabled()) return;
    std::ostringstream os;
    bool first = true;
    ((os << (first ? "" : " "), Append(os, a), first = false), ...);
    Write(level, os.str());
  }
  static void Write(int level, const std::string& text);
};
