// The key-value store on SQLite: values live in memory; Flush writes the changed keys in one transaction.
#include "engine/store/KeyValueStore.h"

#include <sqlite3.h>

#include <cstdio>
#include <ctime>

#include "engine/log/Log.h"

namespace engine {

namespace {
bool Exec(sqlite3* db, const char* sql, std::string* err = nullptr) {
  char* msg = nullptr;
  int rc = sqlite3_exec(db, sql, nullptr, nullptr, &msg);
  if (rc != SQLITE_OK) {
    if (err) *err = msg ? msg : sqlite3_errstr(rc);
    sqlite3_free(msg);
    return false;
  }
  return true;
}
}  // namespace

KeyValueStore::~KeyValueStore() { Close(); }

void KeyValueStore::Close() {
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

bool KeyValueStore::Open(const std::string& path) {
  Close();
  path_ = path;
  movedAside_.clear();
  values_.clear();
  dirty_.clear();
  clearAll_ = false;
  if (Load()) return true;
  // Unusable: keep the file for inspection under another name and start afresh.
  std::string why = db_ ? sqlite3_errmsg(db_) : "cannot open";
  Close();
  values_.clear();
  MoveAside(why);
  if (!Load()) {
    Log::Error("the save database " + path_ + " cannot be created: " + (db_ ? sqlite3_errmsg(db_) : "") +
               "; progress will not be saved");
    Close();
  }
  return false;
}

bool KeyValueStore::Load() {
  if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
    return false;
  sqlite3_busy_timeout(db_, 2000);
  if (!Exec(db_, "PRAGMA journal_mode=WAL;")) return false;
  if (!Exec(db_, "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);"))
    return false;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db_, "PRAGMA quick_check;", -1, &st, nullptr) != SQLITE_OK) return false;
  bool ok = sqlite3_step(st) == SQLITE_ROW &&
            std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) == "ok";
  sqlite3_finalize(st);
  if (!ok) return false;
  if (sqlite3_prepare_v2(db_, "SELECT key, type, value FROM prefs;", -1, &st, nullptr) != SQLITE_OK) return false;
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    const unsigned char* k = sqlite3_column_text(st, 0);
    if (!k) continue;
    std::string key(reinterpret_cast<const char*>(k), static_cast<size_t>(sqlite3_column_bytes(st, 0)));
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
  sqlite3_finalize(st);
  return rc == SQLITE_DONE;
}

void KeyValueStore::MoveAside(const std::string& why) {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
  std::string target = path_ + ".unreadable-" + stamp;
  for (int n = 1; std::FILE* f = std::fopen(target.c_str(), "r"); ++n) {
    std::fclose(f);
    target = path_ + ".unreadable-" + stamp + "-" + std::to_string(n);
  }
  if (std::rename(path_.c_str(), target.c_str()) == 0) {
    std::rename((path_ + "-wal").c_str(), (target + "-wal").c_str());
    std::rename((path_ + "-shm").c_str(), (target + "-shm").c_str());
    movedAside_ = target;
    Log::Error("the save " + path_ + " could not be read (" + why + "); it was moved to " + target +
               " and the game starts from defaults");
  } else {
    Log::Error("the save " + path_ + " could not be read (" + why + ") nor moved aside; the game starts from defaults");
  }
}

bool KeyValueStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

std::optional<KeyValueStore::Type> KeyValueStore::TypeOf(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return static_cast<Type>(it->second.index());
}

std::optional<KeyValueStore::Value> KeyValueStore::Get(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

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

static void Put(std::map<std::string, KeyValueStore::Value, std::less<>>& m, std::string_view key,
                KeyValueStore::Value v) {
  auto it = m.find(key);
  if (it == m.end()) m.emplace(std::string(key), std::move(v));
  else it->second = std::move(v);
}

void KeyValueStore::SetInt(std::string_view key, std::int32_t v) {
  Put(values_, key, v);
  if (dirty_.find(key) == dirty_.end()) dirty_.emplace(key);
}

void KeyValueStore::SetFloat(std::string_view key, float v) {
  Put(values_, key, v);
  if (dirty_.find(key) == dirty_.end()) dirty_.emplace(key);
}

void KeyValueStore::SetString(std::string_view key, std::string_view v) {
  Put(values_, key, std::string(v));
  if (dirty_.find(key) == dirty_.end()) dirty_.emplace(key);
}

void KeyValueStore::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  if (dirty_.find(key) == dirty_.end()) dirty_.emplace(key);
}

void KeyValueStore::DeleteAll() {
  values_.clear();
  dirty_.clear();
  clearAll_ = true;
}

bool KeyValueStore::Flush() {
  if (!db_) return false;
  if (dirty_.empty() && !clearAll_) return true;
  std::string err;
  if (!Exec(db_, "BEGIN IMMEDIATE;", &err)) {
    Log::Error("saving " + path_ + " failed: " + err);
    return false;
  }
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
    sqlite3_reset(st);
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
  sqlite3_finalize(put);
  sqlite3_finalize(del);
  if (ok && !Exec(db_, "COMMIT;", &err)) ok = false;
  if (!ok) {
    Exec(db_, "ROLLBACK;");
    Log::Error("saving " + path_ + " failed: " + err + "; the changes are kept for the next save");
    return false;
  }
  dirty_.clear();
  clearAll_ = false;
  ++flushCount_;
  return true;
}

}  // namespace engine
