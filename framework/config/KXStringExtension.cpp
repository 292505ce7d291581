// Character-indexed substrings of UTF-8 text.
#include "framework/config/KXStringExtension.h"

#include <stdexcept>
#include <vector>

// Turns two character indices into a byte range by recording where each character starts, skipping
// continuation bytes.
std::string KXStringExtension::kxexSubstringTwoIndex(std::string_view str, int i1Include, int i2Exclude) {
  // Byte offset of every character start, and the end.
  std::vector<size_t> starts;
  for (size_t i = 0; i < str.size(); ++i)
    if ((static_cast<unsigned char>(str[i]) & 0xC0) != 0x80) starts.push_back(i);
  // The extra end entry lets i2Exclude equal the character count: "aé" gives offsets 0, 1, 3, so
  // indices 1 and 2 select the two bytes of "é".
  starts.push_back(str.size());
  int count = static_cast<int>(starts.size()) - 1;
  if (i1Include < 0 || i2Exclude < i1Include || i2Exclude > count)
    throw std::out_of_range("kxexSubstringTwoIndex: indices " + std::to_string(i1Include) + ", " +
                            std::to_string(i2Exclude) + " outside a text of " + std::to_string(count) + " characters");
  size_t a = starts[static_cast<size_t>(i1Include)], b = starts[static_cast<size_t>(i2Exclude)];
  return std::string(str.substr(a, b - a));
}
