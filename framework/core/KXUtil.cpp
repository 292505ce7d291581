// The hex dump, type names for the collection dumps, and the dumps' shared builders.
#include "framework/core/KXUtil.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

// One builder for the whole class: each dump clears it first and returns a copy, so an earlier
// result stays intact.
std::string KXDictionaryExtension::sb;
std::string KXListExtension::sb;

std::string kxutil_detail::Demangle(const char* mangled) {
  int status = 0;
  // __cxa_demangle allocates with malloc, hence std::free as deleter; if it fails, the mangled
  // name is returned unchanged.
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}

std::string KXUtil::BytesToHexString(const std::vector<std::uint8_t>* bytes) {
  if (!bytes) return "null";
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out = "0x";
  out.reserve(2 + bytes->size() * 2);
  for (std::uint8_t b : *bytes) {
    // High half first: 0x2F gives "2F".
    out += kDigits[b >> 4];
    out += kDigits[b & 0xF];
  }
  return out;
}
