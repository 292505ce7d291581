// KXIni: the reader's rules, the writer's text, typed getters and setters, the file forms and the errors.
#include "framework/config/KXIni.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "engine/device/Device.h"
#include "framework/config/KXFile.h"
#include "framework/core/KXLog.h"
#include "tests/support/TestWorld.h"

namespace {

using testing_support::TestWorld;

// Drives KXIni from text to sections and back, then through typed values, files and resources.
// Most tests fill an object with OpenFromString or SetValue and look at the result through the
// getters, the section map or ToString. This helper reads with a marker as the default, so a pair
// that does not exist can be told from one with an empty value. Tests that touch the data
// directory, the dialogs or the resources create a TestWorld first.
std::string Get(const KXIni& ini, const std::string& section, const std::string& key) {
  return ini.GetStringWithSection(section, key, "<missing>");
}

struct ReadCase {
  const char* text;
  const char* section;
  const char* key;
  const char* value;  // "<missing>" when the pair must not exist
};

// Outer blanks are trimmed before escapes are resolved, which is how the spaces written as \@
// survive at the ends of a value. The first = splits the line, so a=b=c gives the value b=c. An
// escape that is not known leaves the backslash and drops the character after it: a\tb is read as
// a, backslash, b. A # starts a comment only at the head of a line, so "v # c" stays whole.
TEST(KXIniRead, LinesBecomePairsByTheRules) {
  const ReadCase cases[] = {
      {"  a = 1 ", "DEFAULT", "a", "1"},
      {"[ S ]\nk=v", "S", "k", "v"},
      {"x=\\@y\\@", "DEFAULT", "x", " y "},
      {"x=a\\nb", "DEFAULT", "x", "a\nb"},
      {"x=a\\\\b", "DEFAULT", "x", "a\\b"},
      {"x=a\\tb", "DEFAULT", "x", "a\\b"},
      {"k=v # c", "DEFAULT", "k", "v # c"},
      {"key=", "DEFAULT", "key", ""},
      {"a=b=c", "DEFAULT", "a", "b=c"},
      {"k\\@1 = v", "DEFAULT", "k 1", "v"},
      {"#a=1", "DEFAULT", "#a", "<missing>"},
      {"//a=1", "DEFAULT", "//a", "<missing>"},
      {";a=1", "DEFAULT", ";a", "<missing>"},
      {"\t  # a=1", "DEFAULT", "# a", "<missing>"},
      {"a=1\r\nb=2\rc=3\nd=4", "DEFAULT", "c", "3"},
      {"a=1\r\nb=2\rc=3\nd=4", "DEFAULT", "d", "4"},
      {"[S]\na=1\n[T]\nb=2\n[S]\nc=3", "S", "c", "3"},
      {"Key=1", "DEFAULT", "key", "<missing>"},
      {"\xE3\x80\x80k=\xE4\xB8\xAD\xE6\x96\x87\xE3\x80\x80", "DEFAULT", "k", "\xE4\xB8\xAD\xE6\x96\x87"},
      // A backslash takes the whole character after it, however many bytes it has.
      {"x=a\\中b", "DEFAULT", "x", "a\\b"},
      {"x=\\中", "DEFAULT", "x", "\\"},
      {"x=\\é\\😀!", "DEFAULT", "x", "\\\\!"},
      {"\\中k=v", "DEFAULT", "\\k", "v"},
  };
  for (const auto& c : cases) {
    // A new object for each case keeps the pairs of one text out of the next.
    KXIni ini;
    ini.OpenFromString(c.text);
    EXPECT_EQ(Get(ini, c.section, c.key), c.value) << "text: " << c.text;
  }
}

// A line with an empty key or without = stores no pair, yet it still brings DEFAULT into being, so
// HasContent is true while the section is empty.
TEST(KXIniRead, SkippedLinesStillCreateTheirSection) {
  for (const char* text : {"=5", "novalue", "  = 5"}) {
    KXIni ini;
    ini.OpenFromString(text);
    ASSERT_TRUE(ini.HasContent()) << text;
    ASSERT_NE(ini.Sections().Find("DEFAULT"), nullptr) << text;
    EXPECT_TRUE(ini.Sections().Find("DEFAULT")->Empty()) << text;
  }
  // Comments and blank lines are passed over earlier than that and leave no section behind.
  KXIni empty;
  empty.OpenFromString("# only a comment\n\n   \n");
  EXPECT_FALSE(empty.HasContent());
}

TEST(KXIniRead, OrderOfFirstInsertionIsKept) {
  KXIni ini;
  // z stands before any header and so opens DEFAULT first. The second [B] continues the existing
  // section, which puts a behind q and p instead of starting a new B.
  ini.OpenFromString("z=1\n[B]\nq=1\np=2\n[A]\nx=1\n[B]\na=3");
  std::vector<std::string> sections, keysOfB;
  for (auto& [name, sec] : ini.Sections()) sections.push_back(name);
  for (auto& [k, v] : *ini.Sections().Find("B")) keysOfB.push_back(k);
  EXPECT_EQ(sections, (std::vector<std::string>{"DEFAULT", "B", "A"}));
  EXPECT_EQ(keysOfB, (std::vector<std::string>{"q", "p", "a"}));
  // Overwriting a value keeps the place of its key: q is still the first entry of B.
  ini.SetValue("B", "q", "changed");
  EXPECT_EQ(ini.Sections().Find("B")->begin()->second, "changed");
}

struct ErrorCase {
  const char* text;
  const char* message;  // part of the error message; empty: any
  const char* keptKey;  // a key of DEFAULT read before the bad line
};

// Pairs are stored while the text is read, so a=1 survives the exception and the lines after the
// bad one are never reached. A repeated key is an error even when its section was closed and
// opened again in between. A backslash with nothing after it is an error in a value and in a key;
// k\=v counts as such because the line is split at = before escapes are resolved.
TEST(KXIniRead, BadTextStopsWithAnErrorAndKeepsWhatWasRead) {
  const ErrorCase cases[] = {
      {"a=1\ncount=1\ncount=2\nlater=3", "重复键 [DEFAULT][count]", "a"},
      {"a=1\n[S]\nk=1\n[S]\nk=2", "重复键 [S][k]", "a"},
      {"a=1\n[]\nb=2", "", "a"},
      {"a=1\n[S\nb=2", "", "a"},
      {"a=1\n[ ]\nb=2", "", "a"},
      {"a=1\nb=x\\", "", "a"},
      {"a=1\nk\\=v", "", "a"},
  };
  for (const auto& c : cases) {
    KXIni ini;
    try {
      ini.OpenFromString(c.text);
      // Without this line a text that is wrongly accepted would pass unnoticed, since the catch
      // block would not run.
      ADD_FAILURE() << "no error for: " << c.text;
    } catch (const KXIniError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
    // In the first case count=1 is also stored before count=2 fails, but only the key named in the
    // table is checked.
    EXPECT_EQ(Get(ini, "DEFAULT", c.keptKey), "1") << c.text;
    EXPECT_EQ(Get(ini, "DEFAULT", "b"), "<missing>") << c.text;
    EXPECT_EQ(Get(ini, "DEFAULT", "later"), "<missing>") << c.text;
  }
}

TEST(KXIniWrite, TextOfTheWriter) {
  KXIni ini;
  ini.SetValue("S", "k", "v");
  ini.OpenFromString("");  // Open clears
  EXPECT_FALSE(ini.HasContent());

  KXIni a;
  // The line without = creates DEFAULT with no pairs, which is the state that the writer has to
  // leave out.
  a.OpenFromString("novalue\n[S]\nk=v");  // empty DEFAULT: no header, no empty line before [S]
  EXPECT_EQ(a.ToString(), "[S]\nk=v\n\n");

  KXIni b;
  b.SetValue("x", "1");
  b.SetValue("y", "2");
  b.SetValue("E", "z", "");
  b.SetValue("F", "w", "3");
  // The argument is built before the object is cleared, so b reads back its own text. The pairs of
  // DEFAULT come without a header, each section ends with an empty line, and the empty value of z
  // survives the trip.
  b.OpenFromString(b.ToString());
  EXPECT_EQ(b.ToString(), "x=1\ny=2\n\n[E]\nz=\n\n[F]\nw=3\n\n");

  KXIni empty;
  // A named section is written even when it has no pairs, unlike an empty DEFAULT.
  empty.OpenFromString("[Only]");
  EXPECT_EQ(empty.ToString(), "[Only]\n\n");
}

TEST(KXIniWrite, HashKeysAreRefusedWithAWarning) {
  testing_support::LogCapture log;
  // The switch is global, so it is on just for the three calls and then turned off again.
  KXLog::SetEnabled(true);
  KXIni ini;
  ini.SetValue("#x", "1");
  // The key is refused before its section is made, which is why S must not exist afterwards.
  ini.SetValue("S", "#y", 5);
  // A null section name stands for DEFAULT.
  ini.SetValue(nullptr, "ok", "1");
  KXLog::SetEnabled(false);
  EXPECT_FALSE(ini.ContainsKey("#x"));
  EXPECT_FALSE(ini.Sections().Find("S"));
  EXPECT_TRUE(ini.ContainsKey("DEFAULT", "ok"));
  EXPECT_EQ(log.Count("#开头的INI行被当作注释，SetValue没有效果"), 2);
}

// The integer getter accepts a fraction only when it is zero: 5.00 gives 5, while 2.5 falls back
// to the default 7. 3000000000 is beyond 32 bits, so GetInt gives the default and GetLong gives
// the number. Text that cannot be read and a missing key end in the same default.
TEST(KXIniGetters, LenientNumbersAndTheirDefaults) {
  KXIni ini;
  ini.OpenFromString(
      "n=1,000\nbad=abc\nneg=(42)\ntrail=42-\nfrac=5.00\nhalf=2.5\nexp=1.5e3\ncur=\xC2\xA4 12\n"
      "big=3000000000\nb2=2\nbtrue=true\nb0=0\nbneg= -3 \n");
  struct IntCase {
    const char* key;
    int expected;
  } ints[] = {{"n", 1000},  {"bad", 7},  {"none", 7}, {"neg", -42}, {"trail", -42}, {"frac", 5},
              {"half", 7},  {"exp", 1500}, {"cur", 12}, {"big", 7}};
  for (auto& c : ints) EXPECT_EQ(ini.GetInt(c.key, 7), c.expected) << c.key;
  EXPECT_EQ(ini.GetLong("big", 0), 3000000000LL);
  EXPECT_DOUBLE_EQ(ini.GetDouble("half", 0), 2.5);
  EXPECT_DOUBLE_EQ(ini.GetDouble("n", 0), 1000.0);
  EXPECT_DOUBLE_EQ(ini.GetDouble("bad", -1), -1.0);
  EXPECT_FLOAT_EQ(ini.GetFloat("exp", 0), 1500.f);
  // Every plain integer other than zero counts as true, as 2 and -3 show.
  EXPECT_TRUE(ini.GetBool("b2", false));
  EXPECT_FALSE(ini.GetBool("btrue", false));  // not an integer: the default
  EXPECT_TRUE(ini.GetBool("btrue", true));
  EXPECT_FALSE(ini.GetBool("b0", true));
  EXPECT_TRUE(ini.GetBool("bneg", false));
  EXPECT_FALSE(ini.GetBool("n", false));  // "1,000" is not plain integer text
}

TEST(KXIniGetters, TypedValuesRoundTrip) {
  KXIni ini;
  auto dt = *engine::DateTime::FromParts(2026, 3, 5, 7, 4, 9);
  KXBytes bytes = {0, 1, 2, 250, 255};
  ini.SetValue("S", "b", true);
  ini.SetValue("S", "i", -12);
  // This is 2^53 + 1, which a double cannot hold, so a detour through floating point on the way
  // out or back would change it.
  ini.SetValue("S", "l", std::int64_t{9007199254740993});
  ini.SetValue("S", "d", 0.1);
  // The float is written by its own shortest text; widened to double first, it would show digits
  // beyond 0.1.
  ini.SetValue("S", "f", 0.1f);
  ini.SetValue("S", "big", 1e20);
  ini.SetValue("S", "small", 1e-5);
  ini.SetValue("S", "bytes", bytes);
  ini.SetValue("S", "dt", dt);
  EXPECT_EQ(Get(ini, "S", "b"), "1");
  EXPECT_EQ(Get(ini, "S", "i"), "-12");
  EXPECT_EQ(Get(ini, "S", "d"), "0.1");
  EXPECT_EQ(Get(ini, "S", "f"), "0.1");
  EXPECT_EQ(Get(ini, "S", "big"), "1E+20");
  EXPECT_EQ(Get(ini, "S", "small"), "1E-05");
  // Five bytes make eight Base64 characters, the last of them padding.
  EXPECT_EQ(Get(ini, "S", "bytes"), "AAEC+v8=");
  // The month comes first, with two digits for each part, and the hour is on the 24-hour clock.
  EXPECT_EQ(Get(ini, "S", "dt"), "03/05/2026 07:04:09");

  KXIni back;
  back.OpenFromString(ini.ToString());
  EXPECT_TRUE(back.GetBool("S", "b", false));
  EXPECT_EQ(back.GetInt("S", "i", 0), -12);
  EXPECT_EQ(back.GetLong("S", "l", 0), 9007199254740993LL);
  EXPECT_DOUBLE_EQ(back.GetDouble("S", "d", 0), 0.1);
  EXPECT_FLOAT_EQ(back.GetFloat("S", "f", 0), 0.1f);
  EXPECT_EQ(back.GetBytes("S", "bytes"), bytes);
  EXPECT_EQ(back.GetDateTime("S", "dt"), dt);
}

TEST(KXIniGetters, BytesAndDateTimeDefaults) {
  KXIni ini;
  // abc has three characters and Base64 needs groups of four, so it cannot be decoded. Blanks
  // around the parts of a date are accepted, a time alone gets the date 1/1/1, and month 13 fails.
  ini.OpenFromString("notb64=abc\nwhen=  3 / 5 / 2026   7:04:09 \ntimeonly=07:04\nbad=13/45/2026");
  EXPECT_TRUE(ini.GetBytes("notb64").empty());
  EXPECT_EQ(ini.GetBytes("DEFAULT", "notb64", KXBytes{9}), KXBytes{9});
  EXPECT_TRUE(ini.GetBytes("missing").empty());
  EXPECT_EQ(ini.GetDateTime("when"), *engine::DateTime::FromParts(2026, 3, 5, 7, 4, 9));
  EXPECT_EQ(ini.GetDateTime("timeonly"), *engine::DateTime::FromParts(1, 1, 1, 7, 4));
  EXPECT_EQ(ini.GetDateTime("bad"), engine::DateTime::MinValue());
  EXPECT_EQ(ini.GetDateTime("missing"), engine::DateTime::MinValue());
  // The forms for "DEFAULT" take a default too.
  const engine::DateTime noon = *engine::DateTime::FromParts(2020, 1, 2, 12, 0);
  for (const char* key : {"bad", "missing"}) {
    EXPECT_EQ(ini.GetDateTime(key, noon), noon) << key;
    // The text of "bad" is there for the date check, so the bytes check uses "notb64" in its
    // place. Comparing with a std::string compares the characters and not the pointers.
    EXPECT_EQ(ini.GetBytes(key == std::string("bad") ? "notb64" : key, KXBytes{9}), KXBytes{9}) << key;
  }
  EXPECT_EQ(ini.GetDateTime("when", noon), *engine::DateTime::FromParts(2026, 3, 5, 7, 4, 9));
  // The decoder itself throws; it is the getters that turn undecodable text into the default.
  EXPECT_THROW(KXIni::ByteArrayDecode("a=b="), KXIniError);
  EXPECT_EQ(KXIni::ByteArrayDecode(KXIni::ByteArrayEncode({'h', 'i'})), (KXBytes{'h', 'i'}));
}

TEST(KXIniFiles, WritesOnlyAbsolutePathsWithAByteOrderMark) {
  TestWorld w;
  KXIni ini;
  ini.SetValue("k", "中文");
  // A path that is not absolute is passed over without an exception and without a file.
  ini.WriteToFullPath("data.ini");
  EXPECT_FALSE(engine::Files::Exists("data.ini"));
  // Lengths and places are counted in characters: three characters are no drive path, whatever their bytes.
  ini.WriteToFullPath("C:中");
  EXPECT_FALSE(engine::Files::Exists("C:中"));
  // EXPECT lets the test go on after a failure, so this removes the file from the working
  // directory should one have been written.
  std::remove("C:中");
  std::string path = w.DataDir() + "/data.ini";
  ini.WriteToFullPath(path);
  auto bytes = engine::Files::ReadAll(path);
  // Stops the test here when the file is missing, before the empty result would be dereferenced.
  ASSERT_TRUE(bytes);
  EXPECT_EQ(*bytes, "\xEF\xBB\xBFk=中文\n\n");

  KXIni back;
  back.OpenFromFullPath(path);
  EXPECT_EQ(back.GetString("k", ""), "中文");
  EXPECT_EQ(back.Sections().begin()->first, "DEFAULT");  // the mark is not part of the first key

  // Opening a missing file does not throw, but it still clears the pairs of the previous open.
  back.OpenFromFullPath(w.DataDir() + "/missing.ini");
  EXPECT_FALSE(back.HasContent());

  ini.WriteToSaveDir("saved.ini");
  back.OpenFromSaveDir("saved.ini");
  EXPECT_EQ(back.GetString("k", ""), "中文");
}

TEST(KXIniFiles, ARelativeDataDirectoryStillTakesTheSaves) {
  // The data directory named relative to the working directory, as `--data-dir saves` would.
  testing_support::TempDir dir;
  const std::string relative = std::filesystem::relative(dir.Path()).string();
  // Makes sure that the option really is relative; otherwise the checks below would prove nothing.
  ASSERT_NE(relative.front(), '/');
  TestWorld w(TestWorld::Options{relative});
  EXPECT_EQ(engine::Device::DataDir().front(), '/');
  // Compares the directories on disk and not their spelling, which may differ through links.
  EXPECT_TRUE(std::filesystem::equivalent(engine::Device::DataDir(), dir.Path()));
  KXIni ini;
  ini.SetValue("k", "v");
  ini.WriteToSaveDir("saved.ini");
  EXPECT_TRUE(engine::Files::Exists(dir.File("saved.ini")));
  KXIni back;
  back.OpenFromSaveDir("saved.ini");
  EXPECT_EQ(back.GetString("k", ""), "v");
}

TEST(KXIniFiles, AFailedWriteShowsAMessageAndThrows) {
  TestWorld w;
  KXIni ini;
  ini.SetValue("k", "v");
  // The missing parent directories are not created, so the write must fail.
  std::string path = w.DataDir() + "/no/such/dir/x.ini";
  EXPECT_THROW(ini.WriteToFullPath(path), KXIniError);
  // ASSERT guards the index below, which needs at least one entry.
  ASSERT_EQ(w.E().Dialog().ShownLog().size(), 1u);
  EXPECT_EQ(w.E().Dialog().ShownLog()[0].message, "写出出错, path=" + path);
}

TEST(KXIniFiles, PhoneOnlyFormsOnlyShowAMessage) {
  TestWorld w;
  KXIni ini;
  ini.SetValue("k", "v");
  ini.OpenFromDataPath("a.ini");
  ini.WriteToDataPath("a.ini");
  ini.WriteToResources("a.ini");
  // The refused open returns before clearing, so k is still there; a missing file in the other
  // forms would have emptied the object.
  EXPECT_EQ(ini.GetString("k", ""), "v");
  const auto& shown = w.E().Dialog().ShownLog();
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[1].message, "出错了，手机上不可写此数据 assets 目录");
  EXPECT_EQ(shown[2].message, "出错了，手机上不可写此数据资源 assets/resources 目录");
  EXPECT_FALSE(engine::Files::Exists(w.DataDir() + "/a.ini"));
}

TEST(KXIniFiles, FromResourcesReadsTextAssetsOnly) {
  TestWorld w;
  w.E().Res().AddText("Tables/T", "\xEF\xBB\xBF[S]\nk=v");
  // The name exists but holds no text, which is a different case from a name that is not
  // registered.
  w.E().Res().AddTemplate("NotText", nullptr);
  KXIni ini;
  ini.OpenFromResources("Tables/T");
  EXPECT_EQ(ini.GetStringWithSection("S", "k", ""), "v");
  // Still clears what the first table loaded, so S is gone.
  ini.OpenFromResources("NotText");
  EXPECT_FALSE(ini.HasContent());
  ini.OpenFromResources("Missing");
  EXPECT_FALSE(ini.HasContent());
}

}  // namespace
