// Fuzz target: the lenient number reader. Every form must return or refuse without a crash, and an integer
// that reads must read the same as a 64-bit integer and as a double of equal value.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "framework/config/KXNumberParse.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto i = KXNumberParse::Int(text);
  auto l = KXNumberParse::Long(text);
  auto d = KXNumberParse::Double(text);
  (void)KXNumberParse::Float(text);
  (void)KXNumberParse::IntPlain(text);
  if (i) {
    if (!l || *l != *i) std::abort();
    if (!d || *d != static_cast<double>(*i)) std::abort();
  }
  return 0;
}
