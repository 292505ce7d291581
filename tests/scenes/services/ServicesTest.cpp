// The framework's platform services on a headless world: the settings files, the web fetch, the start-up and
// resume reports against a server on 127.0.0.1, the busy indicator, the scene stack, the rating, catalogue and
// privacy flows, sharing and the self-promotion ad.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/Engine.h"
#include "engine/clock/WallClock.h"
#include "engine/core/SceneObject.h"
#include "engine/image/Png.h"
#include "engine/net/OpenUrl.h"
#include "engine/net/Web.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIRect.h"
#include "framework/config/KXSettingNames.h"
#include "framework/config/KXXmlSettings.h"
#include "framework/core/KXLoadLevel.h"
#include "framework/core/KXLog.h"
#include "framework/platform/KXInterface.h"
#include "framework/platform/SelfAdTemplateAI.h"
#include "engine/bridge/Bridge.h"
#include "framework/platform/analytics/KXTencentMTA.h"
#include "framework/platform/analytics/KXUMeng.h"
#include "framework/platform/analytics/_KXUploadInfo.h"
#include "framework/platform/review/KXReview.h"
#include "framework/platform/share/KXShare.h"
#include "framework/platform/web/KXWWW.h"
#include "framework/ui/KXFont.h"
#include "framework/ui/KXHourGlass.h"
#include "scenes/services/ServiceTemplates.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/TestWorld.h"

namespace {

// Each case starts on a binding of its own choosing (a process otherwise binds once).
void Rebind(const char* name) {
  // The instance goes before the binding is named, so the next use of the interface builds one for
  // the new name instead of keeping the old one.
  KXInterface::SetInstanceForTests(nullptr);
  KXInterface::UseBinding(name);
}

using testing_support::LocalHttpServer;

// Cases in this fixture drive the world by hand and read the outcome from three records: addresses
// handed to the URL hook land in `opened`, log lines of level Error or above are counted in
// `errors`, and `log` keeps the text. Nothing reaches a real browser while the hook is set.
class Services : public ::testing::Test {
 protected:
  void SetUp() override {
    KXXmlSettings::ResetBridge();
    Rebind("standalone");
    scenes::RegisterServiceTemplates(world.E().Res());
    engine::Web::ClearRequestLog();
    engine::SetUrlHook([this](const std::string& u) { opened.push_back(u); });
    KXLog::SetEnabled(true);
    // Both the URL hook above and this sink capture the fixture, and the engine holds them
    // globally. TearDown must therefore take them out before the fixture is destroyed, and the
    // sink's number is kept for that.
    errorSink = engine::Log::AddSink([this](engine::LogLevel l, std::string_view) {
      if (l >= engine::LogLevel::Error) ++errors;
    });
  }
  void TearDown() override {
    engine::Log::RemoveSink(errorSink);
    engine::SetUrlHook(nullptr);
    KXLog::SetEnabled(false);
    KXXmlSettings::ResetBridge();
  }
  // Writes the data directory's KXSettings.xml with these elements.
  void Settings(const std::vector<std::pair<std::string, std::string>>& elements) {
    // Opening the stream truncates the file, so each call replaces all earlier elements; a case
    // that needs two settings must pass them together. Values are written unescaped, so one
    // holding `&` or `<` would make the file unreadable. The stream closes on return, which puts
    // the content on disk before the next read.
    std::ofstream f(world.DataDir() + "/KXSettings.xml");
    f << "<KXSettings>";
    for (auto& [k, v] : elements) f << "<" << k << ">" << v << "</" << k << ">";
    f << "</KXSettings>";
  }
  // Network replies need real time as well as frames. Each of up to 3000 rounds gives one frame
  // and 2 ms of sleep, at least 6 s in all before giving up. The condition is tested before
  // stepping, so one that already holds costs no frame, and once more at the end to catch the last
  // step.
  bool StepUntilReal(const std::function<bool()>& pred) {
    for (int i = 0; i < 3000; ++i) {
      if (pred()) return true;
      world.Step();
      usleep(2000);
    }
    return pred();
  }
  // Answers the top dialog after checking its text and buttons.
  void Answer(const std::string& message, const std::string& title, const std::string& yes, const std::string& no,
              int button) {
    // A failed ASSERT here leaves only this helper, not the calling case. Button 0 is the first
    // label and 1 the second. The content is checked before answering, because an answer can put
    // another dialog on top.
    auto& open = world.E().Dialog().OpenDialogs();
    ASSERT_FALSE(open.empty()) << "no dialog for " << message;
    EXPECT_EQ(open.back().content.message, message);
    EXPECT_EQ(open.back().content.title, title);
    EXPECT_EQ(open.back().content.buttons, (std::vector<std::string>{yes, no}));
    world.E().Dialog().AnswerTop(button);
  }
  // Declared first, so it is destroyed after the other members.
  testing_support::TestWorld world;
  testing_support::LogCapture log;
  std::vector<std::string> opened;
  int errors = 0, errorSink = 0;
};

TEST_F(Services, PackagedSettingsCarryEveryElementEmptyAndTheDataDirectoryComesFirst) {
  // The packaged text must hold each name as an open and close pair; the short form `<name/>`
  // would not match. An empty element reads as "" through GetSetting but as no value at all
  // through GetConfigured, which is how callers tell unset from set.
  for (const char* name : KXSettingNames::kAll) {
    const std::string tag = std::string("<") + name + "></" + name + ">";
    EXPECT_NE(std::string(scenes::PackagedSettings()).find(tag), std::string::npos) << name;
    EXPECT_EQ(KXXmlSettings::GetSetting(name), "") << name;
    EXPECT_EQ(KXXmlSettings::GetConfigured(name), std::nullopt) << name;
  }
  EXPECT_TRUE(world.E().Dialog().ShownLog().empty());
  // Element by element: what the data directory's file names wins, the rest comes from the packaged file.
  Settings({{"statistics_server", " http://127.0.0.1:9 "}, {"twitter_page", ""}});
  // Blanks around the value are trimmed. The settings were already read in the loop above and
  // nothing resets them here, so a file that appears or changes later has to be noticed at the
  // next read.
  EXPECT_EQ(KXXmlSettings::GetConfigured("statistics_server"), "http://127.0.0.1:9");
  EXPECT_EQ(KXXmlSettings::GetSetting("twitter_page"), "");
  EXPECT_EQ(KXXmlSettings::GetSetting("support_email"), "");
  // A broken file is reported once and the packaged values stand.
  std::ofstream(world.DataDir() + "/KXSettings.xml") << "<KXSettings><statistics_server>http://x";
  EXPECT_EQ(KXXmlSettings::GetSetting("statistics_server"), "");
  EXPECT_EQ(KXXmlSettings::GetSetting("support_email"), "");
  // Two reads met the broken file, yet only one line may be logged.
  EXPECT_EQ(log.Count("is not readable XML"), 1);
}

TEST_F(Services, AWebFetchThatFailsCompletesOnceAndRemovesItsObject) {
  int calls = 0;
  std::string error;
  const std::string url = "http://127.0.0.1:" + std::to_string(LocalHttpServer::ClosedPort()) + "/x";
  // The callback writes to locals of this case by reference, so the case has to wait for it before
  // returning. The 7 travels as `std::any`, and the cast back throws unless the type is exactly
  // int.
  KXWWW::StartWWW(url, [&](engine::WebRequest& r, const std::any& user) {
    ++calls;
    error = r.Error();
    EXPECT_EQ(std::any_cast<int>(user), 7);
  }, 7);
  // The carrier object exists as soon as StartWWW returns, before any frame has run.
  ASSERT_NE(engine::Find("KXWWW"), nullptr);
  ASSERT_TRUE(StepUntilReal([&] { return calls > 0; }));
  // Extra frames give a wrongly repeated callback the chance to show up, and let the object's
  // removal finish.
  world.Step(3);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(engine::Find("KXWWW"), nullptr);
  EXPECT_TRUE(log.Contains("www done: url = " + url));
}

TEST_F(Services, TheStartupReportSendsEveryKeyInOrder) {
  LocalHttpServer server;
  ASSERT_TRUE(server.Running()) << server.Error();
  // The address ends in a slash here, while the resume case below passes the base as it is. Both
  // must lead to a path that starts with a single `/kxad`.
  Settings({{"statistics_server", server.Base() + "/"}});
  // 330 minutes is an offset that is no whole number of hours, so a value sent in hours would be
  // caught. The override is lifted straight after the call, which means the time zone has to be
  // read inside UploadStartupEvent and not when the request goes out.
  engine::WallClock::SetUtcOffsetMinutes(330);
  _KXUploadInfo::UploadStartupEvent();
  engine::WallClock::SetUtcOffsetMinutes(std::nullopt);
  // A logged request carries the error text "pending" until it has finished; waiting for that to
  // change ensures the server has the request before its list is read.
  ASSERT_TRUE(StepUntilReal([&] { return engine::Web::RequestLog().size() == 1 &&
                                          engine::Web::RequestLog()[0].error != "pending"; }));
  auto got = server.Requests();
  ASSERT_EQ(got.size(), 1u);
  const std::string& req = got[0];
  ASSERT_EQ(req.rfind("/kxad/adv3_20190212/start.php?", 0), 0u) << req;
  std::vector<std::string> keys;
  std::map<std::string, std::string> values;
  std::stringstream q(req.substr(req.find('?') + 1));
  // Each pair is cut at its first `=`. The vector keeps the order of arrival, which the map would
  // lose by sorting. Values stay URL-encoded, hence `Velmora+Racer` and `%3A` in the checks below.
  for (std::string kv; std::getline(q, kv, '&');) {
    keys.push_back(kv.substr(0, kv.find('=')));
    values[keys.back()] = kv.substr(kv.find('=') + 1);
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"adv", "appid", "appname", "appversion", "localtime", "timezone",
                                            "language", "platform", "orvexversion", "screen", "appnum", "deviceid",
                                            "cputype", "gputype", "cpumemorysize", "gpumemorysize", "deviceinfo",
                                            "osname", "shaderlevel", "twocountry", "twolanguage"}));
  EXPECT_EQ(values["adv"], "2");
  EXPECT_EQ(values["appname"], "Velmora+Racer");
  EXPECT_EQ(values["platform"], "linux");
  EXPECT_EQ(values["appnum"], "9999");
  EXPECT_EQ(values["timezone"], "330");
  // The clock's value is not fixed, so only the encoded length is compared: 23 characters, with
  // the space as `+` and each colon as three characters.
  EXPECT_EQ(values["localtime"].size(), std::string("2026-12-24+10%3A00%3A00").size()) << values["localtime"];
  EXPECT_EQ(values["deviceid"].size(), 40u);  // a digest, never the machine's own id
}

TEST_F(Services, TheResumeReportWaitsAnHourOfRealTime) {
  LocalHttpServer server;
  ASSERT_TRUE(server.Running()) << server.Error();
  Settings({{"statistics_server", server.Base()}});
  _KXUploadInfo::UploadStartupEvent();
  // This frame lets the start-up request enter the log. Without it the first resumeAfter would
  // count that request as its own and return 1.
  world.Step();
  auto& t = world.E().TimeData();
  // Real time is pushed forward by hand instead of waited for, and the result is the number of
  // requests the resume call added to the log.
  auto resumeAfter = [&](double seconds) {
    t.realTime += seconds;
    size_t before = engine::Web::RequestLog().size();
    _KXUploadInfo::UploadResumeEvent();
    world.Step();  // the fetch issues its request before its first frame
    return engine::Web::RequestLog().size() - before;
  };
  // 600 s is under the hour, so nothing goes out. A further 3060 s makes 3660 s since start-up,
  // which is over 3600 and sends one report; a refused call must therefore not restart the count.
  // The last 600 s are measured from that report and are again too few.
  EXPECT_EQ(resumeAfter(600), 0u);
  EXPECT_EQ(resumeAfter(3060), 1u);
  EXPECT_EQ(resumeAfter(600), 0u);
  ASSERT_TRUE(StepUntilReal([&] { return server.Requests().size() == 2; }));
  // Both requests are in flight at once, so the server may take either first.
  std::string resume;
  for (const std::string& r : server.Requests())
    if (r.rfind("/kxad/adv3_20190212/resume.php?", 0) == 0) resume = r;
  ASSERT_FALSE(resume.empty()) << server.Requests()[0] << "\n" << server.Requests()[1];
  size_t k = resume.find("&keepsecond=");
  ASSERT_NE(k, std::string::npos);
  EXPECT_LT(resume.find("&deviceid="), k);
  // 12 is the length of `&keepsecond=`, and stod stops at the first character that is not part of
  // the number. The expected 600 + 3060 seconds get a tolerance of 1 for the frames stepped in
  // between.
  EXPECT_NEAR(std::stod(resume.substr(k + 12)), 3660.0, 1.0);
}

TEST_F(Services, WithNoServerSetNothingIsSentAndNothingIsAnError) {
  _KXUploadInfo::UploadStartupEvent();
  // Two hours are more than the resume report waits for, so the missing address is the only thing
  // left to hold it back.
  world.E().TimeData().realTime += 7200;
  _KXUploadInfo::UploadResumeEvent();
  world.Step(5);
  EXPECT_TRUE(engine::Web::RequestLog().empty());
  EXPECT_EQ(engine::Web::ConnectionCount(), 0);
  EXPECT_EQ(errors, 0);
  EXPECT_FALSE(log.Contains("web:"));
  EXPECT_TRUE(world.E().Dialog().ShownLog().empty());
}

// A server setting that is no usable address: the report fails once with one warning, and the game goes on.
TEST_F(Services, AMalformedServerSettingFailsTheReportWithOneWarning) {
  for (const char* bad : {"127.0.0.1:8080", "ftp://127.0.0.1:1", "http://[::1", "javascript:alert(1)"}) {
    SCOPED_TRACE(bad);
    Settings({{"statistics_server", bad}});
    log.Clear();
    engine::Web::ClearRequestLog();
    _KXUploadInfo::UploadStartupEvent();
    // The report's carrier object goes away once the fetch has failed. Were it never created, this
    // would pass at once, but the count of "failed" below would then be 0 and not 1.
    ASSERT_TRUE(StepUntilReal([&] { return !engine::Find("KXWWW"); }));
    EXPECT_EQ(log.Count("failed"), 1);
    EXPECT_EQ(errors, 0);
    // The address is turned down before a connection is opened.
    EXPECT_EQ(engine::Web::ConnectionCount(), 0);
  }
}

TEST(UploadValues, TimeZoneAndTwoLetterCodes) {
  // The sign is kept: -300 is five hours behind UTC, 480 eight hours ahead. The override is global
  // and outlives the case, so it is lifted after the loop.
  for (int offset : {-300, 480, 330, 0}) {
    engine::WallClock::SetUtcOffsetMinutes(offset);
    EXPECT_EQ(_KXUploadInfo::TimeZoneMinutes(), offset);
  }
  engine::WallClock::SetUtcOffsetMinutes(std::nullopt);
  using P = std::pair<std::string, std::string>;
  // The pair holds the country first and the language second, the reverse of the input. Either `_`
  // or `-` separates them and the country is put in capitals. A region that is not two letters,
  // such as 419, gives "n/a", as does a missing part.
  EXPECT_EQ(_KXUploadInfo::TwoLetterCodes("zh_CN"), P("CN", "zh"));
  EXPECT_EQ(_KXUploadInfo::TwoLetterCodes("en-us"), P("US", "en"));
  EXPECT_EQ(_KXUploadInfo::TwoLetterCodes("en"), P("n/a", "en"));
  EXPECT_EQ(_KXUploadInfo::TwoLetterCodes("es_419"), P("n/a", "es"));
  EXPECT_EQ(_KXUploadInfo::TwoLetterCodes(""), P("n/a", "n/a"));
}

TEST_F(Services, TheBusyIndicatorHidesTenSecondsAfterTheLastShowAndTurnsWhileTimeStands) {
  // Converts seconds to frames at 60 a second. The added 0.5 rounds, since 8.2 * 60 may come out
  // just below 492 and would be cut to 491.
  auto seconds = [&](double s) { world.Step(static_cast<int>(s * 60 + 0.5)); };
  KXHourGlass::ShowHourGlass();
  world.Step();
  ASSERT_NE(engine::Find("KXHourGlass"), nullptr);
  seconds(4);
  KXHourGlass::HideHourGlass();
  world.Step();
  EXPECT_EQ(engine::Find("KXHourGlass"), nullptr);
  seconds(4);
  // The first show was about 8 s ago, so its ten-second hide would fall about 2 s into this second
  // show. The indicator must survive that moment and go only by its own ten seconds: still there
  // after 1.5 + 8.2 = 9.7 s, gone after 10.2 s.
  KXHourGlass::ShowHourGlass();
  world.E().TimeData().timeScale = 0;
  world.Step();
  auto* glass = engine::Find("KXHourGlass")->GetBehaviourInChildren<KXHourGlass>();
  ASSERT_NE(glass, nullptr);
  seconds(1.5);
  // Half a turn in 1.5 s is 120 degrees a second, or 2 a frame, so the tolerance of 8 allows for
  // about four frames.
  EXPECT_NEAR(glass->mAngle, 180.f, 8.f);  // half a turn in 1.5 s of real time, with the game stopped
  seconds(8.2);
  EXPECT_NE(engine::Find("KXHourGlass"), nullptr);  // the first show's hide came to nothing
  seconds(0.5);
  EXPECT_EQ(engine::Find("KXHourGlass"), nullptr);
  world.E().TimeData().timeScale = 1;
}

TEST_F(Services, TheSceneStack) {
  auto& sm = world.E().Scenes();
  for (const char* n : {"a", "b", "c", "d"})
    sm.Register(n, [](engine::Scene& s) { s.CreateObject("in"); });
  // Joins the names of the loaded scenes from the bottom of the stack to the top.
  auto names = [&] {
    std::string out;
    for (auto* s : sm.Loaded()) out += s->Name();
    return out;
  };
  // Loads and unloads take effect over several frames, so the stack is read only after these.
  auto settle = [&] { world.Step(8); };
  KXLoadLevel::LoadRoot("a");
  settle();
  EXPECT_EQ(names(), "a");
  KXLoadLevel::ReplaceTop("b");  // one scene loaded: a single load replaces it
  settle();
  EXPECT_EQ(names(), "b");
  KXLoadLevel::PushScene("c");
  settle();
  KXLoadLevel::PushScene("d");
  settle();
  EXPECT_EQ(names(), "bcd");
  // With three scenes loaded only the top one is exchanged, and `b` and `c` stay: bcd becomes bca.
  KXLoadLevel::ReplaceTop("a");
  settle();
  EXPECT_EQ(names(), "bca");
  // The number is how many scenes stay, counted from the bottom. With 1, `b` remains, `c` and `a`
  // go, and `d` is put on top.
  KXLoadLevel::LoadByKeep("d", 1);
  settle();
  EXPECT_EQ(names(), "bd");
  KXLoadLevel::PopScene(1);
  settle();
  EXPECT_EQ(names(), "b");
  KXLoadLevel::PushScene("c");
  settle();
  KXLoadLevel::LoadRoot("a");
  settle();
  EXPECT_EQ(names(), "a");
}

TEST_F(Services, TheRatingDialogue) {
  Settings({{"store_url_prefix", "https://store.invalid/app?id="}, {"support_email", "help@velmora.invalid"}});
  // Yes, then no thanks: nothing opens, nothing is logged.
  KXReview::myReviewByEmailOrStore();
  // The follow-up dialog is open as soon as the first is answered; no frame is stepped between the
  // two.
  Answer("Enjoying Velmora Racer?", "", "Yes!", "Not really", 0);
  Answer("How about a rating on the Google Play Store, then?", "", "OK, sure", "No, thanks", 1);
  EXPECT_TRUE(opened.empty());
  // This has to be checked before the store path runs, as the log is not cleared between the three
  // rounds. `opened` also keeps growing, which is why its expected size goes from 1 to 2.
  EXPECT_FALSE(log.Contains("Review btn"));
  // Yes, then OK: the store page.
  KXReview::myReviewByEmailOrStore();
  world.E().Dialog().AnswerTop(0);
  world.E().Dialog().AnswerTop(0);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], "https://store.invalid/app?id=com.velmora.racer");
  EXPECT_TRUE(log.Contains("Review btn"));
  // Not really, then OK: a support e-mail.
  KXReview::myReviewByEmailOrStore();
  world.E().Dialog().AnswerTop(1);
  Answer("Would you mind giving us some feedback?", "", "OK, sure", "No, thanks", 0);
  ASSERT_EQ(opened.size(), 2u);
  // `%23` is an encoded `#`. Only the part up to it is fixed here; what follows is left open.
  EXPECT_EQ(opened[1].rfind("mailto:help@velmora.invalid?subject=Support%20request%20from%20user%20%23", 0), 0u)
      << opened[1];
  EXPECT_NE(opened[1].find("&body=I%20have%20criticism%20on%20Velmora%20Racer%21%0A"), std::string::npos);
  EXPECT_TRUE(log.Contains("Open Review"));
}

TEST_F(Services, TheCatalogueAndSocialPagesOpenOnlyConfiguredAddresses) {
  KXGoogleMoreapps::Open();
  EXPECT_TRUE(log.Contains("moreapps btn"));  // logged when asked, whatever the answer
  Answer("Would you like to visit all of our games on the Google Play Store?", "Advertisement", "YES", "NO", 0);
  EXPECT_TRUE(opened.empty());  // nothing configured: nothing opens
  EXPECT_TRUE(log.Contains("no store_developer_page_other is set"));
  Settings({{"store_developer_page_other", "https://store.invalid/dev"}, {"twitter_page", "ftp://x/y"}});
  KXGoogleMoreapps::Open();
  world.E().Dialog().AnswerTop(0);
  KXTwiter::OpenTwitterPage();  // not an address the handler opens
  EXPECT_EQ(opened, (std::vector<std::string>{"https://store.invalid/dev"}));
}

TEST_F(Services, ThePrivacyButton) {
  EXPECT_EQ(KXPrivacy::Show(30, 50, 5), nullptr);  // no canvas outside the persistent scene
  engine::SceneObject* persistentCanvas = engine::SceneObject::Create("Kept");
  persistentCanvas->AddBehaviour<engine::UIRect>();
  persistentCanvas->AddBehaviour<engine::Canvas>();
  // A canvas that outlives scene loads is no place for the button, so Show still answers null
  // although a canvas now exists. The check after it makes sure that the refused call leaves no
  // stray object behind.
  engine::MarkPersistent(persistentCanvas);
  EXPECT_EQ(KXPrivacy::Show(30, 50, 5), nullptr);
  EXPECT_EQ(engine::Find("myPrivacyPolicy"), nullptr);

  world.LoadScene("menu", [](engine::Scene& s) {
    auto* o = s.CreateObject("Canvas");
    o->AddBehaviour<engine::UIRect>();
    o->AddBehaviour<engine::Canvas>();
  });
  Settings({{"privacy_policy_url", "https://velmora.invalid/privacy"}});
  engine::Button* b = KXPrivacy::Show(30, 50, 5);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->Object()->Name(), "myPrivacyPolicy");
  EXPECT_EQ(b->Object()->Parent()->Name(), "Canvas");
  auto* rect = b->Object()->GetBehaviour<engine::UIRect>();
  EXPECT_GE(rect->SizeDelta().x, 80.f);
  EXPECT_GE(rect->SizeDelta().y, 80.f);
  b->Press();
  EXPECT_EQ(opened, (std::vector<std::string>{"https://velmora.invalid/privacy"}));
  // A short word still gets a button of at least 80 x 80.
  auto* ok = KXFont::CreateUITextButton("OK", 20, nullptr, "ok");
  // Both sides are raised to the minimum here, while the text itself is only 20 high.
  EXPECT_EQ(ok->Object()->GetBehaviour<engine::UIRect>()->SizeDelta(), engine::Vec2(80, 80));
  EXPECT_EQ(KXFont::GetTextRect("OK", 20).y, 20.f);
}

TEST(Share, TextEdgesAndTheFirstScene) {
  // An empty lead must not leave a blank in front; a given one is joined with a single space.
  EXPECT_EQ(KXScreenShotNew::ShareText("").rfind("I'm playing Velmora Racer, Get it here, Google Play: ", 0), 0u);
  EXPECT_EQ(KXScreenShotNew::ShareText("Wow").rfind("Wow I'm playing ", 0), 0u);
  // 3 x 3 picture, each pixel its own number: the edges take their inner neighbours.
  std::vector<std::uint8_t> px(3 * 3 * 4);
  for (int i = 0; i < 9; ++i) px[static_cast<size_t>(i) * 4] = static_cast<std::uint8_t>(i);
  // Pixels are four bytes each and only the first byte is numbered. In a 3 x 3 picture the sole
  // inner pixel is 4, so all eight around it, corners included, become 4.
  KXScreenShotNew::RepeatEdges(px, 3, 3);
  std::vector<int> got;
  for (int i = 0; i < 9; ++i) got.push_back(px[static_cast<size_t>(i) * 4]);
  EXPECT_EQ(got, (std::vector<int>{4, 4, 4, 4, 4, 4, 4, 4, 4}));
  std::vector<std::uint8_t> wide(4 * 2 * 4);
  for (int i = 0; i < 8; ++i) wide[static_cast<size_t>(i) * 4] = static_cast<std::uint8_t>(i);
  // Two rows leave no inner row. The second row, 4 5 6 7, becomes 5 5 6 6 and ends up in both
  // rows; the first row's 0 to 3 are lost. That is the result of filling the top from row 1 and
  // then the bottom from the new top.
  KXScreenShotNew::RepeatEdges(wide, 4, 2);
  got.clear();
  for (int i = 0; i < 8; ++i) got.push_back(wide[static_cast<size_t>(i) * 4]);
  EXPECT_EQ(got, (std::vector<int>{5, 5, 6, 6, 5, 5, 6, 6}));

  engine::Scene first("splash", 1), later("main", 2);
  // The name is static and set only while empty, so the first scene wins and a value left by an
  // earlier case would hide this one.
  KXScreenShotNew::sFirstCallSceneName.reset();
  KXScreenShotNew::FirstCallFromScene(first);
  KXScreenShotNew::FirstCallFromScene(later);
  EXPECT_EQ(KXScreenShotNew::sFirstCallSceneName, "splash");
  EXPECT_FALSE(KXShare::HasShareKit());
}

class SelfAd : public Services {
 protected:
  void WritePicture(const std::string& path) {
    std::vector<std::uint8_t> px(16 * 16 * 4, 200);
    std::string err;
    ASSERT_TRUE(engine::WritePng(path, 16, 16, px, err)) << err;
  }
  // The ad's state is static and would carry over to the next case; a loading flag left on makes
  // later calls to show an ad be ignored. It is cleared before the base class takes down its
  // hooks.
  void TearDown() override {
    SelfAdTemplateAI::Close();
    SelfAdTemplateAI::sLoadingJpg = false;
    Services::TearDown();
  }
};

TEST_F(SelfAd, AMissingPictureAnswersFalseAndShowsNothing) {
  std::vector<bool> answers;
  SelfAdTemplateAI::Show("7", "nothing-here.png", "", [&](bool b) { answers.push_back(b); });
  ASSERT_TRUE(StepUntilReal([&] { return !answers.empty(); }));
  EXPECT_EQ(answers, std::vector<bool>{false});
  EXPECT_FALSE(SelfAdTemplateAI::sInstanceShown);
}

TEST_F(SelfAd, ShownFromTheDataDirectoryWithItsCountdownAndAction) {
  WritePicture(world.DataDir() + "/promo.png");
  Settings({{"selfad_target_url", "https://velmora.invalid/other-game"}});
  std::vector<bool> answers;
  SelfAdTemplateAI::ShowFromSettings("12", "promo.png", [&](bool b) { answers.push_back(b); });
  SelfAdTemplateAI::ShowFromSettings("13", "promo.png", nullptr);  // ignored while loading
  ASSERT_TRUE(StepUntilReal([&] { return static_cast<bool>(SelfAdTemplateAI::sInstanceShown); }));
  world.Step();
  auto* ai = SelfAdTemplateAI::sInstanceShown->GetBehaviourInChildren<SelfAdTemplateAI>();
  ASSERT_NE(ai, nullptr);
  ASSERT_NE(ai->mBgImage->sprite, nullptr);
  EXPECT_EQ(ai->mBgImage->sprite->texture->width, 16);
  // Three seconds of frames, plus the one stepped above, stay under the 3.5 s for which the close
  // button is hidden; the next 60 bring it to about 4 s.
  world.Step(60 * 3);
  EXPECT_FALSE(ai->mXButton->Object()->ActiveSelf());  // hidden for 3.5 s
  world.Step(60);
  EXPECT_TRUE(ai->mXButton->Object()->ActiveSelf());
  ai->OnDownload();
  EXPECT_EQ(opened, (std::vector<std::string>{"https://velmora.invalid/other-game"}));
  EXPECT_TRUE(log.Contains("Open 12 URL"));
  // The answer and the removal are checked only after a few frames, since neither need be complete
  // when OnDownload returns.
  world.Step(3);
  EXPECT_EQ(answers, std::vector<bool>{true});
  EXPECT_FALSE(SelfAdTemplateAI::sInstanceShown);
}

TEST_F(SelfAd, ThePictureComesFromTheConfiguredServerAndOnlyConfiguredAddressesOpen) {
  testing_support::TempDir files;
  WritePicture(files.File("promo.png"));
  LocalHttpServer server(false, files.Path());
  ASSERT_TRUE(server.Running()) << server.Error();
  Settings({{"selfad_server", server.Base()}});
  std::vector<bool> answers;
  SelfAdTemplateAI::Show("5", "promo.png", "https://elsewhere.invalid/", [&](bool b) { answers.push_back(b); });
  ASSERT_TRUE(StepUntilReal([&] { return static_cast<bool>(SelfAdTemplateAI::sInstanceShown); }));
  EXPECT_EQ(server.Requests(), std::vector<std::string>{"/promo.png"});
  world.Step();
  auto* ai = SelfAdTemplateAI::sInstanceShown->GetBehaviourInChildren<SelfAdTemplateAI>();
  ai->OnDownload();  // the caller's address is not in the settings: nothing opens
  EXPECT_TRUE(opened.empty());
  world.Step(3);
  // The answer is true although no address was opened: it reports that the ad was shown, not that
  // its link worked.
  EXPECT_EQ(answers, std::vector<bool>{true});
}

}  // namespace

namespace {

// The two analytics SDKs start only under the Android binding, from the settings' keys.
TEST_F(Services, TheAnalyticsSdksStartOnlyOnTheAndroidBindingFromTheSettings) {
  // The log of shown dialogs only grows, so later checks compare totals: two for the missing keys,
  // and still two once the keys are set.
  auto shown = [&] { return world.E().Dialog().ShownLog().size(); };
  KXTencentMTA::StartMTA();
  KXUMeng::StartUMeng();
  EXPECT_EQ(shown(), 0u);  // the desktop binding starts neither

  Rebind("android");
  KXTencentMTA::StartMTA();  // the packaged keys are empty
  KXUMeng::StartUMeng();
  ASSERT_EQ(shown(), 2u);
  EXPECT_EQ(world.E().Dialog().ShownLog()[0].message, "缺少mta的key设置");
  EXPECT_EQ(world.E().Dialog().ShownLog()[1].message, "缺少 umeng 的 key 设置");

  // Keys set, the SDKs' classes present: both start and take events.
  std::vector<std::string> calls;
  auto sdk = [&](const char* cls, std::vector<const char*> methods) {
    engine::BridgeClassDef def;
    for (const char* m : methods)
      def.statics[m] = [&calls, cls, m](const engine::BridgeArgs& a) -> engine::BridgeValue {
        std::string line = std::string(cls) + "." + m;
        for (auto& v : a) line += " " + engine::Bridge::AsText(v).value_or("null");
        calls.push_back(line);
        return std::string("9.9");
      };
    engine::Bridge::Register(cls, def);
  };
  sdk("com.tencent.stat.StatConfig", {"setDebugEnable", "setInstallChannel"});
  sdk("com.tencent.stat.StatService", {"registerActivityLifecycleCallbacks", "startStatService",
                                       "trackCustomKVEvent"});
  sdk("com.tencent.stat.common.StatConstants", {"VERSION"});
  sdk("com.umeng.commonsdk.UMConfigure", {"setLogEnabled", "init"});
  sdk("com.umeng.analytics.MobclickAgent", {"setPageCollectionMode", "onEvent"});
  Settings({{"android_mta_app_id", "MTAKEY"}, {"android_umeng_app_id", "UMKEY"}});
  // StartMTA has already run on this binding without the classes. Clearing the flag makes it look
  // them up again.
  KXTencentMTA::sIsGotJavaClass = false;
  KXTencentMTA::StartMTA();
  KXUMeng::StartUMeng();
  KXTencentMTA::LogEvent("Start Game");
  KXUMeng::OnEvent("Start Game");
  // The order matters as much as the arguments. VERSION is read first, and the "9.9" it returns is
  // what startStatService receives after the key.
  EXPECT_EQ(calls, (std::vector<std::string>{
                       "com.tencent.stat.common.StatConstants.VERSION", "com.tencent.stat.StatConfig.setDebugEnable true",
                       "com.tencent.stat.StatConfig.setInstallChannel GOOGLE",
                       "com.tencent.stat.StatService.registerActivityLifecycleCallbacks",
                       "com.tencent.stat.StatService.startStatService MTAKEY 9.9",
                       "com.umeng.commonsdk.UMConfigure.setLogEnabled true",
                       "com.umeng.commonsdk.UMConfigure.init UMKEY GOOGLE 1 null",
                       "com.umeng.analytics.MobclickAgent.setPageCollectionMode AUTO",
                       "com.tencent.stat.StatService.trackCustomKVEvent event Start Game 次数",
                       "com.umeng.analytics.MobclickAgent.onEvent anyevent Start Game"}));
  EXPECT_EQ(shown(), 2u);
  for (const char* c : {"com.tencent.stat.StatConfig", "com.tencent.stat.StatService",
                        "com.tencent.stat.common.StatConstants", "com.umeng.commonsdk.UMConfigure",
                        "com.umeng.analytics.MobclickAgent"})
    engine::Bridge::Unregister(c);

  // Without the classes MTA turns itself off; the Umeng SDK is required, so its failure reaches the caller.
  KXTencentMTA::sIsGotJavaClass = false;
  KXTencentMTA::StartMTA();
  EXPECT_TRUE(log.Contains("StartMTA Failed"));
  EXPECT_FALSE(KXTencentMTA::sTencentMtaStatServiceClazz);
  EXPECT_THROW(KXUMeng::StartUMeng(), engine::BridgeError);
  // These statics and the binding belong to the process, not to the fixture, so they are put back
  // by hand for the cases that follow.
  KXUMeng::sMobclickAgent.reset();
  KXTencentMTA::sIsGotJavaClass = false;
  Rebind("standalone");
}

}  // namespace
