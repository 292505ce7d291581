// The INI reader and writer, typed conversions and the file forms.
#include "framework/config/KXIni.h"

#include "engine/device/Device.h"
#include "engine/digest/Digest.h"
#include "framework/config/KXNumberParse.h"
#include "framework/config/KXResourcesKX.h"
#include "framework/config/KXString.h"
#include "framework/core/KXLog.h"
#include "framework/platform/KXMsg.h"

namespace {

// Length of the white-space character at the start of s (ASCII and the Unicode spaces), 0 when none.
size_t LeadingSpace(std::string_view s) {
  // Reads INI text into ordered sections, gives typed access to the values and writes the document
  // back. Loading from a file, a resource or the save directory ends in OpenFromString, which
  // splits lines, trims, unescapes and fills mSections. Getters fetch the stored text through
  // Lookup and convert it; typed setters format their value and end in the text SetValue. Loading
  // replaces the document, so values must be set after it. The helpers here walk UTF-8 bytes but
  // step over whole characters.
  if (s.empty()) return 0;
  unsigned char c = static_cast<unsigned char>(s[0]);
  if (c == ' ' || (c >= '\t' && c <= '\r')) return 1;
  // These two pairs are U+0085 (next line) and U+00A0 (no-break space) in UTF-8.
  if (s.size() >= 2 && c == 0xC2 && (static_cast<unsigned char>(s[1]) == 0x85 || static_cast<unsigned char>(s[1]) == 0xA0))
    return 2;
  if (s.size() >= 3) {
    unsigned char c1 = static_cast<unsigned char>(s[1]), c2 = static_cast<unsigned char>(s[2]);
    if (c == 0xE1 && c1 == 0x9A && c2 == 0x80) return 3;                                      // U+1680
    if (c == 0xE2 && c1 == 0x80 && (c2 <= 0x8A || c2 == 0xA8 || c2 == 0xA9 || c2 == 0xAF)) return 3;  // U+2000..
    if (c == 0xE2 && c1 == 0x81 && c2 == 0x9F) return 3;                                      // U+205F
    if (c == 0xE3 && c1 == 0x80 && c2 == 0x80) return 3;                                      // U+3000
  }
  return 0;
}

size_t TrailingSpace(std::string_view s) {
  if (s.empty()) return 0;
  // The length of the last character is unknown from the end, so tails of one, two and three bytes
  // are tried, and a match must fill its tail. For "a" followed by C2 A0, the tail A0 fails and C2
  // A0 gives 2.
  for (size_t n : {size_t{1}, size_t{2}, size_t{3}})
    if (s.size() >= n && LeadingSpace(s.substr(s.size() - n)) == n) return n;
  return 0;
}

std::string_view TrimStart(std::string_view s) {
  while (size_t n = LeadingSpace(s)) s.remove_prefix(n);
  return s;
}
std::string_view TrimEnd(std::string_view s) {
  while (size_t n = TrailingSpace(s)) s.remove_suffix(n);
  return s;
}
std::string_view Trim(std::string_view s) { return TrimEnd(TrimStart(s)); }

// Bytes of the UTF-8 character that starts at s[i]: its lead byte and the continuation bytes that follow
// (a stray byte counts as one character).
size_t CharLength(std::string_view s, size_t i) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  // The lead byte gives the expected length, but only continuation bytes really present are
  // counted: E4 B8 at the end of the text gives 2, not 3. The result is at least 1, so loops
  // stepping by it always advance.
  size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
  size_t len = 1;
  while (len < n && i + len < s.size() && (static_cast<unsigned char>(s[i + len]) & 0xC0) == 0x80) ++len;
  return len;
}

// The number of characters in s and, when it has one, whether its second character is c.
size_t CharCount(std::string_view s) {
  size_t n = 0;
  for (size_t i = 0; i < s.size(); i += CharLength(s, i)) ++n;
  return n;
}
bool SecondCharIs(std::string_view s, char c) {
  if (s.empty()) return false;
  size_t i = CharLength(s, 0);
  return i < s.size() && s[i] == c && CharLength(s, i) == 1;
}

// A backslash and the character after it, a whole character however many bytes it takes, become one.
std::string Unescape(std::string_view s, std::string_view line) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\') {
      out.push_back(s[i]);
      continue;
    }
    // Values are trimmed before they get here, so a backslash followed only by spaces also ends up
    // last and throws. A space at the end has to be written as "\@".
    if (i + 1 >= s.size()) throw KXIniError("INI转义字符\\在末尾: " + std::string(line));
    char n = s[++i];
    // Apart from n and @, the escaped character is dropped and a single backslash remains, so "\\"
    // gives "\".
    out.push_back(n == 'n' ? '\n' : n == '@' ? ' ' : '\\');
    // Skips the remaining bytes of a multi-byte character, which would otherwise be copied as
    // stray text.
    i += CharLength(s, i) - 1;
  }
  return out;
}

// Expects leading space to be gone already; a blank line counts as a comment.
bool IsComment(std::string_view s) { return s.empty() || s[0] == '#' || s[0] == ';' || s.substr(0, 2) == "//"; }

std::string_view AsChars(const KXBytes& b) { return {reinterpret_cast<const char*>(b.data()), b.size()}; }

}  // namespace

std::string KXIni::ToString() const {
  std::string out;
  // Written first and without a header, wherever it was inserted, because the reader assigns pairs
  // to DEFAULT only before the first header. Any later and they would join the section above.
  if (const KXIniSection* def = mSections.Find(DEFAULT_SECTION)) {
    for (auto& [k, v] : *def) out += k + "=" + v + "\n";
    if (!def->Empty()) out += "\n";
  }
  for (auto& [name, sec] : mSections) {
    if (name == DEFAULT_SECTION) continue;
    // Written even for a section without pairs, so that the section still exists after reloading.
    out += "[" + name + "]\n";
    for (auto& [k, v] : sec) out += k + "=" + v + "\n";
    out += "\n";
  }
  return out;
}

void KXIni::OpenFromString(std::string_view str) {
  Clear();
  std::string currentName = DEFAULT_SECTION;
  // Stays null until the first line that is not a comment, so a text of comments alone creates no
  // section.
  KXIniSection* current = nullptr;
  size_t pos = 0;
  // Position str.size() is still a valid, empty last line, as after a closing line break; size + 1
  // marks the end.
  while (pos <= str.size()) {
    size_t end = str.find_first_of("\r\n", pos);
    std::string_view raw = str.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
    if (end == std::string_view::npos) {
      pos = str.size() + 1;
    } else {
      pos = end + 1;
      // CR LF is one line break, while a lone CR or LF also ends a line.
      if (str[end] == '\r' && pos < str.size() && str[pos] == '\n') ++pos;
    }
    std::string_view line = TrimStart(raw);
    if (IsComment(line)) continue;
    bool header = line[0] == '[';
    if (header) {
      std::string_view h = TrimEnd(line);
      // "[x]" is the shortest header. Nothing may follow the bracket, so "[a] ; note" throws.
      if (h.size() < 3 || h.back() != ']') throw KXIniError("INI节头格式错误: " + std::string(h));
      std::string_view name = Trim(h.substr(1, h.size() - 2));
      if (name.empty()) throw KXIniError("INI节名为空: " + std::string(h));
      currentName = std::string(name);
    } else if (!current) {
      currentName = DEFAULT_SECTION;
    }
    // A repeated header reopens the existing section, and its keys are checked against those read
    // earlier. As this runs before the "=" test, a line without a pair can still create an empty
    // DEFAULT.
    current = &mSections.GetOrAdd(currentName);
    if (header) continue;
    size_t eq = line.find('=');
    // Such lines are skipped silently, unlike bad headers. The first "=" splits the pair, so
    // "url=a=b" gives the key "url" and the value "a=b".
    if (eq == std::string_view::npos || eq == 0) continue;
    std::string_view rawKey = Trim(line.substr(0, eq));
    if (rawKey.empty()) continue;
    std::string key = Unescape(rawKey, line);
    // Trimming comes before unescaping so that escaped spaces survive: "k=\@x" stores " x".
    std::string value = Unescape(Trim(line.substr(eq + 1)), line);
    // Compares unescaped keys. Without this test Set would quietly replace the earlier value.
    if (current->Contains(key)) throw KXIniError("重复键 [" + currentName + "][" + key + "]");
    current->Set(key, std::move(value));
  }
}

void KXIni::OpenFromFullPath(const std::string& path) {
  Clear();
  // A missing file is no error and leaves the document empty; a file that exists but cannot be
  // read throws.
  if (!engine::Files::Exists(path)) return;
  auto bytes = engine::Files::ReadAll(path);
  if (!bytes) throw KXIniError("读取出错, path=" + path);
  OpenFromString(KXString::DecodeUtf8(*bytes));
}

void KXIni::OpenFromResources(const std::string& path) {
  Clear();
  auto text = KXResourcesKX::Load(path).As<engine::TextAsset>();
  if (!text) return;
  OpenFromString(KXString::DecodeUtf8(text->text));
}

// The separator is always added, so the path should be given without a leading slash.
void KXIni::OpenFromSaveDir(const std::string& path) { OpenFromFullPath(engine::Device::DataDir() + "/" + path); }
void KXIni::WriteToSaveDir(const std::string& path) { WriteToFullPath(engine::Device::DataDir() + "/" + path); }

void KXIni::WriteToFullPath(const std::string& path) {
  const size_t chars = CharCount(path);
  // Lengths are in characters, not bytes: "/a" and "C:/a" pass, while "/" and "C:/" name no file
  // and fail.
  bool absolute = (chars >= 2 && path[0] == '/') || (chars >= 4 && SecondCharIs(path, ':'));
  if (!absolute) return;
  std::string data(KXString::kUtf8Bom);
  data += ToString();
  if (!engine::Files::WriteAll(path, data)) {
    KXMsg::msgBox("写出出错, path=" + path);
    throw KXIniError("写出出错, path=" + path);
  }
}

void KXIni::OpenFromDataPath(const std::string&) { KXMsg::msgBox("出错了，手机上不可读此数据 assets 目录"); }
void KXIni::WriteToDataPath(const std::string&) { KXMsg::msgBox("出错了，手机上不可写此数据 assets 目录"); }
void KXIni::WriteToResources(const std::string&) {
  KXMsg::msgBox("出错了，手机上不可写此数据资源 assets/resources 目录");
}

const std::string* KXIni::Lookup(std::string_view section, std::string_view key) const {
  const KXIniSection* s = mSections.Find(section);
  // The pointer leads into mSections and may dangle once a section or key is added, so the getters
  // use it at once.
  return s ? s->Find(key) : nullptr;
}

bool KXIni::ContainsKey(std::string_view SectionName, std::string_view key) const {
  return Lookup(SectionName, key) != nullptr;
}

std::string KXIni::GetStringWithSection(std::string_view SectionName, std::string_view Key,
                                        std::string_view DefaultValue) const {
  const std::string* v = Lookup(SectionName, Key);
  // The default covers only a missing key; a stored empty text is returned as empty.
  return v ? *v : std::string(DefaultValue);
}

void KXIni::SetValue(std::string_view SectionName, std::string_view Key, std::string_view Value) {
  // ToString would write such a key as a line that the reader skips as a comment, losing the value
  // on reload.
  if (!Key.empty() && Key[0] == '#') {
    KXLog::LogWarning("#开头的INI行被当作注释，SetValue没有效果");
    return;
  }
  mSections.GetOrAdd(SectionName).Set(Key, std::string(Value));
}

void KXIni::SetValue(std::string_view s, std::string_view k, bool v) { SetValue(s, k, std::string_view(v ? "1" : "0")); }
void KXIni::SetValue(std::string_view s, std::string_view k, std::int32_t v) {
  SetValue(s, k, engine::Culture::FormatInteger(v));
}
void KXIni::SetValue(std::string_view s, std::string_view k, std::int64_t v) {
  SetValue(s, k, engine::Culture::FormatInteger(v));
}
void KXIni::SetValue(std::string_view s, std::string_view k, double v) {
  // Digits past the fifteenth, or past the seventh for float, are not kept in the document.
  SetValue(s, k, engine::Culture::FormatGeneral(v, 15));
}
void KXIni::SetValue(std::string_view s, std::string_view k, float v) {
  SetValue(s, k, engine::Culture::FormatGeneral(static_cast<double>(v), 7));
}
// Base64 keeps line breaks and backslashes in the bytes away from the line format. Its "=" padding
// does no harm, as the reader splits at the first "=".
void KXIni::SetValue(std::string_view s, std::string_view k, const KXBytes& v) { SetValue(s, k, ByteArrayEncode(v)); }
void KXIni::SetValue(std::string_view s, std::string_view k, const engine::DateTime& v) {
  SetValue(s, k, engine::Culture::InvariantGeneral(v));
}

bool KXIni::GetBool(std::string_view s, std::string_view k, bool d) const {
  const std::string* v = Lookup(s, k);
  if (!v) return d;
  auto n = KXNumberParse::IntPlain(*v);
  // Any nonzero number is true, so "2" reads as true; text that is not a plain integer gives the
  // default.
  return n ? *n != 0 : d;
}

std::int32_t KXIni::GetInt(std::string_view s, std::string_view k, std::int32_t d) const {
  const std::string* v = Lookup(s, k);
  // A missing key and unreadable text both become nullopt here and share one fallback.
  auto n = v ? KXNumberParse::Int(*v) : std::nullopt;
  return n ? *n : d;
}

std::int64_t KXIni::GetLong(std::string_view s, std::string_view k, std::int64_t d) const {
  const std::string* v = Lookup(s, k);
  auto n = v ? KXNumberParse::Long(*v) : std::nullopt;
  return n ? *n : d;
}

double KXIni::GetDouble(std::string_view s, std::string_view k, double d) const {
  const std::string* v = Lookup(s, k);
  auto n = v ? KXNumberParse::Double(*v) : std::nullopt;
  return n ? *n : d;
}

float KXIni::GetFloat(std::string_view s, std::string_view k, float d) const {
  const std::string* v = Lookup(s, k);
  auto n = v ? KXNumberParse::Float(*v) : std::nullopt;
  return n ? *n : d;
}

KXBytes KXIni::GetBytes(std::string_view s, std::string_view k, const KXBytes& d) const {
  const std::string* v = Lookup(s, k);
  if (!v) return d;
  auto bytes = engine::Digest::Base64Decode(*v);
  // Text that does not decode quietly gives the default, whereas ByteArrayDecode throws for it.
  return bytes ? KXBytes(bytes->begin(), bytes->end()) : d;
}

engine::DateTime KXIni::GetDateTime(std::string_view s, std::string_view k, engine::DateTime d) const {
  const std::string* v = Lookup(s, k);
  if (!v) return d;
  // Must match the order the setter writes: "03/04/2024" is the fourth of March.
  auto dt = engine::Culture::ParseDateTime(*v, engine::Culture::DateOrder::MonthDayYear);
  return dt ? *dt : d;
}

std::string KXIni::ByteArrayEncode(const KXBytes& Value) { return engine::Digest::Base64Encode(AsChars(Value)); }

KXBytes KXIni::ByteArrayDecode(std::string_view Value) {
  auto bytes = engine::Digest::Base64Decode(Value);
  if (!bytes) throw KXIniError("不是Base64文本: " + std::string(Value));
  return KXBytes(bytes->begin(), bytes->end());
}
