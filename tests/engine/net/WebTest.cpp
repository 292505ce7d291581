// The web module against a real server on 127.0.0.1: answers, every way a request can fail, the request log.
#include "engine/net/Web.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/net/OpenUrl.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Web;
using engine::WebRequest;
using testing_support::LocalHttpServer;

// Drives the module as the frame loop would until the request has ended (or 15 s pass).
void Drive(Web& web, const engine::WebRequestRef& r) {
  // Running out of time is not reported here: the caller's checks on the outcome fail instead.
  // BeginFrame has to be called repeatedly, since completions are delivered from it and not from
  // Start.
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  while (!r->IsDone() && std::chrono::steady_clock::now() < until) {
    web.BeginFrame();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

TEST(Web, FetchesAnswersOverHttpAndFromFiles) {
  LocalHttpServer server;
  ASSERT_TRUE(server.Running()) << server.Error();
  testing_support::TempDir dir;
  std::ofstream(dir.File("a.txt")) << "from a file";
  // The request log is static and outlives each Web, so entries left by other tests would upset
  // the exact size checked below.
  Web::ClearRequestLog();
  Web web;
  int calls = 0;
  auto ok = web.Start(server.Base() + "/to-ok?x=1", [&](WebRequest& r) {
    ++calls;
    EXPECT_FALSE(r.Failed()) << r.Error();
  });
  EXPECT_FALSE(ok->IsDone());
  Drive(web, ok);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(ok->StatusCode(), 200);
  EXPECT_EQ(ok->Text(), "ok");
  // The server sees two paths because the redirect is followed: first the address asked for with
  // its query, then /ok, whose answer becomes the text.
  EXPECT_EQ(server.Requests(), (std::vector<std::string>{"/to-ok?x=1", "/ok"}));

  auto file = web.Start("file://" + dir.File("a.txt"));
  Drive(web, file);
  EXPECT_EQ(file->Text(), "from a file");
  EXPECT_FALSE(file->Failed());

  auto log = Web::RequestLog();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].url, server.Base() + "/to-ok?x=1");
  EXPECT_EQ(log[0].error, "");
  // At least one, not exactly one: the check leaves open whether the redirect's second request
  // reuses the first connection.
  EXPECT_GE(log[0].connections, 1);
  EXPECT_EQ(log[1].connections, 0);  // a file is no connection
  EXPECT_EQ(web.InFlight(), 0u);
}

// Every failure: the completion runs once with the error set, one warning line, nothing left running.
TEST(Web, EveryFailureCompletesOnceWithItsError) {
  LocalHttpServer server;
  ASSERT_TRUE(server.Running()) << server.Error();
  LocalHttpServer tls(true);
  ASSERT_TRUE(tls.Running()) << tls.Error();
  const std::string base = server.Base();
  struct Case {
    std::string url;
    // A fragment of the expected message. Some leave out the first letter, so "onnect" matches
    // both "Connect" and "connect".
    std::string errorHas;
  } cases[] = {
      {"http://127.0.0.1:" + std::to_string(LocalHttpServer::ClosedPort()) + "/", "onnect"},
      {base + "/slow", "timed out"},
      {base + "/big", "larger than 1000 bytes"},
      {base + "/big-unsized", "larger than 1000 bytes"},
      {base + "/to-ftp", "rotocol"},
      {base + "/to-file", "rotocol"},
      {base + "/loop", "edirect"},
      {base + "/missing", "HTTP 404"},
      {tls.Base() + "/ok", "SSL"},
      {"ftp://127.0.0.1:1/x", "unsupported scheme \"ftp\""},
      {"gopher://127.0.0.1/", "unsupported scheme"},
      {"http://[::1/broken", "malformed URL"},
      {"not a url", "malformed URL"},
      {"file:///nonexistent/velmora/picture.png", "ouldn't"},
  };
  Web web;
  // The third value is the size cap in bytes that both /big cases expect to see named in their
  // error.
  web.SetLimits({2000, 1500, 1000, 3});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    // Made anew for each case, so the counts of one warning line below belong to this request
    // alone.
    testing_support::LogCapture log;
    int calls = 0;
    std::string error;
    auto r = web.Start(c.url, [&](WebRequest& done) {
      ++calls;
      // Copied inside the completion, which proves the error is already set when the callback runs
      // and not only afterwards.
      error = done.Error();
    });
    EXPECT_EQ(calls, 0);  // never inside Start
    Drive(web, r);
    // Extra frames after the end give a wrongly repeated completion the chance to show up in the
    // count.
    for (int i = 0; i < 3; ++i) web.BeginFrame();
    EXPECT_EQ(calls, 1);
    EXPECT_NE(error.find(c.errorHas), std::string::npos) << error;
    EXPECT_TRUE(r->Text().empty());
    EXPECT_EQ(log.Count("web: GET"), 1);
    EXPECT_EQ(log.Count("failed"), 1);
    EXPECT_EQ(web.InFlight(), 0u);
  }
  // The refused schemes and bad addresses never opened a connection.
  for (const auto& e : Web::RequestLog())
    if (e.url.rfind("http", 0) != 0) {
      // The prefix test leaves the file, ftp, gopher and schemeless entries. The log is not
      // cleared in this test, so entries from earlier tests are held to the same rule.
      EXPECT_EQ(e.connections, 0) << e.url;
    }
  // The server never saw the redirect's other-scheme target.
  for (const auto& p : server.Requests()) EXPECT_EQ(p.find("hostname"), std::string::npos);
}

TEST(Web, TheRequestLogKeepsTheLatestThousandAndTheirOutcomes) {
  Web::ClearRequestLog();
  Web web;
  const engine::LogLevel quiet = engine::Log::StderrLevel();
  engine::Log::SetStderrLevel(engine::LogLevel::Error);  // a thousand refusals need not reach the terminal
  // Numbered addresses show which entries are dropped: 1005 requests against 1000 kept lose 0 to
  // 4, so the oldest left is 5 and the newest 1004.
  for (int i = 0; i < 1005; ++i) web.Start("gopher://127.0.0.1/" + std::to_string(i));
  web.BeginFrame();
  engine::Log::SetStderrLevel(quiet);
  auto log = Web::RequestLog();
  ASSERT_EQ(log.size(), 1000u);
  EXPECT_EQ(log.front().url, "gopher://127.0.0.1/5");
  EXPECT_EQ(log.back().url, "gopher://127.0.0.1/1004");
  for (const auto& e : log) EXPECT_NE(e.error.find("unsupported scheme"), std::string::npos) << e.url;
}

TEST(Web, FormEscapingOfUtf8Text) {
  // Form rules differ from plain percent-escaping: a space becomes a plus and * stays, while ~ is
  // escaped. Text is escaped byte by byte, so one three-byte UTF-8 character gives three escapes.
  struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"Velmora Racer", "Velmora+Racer"},
      {"a-b_c.d*e~f", "a-b_c.d*e%7Ef"},
      {"2026-12-24 10:00:00", "2026-12-24+10%3A00%3A00"},
      {"x&y=z?#/", "x%26y%3Dz%3F%23%2F"},
      {"中", "%E4%B8%AD"},
      {"", ""},
  };
  for (auto& c : cases) EXPECT_EQ(engine::FormEscape(c.in), c.out) << c.in;
}

// Only http, https and mailto addresses open, and the address reaches the handler as its one argument.
TEST(OpenUrl, OpensOnlyWebAndMailAddressesAsOneArgument) {
  // CheckOpenUrl returns the reason for refusing, so an empty result means the address may open.
  // The list covers other schemes, something that reads as a command-line option, a missing host,
  // and blanks or line breaks inside an address.
  for (const char* bad : {"ftp://x/y", "file:///etc/passwd", "javascript:alert(1)", "-e", "http:no-host",
                          "http://a b", "https://a/\nb", ""})
    EXPECT_FALSE(engine::CheckOpenUrl(bad).empty()) << bad;
  // The upper-case HTTPS shows that the scheme is matched whatever its case.
  for (const char* good : {"http://127.0.0.1/x", "HTTPS://example.invalid/p?q=1", "mailto:a@b.invalid?subject=x"})
    EXPECT_EQ(engine::CheckOpenUrl(good), "") << good;

  testing_support::TempDir dir;
  const std::string script = dir.File("opener.sh"), out = dir.File("args.txt");
  std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > " << out << "\n";
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  engine::SetUrlHandlerProgram(script);
  // A shell would split this at ; and | and run the parts in $( ) and backticks. One unchanged
  // argument at the end shows that no shell interpreted it.
  const std::string tricky = "https://127.0.0.1/p?a=1;touch%20x&b=$(id)|`id`";
  EXPECT_TRUE(engine::OpenUrl(tricky));
  EXPECT_FALSE(engine::OpenUrl("file:///etc/passwd"));
  engine::SetUrlHandlerProgram("");
  std::string count, arg;
  // The script runs as its own process and may write after OpenUrl has returned, so the file is
  // polled for up to 500 x 10 ms, 5 seconds, until a first line appears.
  for (int i = 0; i < 500 && count.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream f(out);
    std::getline(f, count);
    std::getline(f, arg);
  }
  EXPECT_EQ(count, "1");
  EXPECT_EQ(arg, tricky);
}

}  // namespace
