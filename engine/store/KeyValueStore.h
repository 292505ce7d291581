// The key-value store: integer, float and text values under string keys, held in memory and flushed to an
// SQLite database (WAL mode, one transaction per flush). Only a damaged database is moved aside (under a
// timestamped name, with one log line), and only by the game, which then restores the newest readable of a few
// rolling backups or starts empty. A lock is waited for a bounded time; a full disk, an I/O error or a read-only
// location leaves the save as it is, read-only, and every later flush tries again.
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

  // Who opens the save. The game may repair it (move a damaged file aside, restore a backup) and keeps the
  // backups; a tool that writes (`prefs set`) and one that only reads (`prefs`) report and change nothing else.
  enum class Mode { Game, Tool, Inspect };
  enum class State {
    Closed,
    Opened,      // read and writable, as it was on disk
    Restored,    // it was damaged: moved aside, the newest readable backup restored
    Reset,       // it was damaged: moved aside, no readable backup, starting empty
    ReadOnly,    // read, but it cannot be written now (full disk, I/O error, read-only location, newer game)
    Unreadable,  // it cannot be read now for such a reason: this session plays on in memory and writes nothing
    Locked,      // another program held it locked for longer than the wait: nothing read, nothing touched
    Damaged,     // (tools) it is damaged: nothing read, nothing touched
  };
  // The schema this build writes (PRAGMA user_version); older saves are migrated when opened for writing.
  static constexpr int kSchemaVersion = 1;
  static constexpr int kBackups = 3;

  KeyValueStore() = default;
  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  // Opens (creating when missing, unless inspecting) the database at path and reads it into memory. True when
  // it opened as it was and is writable; otherwise State() and Problem() say what happened.
  bool Open(const std::string& path, Mode mode = Mode::Game);
  void Close();
  bool IsOpen() const { return db_ != nullptr; }
  State GetState() const { return state_; }
  // One line on what is wrong with the save now (empty while all is well).
  const std::string& Problem() const { return problem_; }
  const std::string& Path() const { return path_; }
  // The name the damaged file was moved to at the last Open, if any, and the backup restored in its place.
  const std::string& MovedAsideTo() const { return movedAside_; }
  const std::string& RestoredFrom() const { return restoredFrom_; }
  // How long an Open waits for another program's lock before giving up (process-wide; tests shorten it).
  static void SetLockWaitMs(int ms);
  static int LockWaitMs();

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

  // Writes every change since the last flush in one transaction. False (and logged) when it cannot: the
  // changes stay pending for the next flush, and LastFlushFailed() stays true until one succeeds. A read-only
  // save is reopened for writing first.
  bool Flush();
  bool HasUnflushedChanges() const { return !dirty_.empty() || clearAll_; }
  int FlushCount() const { return flushCount_; }
  bool LastFlushFailed() const { return flushFailed_; }
  // Game mode: copies the save to path.1 (shifting .1 to .2 and .2 to .3) now, whatever the age of .1.
  bool BackupNow();

 private:
  enum class Fault { None, Damaged, Locked, Transient };
  Fault Attempt(bool writable, bool readValues, std::string& why);
  Fault Connect(bool writable, std::string& why);
  bool Migrate(std::string& why, int& rc);
  bool ReadValues(std::string& why, int& rc);
  void OpenDamaged(const std::string& why);
  bool RestoreBackup();
  void Put(std::string_view key, Value v);
  void MaybeBackup();
  void MoveAside(const std::string& why);
  void Checkpoint(bool truncate);
  std::map<std::string, Value, std::less<>> values_;
  std::set<std::string, std::less<>> dirty_;
  bool clearAll_ = false;
  sqlite3* db_ = nullptr;
  Mode mode_ = Mode::Game;
  State state_ = State::Closed;
  bool newerSchema_ = false;
  std::string path_;
  std::string problem_;
  std::string movedAside_;
  std::string restoredFrom_;
  int flushCount_ = 0;
  bool flushFailed_ = false;
  std::int64_t lastBackup_ = 0;  // seconds since the epoch of path.1, 0 when there is none
};

}  // namespace engine
