// KXLang: the language the application speaks and the optional table of translated strings. Initialised once,
// on first use, from the packaged INI text resource "KXLang" (default language, redirects such as tw=cn, and
// "strings" keyed by language and string key). `auto` follows the desktop's locale.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "engine/resources/Resources.h"
#include "framework/config/KXEnum.h"

// The enumerator for "auto" carries a trailing underscore because `auto` is reserved in C++; its name as text
// (KXEnum, the language table, the command line) is "auto".
enum class LangType : std::int32_t {
  unset = 0,
  auto_ = 1,
  cn = 2,
  tw = 3,
  en = 4,
  fr = 5,
  de = 6,
  ru = 7,
  es = 8,
  pt = 9,
  it = 10,
  ar = 11,
  tr = 12,
  ko = 13,
  ja = 14,
  vi = 15,
  id = 16,
  th = 17,
};

template <>
struct KXEnumTraits<LangType> {
  static constexpr std::pair<LangType, std::string_view> kEntries[] = {
      {LangType::unset, "unset"}, {LangType::auto_, "auto"}, {LangType::cn, "cn"}, {LangType::tw, "tw"},
      {LangType::en, "en"},       {LangType::fr, "fr"},      {LangType::de, "de"}, {LangType::ru, "ru"},
      {LangType::es, "es"},       {LangType::pt, "pt"},      {LangType::it, "it"}, {LangType::ar, "ar"},
      {LangType::tr, "tr"},       {LangType::ko, "ko"},      {LangType::ja, "ja"}, {LangType::vi, "vi"},
      {LangType::id, "id"},       {LangType::th, "th"},
  };
};

// The device's system language as the desktop reports it (from its locale).
enum class KXSystemLanguage {
  Arabic, Chinese, ChineseSimplified, ChineseTraditional, Dutch, English, French, German, Indonesian, Italian,
  Japanese, Korean, Polish, Portuguese, Russian, Spanish, Swedish, Thai, Turkish, Ukrainian, Vietnamese, Unknown,
};

struct KXLangError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class KXLang {
 public:
  static LangType sLangTypeDefault;
  static std::map<LangType, LangType> sDictTypeMapType;
  static LangType sLangTypeNotReal;
  static LangType sLangTypeReal;
  static std::map<LangType, std::map<std::string, std::string>> sDictStrings;
  static std::optional<std::map<std::string, std::string>> sDictDefaultStrings;
  static bool _sIsInited;
  static bool sChecked;

  // Runs once (also when it fails; the error reaches the first caller).
  static void Init();
  static void SetLangType(LangType aLangType);
  static LangType GetLangType();
  static LangType GetLangTypeReal();
  static KXSystemLanguage GetApplicationSystemLanguage();
  static bool IsCN();
  static bool IsTW();
  static bool IsCN_OR_TW();
  static bool HasString(const std::string& key);
  // The text in force, following redirects, then the default language; "!NOT FOUND!" when none has it.
  static std::string GetString(const std::string& key);
  static void CheckValid是否初始化成功();

  // Back to the state before initialisation (tests, or a language table replaced at run time).
  static void Reset();
  // The language table the game ships, and its registration as the packaged text resource "KXLang".
  static const char* PackagedTable();
  static void RegisterPackagedTable(engine::Resources& resources);

 private:
  static LangType FromSystemLanguage(KXSystemLanguage l);
  static LangType LangFromName(std::string_view name);
};
