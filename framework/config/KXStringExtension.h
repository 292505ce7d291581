// KXStringExtension: substring by two character indices (Unicode characters of UTF-8 text).
#pragma once
#include <string>
#include <string_view>

class KXStringExtension {
 public:
  // Characters from i1Include up to, not including, i2Exclude; std::out_of_range when the indices do not lie
  // within the text in that order.
  static std::string kxexSubstringTwoIndex(std::string_view str, int i1Include, int i2Exclude);
};
