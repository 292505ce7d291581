// GamePref: everything the game remembers between runs, as named properties over the engine's key-value store.
// Each property lives under a key equal to its name; reads fall back to the property's static default without
// writing it; every write schedules one coalesced flush a second later.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class KeyValueStore;
}

// The persisted properties, in the order of their defaults: X(name, default).
#define GAMEPREF_INT_PROPERTIES(X)                                                                         \
  X(MaxLevel, 100) X(CurrentLevel, 1) X(NeedZANum, 20) X(AINum, 4) X(ReliveNum, 1) X(Level, 1)              \
  X(Lowspeed, 5) X(SphereNum, 0) X(DayMoneyLevel, 1) X(DayMoneyL, 0) X(DayMoneyH, 0) X(DayMoneyP, 0)         \
  X(TunnleNum, 0) X(TRACK, 1) X(Count终生解锁一次, 0) X(Count障碍解锁顺序, 0) X(Count200数量, 3)             \
  X(Count600数量, 5) X(Count1000数量, 7) X(Count2500数量, 8)
#define GAMEPREF_FLOAT_PROPERTIES(X) X(LevelUpNum, 0.0f) X(LevelUpNum_old, 0.0f) X(ZAdis, 500.0f)
#define GAMEPREF_BOOL_PROPERTIES(X) \
  X(CeShi, false) X(IsMusic, true) X(IsVibrate, true) X(IsLevelUp, false) X(IsCh, false)
#define GAMEPREF_TEXT_PROPERTIES(X) \
  X(MoneyNum, "0") X(PlayerName, "Player") X(Time1, std::nullopt) X(Time2, std::nullopt) X(DayNeedMoney, "235")

class GamePref {
 public:
  using Text = std::optional<std::string>;

  static GamePref& sInstance();
  void Init() {}

#define GAMEPREF_DECLARE_INT(name, def) \
  static const std::int32_t _##name;    \
  std::int32_t name() const;            \
  void name(std::int32_t value);
#define GAMEPREF_DECLARE_FLOAT(name, def) \
  static const float _##name;             \
  float name() const;                     \
  void name(float value);
#define GAMEPREF_DECLARE_BOOL(name, def) \
  static const bool _##name;             \
  bool name() const;                     \
  void name(bool value);
#define GAMEPREF_DECLARE_TEXT(name, def) \
  static const Text _##name;             \
  Text name() const;                     \
  void name(const Text& value);
  GAMEPREF_INT_PROPERTIES(GAMEPREF_DECLARE_INT)
  GAMEPREF_FLOAT_PROPERTIES(GAMEPREF_DECLARE_FLOAT)
  GAMEPREF_BOOL_PROPERTIES(GAMEPREF_DECLARE_BOOL)
  GAMEPREF_TEXT_PROPERTIES(GAMEPREF_DECLARE_TEXT)
#undef GAMEPREF_DECLARE_INT
#undef GAMEPREF_DECLARE_FLOAT
#undef GAMEPREF_DECLARE_BOOL
#undef GAMEPREF_DECLARE_TEXT

  // Held on the object only, never persisted.
  std::int32_t CurrentScoreDQFS当前分数() const { return currentScore_; }
  void CurrentScoreDQFS当前分数(std::int32_t v) { currentScore_ = v; }
  static constexpr double CONST_MINUTE_PER_ENERGY_恢复一能量需多少分钟 = 5.0;

  // The same read and write rules for arbitrary keys.
  std::int32_t GetIntDefault(std::string_view key, std::int32_t defaultValue) const;
  float GetFloatDefault(std::string_view key, float defaultValue) const;
  bool GetBoolDefault(std::string_view key, bool defaultValue) const;
  Text GetStringDefault(std::string_view key, const Text& defaultValue) const;
  void SetInt(std::string_view key, std::int32_t num);
  void SetFloat(std::string_view key, float num);
  void SetBool(std::string_view key, bool value);
  // A null text removes the key, so that reads give the default again.
  void SetString(std::string_view key, const Text& str);

  // Requests a flush: at once when the game loop is not running, else one second after the first unflushed
  // write (one pending flush at a time, tag "GamePref_Save()").
  void Save();
  // Flushes now. A flush that fails shows the save notice and is tried again later, with growing pauses.
  void SaveImmediately();
  // While held, Save() does nothing, so a tool can write many values and flush them in one transaction.
  static void HoldFlushes(bool hold);

  // The property table, for tools that set values by name (the command line's `prefs set`).
  enum class PropertyType { Int, Float, Bool, Text };
  struct PropertyInfo {
    const char* name;
    PropertyType type;
  };
  static const std::vector<PropertyInfo>& Properties();
  static const PropertyInfo* FindProperty(std::string_view name);

  // The store the properties live in: the running engine's, or one set for tools and tests.
  static void UseStore(engine::KeyValueStore* store);
  static engine::KeyValueStore& Store();

 private:
  GamePref() = default;
  std::int32_t currentScore_ = 0;
};
