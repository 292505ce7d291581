// The key-value store on SQLite: values live in memory; Flush writes the changed keys in one transaction.
// Failures are told apart by SQLite's result code: damage (a file that is not our database or fails its check)
// is the only one that moves the save aside; a lock is waited for; the rest leaves the file alone.
#include "engine/store/KeyValueStore.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <thread>

#include "engine/log/Log.h"

namespace engine {

namespace {
// Keeps the whole save in memory and copies changes to an SQLite file on request. Open runs
// Attempt, which repeats Connect and ReadValues while the file is locked, and turns the outcome
// into a state; in game mode damage leads to MoveAside, then RestoreBackup or an empty new file.
// Getters and setters work on the values in memory whatever the state is. Flush writes the dirty
// keys in one transaction and forgets them only after the commit; the state decides whether it
// writes, first tries to reopen, or fails.
std::atomic<int> gLockWaitMs{5000};
// The newest backup is refreshed at most this often, so that a game started again and again (or one that
// plays for hours) keeps older copies too.
constexpr std::int64_t kBackupEverySeconds = 5 * 60;
// The WAL is checkpointed by SQLite every this many pages and cut back to this size afterwards.
constexpr int kWalCheckpointPages = 64;
constexpr int kWalSizeLimit = 256 * 1024;

// Fills err and code only on failure. The message is SQLite's own allocation, so it is copied
// before being freed, and it may be null, in which case the code's general text stands in.
bool Exec(sqlite3* db, const char* sql, std::string* err = nullptr, int* code = nullptr) {
  char* msg = nullptr;
  int rc = sqlite3_exec(db, sql, nullptr, nullptr, &msg);
  if (rc != SQLITE_OK) {
    if (err) *err = msg ? msg : sqlite3_errstr(rc);
    if (code) *code = sqlite3_extended_errcode(db);
    sqlite3_free(msg);
    return false;
  }
  return true;
}

// Gives 0 when the file cannot be examined, which MaybeBackup takes to mean that there is no
// backup yet.
std::int64_t MTime(const std::string& path) {
  struct stat st{};
  return ::stat(path.c_str(), &st) == 0 ? static_cast<std::int64_t>(st.st_mtime) : 0;
}

bool Exists(const std::string& path) {
  struct stat st{};
  return ::stat(path.c_str(), &st) == 0;
}

// Formats in local time. The buffer must hold the result and its terminator; the longest format
// used here gives 19 characters.
std::string Stamp(std::int64_t t, const char* format) {
  std::time_t tt = static_cast<std::time_t>(t);
  std::tm tm{};
  localtime_r(&tt, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, format, &tm);
  return buf;
}

// Reads one integer (a pragma's result); nullopt when the statement fails.
std::optional<std::int64_t> QueryInt(sqlite3* db, const char* sql, int& rc) {
  sqlite3_stmt* st = nullptr;
  rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
  if (rc != SQLITE_OK) return std::nullopt;
  std::optional<std::int64_t> v;
  // A row turns rc into SQLITE_OK. A statement that yields no row leaves SQLITE_DONE and an empty
  // result, which Connect tells apart from an error.
  rc = sqlite3_step(st);
  if (rc == SQLITE_ROW) {
    v = sqlite3_column_int64(st, 0);
    rc = SQLITE_OK;
  }
  sqlite3_finalize(st);
  return v;
}
}  // namespace

// Shared by every store in the process; an Attempt already running keeps the deadline it worked
// out at its start.
void KeyValueStore::SetLockWaitMs(int ms) { gLockWaitMs = ms; }
int KeyValueStore::LockWaitMs() { return gLockWaitMs; }

KeyValueStore::~KeyValueStore() { Close(); }

// Does not flush, so unsaved changes have to be written before this call. Only the states that
// hold a writable connection are checkpointed.
void KeyValueStore::Close() {
  if (db_) {
    if (state_ == State::Opened || state_ == State::Restored || state_ == State::Reset) Checkpoint(true);
    sqlite3_close(db_);
  }
  db_ = nullptr;
  if (state_ != State::Closed) state_ = State::Closed;
}

// TRUNCATE moves the WAL's pages into the main file and cuts the WAL to nothing; PASSIVE moves
// what it can without waiting for other connections. The result is ignored because committed data
// left in the WAL still belongs to the save.
void KeyValueStore::Checkpoint(bool truncate) {
  if (db_) sqlite3_wal_checkpoint_v2(db_, nullptr, truncate ? SQLITE_CHECKPOINT_TRUNCATE : SQLITE_CHECKPOINT_PASSIVE,
                                     nullptr, nullptr);
}

// Opens the connection and brings the schema up to date (when writable). Fills `why` on failure.
KeyValueStore::Fault KeyValueStore::Connect(bool writable, std::string& why) {
  // SQLite can hand back a handle even when opening fails, so a handle from an earlier try may
  // still be here and has to be closed before the next.
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
  int flags = writable ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY;
  int rc = sqlite3_open_v2(path_.c_str(), &db_, flags, nullptr);
  if (!writable && rc == SQLITE_OK && !Exists(path_ + "-wal") &&
      (sqlite3_exec(db_, "PRAGMA user_version;", nullptr, nullptr, nullptr) & 0xff) == SQLITE_CANTOPEN) {
    // A save closed cleanly in a location that cannot be written: reading it in WAL mode would need a -shm
    // file there. With no WAL beside it the file alone is the whole save, so it is read as unchanging.
    sqlite3_close(db_);
    db_ = nullptr;
    std::string uri = "file:";
    // In a URI these three characters have a meaning of their own, so they are written as hex: a
    // path "a#b" becomes "file:a%23b". The buffer fits the percent sign, two digits and the
    // terminator.
    for (char ch : path_) {
      if (ch == '%' || ch == '?' || ch == '#') {
        char buf[4];
        std::snprintf(buf, sizeof buf, "%%%02X", static_cast<unsigned char>(ch));
        uri += buf;
      } else {
        uri += ch;
      }
    }
    rc = sqlite3_open_v2((uri + "?immutable=1").c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  }
  // The low byte is the primary result code, so an extended code such as 517 (2 * 256 + 5) still
  // counts as SQLITE_BUSY, 5. Damaged is the verdict that lets Open replace the file, so codes not
  // listed fall to Transient, which keeps it.
  auto fail = [&](int code, const std::string& what) {
    why = what.empty() ? sqlite3_errstr(code) : what;
    switch (code & 0xff) {
      case SQLITE_CORRUPT:
      case SQLITE_NOTADB:
      case SQLITE_FORMAT:
      case SQLITE_ERROR:  // a database, but its table is not the one we write
      case SQLITE_MISMATCH: return Fault::Damaged;
      case SQLITE_BUSY:
      case SQLITE_LOCKED: return Fault::Locked;
      default: return Fault::Transient;  // full, I/O error, read-only, cannot open, no memory ...
    }
  };
  if (rc != SQLITE_OK) return fail(db_ ? sqlite3_extended_errcode(db_) : rc, db_ ? sqlite3_errmsg(db_) : "");
  sqlite3_extended_result_codes(db_, 1);
  // SQLite waits at most a second for a lock, so that Attempt gets control back to check its own
  // deadline: a setting of 5000 gives 1000 here, a setting of 200 gives 200.
  sqlite3_busy_timeout(db_, std::min(gLockWaitMs.load(), 1000));
  std::string err;
  int code = SQLITE_OK;
  if (writable) {
    if (!Exec(db_, "PRAGMA journal_mode=WAL;", &err, &code)) return fail(code, err);
    Exec(db_, ("PRAGMA wal_autocheckpoint=" + std::to_string(kWalCheckpointPages) + ";").c_str());
    Exec(db_, ("PRAGMA journal_size_limit=" + std::to_string(kWalSizeLimit) + ";").c_str());
  }
  auto version = QueryInt(db_, "PRAGMA user_version;", code);
  if (!version) return fail(code, sqlite3_errmsg(db_));
  // Remembered for Flush, which then refuses to write at once. The fault below is Transient and
  // not Damaged, so Open falls back to reading the newer save and leaves it in place.
  newerSchema_ = *version > kSchemaVersion;
  if (writable && newerSchema_) {
    why = "it was written by a newer version of the game (schema " + std::to_string(*version) + ")";
    return Fault::Transient;
  }
  if (writable && *version < kSchemaVersion && !Migrate(err, code)) return fail(code, err);
  // A sound database yields the single row 'ok'. A faulty one yields other texts, which the filter
  // drops, so no row together with SQLITE_DONE means that the check failed, while another code
  // means that it could not be run.
  auto ok = QueryInt(db_, "SELECT 1 FROM pragma_quick_check WHERE quick_check = 'ok';", code);
  if (code != SQLITE_OK && code != SQLITE_DONE) return fail(code, sqlite3_errmsg(db_));
  if (!ok) {
    why = "its integrity check failed";
    return Fault::Damaged;
  }
  return Fault::None;
}

// The schema's history: version 0 (no version set) kept the same prefs table; each step below brings a save
// one version up, all in one transaction.
bool KeyValueStore::Migrate(std::string& why, int& rc) {
  static const char* const kSteps[kSchemaVersion] = {
      "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);",
  };
  int from = 0;
  if (auto v = QueryInt(db_, "PRAGMA user_version;", rc)) from = static_cast<int>(*v);
  // Takes the write lock at the start, so a competing writer shows up here as a lock and not
  // halfway through the steps.
  if (!Exec(db_, "BEGIN IMMEDIATE;", &why, &rc)) return false;
  // kSteps[v] leads from version v to v + 1, so a save at version 0 runs every step. The array is
  // sized by kSchemaVersion: raising the version without adding its step would leave a null
  // statement here.
  for (int v = from; v < kSchemaVersion; ++v)
    if (!Exec(db_, kSteps[v], &why, &rc)) {
      Exec(db_, "ROLLBACK;");
      return false;
    }
  // user_version lies in the database file and is part of the transaction, so the tables and the
  // version change together or not at all.
  if (!Exec(db_, ("PRAGMA user_version=" + std::to_string(kSchemaVersion) + ";").c_str(), &why, &rc) ||
      !Exec(db_, "COMMIT;", &why, &rc)) {
    Exec(db_, "ROLLBACK;");
    return false;
  }
  return true;
}

bool KeyValueStore::ReadValues(std::string& why, int& rc) {
  values_.clear();
  // A file that is not there yet, or was never written, holds nothing: that is no damage.
  auto tables = QueryInt(db_, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'prefs';", rc);
  if (!tables) {
    why = sqlite3_errmsg(db_);
    return false;
  }
  if (*tables == 0) return true;
  sqlite3_stmt* st = nullptr;
  if ((rc = sqlite3_prepare_v2(db_, "SELECT key, type, value FROM prefs;", -1, &st, nullptr)) != SQLITE_OK) {
    why = sqlite3_errmsg(db_);
    return false;
  }
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    const unsigned char* k = sqlite3_column_text(st, 0);
    if (!k) continue;
    // The length comes from SQLite and not from a terminator, so a zero byte inside a key or a
    // text survives.
    std::string key(reinterpret_cast<const char*>(k), static_cast<size_t>(sqlite3_column_bytes(st, 0)));
    // These numbers are the variant indexes that Flush writes; a type other than 0 and 1 is read
    // as text.
    switch (sqlite3_column_int(st, 1)) {
      case 0: values_[key] = static_cast<std::int32_t>(sqlite3_column_int(st, 2)); break;
      case 1: values_[key] = static_cast<float>(sqlite3_column_double(st, 2)); break;
      default: {
        const unsigned char* t = sqlite3_column_text(st, 2);
        values_[key] = t ? std::string(reinterpret_cast<const char*>(t), static_cast<size_t>(sqlite3_column_bytes(st, 2)))
                         : std::string();
      }
    }
  }
  if (rc != SQLITE_DONE) {
    rc = sqlite3_extended_errcode(db_);
    why = sqlite3_errmsg(db_);
  }
  sqlite3_finalize(st);
  // A read that breaks off midway leaves no values behind, so part of a save cannot pass for the
  // whole.
  if (rc != SQLITE_DONE) {
    values_.clear();
    return false;
  }
  rc = SQLITE_OK;
  return true;
}

// One try at connecting and (optionally) reading, waiting out another program's lock for a bounded time.
KeyValueStore::Fault KeyValueStore::Attempt(bool writable, bool readValues, std::string& why) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(gLockWaitMs.load());
  for (;;) {
    Fault f = Connect(writable, why);
    if (f == Fault::None && readValues) {
      int rc = SQLITE_OK;
      if (!ReadValues(why, rc)) {
        switch (rc & 0xff) {
          case SQLITE_BUSY:
          case SQLITE_LOCKED: f = Fault::Locked; break;
          case SQLITE_CORRUPT:
          case SQLITE_NOTADB:
          case SQLITE_ERROR:
          case SQLITE_MISMATCH: f = Fault::Damaged; break;
          default: f = Fault::Transient;
        }
      }
    }
    // Only a lock is worth another round. The deadline is checked after a try, so even a wait of 0
    // makes one, and a try begun just before the deadline may run past it.
    if (f != Fault::Locked || std::chrono::steady_clock::now() >= until) {
      // Closing here leaves the file free to be renamed and makes a null db_ mean that nothing is
      // connected.
      if (f != Fault::None && db_) {
        sqlite3_close(db_);
        db_ = nullptr;
      }
      return f;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

// True means a normal open with writing possible. After false the store may still be of use:
// ReadOnly keeps what could be read, and Restored and Reset can even write, so the state has to be
// looked at too. Values and unsaved changes of an earlier open are dropped.
bool KeyValueStore::Open(const std::string& path, Mode mode) {
  Close();
  path_ = path;
  mode_ = mode;
  problem_.clear();
  movedAside_.clear();
  restoredFrom_.clear();
  values_.clear();
  dirty_.clear();
  clearAll_ = false;
  flushFailed_ = false;
  lastBackup_ = MTime(path_ + ".1");

  std::string why;
  Fault f = Attempt(mode != Mode::Inspect, true, why);
  if (f == Fault::None) {
    state_ = mode == Mode::Inspect ? State::ReadOnly : State::Opened;
    if (mode == Mode::Game) MaybeBackup();
    return mode != Mode::Inspect;
  }
  if (f == Fault::Locked) {
    state_ = State::Locked;
    problem_ = "the save " + path_ + " is locked by another program (" + why + ")";
    values_.clear();
    return false;
  }
  if (f == Fault::Transient && mode != Mode::Inspect) {
    // Leave the file as it is and read what can be read; every flush tries writing again.
    std::string roWhy;
    // With no file there is nothing to read: the store becomes ReadOnly and empty, without a
    // connection, until a Flush manages to create the file.
    Fault ro = Exists(path_) ? Attempt(false, true, roWhy) : Fault::None;
    if (ro == Fault::None) {
      state_ = State::ReadOnly;
      problem_ = "the save " + path_ + " cannot be written (" + why + ")";
      if (mode == Mode::Game) Log::Error(problem_ + "; the game plays on and keeps trying to save");
      return false;
    }
    if (ro == Fault::Locked) {
      state_ = State::Locked;
      problem_ = "the save " + path_ + " is locked by another program (" + roWhy + ")";
      return false;
    }
    if (ro == Fault::Transient) {
      state_ = State::Unreadable;
      problem_ = "the save " + path_ + " cannot be read (" + roWhy + ")";
      if (mode == Mode::Game) Log::Error(problem_ + "; this session starts from defaults and saves nothing");
      return false;
    }
    // The reading try found damage where the writing try had failed for another reason, so the
    // reader's explanation is the one passed on.
    f = Fault::Damaged;
    why = roWhy;
  }
  if (f == Fault::Transient) {  // inspecting
    state_ = State::Unreadable;
    problem_ = "the save " + path_ + " cannot be read (" + why + ")";
    return false;
  }
  // Damaged.
  if (mode != Mode::Game) {
    state_ = State::Damaged;
    problem_ = "the save " + path_ + " is damaged (" + why + "); the game repairs it when it starts";
    return false;
  }
  OpenDamaged(why);
  return false;
}

void KeyValueStore::OpenDamaged(const std::string& why) {
  // The path has to be vacant before a backup is copied there or a new file is created.
  MoveAside(why);
  if (RestoreBackup()) {
    state_ = State::Restored;
    problem_.clear();
    return;
  }
  std::string err;
  // On the vacant path a writing try creates an empty database and migrates it to the current
  // schema.
  if (Attempt(true, true, err) == Fault::None) {
    state_ = State::Reset;
    problem_.clear();
    Log::Error("no readable backup of the save was found; the game starts from defaults");
    return;
  }
  state_ = State::Unreadable;
  problem_ = "the save " + path_ + " cannot be created (" + err + ")";
  Log::Error(problem_ + "; progress will not be saved");
}

bool KeyValueStore::RestoreBackup() {
  // Goes from the newest backup, .1, to the oldest. The first that passes its check, has a prefs
  // table, copies completely and then opens as the save is taken.
  for (int n = 1; n <= kBackups; ++n) {
    const std::string from = path_ + "." + std::to_string(n);
    if (!Exists(from)) continue;
    sqlite3* src = nullptr;
    bool ok = sqlite3_open_v2(from.c_str(), &src, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK;
    int rc = SQLITE_OK;
    ok = ok && QueryInt(src, "SELECT 1 FROM pragma_quick_check WHERE quick_check = 'ok';", rc).has_value();
    ok = ok && QueryInt(src, "SELECT count(*) FROM prefs;", rc).has_value();
    sqlite3* dst = nullptr;
    if (ok) ok = sqlite3_open_v2(path_.c_str(), &dst, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK;
    if (ok) {
      sqlite3_backup* b = sqlite3_backup_init(dst, "main", src, "main");
      // A step of -1 copies all pages in one call, so anything but SQLITE_DONE is a failed copy.
      ok = b && sqlite3_backup_step(b, -1) == SQLITE_DONE;
      if (b) sqlite3_backup_finish(b);
    }
    if (dst) sqlite3_close(dst);
    if (src) sqlite3_close(src);
    std::string err;
    if (ok && Attempt(true, true, err) == Fault::None) {
      restoredFrom_ = from;
      Log::Error("restored the save from its backup " + from + " of " + Stamp(MTime(from), "%Y-%m-%d %H:%M:%S"));
      return true;
    }
    std::remove(path_.c_str());  // a half-copied file must not pass for the save
    std::remove((path_ + "-wal").c_str());
    std::remove((path_ + "-shm").c_str());
  }
  return false;
}

void KeyValueStore::MaybeBackup() {
  // An empty store is not backed up, so a save that was just reset does not push out older copies
  // that still hold progress.
  if (mode_ != Mode::Game || !db_ || values_.empty()) return;
  const std::int64_t now = static_cast<std::int64_t>(std::time(nullptr));
  // With the last backup at second 1000, a call at 1299 returns and one at 1300 makes a new copy.
  // A clock set back to before the last backup also makes one, as the wait could otherwise last
  // very long.
  if (lastBackup_ != 0 && now - lastBackup_ < kBackupEverySeconds && now >= lastBackup_) return;
  BackupNow();
}

bool KeyValueStore::BackupNow() {
  if (!db_ || !(state_ == State::Opened || state_ == State::Restored || state_ == State::Reset)) return false;
  // The copy is built under a temporary name and the rotation starts only when it is complete, so
  // a failed copy leaves the existing backups as they were.
  const std::string tmp = path_ + ".backup-tmp";
  std::remove(tmp.c_str());
  sqlite3* dst = nullptr;
  bool ok = sqlite3_open_v2(tmp.c_str(), &dst, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK;
  if (ok) {
    sqlite3_backup* b = sqlite3_backup_init(dst, "main", db_, "main");
    ok = b && sqlite3_backup_step(b, -1) == SQLITE_DONE;
    if (b) sqlite3_backup_finish(b);
    // The copied header carries over the save's WAL mode. Switching back makes the backup a single
    // file that opens without companions beside it.
    ok = ok && Exec(dst, "PRAGMA journal_mode=DELETE;");
  }
  if (dst) sqlite3_close(dst);
  if (!ok) {
    std::remove(tmp.c_str());
    Log::Warning("could not back up the save " + path_);
    return false;
  }
  // Goes from the oldest down so that no file is overwritten before it has moved: with three
  // backups .2 becomes .3, replacing the oldest, then .1 becomes .2, and the new copy takes .1.
  for (int n = kBackups - 1; n >= 1; --n)
    std::rename((path_ + "." + std::to_string(n)).c_str(), (path_ + "." + std::to_string(n + 1)).c_str());
  std::rename(tmp.c_str(), (path_ + ".1").c_str());
  lastBackup_ = static_cast<std::int64_t>(std::time(nullptr));
  return true;
}

void KeyValueStore::MoveAside(const std::string& why) {
  std::string stamp = Stamp(static_cast<std::int64_t>(std::time(nullptr)), "%Y%m%d-%H%M%S");
  std::string target = path_ + ".unreadable-" + stamp;
  // Two moves within the same second share a stamp; the suffix -1, -2 and so on keeps the later
  // one from replacing the earlier.
  for (int n = 1; Exists(target); ++n) target = path_ + ".unreadable-" + stamp + "-" + std::to_string(n);
  if (std::rename(path_.c_str(), target.c_str()) == 0) {
    // The WAL can hold committed changes, so it follows under the matching name; left behind, it
    // would lie beside the new save.
    std::rename((path_ + "-wal").c_str(), (target + "-wal").c_str());
    std::rename((path_ + "-shm").c_str(), (target + "-shm").c_str());
    movedAside_ = target;
    Log::Error("the save " + path_ + " is damaged (" + why + "); it was moved to " + target);
  } else {
    Log::Error("the save " + path_ + " is damaged (" + why + ") and could not be moved aside");
  }
}

bool KeyValueStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

std::optional<KeyValueStore::Type> KeyValueStore::TypeOf(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  // The same index is stored in the file's type column, so the order of the variant's alternatives
  // is part of the save format.
  return static_cast<Type>(it->second.index());
}

std::optional<KeyValueStore::Value> KeyValueStore::Get(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

// Nothing is converted: a key that holds a float or a string gives def, just as a missing key
// does. GetFloat and GetString keep the same rule.
std::int32_t KeyValueStore::GetInt(std::string_view key, std::int32_t def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  if (auto* v = std::get_if<std::int32_t>(&it->second)) return *v;
  return def;
}

float KeyValueStore::GetFloat(std::string_view key, float def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  if (auto* v = std::get_if<float>(&it->second)) return *v;
  return def;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::string(def);
  if (auto* v = std::get_if<std::string>(&it->second)) return *v;
  return std::string(def);
}

namespace {
// The same type and the same value (floats bit for bit, so -0 and 0 differ and a NaN is a change).
bool Same(const KeyValueStore::Value& a, const KeyValueStore::Value& b) {
  if (a.index() != b.index()) return false;
  if (auto* f = std::get_if<float>(&a))
    return std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(std::get<float>(b));
  return a == b;
}
}  // namespace

// Stores the value and marks the key for the next flush, unless it already holds exactly that value: a write
// that changes nothing costs the save no transaction (and the disk no sync).
void KeyValueStore::Put(std::string_view key, Value v) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), std::move(v));
  } else {
    if (Same(it->second, v)) return;
    it->second = std::move(v);
  }
  // Only the name is marked. Flush looks up the value held at that moment, so ten writes to one
  // key between flushes cost one row.
  if (dirty_.find(key) == dirty_.end()) dirty_.emplace(key);
}

void KeyValueStore::SetInt(std::string_view key, std::int32_t v) { Put(key, v); }

void KeyValueStore::SetFloat(std::string_view key, float v) { Put(key, v); }

void KeyValueStore::SetString(std::string_view key, std::string_view v) { Put(key, std::string(v)); }

void KeyValueStore::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  // The key stays marked although its value is gone: Flush takes a dirty key without a value as a
  // row to delete.
  if (dirty_.find(key) == dirty_.end()) dirty_.emplace(key);
}

void KeyValueStore::DeleteAll() {
  values_.clear();
  // Earlier marks are covered by the one DELETE that Flush runs first. Keys set after this call
  // are marked anew and inserted after it, in the same transaction.
  dirty_.clear();
  clearAll_ = true;
}

bool KeyValueStore::Flush() {
  if (dirty_.empty() && !clearAll_) return true;
  // A store that was never opened (a test's or a benchmark's engine) keeps its values in memory only.
  if (state_ == State::Closed && path_.empty()) return false;
  std::string err;
  auto failed = [&](const std::string& why) {
    // A failure that repeats with the same reason is logged once, so regular saving on a full disk
    // does not flood the log.
    if (!flushFailed_ || problem_ != why) Log::Error(why + "; the changes are kept for the next save");
    problem_ = why;
    flushFailed_ = true;
    return false;
  };
  if (state_ == State::ReadOnly && mode_ != Mode::Inspect) {
    // The disk may have room again, or the location may be writable now: reopen without rereading (the
    // values in memory are the newer ones).
    if (newerSchema_) return failed("saving " + path_ + " is not possible: a newer version of the game wrote it");
    if (Attempt(true, false, err) != Fault::None) return failed("saving " + path_ + " failed: " + err);
    state_ = State::Opened;
    problem_.clear();
    Log::Info("the save " + path_ + " is writable again");
  }
  // Opened, Restored and Reset with a live connection get past this. ReadOnly arrives here only in
  // Inspect mode, since the branch above either reopened the save or returned.
  if (!db_ || state_ == State::ReadOnly || state_ == State::Unreadable || state_ == State::Locked ||
      state_ == State::Damaged || state_ == State::Closed)
    return failed(problem_.empty() ? "the save " + path_ + " is not open" : problem_);
  // Taking the write lock first makes a conflict fail here, before any row has changed.
  if (!Exec(db_, "BEGIN IMMEDIATE;", &err)) return failed("saving " + path_ + " failed: " + err);
  bool ok = true;
  if (clearAll_) ok = Exec(db_, "DELETE FROM prefs;", &err);
  sqlite3_stmt* put = nullptr;
  sqlite3_stmt* del = nullptr;
  ok = ok && sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?, ?, ?);", -1, &put,
                                nullptr) == SQLITE_OK;
  ok = ok && sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?;", -1, &del, nullptr) == SQLITE_OK;
  for (auto it = dirty_.begin(); ok && it != dirty_.end(); ++it) {
    auto v = values_.find(*it);
    sqlite3_stmt* st = v == values_.end() ? del : put;
    // A statement that has been stepped refuses new bindings until it is reset.
    sqlite3_reset(st);
    // SQLITE_TRANSIENT has SQLite take its own copy, and the explicit size keeps zero bytes inside
    // the key.
    sqlite3_bind_text(st, 1, it->data(), static_cast<int>(it->size()), SQLITE_TRANSIENT);
    if (v != values_.end()) {
      sqlite3_bind_int(st, 2, static_cast<int>(v->second.index()));
      if (auto* i = std::get_if<std::int32_t>(&v->second)) sqlite3_bind_int(st, 3, *i);
      else if (auto* f = std::get_if<float>(&v->second)) sqlite3_bind_double(st, 3, *f);
      else {
        auto& s = std::get<std::string>(v->second);
        sqlite3_bind_text(st, 3, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
      }
    }
    if (sqlite3_step(st) != SQLITE_DONE) {
      ok = false;
      err = sqlite3_errmsg(db_);
    }
  }
  // Finalizing accepts null, so a statement that was never prepared needs no check.
  sqlite3_finalize(put);
  sqlite3_finalize(del);
  if (ok && !Exec(db_, "COMMIT;", &err)) ok = false;
  // The dirty keys and clearAll_ are left as they are, so the next Flush repeats the whole set.
  if (!ok) {
    Exec(db_, "ROLLBACK;");
    return failed("saving " + path_ + " failed: " + err);
  }
  if (flushFailed_) Log::Info("the save " + path_ + " is written again");
  flushFailed_ = false;
  problem_.clear();
  dirty_.clear();
  clearAll_ = false;
  ++flushCount_;
  // Runs after the commit so that the copy includes this flush; a failed backup is only logged and
  // the flush still counts as done.
  MaybeBackup();
  return true;
}

}  // namespace engine
