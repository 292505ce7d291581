// KXLang: language selection from the table and the device's locale, redirects and the table's errors.
#include "framework/config/KXLang.h"

#include <gtest/gtest.h>

#include "engine/device/Device.h"
#include "framework/config/KXIni.h"
#include "tests/support/TestWorld.h"

namespace {

// Runs the static language state of KXLang against tables and device locales chosen by each test.
// The table is read on the first query or by Init, and only once until Reset, so a test sets the
// locale and registers its table before it asks anything. Because that state and the locale
// override outlive a test, the fixture resets KXLang on both sides and drops the override at the
// end, while the world with its resources is new for each test.
class KXLangTest : public ::testing::Test {
 protected:
  void SetUp() override { KXLang::Reset(); }
  void TearDown() override {
    KXLang::Reset();
    engine::Device::SetSystemLocaleOverride(std::nullopt);
  }
  void Table(const std::string& text) { world.E().Res().AddText("KXLang", text); }
  testing_support::TestWorld world;
};

TEST_F(KXLangTest, NoTableLeavesEverythingUnsetUntilRequested) {
  engine::Device::SetSystemLocaleOverride("zh_CN");
  // Without a table the locale is not consulted: zh_CN is set, yet the language stays unset.
  EXPECT_EQ(KXLang::GetLangTypeReal(), LangType::unset);
  EXPECT_FALSE(KXLang::IsCN_OR_TW());
  EXPECT_EQ(KXLang::GetString("title"), "!NOT FOUND!");
  EXPECT_FALSE(KXLang::HasString("title"));
  // An explicit request works without a table as well.
  KXLang::SetLangType(LangType::en);
  EXPECT_EQ(KXLang::GetLangType(), LangType::en);
  EXPECT_EQ(KXLang::GetLangTypeReal(), LangType::en);
  EXPECT_FALSE(KXLang::IsCN_OR_TW());
}

// Chinese splits by region or script: TW, HK and Hant give tw, other zh locales give cn. Locales
// whose language has no entry of its own, such as nl_NL, end in en, which is also the default of
// this table.
TEST_F(KXLangTest, AutoFollowsTheDeviceLocale) {
  struct Case {
    const char* locale;
    LangType expected;
  } cases[] = {
      {"zh_TW", LangType::tw}, {"zh_HK", LangType::tw}, {"zh_Hant_TW", LangType::tw}, {"zh_CN", LangType::cn},
      {"zh", LangType::cn},    {"pl_PL", LangType::en}, {"en_US", LangType::en},      {"fr_FR", LangType::fr},
      {"pt_BR", LangType::pt}, {"ja_JP", LangType::ja}, {"nl_NL", LangType::en},      {"xx", LangType::en},
  };
  for (const auto& c : cases) {
    // Detection happens once, so without a reset the second case would still see the language of
    // the first.
    KXLang::Reset();
    engine::Device::SetSystemLocaleOverride(c.locale);
    Table("default=en\n");
    EXPECT_EQ(KXLang::GetLangTypeReal(), c.expected) << c.locale;
    // GetLangType keeps reporting the request, while GetLangTypeReal reports what it was resolved
    // to.
    EXPECT_EQ(KXLang::GetLangType(), LangType::auto_) << c.locale;
  }
  // Reset clears KXLang alone; the table of the last case is still registered in the world and is
  // read again.
  KXLang::Reset();
  engine::Device::SetSystemLocaleOverride("zh_TW");
  EXPECT_TRUE(KXLang::IsCN_OR_TW());
  EXPECT_TRUE(KXLang::IsTW());
  EXPECT_FALSE(KXLang::IsCN());
}

TEST_F(KXLangTest, ExplicitRequestAfterAutoIsReported) {
  engine::Device::SetSystemLocaleOverride("en_GB");
  Table("default=en\n");
  EXPECT_EQ(KXLang::GetLangType(), LangType::auto_);
  KXLang::SetLangType(LangType::cn);
  EXPECT_EQ(KXLang::GetLangType(), LangType::cn);
  EXPECT_EQ(KXLang::GetLangTypeReal(), LangType::cn);
  EXPECT_TRUE(KXLang::IsCN_OR_TW());
}

TEST_F(KXLangTest, StringsFollowRedirectsThenTheDefault) {
  engine::Device::SetSystemLocaleOverride("zh_TW");
  Table("default=en\n[redirect]\ntw=cn\nja=ko\n[strings]\ncn.title=标题\nen.title=Title\nen.only=English only\n"
        "CN.x.y=dotted\n");
  // tw has no title of its own, so the lookup follows the redirect to cn. For "only" both come up
  // empty and the default en answers.
  EXPECT_EQ(KXLang::GetString("title"), "标题");
  EXPECT_EQ(KXLang::GetString("only"), "English only");
  EXPECT_EQ(KXLang::GetString("x.y"), "dotted");  // language name ignores case; the key is what follows the dot
  EXPECT_EQ(KXLang::GetString("nowhere"), "!NOT FOUND!");
  EXPECT_TRUE(KXLang::HasString("only"));
  EXPECT_FALSE(KXLang::HasString("x.y"));  // only the default language is consulted
  KXLang::SetLangType(LangType::ja);  // no strings of its own, redirect to ko which has none either
  EXPECT_EQ(KXLang::GetString("title"), "Title");
}

TEST_F(KXLangTest, ARedirectCycleEndsInTheDefault) {
  engine::Device::SetSystemLocaleOverride("fr_FR");
  // fr leads to de and de back to fr, so a lookup that followed redirects without a limit would
  // not return.
  Table("default=en\n[redirect]\nfr=de\nde=fr\n[strings]\nen.k=v\n");
  EXPECT_EQ(KXLang::GetString("k"), "v");
  EXPECT_EQ(KXLang::GetString("none"), "!NOT FOUND!");
}

// The first Init throws but still marks the class as initialised, so the second returns quietly
// and the language stays unset.
TEST_F(KXLangTest, BadTablesFailOnceAndKeepWhatWasLoaded) {
  struct Case {
    const char* table;
  } cases[] = {
      {"[redirect]\ntw=cn\n"},                          // no default
      {"default=english\n"},                             // unknown default
      {"default=en\n[redirect]\nxx=cn\n"},               // unknown language
      {"default=en\n[strings]\nnodot=1\n"},              // key without "."
      {"default=en\n[strings]\ncn.a=1\nCN.a=2\nen.a=3"},  // repeated key for one language
      {"default=en\n[strings]\ncn.a=1\n"},               // strings, none for the default
      {"default=en\ndefault=cn\n"},                      // a malformed INI text
      // Numbers are no language names, wherever they stand.
      {"default=99\n[strings]\n99.k=v\n"},
      {"default=4\n"},
      {"default=en\n[redirect]\n3=cn\n"},
      {"default=en\n[redirect]\ntw=2\n"},
      {"default=en\n[strings]\nen.k=v\n2.k=v\n"},
  };
  for (const auto& c : cases) {
    KXLang::Reset();
    Table(c.table);
    EXPECT_ANY_THROW(KXLang::Init()) << c.table;
    EXPECT_TRUE(KXLang::_sIsInited);
    EXPECT_NO_THROW(KXLang::Init()) << "initialisation is not tried again";
    EXPECT_EQ(KXLang::GetLangTypeReal(), LangType::unset) << c.table;
  }
  KXLang::Reset();
  // This table fails only after its strings are stored, because en, the default, has none. The
  // default and the entry for cn are therefore kept.
  Table("default=en\n[strings]\ncn.a=1\n");
  EXPECT_ANY_THROW(KXLang::Init());
  EXPECT_EQ(KXLang::sLangTypeDefault, LangType::en);
  EXPECT_EQ(KXLang::sDictStrings[LangType::cn]["a"], "1");
}

TEST_F(KXLangTest, ThePackagedTableIsValid) {
  engine::Device::SetSystemLocaleOverride("zh_TW");
  // Must come before the first query, as a table registered later would not be read until the next
  // Reset.
  KXLang::RegisterPackagedTable(world.E().Res());
  EXPECT_EQ(KXLang::GetLangTypeReal(), LangType::tw);
  EXPECT_EQ(KXLang::GetString("quit_message"), "您是需要退出游戏吗?");
  KXLang::SetLangType(LangType::en);
  EXPECT_EQ(KXLang::GetString("quit_message"), "Want to quit this game?");
  KXLang::SetLangType(LangType::de);
  EXPECT_EQ(KXLang::GetString("quit_title"), "Question");
}

}  // namespace
