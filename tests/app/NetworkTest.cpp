// What the game sends: nothing at all without settings, headless or in a window; the start-up report once
// when the data directory's settings name a statistics server.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <unistd.h>

#include "engine/Engine.h"
#include "engine/net/Web.h"
#include "framework/config/KXXmlSettings.h"
#include "scenes/Boot.h"
#include "scenes/GameScenes.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/app/RunVelmora.h"
#include "tests/support/TestWorld.h"

namespace {

using testing_support::LocalHttpServer;
using testing_support::TempDir;
using testing_support::Velmora;

void ServerSetting(const TempDir& dir, const std::string& server) {
  std::ofstream(dir.File("KXSettings.xml")) << "<KXSettings><statistics_server>" << server
                                            << "</statistics_server></KXSettings>";
}

std::string LogOf(const TempDir& dir) {
  std::ifstream f(dir.File("velmora.log"));
  return std::string(std::istreambuf_iterator<char>(f), {});
}

TEST(Network, AHeadlessRunWithoutSettingsMakesNoRequest) {
  TempDir dir;
  engine::Web::ClearRequestLog();
  auto r = Velmora({"--headless", "--frames", "240", "--data-dir", dir.Path()});
  ASSERT_EQ(r.rc, 0) << r.err;
  EXPECT_TRUE(engine::Web::RequestLog().empty());
  EXPECT_EQ(engine::Web::ConnectionCount(), 0);
  EXPECT_EQ(r.err.find("error"), std::string::npos) << r.err;
}

TEST(Network, AHeadlessRunSendsTheStartupReportToTheConfiguredServer) {
  LocalHttpServer server;
  ASSERT_TRUE(server.Running()) << server.Error();
  TempDir dir;
  ServerSetting(dir, server.Base());
  engine::Web::ClearRequestLog();
  // Headless frames race ahead of the network: enough of them for the answer to arrive.
  auto r = Velmora({"--headless", "--frames", "100000", "--data-dir", dir.Path()});
  ASSERT_EQ(r.rc, 0) << r.err;
  auto log = engine::Web::RequestLog();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].error, "");  // answered within the run
  EXPECT_EQ(log[0].url.rfind(server.Base() + "/kxad/adv3_20190212/start.php?adv=2&appid=", 0), 0u) << log[0].url;
  ASSERT_EQ(server.Requests().size(), 1u);
}

// The game alone, without its web module beside it or an install tree: the report fails with one line saying
// why, and the run goes on.
TEST(Network, AGameWithoutItsWebModuleFailsTheReportAndRunsOn) {
  LocalHttpServer server;
  ASSERT_TRUE(server.Running()) << server.Error();
  TempDir dir;
  ServerSetting(dir, server.Base());
  const std::string exe = dir.File("velmora");
  std::string cmd = "cp " + std::string(VELMORA_EXE) + " " + exe;
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  cmd = exe + " --headless --frames 300 --data-dir " + dir.Path() + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  EXPECT_TRUE(server.Requests().empty());
  const std::string log = LogOf(dir);
  EXPECT_NE(log.find("/start.php?... failed: the web module libvelmora-net.so is missing (looked in " + dir.Path()),
            std::string::npos)
      << log;
}

// The start-up behaviour sends the start-up report, and the resume report on a return after an hour.
TEST(Network, StartUpAndAResumeAfterAnHourReportToTheServer) {
  LocalHttpServer server;
  ASSERT_TRUE(server.Running()) << server.Error();
  testing_support::TestWorld world;
  std::ofstream(world.DataDir() + "/KXSettings.xml")
      << "<KXSettings><statistics_server>" << server.Base() << "</statistics_server></KXSettings>";
  KXXmlSettings::ResetBridge();
  std::string bootError;
  ASSERT_TRUE(scenes::Boot(world.E(), scenes::ForTests(scenes::StartScene()), bootError)) << bootError;
  auto answered = [&](size_t n) {
    for (int i = 0; i < 3000 && server.Requests().size() < n; ++i) {
      world.Step();
      usleep(2000);
    }
    return server.Requests().size();
  };
  ASSERT_EQ(answered(1), 1u);
  EXPECT_EQ(server.Requests()[0].rfind("/kxad/adv3_20190212/start.php?", 0), 0u);
  world.E().NotifyPause(true);
  world.E().TimeData().realTime += 600;
  world.E().NotifyPause(false);  // ten minutes away: no report
  world.E().NotifyPause(true);
  world.E().TimeData().realTime += 3060;
  world.E().NotifyPause(false);  // an hour and a minute after start-up: one
  ASSERT_EQ(answered(2), 2u);
  world.Step(30);
  EXPECT_EQ(server.Requests().size(), 2u);
  EXPECT_EQ(server.Requests()[1].rfind("/kxad/adv3_20190212/resume.php?", 0), 0u);
  EXPECT_NE(server.Requests()[1].find("&keepsecond=36"), std::string::npos) << server.Requests()[1];
  KXXmlSettings::ResetBridge();
}

// The window runs as its own process: its log file (with debug lines, --verbose) tells what the web module did.
TEST(Network, AWindowedRunMakesNoRequestUnlessAServerIsSet) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: run under xvfb-run (make test does)";
  TempDir plain;
  std::string cmd =
      std::string(VELMORA_EXE) + " --verbose --frames 120 --data-dir " + plain.Path() + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  EXPECT_NE(LogOf(plain), "");
  EXPECT_EQ(LogOf(plain).find("web: GET"), std::string::npos);

  LocalHttpServer server;
  ASSERT_TRUE(server.Running()) << server.Error();
  TempDir configured;
  ServerSetting(configured, server.Base());
  cmd = std::string(VELMORA_EXE) + " --verbose --frames 120 --data-dir " + configured.Path() + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  EXPECT_EQ(server.Requests().size(), 1u);
  EXPECT_NE(LogOf(configured).find("web: GET " + server.Base() + "/kxad/adv3_20190212/start.php?..."),
            std::string::npos);
}

}  // namespace
