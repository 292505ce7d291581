// GamePref's properties, encodings and the coalesced flush.
#include "game/progression/GamePref.h"

#include <algorithm>
#include <stdexcept>

#include "engine/Engine.h"
#include "engine/store/KeyValueStore.h"
#include "framework/core/KXDelay.h"
#include "game/progression/GamePrefRules.h"

namespace {
engine::KeyValueStore* gStore = nullptr;
constexpr const char* kSaveTag = "GamePref_Save()";
int gHeld = 0;
// After a failed flush the next try comes later, the pause doubling from 2 up to 60 seconds while the flushes
// keep failing; writes meanwhile wait for that try. Kept per engine (a test may start another).
constexpr const char* kRetryTag = "GamePref_Retry";
float gRetryDelay = 0;
std::uint64_t gRetryEngine = 0;  // the engine whose retry is pending, 0 when none is
bool RetryPending() {
  engine::Engine* e = engine::Engine::Current();
  return e && gRetryEngine == e->Serial();
}
}  // namespace

GamePref& GamePref::sInstance() {
  static GamePref* instance = new GamePref();  // lives as long as the process
  return *instance;
}

void GamePref::UseStore(engine::KeyValueStore* store) { gStore = store; }

engine::KeyValueStore& GamePref::Store() {
  if (gStore) return *gStore;
  if (engine::Engine* e = engine::Engine::Current()) return e->Store();
  throw std::runtime_error("GamePref: no key-value store (no engine running)");
}

// Reads go through the table of what the game can run with (GamePrefRules): a value out of it reaches the
// game repaired, and the store keeps what it holds until the game writes the key.
std::int32_t GamePref::GetIntDefault(std::string_view key, std::int32_t defaultValue) const {
  auto& s = Store();
  const auto type = s.TypeOf(key);
  const GamePrefRule* r = GamePrefRules::Find(key);
  if (type == engine::KeyValueStore::Type::Int) {
    const std::int32_t v = s.GetInt(key);
    return r && r->kind == GamePrefRule::Kind::Int ? GamePrefRules::CheckInt(*r, v) : v;
  }
  if (type && r) GamePrefRules::ReportWrongType(*r, "a whole number");
  return defaultValue;
}

float GamePref::GetFloatDefault(std::string_view key, float defaultValue) const {
  auto& s = Store();
  const auto type = s.TypeOf(key);
  const GamePrefRule* r = GamePrefRules::Find(key);
  if (type == engine::KeyValueStore::Type::Float) {
    const float v = s.GetFloat(key);
    return r && r->kind == GamePrefRule::Kind::Float ? GamePrefRules::CheckFloat(*r, v, defaultValue) : v;
  }
  if (type && r) GamePrefRules::ReportWrongType(*r, "a number");
  return defaultValue;
}

bool GamePref::GetBoolDefault(std::string_view key, bool defaultValue) const {
  auto& s = Store();
  if (!s.HasKey(key)) return defaultValue;
  // Only a stored 1 is true: 0, -1 and anything else (or a value of another type) read as false.
  return s.TypeOf(key) == engine::KeyValueStore::Type::Int && s.GetInt(key) == 1;
}

GamePref::Text GamePref::GetStringDefault(std::string_view key, const Text& defaultValue) const {
  auto& s = Store();
  const auto type = s.TypeOf(key);
  const GamePrefRule* r = GamePrefRules::Find(key);
  if (type == engine::KeyValueStore::Type::Text) {
    if (r && r->kind == GamePrefRule::Kind::Coins)
      return GamePrefRules::CheckCoins(*r, s.GetString(key), defaultValue.value_or("0"));
    return s.GetString(key);
  }
  if (type && r) GamePrefRules::ReportWrongType(*r, "text");
  return defaultValue;
}

void GamePref::SetInt(std::string_view key, std::int32_t num) {
  Store().SetInt(key, num);
  Save();
}

void GamePref::SetFloat(std::string_view key, float num) {
  Store().SetFloat(key, num);
  Save();
}

void GamePref::SetBool(std::string_view key, bool value) {
  Store().SetInt(key, value ? 1 : -1);
  Save();
}

void GamePref::SetString(std::string_view key, const Text& str) {
  if (str)
    Store().SetString(key, *str);
  else
    Store().DeleteKey(key);
  Save();
}

void GamePref::HoldFlushes(bool hold) { gHeld += hold ? 1 : -1; }

void GamePref::Save() {
  if (gHeld > 0) return;
  engine::Engine* e = engine::Engine::Current();
  if (!e || !e->Started()) {
    SaveImmediately();
    return;
  }
  if (RetryPending() || KXDelay::DelayContains(kSaveTag)) return;
  KXDelay::DelayCall(kSaveTag, 1.0f, [] { GamePref::sInstance().SaveImmediately(); });
}

void GamePref::SaveImmediately() {
  const bool ok = Store().Flush();
  engine::Engine* e = engine::Engine::Current();
  if (!e) return;
  if (&Store() == &e->Store()) e->UpdateSaveNotice();
  if (ok) {
    gRetryDelay = 0;
    return;
  }
  // The store said why on standard error and in the log; try again later, less often the longer it fails.
  if (!e->Started() || RetryPending()) return;
  gRetryDelay = gRetryDelay == 0 ? 2.0f : std::min(gRetryDelay * 2, 60.0f);
  gRetryEngine = e->Serial();
  KXDelay::DelayCall(kRetryTag, gRetryDelay, [] {
    gRetryEngine = 0;
    GamePref::sInstance().SaveImmediately();
  });
}

#define GAMEPREF_DEFINE_INT(name, def)                                              \
  const std::int32_t GamePref::_##name = def;                                       \
  std::int32_t GamePref::name() const { return GetIntDefault(#name, _##name); }     \
  void GamePref::name(std::int32_t value) { SetInt(#name, value); }
#define GAMEPREF_DEFINE_FLOAT(name, def)                                            \
  const float GamePref::_##name = def;                                              \
  float GamePref::name() const { return GetFloatDefault(#name, _##name); }          \
  void GamePref::name(float value) { SetFloat(#name, value); }
#define GAMEPREF_DEFINE_BOOL(name, def)                                             \
  const bool GamePref::_##name = def;                                               \
  bool GamePref::name() const { return GetBoolDefault(#name, _##name); }            \
  void GamePref::name(bool value) { SetBool(#name, value); }
#define GAMEPREF_DEFINE_TEXT(name, def)                                             \
  const GamePref::Text GamePref::_##name = def;                                     \
  GamePref::Text GamePref::name() const { return GetStringDefault(#name, _##name); } \
  void GamePref::name(const Text& value) { SetString(#name, value); }
GAMEPREF_INT_PROPERTIES(GAMEPREF_DEFINE_INT)
GAMEPREF_FLOAT_PROPERTIES(GAMEPREF_DEFINE_FLOAT)
GAMEPREF_BOOL_PROPERTIES(GAMEPREF_DEFINE_BOOL)
GAMEPREF_TEXT_PROPERTIES(GAMEPREF_DEFINE_TEXT)

const std::vector<GamePref::PropertyInfo>& GamePref::Properties() {
#define GAMEPREF_INFO_INT(name, def) {#name, PropertyType::Int},
#define GAMEPREF_INFO_FLOAT(name, def) {#name, PropertyType::Float},
#define GAMEPREF_INFO_BOOL(name, def) {#name, PropertyType::Bool},
#define GAMEPREF_INFO_TEXT(name, def) {#name, PropertyType::Text},
  static const std::vector<PropertyInfo> table = {
      GAMEPREF_INT_PROPERTIES(GAMEPREF_INFO_INT) GAMEPREF_FLOAT_PROPERTIES(GAMEPREF_INFO_FLOAT)
          GAMEPREF_BOOL_PROPERTIES(GAMEPREF_INFO_BOOL) GAMEPREF_TEXT_PROPERTIES(GAMEPREF_INFO_TEXT)};
  return table;
}

const GamePref::PropertyInfo* GamePref::FindProperty(std::string_view name) {
  for (const auto& p : Properties())
    if (name == p.name) return &p;
  return nullptr;
}
