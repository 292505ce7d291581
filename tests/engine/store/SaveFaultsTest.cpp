// The save under faults: a full disk, a failing device, a read-only location, another program's lock, a
// damaged file with and without backups, old and newer schemas, and a WAL that stays small. Only damage
// moves the file aside, and only when the game opens it.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "engine/device/Device.h"
#include "engine/store/KeyValueStore.h"
#include "tests/support/FaultyVfs.h"
#include "tests/support/TestWorld.h"

using engine::KeyValueStore;
using testing_support::FaultyVfs;
using testing_support::LogCapture;
using testing_support::TempDir;
using Mode = KeyValueStore::Mode;
using State = KeyValueStore::State;
namespace fs = std::filesystem;

namespace {

// A save holding coins = 61012 and level = 7, flushed and closed.
void WriteSave(const std::string& path, int coins = 61012) {
  // The store is local, so it is closed when this returns and the file is free for the test's own
  // store. ASSERT_TRUE returns from this helper only: a failure here is recorded, but the calling
  // test carries on.
  KeyValueStore s;
  ASSERT_TRUE(s.Open(path));
  s.SetInt("coins", coins);
  s.SetInt("level", 7);
  ASSERT_TRUE(s.Flush());
}

// Counts by file name on disk rather than asking a store through MovedAsideTo, so it also catches
// a file moved by a store that has already gone. Subdirectories are not searched.
int MovedAsideFiles(const TempDir& dir) {
  int n = 0;
  for (auto& e : fs::directory_iterator(dir.Path()))
    if (e.path().filename().string().find(".unreadable-") != std::string::npos) ++n;
  return n;
}

using Holder = testing_support::SaveLockHolder;

// Shortens the wait for a lock for one scope. The setting is static and outlives any one store, so
// the destructor puts the old value back even when an ASSERT leaves the test early. The member
// initialiser reads that old value before the constructor body overwrites it.
struct ShortLockWait {
  int was = KeyValueStore::LockWaitMs();
  ShortLockWait() { KeyValueStore::SetLockWaitMs(200); }
  ~ShortLockWait() { KeyValueStore::SetLockWaitMs(was); }
};

}  // namespace

TEST(SaveFaults, ATransientFaultAtOpenKeepsTheSaveAndTheFlushesRetryUntilItHeals) {
  struct Case {
    const char* name;
    FaultyVfs::Fault fault;
  };
  const Case cases[] = {{"full disk", FaultyVfs::Fault::DiskFull},
                        {"write error", FaultyVfs::Fault::WriteError},
                        {"read-only location", FaultyVfs::Fault::ReadOnly}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = dir.File("prefs.sqlite");
    WriteSave(path);
    // Set up after WriteSave, so the save itself is written without faults, and declared before
    // the store, so it outlives it.
    FaultyVfs vfs;
    vfs.Set(c.fault);
    LogCapture log;
    KeyValueStore s;
    s.Open(path);
    // The faults need not all end in the same state, so Open's result is ignored and only a reset
    // is ruled out.
    EXPECT_NE(s.GetState(), State::Reset);
    EXPECT_EQ(s.MovedAsideTo(), "");
    EXPECT_EQ(MovedAsideFiles(dir), 0);
    EXPECT_EQ(s.GetInt("coins"), 61012);  // the progress is there to play on with
    s.SetInt("coins", 61100);
    EXPECT_FALSE(s.Flush());
    // The second try proves that a failed flush keeps its changes pending; it also gives the log a
    // chance to repeat itself, which the count below rules out.
    EXPECT_FALSE(s.Flush());
    EXPECT_TRUE(s.LastFlushFailed());
    EXPECT_FALSE(s.Problem().empty());
    EXPECT_EQ(log.Count("the changes are kept"), 1);  // one line, not one per try
    vfs.Set(FaultyVfs::Fault::None);
    EXPECT_TRUE(s.Flush());
    EXPECT_FALSE(s.LastFlushFailed());
    s.Close();
    // A second store reads what reached the disk, not the first one's memory. Coins come from the
    // retried flush and level from the original save, so the retry wrote into the old file instead
    // of replacing it.
    KeyValueStore again;
    ASSERT_TRUE(again.Open(path));
    EXPECT_EQ(again.GetInt("coins"), 61100);
    EXPECT_EQ(again.GetInt("level"), 7);
  }
}

TEST(SaveFaults, AFreshSaveOnAFullDiskIsCreatedOnceThereIsRoom) {
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite");
  FaultyVfs vfs;
  vfs.Set(FaultyVfs::Fault::DiskFull);
  KeyValueStore s;
  EXPECT_FALSE(s.Open(path));
  // ReadOnly still accepts values in memory; the flush after the fault clears has to create the
  // database as well as write to it.
  EXPECT_EQ(s.GetState(), State::ReadOnly);
  s.SetInt("coins", 5);
  EXPECT_FALSE(s.Flush());
  vfs.Set(FaultyVfs::Fault::None);
  EXPECT_TRUE(s.Flush());
  s.Close();
  KeyValueStore again;
  ASSERT_TRUE(again.Open(path));
  EXPECT_EQ(again.GetInt("coins"), 5);
}

TEST(SaveFaults, ASaveThatCannotBeReadIsNeitherMovedNorOverwritten) {
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite");
  WriteSave(path);
  const auto before = engine::Files::ReadAll(path);
  FaultyVfs vfs;
  vfs.Set(FaultyVfs::Fault::ReadError);
  KeyValueStore s;
  EXPECT_FALSE(s.Open(path));
  EXPECT_EQ(s.GetState(), State::Unreadable);
  EXPECT_TRUE(s.Entries().empty());
  // The fault is lifted before the flush, so the refusal below comes from the store remembering
  // its failed read, not from the disk.
  vfs.Set(FaultyVfs::Fault::None);
  // The session started from defaults: writing them over the real save would lose it.
  s.SetInt("coins", 1);
  EXPECT_FALSE(s.Flush());
  s.Close();
  EXPECT_EQ(MovedAsideFiles(dir), 0);
  KeyValueStore again;
  ASSERT_TRUE(again.Open(path));
  EXPECT_EQ(again.GetInt("coins"), 61012);
}

TEST(SaveFaults, ALockIsWaitedForThenReportedWithoutTouchingTheFile) {
  ShortLockWait wait;
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite");
  WriteSave(path);
  for (Mode mode : {Mode::Game, Mode::Tool, Mode::Inspect}) {
    SCOPED_TRACE(static_cast<int>(mode));
    // A new holder for each mode, declared before the store so that the lock lasts until the store
    // is gone, and released at the end of the pass.
    Holder other(path);
    KeyValueStore s;
    EXPECT_FALSE(s.Open(path, mode));
    EXPECT_EQ(s.GetState(), State::Locked);
    EXPECT_NE(s.Problem().find("locked"), std::string::npos);
    EXPECT_TRUE(s.Entries().empty());
  }
  EXPECT_EQ(MovedAsideFiles(dir), 0);
  KeyValueStore s;
  ASSERT_TRUE(s.Open(path));
  EXPECT_EQ(s.GetInt("coins"), 61012);
  EXPECT_FALSE(s.HasKey("x"));  // the holder's transaction never landed
}

// ShortLockWait is left out on purpose: its 200 ms would run out before the lock is let go at 300
// ms.
TEST(SaveFaults, ALockLetGoWithinTheWaitIsNoFault) {
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite");
  WriteSave(path);
  auto other = std::make_unique<Holder>(path);
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    other.reset();
  });
  KeyValueStore s;
  // EXPECT and not ASSERT: returning before the join would destroy a running thread, which ends
  // the whole process.
  EXPECT_TRUE(s.Open(path));
  release.join();
  EXPECT_EQ(s.GetInt("coins"), 61012);
}

TEST(SaveFaults, OnlyTheGameMovesADamagedSaveAsideAndItRestoresTheNewestReadableBackup) {
  const std::string garbage(8192, '\x5a');
  struct Case {
    const char* name;
    std::vector<int> damaged;  // backups damaged as well
    State want;
    int coins;  // what the game then has
  };
  // The first flush took a backup too: .1 holds 200, .2 and .3 hold 100.
  const Case cases[] = {{"newest backup", {}, State::Restored, 200},
                        {"newest backup damaged too", {1}, State::Restored, 100},
                        {"no readable backup", {1, 2, 3}, State::Reset, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = dir.File("prefs.sqlite");
    {
      KeyValueStore s;
      ASSERT_TRUE(s.Open(path));
      s.SetInt("coins", 100);
      ASSERT_TRUE(s.Flush());
      ASSERT_TRUE(s.BackupNow());
      s.SetInt("coins", 200);
      ASSERT_TRUE(s.Flush());
      // Step by step: the first flush leaves .1 = 100, the first BackupNow .1 = .2 = 100, and this
      // one shifts those down and puts 200 in .1. The second flush takes no backup of its own.
      ASSERT_TRUE(s.BackupNow());
    }
    for (int n : c.damaged) {
      ASSERT_TRUE(engine::Files::WriteAll(path + "." + std::to_string(n), garbage));
    }
    ASSERT_TRUE(engine::Files::WriteAll(path, garbage));
    // A leftover write-ahead log could still supply good pages for the damaged file. The result is
    // ignored, as the log may not exist.
    std::remove((path + "-wal").c_str());

    // The tools report it and change nothing.
    for (Mode mode : {Mode::Inspect, Mode::Tool}) {
      // The tools go first, while the damaged file is still in place; the game's Open below moves
      // it away.
      KeyValueStore t;
      EXPECT_FALSE(t.Open(path, mode));
      EXPECT_EQ(t.GetState(), State::Damaged);
      EXPECT_NE(t.Problem().find("damaged"), std::string::npos);
    }
    EXPECT_EQ(MovedAsideFiles(dir), 0);
    EXPECT_EQ(engine::Files::ReadAll(path).value_or(""), garbage);

    LogCapture log;
    KeyValueStore s;
    EXPECT_FALSE(s.Open(path));
    EXPECT_EQ(s.GetState(), c.want);
    // After a reset the key is missing, so the 0 wanted there is GetInt's default.
    EXPECT_EQ(s.GetInt("coins"), c.coins);
    EXPECT_EQ(engine::Files::ReadAll(s.MovedAsideTo()).value_or(""), garbage);  // kept, not lost
    EXPECT_EQ(log.Count("restored the save from its backup"), c.want == State::Restored ? 1 : 0);
    s.SetInt("after", 1);
    EXPECT_TRUE(s.Flush());
  }
}

TEST(SaveFaults, BackupsRollOverThreeFilesAndAreNotRetakenOnEveryStart) {
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite");
  // Inspect mode keeps the check from altering the backup it reads, and -1 tells a missing value
  // from any count stored here.
  auto coinsIn = [](const std::string& p) {
    KeyValueStore s;
    s.Open(p, Mode::Inspect);
    return s.GetInt("coins", -1);
  };
  {
    KeyValueStore s;
    ASSERT_TRUE(s.Open(path));
    // With the first flush's own backup, the files .1, .2, .3 go from 1, 1 to 2, 1, 1, then 3, 2,
    // 1 and finally 4, 3, 2: the oldest drops off the end.
    for (int coins = 1; coins <= 4; ++coins) {
      s.SetInt("coins", coins);
      ASSERT_TRUE(s.Flush());
      ASSERT_TRUE(s.BackupNow());
    }
  }
  EXPECT_EQ(coinsIn(path + ".1"), 4);
  EXPECT_EQ(coinsIn(path + ".2"), 3);
  EXPECT_EQ(coinsIn(path + ".3"), 2);
  EXPECT_FALSE(engine::Files::Exists(path + ".4"));
  // A game started again within minutes keeps the backups it has: a save broken by the last run cannot
  // push every good copy out.
  for (int run = 0; run < 3; ++run) {
    KeyValueStore s;
    ASSERT_TRUE(s.Open(path));
    // Each run writes a new value, so the flush is a real one and would have a reason to take a
    // backup.
    s.SetInt("coins", 10 + run);
    ASSERT_TRUE(s.Flush());
  }
  EXPECT_EQ(coinsIn(path + ".1"), 4);
  EXPECT_EQ(coinsIn(path + ".3"), 2);
}

TEST(SaveFaults, AnOldSaveIsMigratedAndANewerOneIsOnlyRead) {
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite");
  // Reads the file directly, without a store, since opening one may migrate it. A failed query
  // gives -1.
  auto version = [&] { return testing_support::SqlInt(path, "PRAGMA user_version;").value_or(-1); };
  auto exec = [&](const char* sql) { ASSERT_TRUE(testing_support::SqlExec(path, sql)); };
  // Saves from before the schema had a version.
  exec("PRAGMA journal_mode=WAL; CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);"
       "INSERT INTO prefs VALUES('coins', 0, 61012);");
  {
    // No Flush is called here: opening alone has to bring the schema up to date.
    KeyValueStore s;
    ASSERT_TRUE(s.Open(path));
    EXPECT_EQ(s.GetInt("coins"), 61012);
  }
  EXPECT_EQ(version(), KeyValueStore::kSchemaVersion);

  exec("PRAGMA user_version=99;");
  const auto before = engine::Files::ReadAll(path);
  KeyValueStore s;
  EXPECT_FALSE(s.Open(path));
  EXPECT_EQ(s.GetState(), State::ReadOnly);
  EXPECT_EQ(s.GetInt("coins"), 61012);
  s.SetInt("coins", 1);
  EXPECT_FALSE(s.Flush());
  EXPECT_NE(s.Problem().find("newer version"), std::string::npos);
  s.Close();
  // Still 99: neither the open nor the refused flush stamped the file with this program's own
  // version.
  EXPECT_EQ(version(), 99);
  EXPECT_EQ(MovedAsideFiles(dir), 0);
}

TEST(SaveFaults, TheWalStaysSmallAndIsEmptiedOnClose) {
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite");
  KeyValueStore s;
  ASSERT_TRUE(s.Open(path));
  const std::string text(600, 'p');
  std::uintmax_t largest = 0;
  for (int i = 0; i < 3000; ++i) {
    // Forty keys are reused so the database stays small, while the number at the end makes every
    // value new; an unchanged value would make the flush write nothing. At 600 bytes or more each,
    // 3000 flushes come to over 1.8 MB, so a log that was never reused would break the 1 MiB limit
    // below.
    s.SetString("name" + std::to_string(i % 40), text + std::to_string(i));
    ASSERT_TRUE(s.Flush());
    if (i % 100 == 99) largest = std::max(largest, fs::file_size(path + "-wal"));
  }
  EXPECT_LT(largest, 1024u * 1024u);
  s.Close();
  // SQLite may delete the log or leave it empty. Existence is tested first because file_size
  // throws for a missing file.
  EXPECT_TRUE(!fs::exists(path + "-wal") || fs::file_size(path + "-wal") == 0);
}
