// KXEnum: conversions of enumerations to and from numbers and names. An enumeration takes part by
// specialising KXEnumTraits with its names (see LangType in KXLang.h).
#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "framework/core/KXLog.h"

// Specialise with `static constexpr std::pair<E, std::string_view> kEntries[] = {...};`.
template <class E>
struct KXEnumTraits;

struct KXEnumError : std::invalid_argument {
  using std::invalid_argument::invalid_argument;
};

class KXEnum {
 public:
  template <class E>
  static std::int32_t EnumToInt(E e) {
    return static_cast<std::int32_t>(e);
  }
  template <class E>
  static E EnumFromInt(std::int32_t i) {
    return static_cast<E>(i);
  }
  // The value's name; a value without a name gives its number.
  template <class E>
  static std::string EnumToString(E e) {
    for (auto& [v, name] : KXEnumTraits<E>::kEntries)
      if (v == e) return std::string(name);
    return std::to_string(EnumToInt(e));
  }
  // The value named `s` without regard to case (surrounding white space allowed), or written as a decimal
  // number. Otherwise the error goes to the framework log and is thrown as KXEnumError.
  template <class E>
  static E EnumFromString(std::string_view s) {
    std::string_view t = TrimAscii(s);
    for (auto& [v, name] : KXEnumTraits<E>::kEntries)
      if (EqualsNoCase(name, t)) return v;
    std::int64_t n = 0;
    if (ParseDecimal(t, n)) return static_cast<E>(static_cast<std::underlying_type_t<E>>(n));
    std::string msg = "Requested value '" + std::string(s) + "' was not found.";
    KXLog::LogError("KXEnum.EnumFromString", msg);
    throw KXEnumError(msg);
  }
  // The value named `s` without regard to case, names only (no number, no surrounding white space); false
  // when there is none.
  template <class E>
  static bool TryEnumFromName(std::string_view s, E& out) {
    for (auto& [v, name] : KXEnumTraits<E>::kEntries)
      if (EqualsNoCase(name, s)) {
        out = v;
        return true;
      }
    return false;
  }
  // Whether `s` is exactly (case-sensitive) one of the names.
  template <class E>
  static bool HasEnumFromString(std::string_view s) {
    for (auto& [v, name] : KXEnumTraits<E>::kEntries)
      if (name == s) return true;
    return false;
  }

 private:
  static std::string_view TrimAscii(std::string_view s);
  static bool EqualsNoCase(std::string_view a, std::string_view b);
  static bool ParseDecimal(std::string_view s, std::int64_t& out);
};
