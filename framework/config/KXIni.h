// KXIni: the framework's INI document. Named sections of key/value text pairs, both levels in the order of first
// insertion; a line-oriented reader (comments "#", "//", ";", "[section]" headers, key=value pairs with
// "\n", "\@" and "\x" escapes) and a writer; typed getters with lenient invariant number reading and typed
// setters; file forms in UTF-8 with a byte-order mark. A bad text stops the reader with KXIniError and keeps what
// was read before it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/culture/Culture.h"
#include "framework/config/KXFile.h"

struct KXIniError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A map that keeps the order in which keys were first added; replacing a value keeps its place.
template <class V>
class KXOrderedMap {
 public:
  using Entry = std::pair<std::string, V>;
  const V* Find(std::string_view key) const {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &entries_[it->second].second;
  }
  V* Find(std::string_view key) {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &entries_[it->second].second;
  }
  bool Contains(std::string_view key) const { return index_.find(key) != index_.end(); }
  // The value under the key, added (default-constructed) at the end when missing.
  V& GetOrAdd(std::string_view key) {
    if (V* v = Find(key)) return *v;
    index_.emplace(std::string(key), entries_.size());
    entries_.emplace_back(std::string(key), V{});
    return entries_.back().second;
  }
  void Set(std::string_view key, V value) { GetOrAdd(key) = std::move(value); }
  size_t Count() const { return entries_.size(); }
  bool Empty() const { return entries_.empty(); }
  void Clear() {
    entries_.clear();
    index_.clear();
  }
  typename std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
  typename std::vector<Entry>::const_iterator end() const { return entries_.end(); }

 private:
  std::vector<Entry> entries_;
  std::map<std::string, size_t, std::less<>> index_;
};

using KXIniSection = KXOrderedMap<std::string>;
using KXIniSections = KXOrderedMap<KXIniSection>;

class KXIni {
 public:
  static constexpr const char* DEFAULT_SECTION = "DEFAULT";

  // Document
  const KXIniSections& Sections() const { return mSections; }
  bool HasContent() const { return !mSections.Empty(); }
  void Clear() { mSections.Clear(); }
  std::string ToString() const;

  // Reading and writing; every Open... clears the document first.
  void OpenFromString(std::string_view str);
  void OpenFromFullPath(const std::string& path);
  void OpenFromResources(const std::string& path);
  void OpenFromSaveDir(const std::string& path);
  void WriteToSaveDir(const std::string& path);
  // Absolute paths only ("/..." or a drive letter and ":"); any other path is ignored.
  void WriteToFullPath(const std::string& path);
  // Not available on a phone: each only shows a message box.
  void OpenFromDataPath(const std::string& path);
  void WriteToDataPath(const std::string& path);
  void WriteToResources(const std::string& path);

  // Lookup; a null section means "DEFAULT".
  bool ContainsKey(std::string_view SectionName, std::string_view key) const;
  bool ContainsKey(std::string_view key) const { return ContainsKey(DEFAULT_SECTION, key); }
  std::string GetStringWithSection(std::string_view SectionName, std::string_view Key,
                                   std::string_view DefaultValue) const;
  std::string GetStringWithSection(std::nullptr_t, std::string_view Key, std::string_view DefaultValue) const {
    return GetStringWithSection(DEFAULT_SECTION, Key, DefaultValue);
  }
  std::string GetString(std::string_view Key, std::string_view DefaultValue) const {
    return GetStringWithSection(DEFAULT_SECTION, Key, DefaultValue);
  }

  // Text setters; a key beginning with "#" is refused with a warning in the framework log.
  void SetValue(std::string_view SectionName, std::string_view Key, std::string_view Value);
  template <class V>
  void SetValue(std::nullptr_t, std::string_view Key, const V& Value) {
    SetValue(std::string_view(DEFAULT_SECTION), Key, Value);
  }
  void SetValue(std::string_view SectionName, std::string_view Key, const char* Value) {
    SetValue(SectionName, Key, std::string_view(Value ? Value : ""));
  }
  void SetValue(std::string_view SectionName, std::string_view Key, const std::string& Value) {
    SetValue(SectionName, Key, std::string_view(Value));
  }
  void SetValue(std::string_view Key, std::string_view Value) { SetValue(DEFAULT_SECTION, Key, Value); }
  void SetValue(std::string_view Key, const char* Value) { SetValue(DEFAULT_SECTION, Key, Value); }
  void SetValue(std::string_view Key, const std::string& Value) { SetValue(DEFAULT_SECTION, Key, Value); }

  // Typed setters, stored as text ("1"/"0", invariant numbers, Base64, MM/dd/yyyy HH:mm:ss).
  void SetValue(std::string_view SectionName, std::string_view Key, bool Value);
  void SetValue(std::string_view SectionName, std::string_view Key, std::int32_t Value);
  void SetValue(std::string_view SectionName, std::string_view Key, std::int64_t Value);
  void SetValue(std::string_view SectionName, std::string_view Key, double Value);
  void SetValue(std::string_view SectionName, std::string_view Key, float Value);
  void SetValue(std::string_view SectionName, std::string_view Key, const KXBytes& Value);
  void SetValue(std::string_view SectionName, std::string_view Key, const engine::DateTime& Value);
  void SetValue(std::string_view Key, bool Value) { SetValue(DEFAULT_SECTION, Key, Value); }
  void SetValue(std::string_view Key, std::int32_t Value) { SetValue(DEFAULT_SECTION, Key, Value); }
  void SetValue(std::string_view Key, std::int64_t Value) { SetValue(DEFAULT_SECTION, Key, Value); }
  void SetValue(std::string_view Key, double Value) { SetValue(DEFAULT_SECTION, Key, Value); }
  void SetValue(std::string_view Key, float Value) { SetValue(DEFAULT_SECTION, Key, Value); }
  void SetValue(std::string_view Key, const KXBytes& Value) { SetValue(DEFAULT_SECTION, Key, Value); }
  void SetValue(std::string_view Key, const engine::DateTime& Value) { SetValue(DEFAULT_SECTION, Key, Value); }

  // Typed getters: the default when the key is missing or its text does not convert.
  bool GetBool(std::string_view SectionName, std::string_view Key, bool DefaultValue) const;
  bool GetBool(std::string_view Key, bool DefaultValue) const { return GetBool(DEFAULT_SECTION, Key, DefaultValue); }
  std::int32_t GetInt(std::string_view SectionName, std::string_view Key, std::int32_t DefaultValue) const;
  std::int32_t GetInt(std::string_view Key, std::int32_t DefaultValue) const {
    return GetInt(DEFAULT_SECTION, Key, DefaultValue);
  }
  std::int64_t GetLong(std::string_view SectionName, std::string_view Key, std::int64_t DefaultValue) const;
  std::int64_t GetLong(std::string_view Key, std::int64_t DefaultValue) const {
    return GetLong(DEFAULT_SECTION, Key, DefaultValue);
  }
  double GetDouble(std::string_view SectionName, std::string_view Key, double DefaultValue) const;
  double GetDouble(std::string_view Key, double DefaultValue) const {
    return GetDouble(DEFAULT_SECTION, Key, DefaultValue);
  }
  float GetFloat(std::string_view SectionName, std::string_view Key, float DefaultValue) const;
  float GetFloat(std::string_view Key, float DefaultValue) const { return GetFloat(DEFAULT_SECTION, Key, DefaultValue); }
  KXBytes GetBytes(std::string_view SectionName, std::string_view Key, const KXBytes& DefaultValue = {}) const;
  KXBytes GetBytes(std::string_view Key, const KXBytes& DefaultValue = {}) const {
    return GetBytes(DEFAULT_SECTION, Key, DefaultValue);
  }
  engine::DateTime GetDateTime(std::string_view SectionName, std::string_view Key,
                               engine::DateTime DefaultValue = engine::DateTime::MinValue()) const;
  engine::DateTime GetDateTime(std::string_view Key,
                               engine::DateTime DefaultValue = engine::DateTime::MinValue()) const {
    return GetDateTime(DEFAULT_SECTION, Key, DefaultValue);
  }

  static std::string ByteArrayEncode(const KXBytes& Value);
  // Throws KXIniError when the text is not Base64.
  static KXBytes ByteArrayDecode(std::string_view Value);

 private:
  const std::string* Lookup(std::string_view section, std::string_view key) const;
  KXIniSections mSections;
};
