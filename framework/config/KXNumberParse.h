// The framework's lenient invariant number reading, as the INI getters use it: surrounding white space, a
// leading or trailing sign, parentheses for a negative number, thousands separators (","), a decimal point
// ("."), an exponent and the currency sign "¤" are all accepted. The integer forms accept a fraction only when
// it is zero ("5.00", "1.5e1") and fail on overflow; the floating forms overflow to infinity and also read
// "NaN" and "Infinity".
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

class KXNumberParse {
 public:
  static std::optional<std::int32_t> Int(std::string_view text);
  static std::optional<std::int64_t> Long(std::string_view text);
  static std::optional<double> Double(std::string_view text);
  static std::optional<float> Float(std::string_view text);
  // The plain integer style: surrounding white space, a leading sign and decimal digits only.
  static std::optional<std::int32_t> IntPlain(std::string_view text);
};
