// KXDateTool, KXEnum, KXFormat, KXStringExtension, KXMd5, KXSha1 and KXMacro.
#include <gtest/gtest.h>

#include <chrono>

#include "engine/clock/WallClock.h"
#include "engine/digest/Digest.h"
#include "framework/config/KXDateTool.h"
#include "framework/config/KXDigests.h"
#include "framework/config/KXEnum.h"
#include "framework/config/KXFormat.h"
#include "framework/config/KXLang.h"
#include "framework/config/KXMacro.h"
#include "framework/config/KXStringExtension.h"
#include "tests/support/TestWorld.h"

namespace {

// Checks the date, enum, format, substring and digest helpers by comparing their results with
// fixed literals. At builds the DateTime values that the date tests compare against; it
// dereferences the result of FromParts directly, so its callers must pass a real calendar date and
// time. Only the wall clock test builds a TestWorld and sets the clock; the other tests pass
// values straight to the static helpers and share no variables.
engine::DateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
  return *engine::DateTime::FromParts(y, mo, d, h, mi, s, ms);
}

TEST(KXDateTool, Formats) {
  auto dt = At(2026, 3, 5, 7, 4, 9);
  EXPECT_EQ(KXDateTool::ToStringDateTime(dt), "2026-03-05 07:04:09");
  EXPECT_EQ(KXDateTool::ToStringMSDateTime(dt), "2026-03-05 07:04:09.000");
  EXPECT_EQ(KXDateTool::ToStringMSDateTime(At(2026, 3, 5, 7, 4, 9, 42)), "2026-03-05 07:04:09.042");
  EXPECT_EQ(KXDateTool::ToStringDate(dt), "2026-03-05");
  // Year 1 is padded to four digits by yyyy, while single M, d and h add no zero. Hour 23 becomes
  // 11 under h with tt giving PM, and stays 23 under HH. The quoted word and the escaped h are
  // copied as text.
  EXPECT_EQ(KXDateTool::ToString(At(1, 1, 1, 23, 5), "yyyy/M/d h:mm tt 'at' HH\\h"), "0001/1/1 11:05 PM at 23h");
  EXPECT_EQ(KXDateTool::DateOnly(dt), At(2026, 3, 5));
}

TEST(KXDateTool, ParsingIsLenientAndFailsClearly) {
  struct Case {
    const char* text;
    engine::DateTime expected;
  } cases[] = {
      {"2026-03-05 07:04:09", At(2026, 3, 5, 7, 4, 9)},
      {" 2026-3-5   7:04:09 ", At(2026, 3, 5, 7, 4, 9)},
      {"2026-03-05T07:04:09.5", At(2026, 3, 5, 7, 4, 9, 500)},
      {"2026-03-05", At(2026, 3, 5)},
      {"2026/03/05 7:04 PM", At(2026, 3, 5, 19, 4)},
      {"2024-02-29 00:00:00", At(2024, 2, 29)},
  };
  // Extra spaces, one-digit parts, slashes and a T separator are accepted. A missing time means
  // midnight, 7:04 PM becomes 19:04, and .5 is read as a fraction of a second, so it gives 500 ms
  // and not 5.
  for (const auto& c : cases) EXPECT_EQ(KXDateTool::ParseDateTime(c.text), c.expected) << c.text;
  EXPECT_EQ(KXDateTool::ParseMsDateTime("2026-03-05 07:04:09.123"), At(2026, 3, 5, 7, 4, 9, 123));
  EXPECT_EQ(KXDateTool::ParseDate("2026-03-05"), At(2026, 3, 5));
  EXPECT_EQ(KXDateTool::Parse("05.03.2026", "dd.MM.yyyy"), At(2026, 3, 5));
  // The 30th of February shows that days are checked against their month, and the trailing x that
  // leftover text is refused even after a valid date and time.
  for (const char* bad : {"", "yesterday", "2026-02-30", "2026-03-05 25:00", "2026-13-01", "2026-03-05 07:04 x"})
    EXPECT_THROW(KXDateTool::ParseDateTime(bad), engine::DateTimeFormatError) << bad;
}

TEST(KXDateTool, NowComesFromTheWallClock) {
  testing_support::TestWorld w;
  // The offset of 60 minutes moves 07:04:09 UTC to 08:04:09, so the test would fail if Now ignored
  // the offset.
  engine::WallClock::SetUtcOffsetMinutes(60);
  engine::WallClock::Set(std::chrono::system_clock::time_point(std::chrono::seconds(1772694249)));  // 2026-03-05 07:04:09 UTC
  EXPECT_EQ(KXDateTool::Now(), At(2026, 3, 5, 8, 4, 9));
  EXPECT_EQ(KXDateTool::NowDateTimeString(), "2026-03-05 08:04:09");
}

TEST(KXEnum, NamesNumbersAndErrors) {
  EXPECT_EQ(KXEnum::EnumFromString<LangType>("CN"), LangType::cn);
  // Surrounding spaces are dropped, and the name is matched without the underscore, which the
  // enumerator needs because auto is a C++ keyword.
  EXPECT_EQ(KXEnum::EnumFromString<LangType>(" auto "), LangType::auto_);
  EXPECT_EQ(KXEnum::EnumFromString<LangType>("4"), LangType::en);
  EXPECT_THROW(KXEnum::EnumFromString<LangType>("english"), KXEnumError);
  EXPECT_THROW(KXEnum::EnumFromString<LangType>(""), KXEnumError);
  // This check is case-sensitive although EnumFromString accepts "CN", so a false answer does not
  // mean that parsing would throw.
  EXPECT_FALSE(KXEnum::HasEnumFromString<LangType>("CN"));
  EXPECT_TRUE(KXEnum::HasEnumFromString<LangType>("cn"));
  EXPECT_EQ(KXEnum::EnumToString(LangType::auto_), "auto");
  // A value without a name is written as its number instead of throwing.
  EXPECT_EQ(KXEnum::EnumToString(static_cast<LangType>(99)), "99");
  EXPECT_EQ(KXEnum::EnumToInt(LangType::th), 17);
  EXPECT_EQ(KXEnum::EnumFromInt<LangType>(3), LangType::tw);
}

TEST(KXFormat, JoinsWithNullForNullObjects) {
  std::optional<std::string> file = "x.cpp";
  int line = 12;
  const char* nullText = nullptr;
  std::shared_ptr<int> none;
  EXPECT_EQ(KXFormat::Format(file, line, 1, nullptr, "a"), "1, null, a");
  EXPECT_FALSE(file.has_value());
  EXPECT_EQ(line, 0);
  // A null character pointer and an empty shared_ptr both print as null, and a bool prints with a
  // capital letter.
  EXPECT_EQ(KXFormat::Format3(file, line, 1.5, true, nullText, none, std::string("s")), "1.5, True, null, null, s");
  // The 3 does not appear in the output, and the float keeps its short form instead of showing the
  // digits gained by widening to double.
  EXPECT_EQ(KXFormat::MyFormat(file, line, 3, 0.1f), "0.1");
  EXPECT_EQ(KXFormat::Format(file, line), "");
  KXFormat::FGF分隔符 sep('[', ']');
  EXPECT_EQ(sep.mLeft, '[');
  EXPECT_EQ(sep.mRight, ']');
}

TEST(KXStringExtension, SubstringByCharacters) {
  // The second index is exclusive: 1 to 4 takes the characters at 1, 2 and 3.
  EXPECT_EQ(KXStringExtension::kxexSubstringTwoIndex("abcdef", 1, 4), "bcd");
  EXPECT_EQ(KXStringExtension::kxexSubstringTwoIndex("abcdef", 2, 2), "");
  // Each of these characters takes three bytes in UTF-8, so indexes counted in bytes would cut
  // inside the first one.
  EXPECT_EQ(KXStringExtension::kxexSubstringTwoIndex("中文字符", 1, 3), "文字");
  // Reversed, too large and negative indexes throw; they are neither swapped nor clamped.
  EXPECT_THROW(KXStringExtension::kxexSubstringTwoIndex("abc", 2, 1), std::out_of_range);
  EXPECT_THROW(KXStringExtension::kxexSubstringTwoIndex("abc", 0, 4), std::out_of_range);
  EXPECT_THROW(KXStringExtension::kxexSubstringTwoIndex("abc", -1, 1), std::out_of_range);
}

TEST(KXDigests, KnownVectors) {
  struct Case {
    const char* input;
    const char* md5;
    const char* sha1;
  } cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72", "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6",
       "2fd4e1c67a2d28fced849ee1bb76e7391b93eb12"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(KXMd5::ComputeMd5LowerCase(c.input), c.md5) << c.input;
    EXPECT_EQ(KXSha1::ComputeSha1LowerCase(c.input), c.sha1) << c.input;
  }
  // The byte overload must give the same digest as the text overload for the same three bytes.
  EXPECT_EQ(KXMd5::ComputeMd5LowerCase(KXBytes{'a', 'b', 'c'}), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(KXMacro::GetMBML模板单目录(), "GOOGLE");
}

TEST(KXDigests, Base64) {
  struct Case {
    const char* plain;
    const char* encoded;
  } cases[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"}};
  for (const auto& c : cases) {
    EXPECT_EQ(engine::Digest::Base64Encode(c.plain), c.encoded);
    EXPECT_EQ(engine::Digest::Base64Decode(c.encoded), c.plain);
  }
  EXPECT_EQ(engine::Digest::Base64Decode(" Zm9v\nYmFy "), "foobar");
  // Malformed input gives nullopt, not an exception: a length that is no multiple of four, data
  // after padding, too much padding, or a character outside the alphabet.
  for (const char* bad : {"Zm9", "Zm=v", "Z===", "Zm9v!A==", "===="})
    EXPECT_EQ(engine::Digest::Base64Decode(bad), std::nullopt) << bad;
}

}  // namespace
