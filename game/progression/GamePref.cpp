// GamePref's properties, encodings and the coalesced flush.
#include "game/progression/GamePref.h"

#include <stdexcept>

#include "engine/Engine.h"
#include "engine/store/KeyValueStore.h"
#include "framework/core/KXDelay.h"

namespace {
engine::KeyValueStore* gStore = nullptr;
constexpr const char* kSaveTag = "GamePref_Save()";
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

std::int32_t GamePref::GetIntDefault(std::string_view key, std::int32_t defaultValue) const {
  auto& s = Store();
  return s.TypeOf(key) == engine::KeyValueStore::Type::Int ? s.GetInt(key) : defaultValue;
}

float GamePref::GetFloatDefault(std::string_view key, float defaultValue) const {
  auto& s = Store();
  return s.TypeOf(key) == engine::KeyValueStore::Type::Float ? s.GetFloat(key) : defaultValue;
}

bool GamePref::GetBoolDefault(std::string_view key, bool defaultValue) const {
  auto& s = Store();
  if (!s.HasKey(key)) return defaultValue;
  // Only a stored 1 is true: 0, -1 and anything else (or a value of another type) read as false.
  return s.TypeOf(key) == engine::KeyValueStore::Type::Int && s.GetInt(key) == 1;
}

GamePref::Text GamePref::GetStringDefault(std::string_view key, const Text& defaultValue) const {
  auto& s = Store();
  return s.TypeOf(key) == engine::KeyValueStore::Type::Text ? Text(s.GetString(key)) : defaultValue;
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

void GamePref::Save() {
  engine::Engine* e = engine::Engine::Current();
  if (!e || !e->Started()) {
    SaveImmediately();
    return;
  }
  if (KXDelay::DelayContains(kSaveTag)) return;
  KXDelay::DelayCall(kSaveTag, 1.0f, [] { GamePref::sInstance().SaveImmediately(); });
}

void GamePref::SaveImmediately() { Store().Flush(); }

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
