// KXFormat: joins the text forms of log arguments with ", " ("null" for a null argument). The file and line
// outputs exist for the callers' signatures and are always cleared.
#pragma once
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/SceneObject.h"
#include "engine/culture/Culture.h"

// Turns any mix of log arguments into one line of text. The Format variants clear their two
// outputs and hand the arguments to Join, which converts each with Text and puts separators
// between them. Text picks its conversion at compile time from the argument's static type and
// calls itself to unwrap pointers, smart pointers and optionals.
class KXFormat {
 public:
  // A pair of separator characters.
  struct FGF分隔符 {
    FGF分隔符(char left, char right) : mLeft(left), mRight(right) {}
    char mLeft;
    char mRight;
  };

  template <class... A>
  static std::string Format(std::optional<std::string>& file, int& line, const A&... objs) {
    file.reset();
    line = 0;
    return Join(objs...);
  }
  template <class... A>
  static std::string Format1(std::optional<std::string>& file, int& line, const A&... objs) {
    return Format(file, line, objs...);
  }
  template <class... A>
  static std::string Format2(std::optional<std::string>& file, int& line, const A&... objs) {
    return Format(file, line, objs...);
  }
  template <class... A>
  static std::string Format3(std::optional<std::string>& file, int& line, const A&... objs) {
    return Format(file, line, objs...);
  }
  template <class... A>
  static std::string Format4(std::optional<std::string>& file, int& line, const A&... objs) {
    return Format(file, line, objs...);
  }
  // The level is accepted but has no effect on the result.
  template <class... A>
  static std::string MyFormat(std::optional<std::string>& file, int& outLine, int /*level*/, const A&... objs) {
    return Format(file, outLine, objs...);
  }

  template <class... A>
  static std::string Join(const A&... objs) {
    std::string out;
    // The fold runs left to right and clears this flag after the first argument, so Join(1, true,
    // nullptr) gives "1, True, null". With no arguments the text stays empty.
    bool first = true;
    ((out += (first ? "" : ", "), out += Text(objs), first = false), ...);
    return out;
  }

  template <class T>
  static std::string Text(const T& v) {
    // The order of the branches matters: bool is also an integral type and would print as 1 or 0
    // further down, and character pointers must be caught before the general pointer branch, which
    // would print only their first character.
    if constexpr (std::is_same_v<T, std::nullptr_t> || std::is_same_v<T, std::nullopt_t>) {
      return "null";
    } else if constexpr (std::is_same_v<T, bool>) {
      return v ? "True" : "False";
    } else if constexpr (std::is_convertible_v<const T&, std::string_view> && !std::is_pointer_v<T>) {
      // String literals arrive as arrays and are handled here. Raw character pointers are kept out
      // because a string_view cannot be built from null.
      return std::string(std::string_view(v));
    } else if constexpr (std::is_same_v<std::decay_t<T>, const char*> || std::is_same_v<std::decay_t<T>, char*>) {
      return v ? std::string(v) : std::string("null");
    } else if constexpr (std::is_floating_point_v<T>) {
      // A float gets fewer digits because widening exposes its rounding: 0.1f would show as
      // 0.100000001490116 with 15 digits, but as 0.1 with 7.
      return engine::Culture::FormatGeneral(static_cast<double>(v), std::is_same_v<T, float> ? 7 : 15);
    } else if constexpr (std::is_integral_v<T>) {
      // A char is integral as well, so 'A' prints as 65.
      return std::to_string(v);
    } else if constexpr (std::is_convertible_v<const T&, const engine::SceneObject*>) {
      // Must come before the general pointer branch, which would try to print the object itself
      // instead of its name.
      const engine::SceneObject* o = v;
      return o ? o->Name() : std::string("null");
    } else if constexpr (std::is_pointer_v<T>) {
      return v ? Text(*v) : std::string("null");
    } else if constexpr (IsSmartPointer<T>::value) {
      return v ? Text(*v) : std::string("null");
    } else if constexpr (IsOptional<T>::value) {
      return v ? Text(*v) : std::string("null");
    } else {
      // Any type that gets this far needs an operator<<, or the call does not compile.
      std::ostringstream os;
      os << v;
      return os.str();
    }
  }

 private:
  // Text can use these traits although they are declared after it, since member function bodies
  // see the complete class.
  template <class T> struct IsSmartPointer : std::false_type {};
  template <class T> struct IsSmartPointer<std::shared_ptr<T>> : std::true_type {};
  template <class T, class D> struct IsSmartPointer<std::unique_ptr<T, D>> : std::true_type {};
  template <class T> struct IsOptional : std::false_type {};
  template <class T> struct IsOptional<std::optional<T>> : std::true_type {};
};
