// The lenient invariant number reading behind the INI getters.
#include "framework/config/KXNumberParse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

namespace {

// Checks the number readers on text alone, without a world or any shared state. A refused text
// gives an empty optional, which lets the caller choose its own default. Int and Long take the
// lenient forms within their ranges, the floating readers take the same forms and more, and
// IntPlain takes little beyond digits, a leading sign and outer blanks.
TEST(KXNumberParse, IntegerForms) {
  // One sign is allowed, in front, behind or as parentheses, so (12) is -12 but (-12) is refused.
  // Commas may stand anywhere after the first digit: 1,0,0 is 100. The exponent is applied before
  // the test for a whole number, so 150e-1 is 15 while 15e-1, being 1.5, is refused.
  struct Case {
    const char* text;
    std::optional<std::int32_t> expected;
  } cases[] = {
      {"0", 0},
      {"  12  ", 12},
      {"+12", 12},
      {"-12", -12},
      {"12-", -12},
      {"12+", 12},
      {"(12)", -12},
      {"(12", std::nullopt},
      {"12)", std::nullopt},
      {"(-12)", std::nullopt},
      {"-12-", std::nullopt},
      {"1,000", 1000},
      {"1,0,0", 100},
      {",100", std::nullopt},
      {"5.00", 5},
      {"5.", 5},
      {".0", 0},
      {"5.5", std::nullopt},
      {"1e3", 1000},
      {"1.5E1", 15},
      {"15e-1", std::nullopt},
      {"150e-1", 15},
      {"1e", std::nullopt},
      {"\xC2\xA4" "12", 12},
      {"12\xC2\xA4", 12},
      {"-\xC2\xA4 12", -12},
      {"2147483647", 2147483647},
      {"-2147483648", std::numeric_limits<std::int32_t>::min()},
      {"2147483648", std::nullopt},
      {"00000000000000000000000000042", 42},
      {"1e400", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"-", std::nullopt},
      {".", std::nullopt},
      {"abc", std::nullopt},
      {"1 2", std::nullopt},
      {"0x10", std::nullopt},
      {"1_000", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(KXNumberParse::Int(c.text), c.expected) << "text: " << c.text;
}

TEST(KXNumberParse, LongRange) {
  EXPECT_EQ(KXNumberParse::Long("9,223,372,036,854,775,807"), std::numeric_limits<std::int64_t>::max());
  // The lowest value has no positive counterpart in 64 bits, so negating a parsed positive number
  // would not reach it.
  EXPECT_EQ(KXNumberParse::Long("-9223372036854775808"), std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(KXNumberParse::Long("9223372036854775808"), std::nullopt);
  EXPECT_EQ(KXNumberParse::Long("99999999999999999999"), std::nullopt);
  EXPECT_EQ(KXNumberParse::Long("3000000000"), 3000000000LL);
}

TEST(KXNumberParse, FloatingForms) {
  // Too large a number becomes infinity and too small a one becomes zero, where the integer
  // readers refuse what does not fit.
  struct Case {
    const char* text;
    double expected;
  } cases[] = {
      {"1.5", 1.5},     {" -1.5 ", -1.5},   {"(1.5)", -1.5},  {"1,234.5", 1234.5}, {".5", 0.5},
      {"1e-3", 0.001},  {"2.5E+2", 250.0},  {"1.5-", -1.5},   {"\xC2\xA4" "3", 3}, {"0.1", 0.1},
      {"1e400", INFINITY}, {"-1e400", -INFINITY}, {"1e-400", 0.0}, {"Infinity", INFINITY}, {"-infinity", -INFINITY},
  };
  for (const auto& c : cases) {
    auto v = KXNumberParse::Double(c.text);
    ASSERT_TRUE(v) << c.text;
    EXPECT_EQ(*v, c.expected) << c.text;
  }
  // NaN is not equal to itself, so it cannot stand in the table above.
  EXPECT_TRUE(std::isnan(*KXNumberParse::Double("NaN")));
  for (const char* bad : {"", "abc", "1.2.3", "1e", "--1", "1 .5", "e5"})
    EXPECT_EQ(KXNumberParse::Double(bad), std::nullopt) << bad;
  EXPECT_EQ(KXNumberParse::Float("0.1"), 0.1f);
  // 1e39 fits a double but lies above the largest float, about 3.4e38.
  EXPECT_EQ(KXNumberParse::Float("1e39"), std::numeric_limits<float>::infinity());
  // A long digit string still rounds correctly.
  EXPECT_EQ(KXNumberParse::Double("0.1000000000000000055511151231257827021181583404541015625"), 0.1);
}

TEST(KXNumberParse, PlainIntegerStyle) {
  EXPECT_EQ(KXNumberParse::IntPlain(" -3 "), -3);
  EXPECT_EQ(KXNumberParse::IntPlain("+2"), 2);
  // The first four texts are numbers to the lenient reader and are refused only in this style.
  for (const char* bad : {"1,000", "1.0", "(1)", "1-", "true", "", "2147483648"})
    EXPECT_EQ(KXNumberParse::IntPlain(bad), std::nullopt) << bad;
}

}  // namespace
