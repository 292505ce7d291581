// The key-value store on SQLite: typed values across a reopen, one transaction per flush, and a damaged
// database moved aside with one log line while the store starts empty.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>

#include "engine/device/Device.h"
#include "engine/store/KeyValueStore.h"
#include "tests/support/TestWorld.h"

using engine::KeyValueStore;
using testing_support::LogCapture;
using testing_support::TempDir;

TEST(KeyValueStore, TypedValuesSurviveAReopenAndDeletesStick) {
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite");
  {
    KeyValueStore s;
    ASSERT_TRUE(s.Open(path));
    s.SetInt("i", -7);
    s.SetFloat("f", 2.5f);
    s.SetString("t", "漢字 and text");
    s.SetString("gone", "x");
    ASSERT_TRUE(s.Flush());
    s.DeleteKey("gone");
    s.SetInt("i", 42);  // an overwrite and a delete in the same flush
    ASSERT_TRUE(s.Flush());
    EXPECT_EQ(s.FlushCount(), 2);
  }
  KeyValueStore s;
  ASSERT_TRUE(s.Open(path));
  EXPECT_EQ(s.GetInt("i"), 42);
  EXPECT_FLOAT_EQ(s.GetFloat("f"), 2.5f);
  EXPECT_EQ(s.GetString("t"), "漢字 and text");
  EXPECT_FALSE(s.HasKey("gone"));
  EXPECT_EQ(s.TypeOf("f"), KeyValueStore::Type::Float);
  EXPECT_EQ(s.GetInt("missing", 9), 9);
}

TEST(KeyValueStore, UnflushedWritesAreNotOnDisk) {
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite");
  {
    KeyValueStore s;
    ASSERT_TRUE(s.Open(path));
    s.SetInt("kept", 1);
    s.Flush();
    s.SetInt("lost", 1);
    EXPECT_TRUE(s.HasUnflushedChanges());
    s.Close();  // closing is not a flush: only Flush writes
  }
  KeyValueStore s;
  s.Open(path);
  EXPECT_TRUE(s.HasKey("kept"));
  EXPECT_FALSE(s.HasKey("lost"));
}

TEST(KeyValueStore, AWriteThatChangesNothingCostsNoFlush) {
  TempDir dir;
  KeyValueStore s;
  ASSERT_TRUE(s.Open(dir.File("prefs.sqlite")));
  s.SetInt("i", 5);
  s.SetFloat("f", 0.f);
  s.SetString("t", "same");
  ASSERT_TRUE(s.Flush());
  const int flushes = s.FlushCount();
  s.SetInt("i", 5);
  s.SetFloat("f", 0.f);
  s.SetString("t", "same");
  EXPECT_FALSE(s.HasUnflushedChanges());
  ASSERT_TRUE(s.Flush());
  EXPECT_EQ(s.FlushCount(), flushes) << "nothing to write, no transaction";
  // Another type, the other zero, a NaN, or a value written and written back before the flush all count.
  struct Case {
    const char* what;
    std::function<void()> write;
  } cases[] = {
      {"an int where a float was", [&] { s.SetInt("f", 0); }},
      {"minus zero", [&] { s.SetFloat("f", -0.f); }},
      {"not a number", [&] { s.SetFloat("f", std::nanf("")); }},
      {"changed and changed back", [&] { s.SetInt("i", 6), s.SetInt("i", 5); }},
  };
  for (const Case& c : cases) {
    s.SetFloat("f", 0.f);
    s.SetInt("i", 5);
    ASSERT_TRUE(s.Flush());
    c.write();
    EXPECT_TRUE(s.HasUnflushedChanges()) << c.what;
  }
}

TEST(KeyValueStore, ADamagedDatabaseIsMovedAsideAndTheStoreStartsEmpty) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"garbage", std::string(4096, '\x5a')},
      {"truncated header", std::string("SQLite format 3\0\x10\x00", 19)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = dir.File("prefs.sqlite");
    ASSERT_TRUE(engine::Files::WriteAll(path, c.bytes));
    LogCapture log;
    KeyValueStore s;
    EXPECT_FALSE(s.Open(path));
    EXPECT_TRUE(s.IsOpen());
    EXPECT_TRUE(s.Entries().empty());
    ASSERT_FALSE(s.MovedAsideTo().empty());
    EXPECT_NE(s.MovedAsideTo().find("prefs.sqlite.unreadable-"), std::string::npos);
    // The old bytes are kept, not lost.
    EXPECT_EQ(engine::Files::ReadAll(s.MovedAsideTo()).value_or(""), c.bytes);
    EXPECT_EQ(log.Count(s.MovedAsideTo()), 1);
    s.SetInt("fresh", 1);
    EXPECT_TRUE(s.Flush());
  }
}
