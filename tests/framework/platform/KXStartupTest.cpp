// Start-up and the application's lifecycle: the one-time initialisation however many scenes carry the
// start-up behaviour, the resume hook, the back key's confirmation in both languages and what YES does, the
// global data's checks, and the pause, focus and foreground callbacks fed as the window's events would be.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/core/SceneObject.h"
#include "framework/config/KXLang.h"
#include "framework/platform/KXAd.h"
#include "framework/platform/KXAndroidClass.h"
#include "framework/platform/KXApplicationPause.h"
#include "framework/platform/KXEmptyAD.h"
#include "framework/platform/KXEmptyImpl.h"
#include "framework/platform/KXGlobalData.h"
#include "framework/platform/KXGlobalInitAI.h"
#include "framework/platform/KXImpl.h"
#include "tests/support/TestWorld.h"

using testing_support::TestWorld;

namespace {

// Runs the start-up and lifecycle code inside a test world: scenes are loaded, frames stepped,
// keys queued and pause or focus notices raised, and the effects are read from counters, the event
// list, the dialog log and the engine's quit flag. The fixture injects a binding whose event
// service writes to this global list and fills the start-up behaviour's static hooks, which
// TearDown empties again. The tests outside the fixture build their own world and set the static
// values they depend on. Start-up, key presses and delayed checks are verified after a stepped
// frame, while pause and focus notices take effect inside the notifying call.
std::vector<std::string> gEvents;
// The binding creates this service itself, so names go to a global list that a test can read
// without holding the object.
struct RecordingLog : IKXEVENT {
  void LogEvent(const std::string& name) override { gEvents.push_back(name); }
};
using RecordingBinding = KXImpl<KXEmptyAD, RecordingLog, KXEmptyRATE, KXEmptyMoreApps>;

// A world whose scenes carry the start-up behaviour, with the game's and the services' hooks counted.
class StartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gEvents.clear();
    // Injected before any scene loads, so that the start-up event reaches the recording service
    // and not a default binding.
    KXInterface::SetInstanceForTests(std::make_unique<RecordingBinding>());
    // The hooks are static but capture this fixture, so they must be emptied before it is
    // destroyed.
    KXGlobalInitAI::sGameGlobalInit = [this] { ++gameInits; };
    KXGlobalInitAI::sUploadStartupReport = [this] { ++startupReports; };
    KXGlobalInitAI::sUploadResumeReport = [this] { ++resumeReports; };
    // Start-up builds its shared components from this template. The child lets a test see that the
    // template's content was built and not just a root with the right name.
    w.E().Res().AddTemplate(KXGlobalInitAI::kShareComponents, [](engine::SceneObject& root) { root.AddChild("Part"); });
    // Both scenes carry the behaviour, so a later load would repeat the initialisation if nothing
    // guarded it.
    for (const char* name : {"first", "second"})
      w.E().Scenes().Register(name, [](engine::Scene& s) { s.CreateObject("Init")->AddBehaviour<KXGlobalInitAI>(); });
  }
  void TearDown() override {
    KXGlobalInitAI::sGameGlobalInit = nullptr;
    KXGlobalInitAI::sUploadStartupReport = nullptr;
    KXGlobalInitAI::sUploadResumeReport = nullptr;
    // The phone test sets this to false, and as a static it would otherwise change what YES does
    // in later tests.
    KXGlobalInitAI::sQuitOnBack = true;
    KXInterface::SetInstanceForTests(nullptr);
    KXLang::Reset();
  }
  int ShareComponents() {
    int n = 0;
    engine::Scene* p = w.E().Scenes().Persistent();
    // Each comparison adds 1 for a matching root and 0 for another. The null check in the
    // condition makes the result 0 when there is no persistent scene.
    for (size_t i = 0; p && i < p->RootCount(); ++i) n += p->Root(i)->Name() == KXGlobalInitAI::kShareComponents;
    return n;
  }
  // The release is queued one frame after the press, and two frames are stepped so that both are
  // processed before the caller looks at the dialogs.
  void PressBack() {
    engine::InputEvent e{};
    e.key = engine::Key::Escape;
    e.type = engine::InputEvent::Type::KeyDown;
    w.E().InputData().Queue(e);
    e.type = engine::InputEvent::Type::KeyUp;
    w.E().InputData().Queue(e, 1);
    w.Step(2);
  }

  // As a member, the world exists before SetUp and outlives TearDown, so the hooks are removed
  // while the engine is still there.
  TestWorld w;
  int gameInits = 0, startupReports = 0, resumeReports = 0;
};

}  // namespace

TEST_F(StartupTest, TheFirstSceneInitialisesOnceAndLaterScenesDoNotRepeatIt) {
  ASSERT_TRUE(w.E().Scenes().Load("first"));
  w.Step();
  EXPECT_EQ(gameInits, 1);
  EXPECT_EQ(startupReports, 1);
  EXPECT_EQ(gEvents, std::vector<std::string>{"Start Game"});
  EXPECT_EQ(ShareComponents(), 1);
  EXPECT_NE(engine::Find("KXShareComponents/Part"), nullptr);
  // Going back to "first" matters as much as reaching "second": the initialisation must not repeat
  // for a scene that is loaded again.
  for (const char* next : {"second", "first", "second"}) {
    ASSERT_TRUE(w.E().Scenes().Load(next));
    w.Step();
  }
  EXPECT_EQ(gameInits, 1);
  EXPECT_EQ(startupReports, 1);
  EXPECT_EQ(ShareComponents(), 1);
  EXPECT_EQ(gEvents.size(), 1u);
  EXPECT_TRUE(KXGlobalInitAI::GlobalInitDone());
}

TEST_F(StartupTest, EveryResumeReportsItselfAndAPauseReportsNothing) {
  ASSERT_TRUE(w.E().Scenes().Load("first"));
  w.Step();
  // Drops the "Start Game" entry so that the list below holds only what the pause notices cause.
  gEvents.clear();
  // Two of the four notices are resumes, hence two events and two reports. The pauses between them
  // add nothing.
  for (bool paused : {true, false, true, false}) w.E().NotifyPause(paused);
  EXPECT_EQ(gEvents, (std::vector<std::string>{"Resume Game", "Resume Game"}));
  EXPECT_EQ(resumeReports, 2);
}

TEST_F(StartupTest, TheBackKeyAsksInTheLanguageInForceAndYesQuitsWithTheSaveWritten) {
  ASSERT_TRUE(w.E().Scenes().Load("first"));
  w.Step();
  struct Case {
    LangType lang;
    const char *message, *title;
  };
  // Both Chinese settings show the same text, and French stands for a language without a text of
  // its own, which gets the English one.
  const Case cases[] = {{LangType::en, "Want to quit this game?", "Question"},
                        {LangType::cn, "您是需要退出游戏吗?", "请问"},
                        {LangType::tw, "您是需要退出游戏吗?", "请问"},
                        {LangType::fr, "Want to quit this game?", "Question"}};
  auto& d = w.E().Dialog();
  for (const Case& c : cases) {
    SCOPED_TRACE(KXEnum::EnumToString(c.lang));
    KXLang::SetLangType(c.lang);
    d.ClearLog();
    PressBack();
    ASSERT_EQ(d.ShownLog().size(), 1u);  // on the release only, once
    EXPECT_EQ(d.ShownLog()[0].message, c.message);
    EXPECT_EQ(d.ShownLog()[0].title, c.title);
    EXPECT_EQ(d.ShownLog()[0].buttons, (std::vector<std::string>{"YES", "NO"}));
    // Answering also closes the box, so the next language starts with no dialog left open.
    ASSERT_TRUE(d.AnswerTop(1));  // NO: the game goes on
    EXPECT_FALSE(w.E().QuitRequested());
  }

  // YES on the desktop: the pending write reaches the database before the game ends.
  w.E().Store().SetInt("Level", 7);
  // Read after SetInt, so a flush caused by the write itself would not be taken for the one that
  // YES must add.
  const int flushes = w.E().Store().FlushCount();
  PressBack();
  ASSERT_TRUE(d.AnswerTop(0));
  EXPECT_TRUE(w.E().QuitRequested());
  EXPECT_EQ(w.E().Store().FlushCount(), flushes + 1);
}

TEST_F(StartupTest, OnThePhoneYesSendsTheAppToTheBackground) {
  ASSERT_TRUE(w.E().Scenes().Load("first"));
  w.Step();
  // Changed after the scene has loaded and still obeyed, so the flag is read later than start-up.
  KXGlobalInitAI::sQuitOnBack = false;
  KXPlatformUtilDesktop::Register();
  KXPlatformUtilDesktop::ClearCalls();
  PressBack();
  ASSERT_TRUE(w.E().Dialog().AnswerTop(0));
  EXPECT_FALSE(w.E().QuitRequested());
  EXPECT_EQ(KXPlatformUtilDesktop::Calls(), std::vector<std::string>{"MoveAppToBack"});
  // The desktop stand-in answers the other helpers without throwing.
  EXPECT_FALSE(KXPlatformUtil::HasPackage("com.kx.other"));
  EXPECT_FALSE(KXPlatformUtil::StartPackage("com.kx.other", "Main"));
  engine::Bridge::Unregister(KXPlatformUtil::kJavaClass);
}

TEST(KXGlobalData, StoreIdAndPlaceholderChecks) {
  TestWorld w;
  struct Case {
    const char* url;
    std::optional<std::string> id;
  };
  // The id is what follows "id" in the last path part, up to the first question mark or the end.
  // In "id12?a=1?b=2" the second question mark changes nothing and the result is "12". An address
  // without such a part gives no id, as does an unset one.
  const Case cases[] = {{"https://itunes.apple.com/app/id123456789?mt=8", "123456789"},
                        {"https://itunes.apple.com/app/id123456789", "123456789"},
                        {"https://itunes.apple.com/app/id12?a=1?b=2", "12"},
                        {"https://example.com/app", std::nullopt}};
  for (const Case& c : cases) {
    KXGlobalData::APPSTORE_URL = c.url;
    EXPECT_EQ(KXGlobalData::APPSTORE_STOREID(), c.id) << c.url;
  }
  KXGlobalData::APPSTORE_URL.reset();
  EXPECT_EQ(KXGlobalData::APPSTORE_STOREID(), std::nullopt);

  auto& d = w.E().Dialog();
  // Three checks produce two boxes: "XXXabc" counts as a placeholder, "xxab" is accepted, and a
  // missing value is reported with the word null.
  KXGlobalData::myCheckGlobalData("ID", std::string("XXXabc"));
  KXGlobalData::myCheckGlobalData("ID", std::string("xxab"));
  KXGlobalData::myCheckGlobalData("ID", std::nullopt);
  ASSERT_EQ(d.ShownLog().size(), 2u);
  EXPECT_EQ(d.ShownLog()[0].message, "需要设置全局信息, label=ID, value=XXXabc");
  EXPECT_EQ(d.ShownLog()[1].message, "需要设置全局信息, label=ID, value=null");

  // The publisher check runs from the delayed calls, not inside the request.
  d.ClearLog();
  KXGlobalData::PUBLISHER_TYPE = enumPUBLISHER_TYPE::UNSET;
  w.LoadScene("s", [](engine::Scene&) {});
  KXGlobalData::CheckGlobalData();
  EXPECT_TRUE(d.ShownLog().empty());
  w.Step(2);
  ASSERT_EQ(d.ShownLog().size(), 1u);
  EXPECT_EQ(d.ShownLog()[0].message, "需要设置全局信息, label=PUBLISHER_TYPE, UNSET");
  KXGlobalData::PUBLISHER_TYPE = enumPUBLISHER_TYPE::QB7;
  KXGlobalData::CheckGlobalData();
  w.Step(2);
  // The log was not cleared after the first report, so a size of 1 means that the check with a
  // publisher set added no box.
  EXPECT_EQ(d.ShownLog().size(), 1u);
}

TEST(KXLifecycle, CallbacksRunInOrderPastOneThatThrowsAndTwiceWhenAddedTwice) {
  TestWorld w;
  w.LoadScene("s", [](engine::Scene&) {});
  std::vector<std::string> seen;
  auto* pause = KXApplicationPause::sInstance();
  EXPECT_EQ(pause, KXApplicationPause::sInstance());
  // The host hangs under the persistent root, which is why the pointer is still valid after the
  // scene load at the end.
  EXPECT_EQ(pause->Object()->Parent()->Name(), "KXDontDestroy");
  auto twice = [&](bool p) { seen.push_back(std::string("twice ") + (p ? "1" : "0")); };
  // Added first on purpose: the later callbacks run only if the exception is contained for each
  // callback.
  pause->AddApplicationPauseCallback([](bool) { throw std::runtime_error("boom"); });
  pause->AddApplicationPauseCallback(twice);
  pause->AddApplicationPauseCallback(twice);
  KXApplicationFocus::sInstance()->AddApplicationFocusCallback(
      [&](bool f) { seen.push_back(std::string("focus ") + (f ? "1" : "0")); });
  // The window's events as the backend delivers them: minimise, restore, focus lost and gained.
  w.E().NotifyPause(true);
  w.E().NotifyPause(false);
  w.E().NotifyFocus(false);
  w.E().NotifyFocus(true);
  // The same function was added twice, so each pause notice yields two entries. The focus callback
  // is kept separately and hears only the focus notices.
  EXPECT_EQ(seen, (std::vector<std::string>{"twice 1", "twice 1", "twice 0", "twice 0", "focus 0", "focus 1"}));
  // Both hosts survive a scene load.
  w.LoadScene("t", [](engine::Scene&) {});
  EXPECT_EQ(pause, KXApplicationPause::sInstance());
}

TEST(KXLifecycle, TheForegroundEventSkipsTheFirstResumeAndOneAfterASkipRequest) {
  TestWorld w;
  w.LoadScene("s", [](engine::Scene&) {});
  // These statics keep their values between tests, so the state of a fresh start is set by hand.
  KXForegroundEvent::sIsFirstCall = true;
  KXForegroundEvent::sSkipNextBG = false;
  int fg = 0;
  EXPECT_FALSE(KXForegroundEvent::HasFGEventCallback());
  KXForegroundEvent::SetFGEventCallback([&] { ++fg; });
  EXPECT_TRUE(KXForegroundEvent::HasFGEventCallback());
  // One trip to the background and back. Only the resume can raise the counter, and four trips
  // below leave it at 0, 1, 1 and 2.
  auto away = [&] {
    w.E().NotifyPause(true);
    w.E().NotifyPause(false);
  };
  away();
  EXPECT_EQ(fg, 0);  // the first resume after start-up
  away();
  EXPECT_EQ(fg, 1);
  // The ad orchestrator's skip, asked twice, swallows one resume only.
  KXAd::sInstance()->SkipNextBGSelfAd();
  // The request sets a state and does not count up: the next trip is swallowed, and the one after
  // it runs the callback again.
  KXAd::sInstance()->SkipNextBGSelfAd();
  away();
  EXPECT_EQ(fg, 1);
  away();
  EXPECT_EQ(fg, 2);
  // The callback refers to the local counter, so it is removed before that goes out of scope.
  KXForegroundEvent::sEventCallback = nullptr;
}
