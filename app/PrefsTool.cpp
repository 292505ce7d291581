// `velmora prefs` and `velmora prefs set`: the key-value store of the data directory, read and written through
// the game's own property types so that a value set here reads back in the game exactly as if the game wrote it.
#include "app/PrefsTool.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>

#include "app/Options.h"
#include "engine/device/Device.h"
#include "engine/store/DataDirLock.h"
#include "engine/store/KeyValueStore.h"
#include "game/progression/GamePref.h"
#include "game/progression/GamePrefRules.h"

namespace app {

std::string JsonString(const std::string& s) {
  std::string o = "\"";
  for (unsigned char c : s) {
    switch (c) {
      case '"': o += "\\\""; break;
      case '\\': o += "\\\\"; break;
      case '\n': o += "\\n"; break;
      case '\r': o += "\\r"; break;
      case '\t': o += "\\t"; break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          o += buf;
        } else {
          o += static_cast<char>(c);
        }
    }
  }
  return o + "\"";
}

namespace {

std::string FloatText(float f) {
  if (!std::isfinite(f)) return "null";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(f));
  return buf;
}

std::optional<std::int32_t> ParseInt32(const std::string& t) {
  std::int32_t v{};
  auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (t.empty() || ec != std::errc() || p != t.data() + t.size()) return std::nullopt;
  return v;
}

std::optional<float> ParseFloat(const std::string& t) {
  float v{};
  auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (t.empty() || ec != std::errc() || p != t.data() + t.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<bool> ParseBool(const std::string& t) {
  if (t == "true" || t == "1") return true;
  if (t == "false" || t == "0" || t == "-1") return false;
  return std::nullopt;
}

bool AllDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// The families of indexed keys that the game writes directly, all integers.
bool IsIndexedIntKey(const std::string& k) {
  auto starts = [&](std::string_view p) { return k.size() > p.size() && k.compare(0, p.size(), p) == 0; };
  if (starts("ZAnum") && AllDigits(std::string_view(k).substr(5))) return true;
  if (starts("Player") && AllDigits(std::string_view(k).substr(6))) return true;
  constexpr std::string_view dm = "DayMoney";
  if (k.size() > dm.size() && k.compare(k.size() - dm.size(), dm.size(), dm) == 0 &&
      AllDigits(std::string_view(k).substr(0, k.size() - dm.size())))
    return true;
  return false;
}

using PT = GamePref::PropertyType;

struct Planned {
  std::string key;
  PT type;
  std::string text;
  std::int32_t i = 0;
  float f = 0;
  bool b = false;
};

const char* TypeWord(PT t) {
  switch (t) {
    case PT::Int: return "a whole number";
    case PT::Float: return "a number";
    case PT::Bool: return "true or false";
    case PT::Text: return "text";
  }
  return "";
}

std::string StorePath(const std::string& dataDir) { return dataDir + "/prefs.sqlite"; }

// What `prefs` and `prefs set` say when the save cannot be used as it is.
int StoreProblem(const engine::KeyValueStore& store, std::string& err) {
  err += "velmora: " + (store.Problem().empty() ? "cannot open the save " + store.Path() : store.Problem()) + "\n";
  return 1;
}

}  // namespace

int PrintPrefs(const std::string& dataDir, std::string& out, std::string& err) {
  if (!engine::Files::Exists(StorePath(dataDir))) {
    out += "{}\n";  // nothing saved yet; reading creates nothing
    return 0;
  }
  // Reading changes nothing: a damaged, locked or unreadable save is reported and left as it is.
  engine::KeyValueStore store;
  store.Open(StorePath(dataDir), engine::KeyValueStore::Mode::Inspect);
  if (store.GetState() != engine::KeyValueStore::State::ReadOnly) return StoreProblem(store, err);
  std::string o = "{";
  bool first = true;
  for (const auto& [key, value] : store.Entries()) {
    o += first ? "" : ", ";
    first = false;
    o += JsonString(key) + ": {\"type\": ";
    if (auto* i = std::get_if<std::int32_t>(&value))
      o += "\"int\", \"value\": " + std::to_string(*i);
    else if (auto* f = std::get_if<float>(&value))
      o += "\"float\", \"value\": " + FloatText(*f);
    else
      o += "\"text\", \"value\": " + JsonString(std::get<std::string>(value));
    o += "}";
  }
  out += o + "}\n";
  return 0;
}

int SetPrefs(const std::string& dataDir, const std::vector<std::pair<std::string, std::string>>& assignments,
             std::string& err) {
  if (!engine::Files::MakeDirs(dataDir)) {
    err += "velmora: cannot create the data directory " + dataDir + "\n";
    return 1;
  }
  // A running game would overwrite what is set here with what it holds.
  engine::DataDirLock lock;
  std::string why;
  if (!lock.Acquire(dataDir, why)) {
    err += "velmora: " + why + "; close it before `prefs set`\n";
    return 1;
  }
  engine::KeyValueStore store;
  if (!store.Open(StorePath(dataDir), engine::KeyValueStore::Mode::Tool)) return StoreProblem(store, err);
  // Check every value first: a bad one writes nothing.
  std::vector<Planned> plan;
  for (const auto& [key, text] : assignments) {
    Planned p{key, PT::Text, text};
    if (const auto* prop = GamePref::FindProperty(key)) {
      p.type = prop->type;
    } else if (auto stored = store.TypeOf(key)) {
      p.type = *stored == engine::KeyValueStore::Type::Int     ? PT::Int
               : *stored == engine::KeyValueStore::Type::Float ? PT::Float
                                                               : PT::Text;
    } else if (IsIndexedIntKey(key)) {
      p.type = PT::Int;
    } else {
      p.type = ParseInt32(text) ? PT::Int : ParseFloat(text) ? PT::Float : PT::Text;
    }
    bool ok = true;
    switch (p.type) {
      case PT::Int: ok = (ParseInt32(text) ? (p.i = *ParseInt32(text), true) : false); break;
      case PT::Float: ok = (ParseFloat(text) ? (p.f = *ParseFloat(text), true) : false); break;
      case PT::Bool: ok = (ParseBool(text) ? (p.b = *ParseBool(text), true) : false); break;
      case PT::Text: break;
    }
    if (!ok) {
      err += "velmora: " + UsageError::OneLine(key + " needs " + TypeWord(p.type) + ", not '" + text + "'") + "\n";
      return 2;
    }
    // The same table the game reads the save through: a value it would not run with as it is is refused.
    std::string refusal = p.type == PT::Int     ? GamePrefRules::RefuseInt(key, p.i)
                          : p.type == PT::Float ? GamePrefRules::RefuseFloat(key, p.f)
                          : p.type == PT::Text  ? GamePrefRules::RefuseCoins(key, text)
                                                : "";
    if (!refusal.empty()) {
      err += "velmora: " + UsageError::OneLine(refusal + ", not '" + text + "'") + "\n";
      return 2;
    }
    plan.push_back(std::move(p));
  }
  // All of it in one transaction: killed half-way, the save holds all of it or none.
  GamePref::UseStore(&store);
  GamePref::HoldFlushes(true);
  GamePref& g = GamePref::sInstance();
  for (const auto& p : plan) {
    switch (p.type) {
      case PT::Int: g.SetInt(p.key, p.i); break;
      case PT::Float: g.SetFloat(p.key, p.f); break;
      case PT::Bool: g.SetBool(p.key, p.b); break;
      case PT::Text: g.SetString(p.key, p.text); break;
    }
  }
  GamePref::HoldFlushes(false);
  bool flushed = store.Flush();
  GamePref::UseStore(nullptr);
  if (!flushed) {
    err += "velmora: could not write the save in " + dataDir + ": " + store.Problem() + "\n";
    return 1;
  }
  return 0;
}

}  // namespace app
