// Language selection and the translated-string table.
#include "framework/config/KXLang.h"

#include <set>

#include "engine/device/Device.h"
#include "framework/config/KXIni.h"
#include "framework/config/KXResourcesKX.h"
#include "framework/config/KXString.h"
#include "framework/core/KXLog.h"

// Reads an INI language table once, then answers which language is in force and what text a key
// has in it. The state is static and filled by Init, which the getters and SetLangType call first,
// so the table resource has to be registered before the first of those calls. SetLangType keeps
// both the requested language, possibly auto_, and the concrete one it resolves to through the
// system locale. GetString starts at the concrete language, walks the redirects and ends at the
// default language.
LangType KXLang::sLangTypeDefault = LangType::unset;
std::map<LangType, LangType> KXLang::sDictTypeMapType;
LangType KXLang::sLangTypeNotReal = LangType::unset;
LangType KXLang::sLangTypeReal = LangType::unset;
std::map<LangType, std::map<std::string, std::string>> KXLang::sDictStrings;
std::optional<std::map<std::string, std::string>> KXLang::sDictDefaultStrings;
bool KXLang::_sIsInited = false;
bool KXLang::sChecked = false;

namespace {
constexpr const char* kNotFound = "!NOT FOUND!";
}

// Drops a language chosen through SetLangType as well; the next getter runs Init, which starts
// from auto_ again if it finds the resource.
void KXLang::Reset() {
  sLangTypeDefault = sLangTypeNotReal = sLangTypeReal = LangType::unset;
  sDictTypeMapType.clear();
  sDictStrings.clear();
  sDictDefaultStrings.reset();
  _sIsInited = false;
  sChecked = false;
}

// A language of the table is named, never numbered: "99" or "4" is as unknown as "english".
LangType KXLang::LangFromName(std::string_view name) {
  LangType lang = LangType::unset;
  if (KXEnum::TryEnumFromName(name, lang)) return lang;
  KXLog::LogError("KXLang: 未知的语言", std::string(name));
  throw KXLangError("KXLang: unknown language name '" + std::string(name) + "'");
}

void KXLang::Init() {
  if (_sIsInited) return;
  // Set before any work because SetLangType below calls Init again and must return at once. It
  // also means that a start that failed or found no resource is not repeated until Reset.
  _sIsInited = true;
  auto asset = KXResourcesKX::Load<engine::TextAsset>("KXLang");
  // Without the resource the languages stay unset and the tables empty, so GetString answers with
  // the not-found text.
  if (!asset) return;
  KXIni ini;
  ini.OpenFromString(KXString::DecodeUtf8(asset->text));
  sLangTypeDefault = LangFromName(ini.GetString("default", ""));
  if (const KXIniSection* redirect = ini.Sections().Find("redirect"))
    for (auto& [from, to] : *redirect) sDictTypeMapType[LangFromName(from)] = LangFromName(to);
  if (const KXIniSection* strings = ini.Sections().Find("strings")) {
    for (auto& [fullKey, text] : *strings) {
      // Only the first dot separates language from key: "en.menu.title" is the key "menu.title" of
      // en.
      size_t dot = fullKey.find('.');
      if (dot == std::string::npos) throw KXLangError("KXLang: string key without '.': " + fullKey);
      LangType lang = LangFromName(std::string_view(fullKey).substr(0, dot));
      std::string key = fullKey.substr(dot + 1);
      auto& table = sDictStrings[lang];
      // emplace keeps an existing entry and reports it, so a repeated key stops the loading
      // instead of silently replacing the earlier text.
      if (!table.emplace(key, text).second) throw KXLangError("KXLang: repeated string key: " + fullKey);
    }
  }
  // A table without any strings is accepted, but cn texts with default=en and no en texts are
  // refused, since GetString relies on the default as its last resort.
  if (!sDictStrings.empty() && !sDictStrings.count(sLangTypeDefault))
    throw KXLangError("KXLang: the default language " + KXEnum::EnumToString(sLangTypeDefault) + " has no strings");
  // Has to come last: it may fall back on sLangTypeDefault and copies the default's strings, both
  // filled above.
  SetLangType(LangType::auto_);
}

void KXLang::SetLangType(LangType aLangType) {
  Init();
  sLangTypeNotReal = aLangType;
  sLangTypeReal = aLangType == LangType::auto_ ? FromSystemLanguage(GetApplicationSystemLanguage()) : aLangType;
  // This is a copy, so HasString sees later changes to sDictStrings only after another
  // SetLangType.
  auto it = sDictStrings.find(sLangTypeDefault);
  if (it != sDictStrings.end()) sDictDefaultStrings = it->second;
  else sDictDefaultStrings.reset();
}

LangType KXLang::GetLangType() {
  Init();
  return sLangTypeNotReal;
}

LangType KXLang::GetLangTypeReal() {
  Init();
  return sLangTypeReal;
}

// Splits the locale at its first separator, with '-' treated as '_': "zh-Hant-HK" gives "zh" and
// "Hant_HK", hence traditional Chinese. Only the language part is lowercased; the script and
// region tests are case-sensitive.
KXSystemLanguage KXLang::GetApplicationSystemLanguage() {
  std::string loc = engine::Device::SystemLocale();
  for (char& c : loc)
    if (c == '-') c = '_';
  std::string lang = loc.substr(0, loc.find('_'));
  for (char& c : lang)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  std::string rest = loc.size() > lang.size() ? loc.substr(lang.size() + 1) : "";
  if (lang == "zh") {
    if (rest.empty()) return KXSystemLanguage::Chinese;
    bool traditional = rest.find("Hant") != std::string::npos || rest == "TW" || rest == "HK" || rest == "MO" ||
                       rest.find("_TW") != std::string::npos || rest.find("_HK") != std::string::npos;
    return traditional ? KXSystemLanguage::ChineseTraditional : KXSystemLanguage::ChineseSimplified;
  }
  static const std::map<std::string, KXSystemLanguage> kByCode = {
      {"ar", KXSystemLanguage::Arabic},     {"nl", KXSystemLanguage::Dutch},     {"en", KXSystemLanguage::English},
      {"fr", KXSystemLanguage::French},     {"de", KXSystemLanguage::German},    {"id", KXSystemLanguage::Indonesian},
      {"in", KXSystemLanguage::Indonesian}, {"it", KXSystemLanguage::Italian},   {"ja", KXSystemLanguage::Japanese},
      {"ko", KXSystemLanguage::Korean},     {"pl", KXSystemLanguage::Polish},    {"pt", KXSystemLanguage::Portuguese},
      {"ru", KXSystemLanguage::Russian},    {"es", KXSystemLanguage::Spanish},   {"sv", KXSystemLanguage::Swedish},
      {"th", KXSystemLanguage::Thai},       {"tr", KXSystemLanguage::Turkish},   {"uk", KXSystemLanguage::Ukrainian},
      {"vi", KXSystemLanguage::Vietnamese},
  };
  auto it = kByCode.find(lang);
  return it == kByCode.end() ? KXSystemLanguage::Unknown : it->second;
}

LangType KXLang::FromSystemLanguage(KXSystemLanguage l) {
  switch (l) {
    case KXSystemLanguage::Arabic: return LangType::ar;
    case KXSystemLanguage::Chinese:
    case KXSystemLanguage::ChineseSimplified: return LangType::cn;
    case KXSystemLanguage::ChineseTraditional: return LangType::tw;
    case KXSystemLanguage::English: return LangType::en;
    case KXSystemLanguage::French: return LangType::fr;
    case KXSystemLanguage::German: return LangType::de;
    case KXSystemLanguage::Indonesian: return LangType::id;
    case KXSystemLanguage::Italian: return LangType::it;
    case KXSystemLanguage::Japanese: return LangType::ja;
    case KXSystemLanguage::Korean: return LangType::ko;
    case KXSystemLanguage::Portuguese: return LangType::pt;
    case KXSystemLanguage::Russian: return LangType::ru;
    case KXSystemLanguage::Spanish: return LangType::es;
    case KXSystemLanguage::Thai: return LangType::th;
    case KXSystemLanguage::Turkish: return LangType::tr;
    case KXSystemLanguage::Vietnamese: return LangType::vi;
    // Dutch, Polish, Swedish, Ukrainian and Unknown have no LangType of their own and take the
    // table's default.
    default: return sLangTypeDefault;
  }
}

// Tests the resolved language, so under auto_ the answer follows the locale.
bool KXLang::IsCN() { return GetLangTypeReal() == LangType::cn; }
bool KXLang::IsTW() { return GetLangTypeReal() == LangType::tw; }
bool KXLang::IsCN_OR_TW() { return IsCN() || IsTW(); }

bool KXLang::HasString(const std::string& key) {
  Init();
  // Asks only the default language's copy; a key that exists solely in another language gives
  // false here.
  return sDictDefaultStrings && sDictDefaultStrings->count(key) != 0;
}

std::string KXLang::GetString(const std::string& key) {
  Init();
  // Follow the redirects from the language in force; a cycle ends the walk.
  std::set<LangType> seen;
  // insert reports false for a language already visited, which ends the loop. With tw=cn and a key
  // present under cn and en, tw misses, the redirect leads to cn, and the cn text is returned
  // before the default is tried.
  for (LangType lang = sLangTypeReal; seen.insert(lang).second;) {
    auto strings = sDictStrings.find(lang);
    if (strings != sDictStrings.end()) {
      auto it = strings->second.find(key);
      if (it != strings->second.end()) return it->second;
    }
    auto next = sDictTypeMapType.find(lang);
    if (next == sDictTypeMapType.end()) break;
    lang = next->second;
  }
  // Reached when the walk ends without a hit; the default is looked up directly and its own
  // redirects are not followed.
  auto def = sDictStrings.find(sLangTypeDefault);
  if (def != sDictStrings.end()) {
    auto it = def->second.find(key);
    if (it != def->second.end()) return it->second;
  }
  return kNotFound;
}

void KXLang::CheckValid是否初始化成功() {}

// The keys are the same for en and cn; tw has none and gets its texts through the redirect. An
// edited table must still pass Init: known language names, a dot in each string key, no repeats,
// and strings for the default.
const char* KXLang::PackagedTable() {
  return "# The game's language table: English unless the device speaks another listed language;\n"
         "# traditional Chinese falls back to the simplified Chinese texts.\n"
         "default=en\n"
         "\n"
         "[redirect]\n"
         "tw=cn\n"
         "\n"
         "[strings]\n"
         "en.quit_message=Want to quit this game?\n"
         "en.quit_title=Question\n"
         "en.yes=YES\n"
         "en.no=NO\n"
         "cn.quit_message=您是需要退出游戏吗?\n"
         "cn.quit_title=请问\n"
         "cn.yes=YES\n"
         "cn.no=NO\n";
}

// Has to run before the first call that triggers Init, which looks for the resource once; after
// that, Reset is needed for the table to be read.
void KXLang::RegisterPackagedTable(engine::Resources& resources) { resources.AddText("KXLang", PackagedTable()); }
