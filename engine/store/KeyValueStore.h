// The key-value store: integer, float and text values under string keys, held in memory and flushed to an
// SQLite database (WAL mode, one transaction per flush). A database that cannot be opened or read is moved
// aside under a timestamped name, with one line in the log, and the store starts empty.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;

namespace engine {

class KeyValueStore {
 public:
  enum class Type { Int, Float, Text };
  using Value = std::variant<std::int32_t, float, std::string>;

  KeyValueStore() = default;
  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  // Opens (creating when missing) the database at path and reads it into memory. Returns false when the file
  // was unusable and was moved aside; the store is usable either way.
  bool Open(const std::string& path);
  void Close();
  bool IsOpen() const { return db_ != nullptr; }
  const std::string& Path() const { return path_; }
  // The name the unusable file was moved to at the last Open, if any.
  const std::string& MovedAsideTo() const { return movedAside_; }

  bool HasKey(std::string_view key) const;
  std::optional<Type> TypeOf(std::string_view key) const;
  std::int32_t GetInt(std::string_view key, std::int32_t def = 0) const;
  float GetFloat(std::string_view key, float def = 0) const;
  std::string GetString(std::string_view key, std::string_view def = "") const;
  std::optional<Value> Get(std::string_view key) const;
  void SetInt(std::string_view key, std::int32_t v);
  void SetFloat(std::string_view key, float v);
  void SetString(std::string_view key, std::string_view v);
  void DeleteKey(std::string_view key);
  void DeleteAll();
  const std::map<std::string, Value, std::less<>>& Entries() const { return values_; }

  // Writes every change since the last flush in one transaction. False (and logged) on a disk error; the
  // changes stay pending for the next flush.
  bool Flush();
  bool HasUnflushedChanges() const { return !dirty_.empty() || clearAll_; }
  int FlushCount() const { return flushCount_; }

 private:
  bool Load();
  void MoveAside(const std::string& why);
  std::map<std::string, Value, std::less<>> values_;
  std::set<std::string, std::less<>> dirty_;
  bool clearAll_ = false;
  sqlite3* db_ = nullptr;
  std::string path_;
  std::string movedAside_;
  int flushCount_ = 0;
};

}  // namespace engine
