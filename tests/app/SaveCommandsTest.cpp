// The save through the command line, in-process: a damaged save that `prefs` only reports, `prefs set` in one
// transaction, one game per data directory, a locked save, a run whose saves fail, a run on hostile saved
// values, and autoplay lines handed out as each race ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/store/DataDirLock.h"
#include "engine/device/Device.h"
#include "engine/store/KeyValueStore.h"
#include "tests/support/FaultyVfs.h"
#include "tests/app/RunVelmora.h"
#include "tests/support/TestWorld.h"

using testing_support::FaultyVfs;
using testing_support::TempDir;
using testing_support::Velmora;
namespace fs = std::filesystem;

namespace {

// Looks only at the top level of the directory, for names containing ".unreadable-". A count of
// zero is how the tests below tell that no save was set aside.
int MovedAsideFiles(const TempDir& dir) {
  int n = 0;
  for (auto& e : fs::directory_iterator(dir.Path()))
    if (e.path().filename().string().find(".unreadable-") != std::string::npos) ++n;
  return n;
}

// Empty lines are dropped, so the size of the result is the number of lines with text and a final
// newline adds nothing.
std::vector<std::string> Lines(const std::string& s) {
  std::vector<std::string> v;
  std::istringstream in(s);
  for (std::string l; std::getline(in, l);)
    if (!l.empty()) v.push_back(l);
  return v;
}

// Returns the value as its raw text. From {"race": 2, "balance": "1500"}, race gives 2 and balance
// gives "1500" with both quotes still on. A missing key gives a text naming it, which shows up in
// a failed comparison but makes std::stoi throw.
std::string Field(const std::string& obj, const std::string& key) {
  std::string k = "\"" + key + "\": ";
  size_t at = obj.find(k);
  if (at == std::string::npos) return "<missing " + key + ">";
  at += k.size();
  // A string ends one past its closing quote, found without regard to escapes; anything else ends
  // before the next comma or brace.
  size_t end = obj[at] == '"' ? obj.find('"', at + 1) + 1 : obj.find_first_of(",}", at);
  return obj.substr(at, end - at);
}

}  // namespace

TEST(SaveCommands, PrefsReportsADamagedSaveAndTouchesNothing) {
  TempDir dir;
  // An SQLite file starts with a fixed text header, so a file of one repeated byte cannot pass for
  // a database.
  const std::string garbage(4096, '\x33');
  ASSERT_TRUE(engine::Files::WriteAll(dir.File("prefs.sqlite"), garbage));
  for (auto args : {std::vector<std::string>{"prefs"}, std::vector<std::string>{"prefs", "set", "Level=3"}}) {
    args.insert(args.end(), {"--data-dir", dir.Path()});
    auto r = Velmora(args);
    EXPECT_EQ(r.rc, 1) << args.back();
    EXPECT_NE(r.err.find("is damaged"), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
  // The fallback to an empty text makes an unreadable or vanished file fail the comparison too.
  EXPECT_EQ(engine::Files::ReadAll(dir.File("prefs.sqlite")).value_or(""), garbage);
  EXPECT_EQ(MovedAsideFiles(dir), 0);
}

TEST(SaveCommands, PrefsSetWritesAllOfItOrNone) {
  TempDir dir;
  std::vector<std::string> args = {"prefs", "set"};
  for (int i = 0; i < 200; ++i) args.push_back("ZAnum" + std::to_string(i) + "=1");
  args.insert(args.end(), {"--data-dir", dir.Path()});
  {
    // The block confines the failing disk to this one run; the read and the retry below come after
    // it.
    FaultyVfs vfs;
    vfs.Set(FaultyVfs::Fault::DiskFull, 12);  // the disk fills up part of the way through
    auto r = Velmora(args);
    EXPECT_EQ(r.rc, 1);
    EXPECT_NE(r.err.find("could not write the save"), std::string::npos) << r.err;
  }
  auto after = Velmora({"prefs", "--data-dir", dir.Path()});
  // An empty object shows that the entries written before the disk filled up were not kept either.
  EXPECT_EQ(after.out, "{}\n");
  ASSERT_EQ(Velmora(args).rc, 0);
  engine::KeyValueStore s;
  s.Open(dir.File("prefs.sqlite"), engine::KeyValueStore::Mode::Inspect);
  EXPECT_EQ(s.Entries().size(), 200u);
}

TEST(SaveCommands, ASecondGameOnTheSameDataDirectoryIsRefused) {
  TempDir dir;
  ASSERT_EQ(Velmora({"prefs", "set", "MoneyNum=61012", "--data-dir", dir.Path()}).rc, 0);
  // Velmora runs inside this process, so the lock has to refuse a second holder even within the
  // same process.
  engine::DataDirLock running;  // as the first game holds it
  std::string why;
  ASSERT_TRUE(running.Acquire(dir.Path(), why)) << why;
  for (auto args : {std::vector<std::string>{"autoplay"}, std::vector<std::string>{"--headless", "--frames", "5"},
                    std::vector<std::string>{"prefs", "set", "MoneyNum=1"}}) {
    args.insert(args.end(), {"--data-dir", dir.Path()});
    auto r = Velmora(args);
    EXPECT_EQ(r.rc, 1) << args[0];
    EXPECT_NE(r.err.find("another game is already running on the data directory"), std::string::npos) << r.err;
  }
  auto prefs = Velmora({"prefs", "--data-dir", dir.Path()});  // reading is fine
  EXPECT_EQ(prefs.rc, 0);
  EXPECT_NE(prefs.out.find("61012"), std::string::npos);
  // The same directory works again once the lock is dropped, so the refusals above came from the
  // lock alone.
  running.Release();
  EXPECT_EQ(Velmora({"--headless", "--frames", "5", "--data-dir", dir.Path()}).rc, 0);
}

TEST(SaveCommands, ASaveLockedByAnotherProgramEndsTheGameWithoutTouchingIt) {
  TempDir dir;
  ASSERT_EQ(Velmora({"prefs", "set", "MoneyNum=61012", "--data-dir", dir.Path()}).rc, 0);
  // The wait is shared by the whole process, so it is remembered here and put back for the tests
  // that follow.
  const int was = engine::KeyValueStore::LockWaitMs();
  engine::KeyValueStore::SetLockWaitMs(200);
  // Held through a pointer so that the lock can be dropped in mid-test, before the last read.
  auto other = std::make_unique<testing_support::SaveLockHolder>(dir.File("prefs.sqlite"));
  ASSERT_TRUE(other->Holding());
  auto r = Velmora({"autoplay", "--data-dir", dir.Path()});
  EXPECT_EQ(r.rc, 1);
  EXPECT_NE(r.err.find("is locked by another program"), std::string::npos) << r.err;
  auto p = Velmora({"prefs", "--data-dir", dir.Path()});
  // Even plain reading fails here, whereas a held data directory lock lets it through.
  EXPECT_EQ(p.rc, 1);
  other.reset();
  engine::KeyValueStore::SetLockWaitMs(was);
  EXPECT_EQ(MovedAsideFiles(dir), 0);
  EXPECT_NE(Velmora({"prefs", "--data-dir", dir.Path()}).out.find("61012"), std::string::npos);
}

TEST(SaveCommands, AutoplayWhoseSavesFailExitsOneAndKeepsTheOldSave) {
  TempDir dir;
  ASSERT_EQ(Velmora({"prefs", "set", "MoneyNum=61012", "--data-dir", dir.Path()}).rc, 0);
  FaultyVfs vfs;
  // Set only after the balance is stored, so there is an old save to keep.
  vfs.Set(FaultyVfs::Fault::DiskFull);
  auto r = Velmora({"autoplay", "--races", "2", "--seed", "3", "--data-dir", dir.Path()});
  EXPECT_EQ(r.rc, 1);
  EXPECT_EQ(Lines(r.out).size(), 2u);  // the races were played
  EXPECT_NE(r.err.find("the progress of this run could not be saved"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("database or disk is full"), std::string::npos) << r.err;
  vfs.Set(FaultyVfs::Fault::None);
  EXPECT_EQ(MovedAsideFiles(dir), 0);
  // The quotes make the whole value match, not just a part of a longer number.
  EXPECT_NE(Velmora({"prefs", "--data-dir", dir.Path()}).out.find("\"61012\""), std::string::npos);
}

TEST(SaveCommands, HostileSavedValuesStillGiveARaceThatEndsAndPays) {
  TempDir dir;
  {
    // The block ends this store before the game opens the same file.
    engine::KeyValueStore s;
    ASSERT_TRUE(s.Open(dir.File("prefs.sqlite")));
    s.SetInt("Level", 1000000);
    s.SetInt("NeedZANum", 1000000);
    s.SetFloat("ZAdis", std::numeric_limits<float>::infinity());
    s.SetInt("Count障碍解锁顺序", -5);
    s.SetInt("TRACK", INT32_MAX);
    // Read as 1000 despite the comma: the balance sum below starts from that figure.
    s.SetString("MoneyNum", "1,000");
    ASSERT_TRUE(s.Flush());
  }
  auto r = Velmora({"autoplay", "--races", "3", "--seed", "4", "--data-dir", dir.Path()});
  ASSERT_EQ(r.rc, 0) << r.err;
  auto lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 3u);
  long long paid = 0, levelUps = 0, meta = 0;
  for (const auto& line : lines) {
    // The saved level of 1000000 comes out as 25 in each race.
    EXPECT_EQ(Field(line, "level"), "25");
    EXPECT_LE(std::stoi(Field(line, "ai_racers")), 15);
    paid += std::stoll(Field(line, "coins_paid"));
    levelUps += std::stoll(Field(line, "levelup_paid"));
    // Between races the autopilot collects the idle income and spends on upgrades and skins.
    meta += std::stoll(Field(line, "idle_paid")) - std::stoll(Field(line, "spent"));
  }
  EXPECT_GT(paid, 0);  // the results screens pay (a revive the autopilot declines pays nothing)
  // With 300 paid, 50 for level-ups, 20 idle and 120 spent, the last balance must be 1000 + 300 +
  // 50 - 100 = 1250. It is a quoted string: substr drops the opening quote and stoll stops at the
  // closing one.
  EXPECT_EQ(std::stoll(Field(lines.back(), "balance").substr(1)), 1000 + paid + levelUps + meta);
  // What the game did not write stays as it was; what it wrote is in range.
  engine::KeyValueStore s;
  s.Open(dir.File("prefs.sqlite"), engine::KeyValueStore::Mode::Inspect);
  EXPECT_EQ(s.GetInt("NeedZANum"), 1000000);
  EXPECT_LE(s.GetInt("AINum"), 15);
}

TEST(SaveCommands, AutoplayHandsOutEachLineWhenItsRaceEnds) {
  TempDir dir;
  std::string out, err;
  std::vector<std::string> streamed;
  // Calls app::Run directly because the Velmora helper has no parameter for a line callback.
  int rc = app::Run({"autoplay", "--races", "3", "--seed", "7", "--data-dir", dir.Path()}, out, err,
                    [&](const std::string& line) { streamed.push_back(line); });
  EXPECT_EQ(rc, 0) << err;
  ASSERT_EQ(streamed.size(), 3u);
  // Lines given to the callback are not collected in the output as well.
  EXPECT_EQ(out, "");
  for (size_t i = 0; i < streamed.size(); ++i) {
    EXPECT_EQ(streamed[i].back(), '\n');
    // Races count from 1, so the line at index 0 must be race 1; this also checks their order.
    EXPECT_EQ(Field(streamed[i], "race"), std::to_string(i + 1));
  }
}
