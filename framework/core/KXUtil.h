// KXUtil, KXDictionaryExtension and KXListExtension: small utilities: swapping, comparing arrays, hex dumps,
// the memory image of a plain value, and text dumps of maps and lists. The dumps share one text builder per
// class: not re-entrant, main thread only.
#pragma once
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <optional>
#include <sstream>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/log/Log.h"

// The full name of a type as the dumps print it.
template <class T>
struct KXTypeName {
  static std::string Get();
};
template <> struct KXTypeName<std::string> { static std::string Get() { return "std::string"; } };
template <> struct KXTypeName<bool> { static std::string Get() { return "bool"; } };
template <> struct KXTypeName<int> { static std::string Get() { return "int"; } };
template <> struct KXTypeName<long> { static std::string Get() { return "long"; } };
template <> struct KXTypeName<long long> { static std::string Get() { return "long long"; } };
template <> struct KXTypeName<unsigned> { static std::string Get() { return "unsigned int"; } };
template <> struct KXTypeName<float> { static std::string Get() { return "float"; } };
template <> struct KXTypeName<double> { static std::string Get() { return "double"; } };
template <> struct KXTypeName<char> { static std::string Get() { return "char"; } };

namespace kxutil_detail {
std::string Demangle(const char* mangled);
template <class T>
void Put(std::string& out, const T& v) {
  if constexpr (std::is_same_v<T, std::string>) {
    out += v;
  } else if constexpr (std::is_same_v<T, bool>) {
    out += v ? "True" : "False";
  } else {
    std::ostringstream os;
    os << v;
    out += os.str();
  }
}
}  // namespace kxutil_detail

template <class T>
std::string KXTypeName<T>::Get() {
  return kxutil_detail::Demangle(typeid(T).name());
}

class KXUtil {
 public:
  template <class T>
  static void Swap(T& a, T& b) {
    T t = std::move(a);
    a = std::move(b);
    b = std::move(t);
  }

  // Element by element up to the shorter length (each length limited to count when count >= 0): the first
  // difference decides; otherwise the shorter array is the smaller.
  template <class T>
  static int CompareArray比较字节数组(const std::vector<T>& bt1, const std::vector<T>& bt2, int count = -1) {
    size_t len1 = bt1.size(), len2 = bt2.size();
    if (count >= 0) {
      len1 = std::min(len1, static_cast<size_t>(count));
      len2 = std::min(len2, static_cast<size_t>(count));
    }
    const size_t n = std::min(len1, len2);
    for (size_t i = 0; i < n; ++i) {
      if (bt1[i] < bt2[i]) return -1;
      if (bt2[i] < bt1[i]) return 1;
    }
    if (len1 == len2) return 0;
    return len1 < len2 ? -1 : 1;
  }

  // "0x" and two upper-case hex digits per byte; "null" for none.
  static std::string BytesToHexString(const std::vector<std::uint8_t>* bytes);
  static std::string BytesToHexString(const std::vector<std::uint8_t>& bytes) { return BytesToHexString(&bytes); }

  // The value's memory image: `size` bytes of it, or all of it when size is 0. Asking for more than the value
  // holds is logged as an error and gives none.
  template <class T>
  static std::optional<std::vector<std::uint8_t>> StructToBytes(const T& structObj, size_t size = 0) {
    static_assert(std::is_trivially_copyable_v<T>, "only plain values have a memory image");
    if (size == 0) size = sizeof(T);
    if (size > sizeof(T)) {
      engine::Log::Error("struct to bytes error:" + std::to_string(size) + " bytes asked of a value of " +
                         std::to_string(sizeof(T)));
      return std::nullopt;
    }
    std::vector<std::uint8_t> out(size);
    std::memcpy(out.data(), &structObj, size);
    return out;
  }
};

class KXDictionaryExtension {
 public:
  // "Dictionary<K,V> = {(k,v),(k,v)}" in the map's own order.
  template <class Map>
  static std::string kxexToString(const Map& dict) {
    sb.clear();
    sb += "Dictionary<" + KXTypeName<typename Map::key_type>::Get() + "," +
          KXTypeName<typename Map::mapped_type>::Get() + "> = {";
    for (const auto& [k, v] : dict) {
      sb += "(";
      kxutil_detail::Put(sb, k);
      sb += ",";
      kxutil_detail::Put(sb, v);
      sb += "),";
    }
    if (!sb.empty() && sb.back() == ',') sb.pop_back();
    sb += "}";
    return sb;
  }
  static std::string sb;
};

class KXListExtension {
 public:
  // "List<T> = {a,b,c}".
  template <class T>
  static std::string kxexToString(const std::vector<T>& list) {
    sb.clear();
    sb += "List<" + KXTypeName<T>::Get() + "> = {";
    for (const auto& v : list) {
      kxutil_detail::Put(sb, v);
      sb += ",";
    }
    if (!sb.empty() && sb.back() == ',') sb.pop_back();
    sb += "}";
    return sb;
  }
  static std::string sb;
};
