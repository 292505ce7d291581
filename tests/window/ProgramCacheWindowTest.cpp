// Shader programs kept between runs, under a real window's GL context: a program linked once is loaded from
// its file the next time and draws the same; a file that is damaged, or that the driver refuses, is compiled
// again and replaced; a cache that cannot be written costs one warning and nothing else; files unused for a
// month are removed.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/device/Device.h"
#include "engine/digest/Digest.h"
#include "engine/render/gl/ProgramCache.h"
#include "tests/support/WindowTest.h"

using namespace engine;
using engine::gl::ProgramCache;

namespace {

// Covers the window with one triangle and no vertex buffer: IDs 0, 1 and 2 give p = (0,0), (2,0)
// and (0,2), which land at (-1,-1), (3,-1) and (-1,3) in clip space.
const char* kVs = R"(#version 330 core
void main(){ vec2 p=vec2((gl_VertexID<<1)&2, gl_VertexID&2); gl_Position=vec4(p*2.0-1.0,0.0,1.0); })";
// At a white tint this gives bytes near 255, 128, 64. The uniform also shows that a program loaded
// from its file can still be looked up by name and set.
const char* kFs = R"(#version 330 core
uniform vec4 uTint; out vec4 oColor; void main(){ oColor=uTint*vec4(1.0,0.5,0.25,1.0); })";
// Has no uTint, so Draws finds no location and skips it. Full green tells this program from kFs,
// whose green is half.
const char* kOtherFs = R"(#version 330 core
out vec4 oColor; void main(){ oColor=vec4(0.0,1.0,0.0,1.0); })";

class ProgramCacheWindow : public testing_support::WindowTest {
 protected:
  // What `program` draws over the whole window with its tint at full white: the pixel at the centre.
  std::array<std::uint8_t, 4> Draws(GLuint program) {
    // A core profile draws nothing without a bound vertex array, even when the shader reads no
    // attributes.
    GLuint vao = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Blending, depth or scissor state left on by earlier drawing could change or drop the pixel,
    // so the shader's output must arrive untouched.
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
    // Clearing to black makes a draw that fails read as red 0, which the tests' checks for 255
    // catch.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glUseProgram(program);
    const GLint tint = glGetUniformLocation(program, "uTint");
    if (tint >= 0) glUniform4f(tint, 1, 1, 1, 1);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    std::array<std::uint8_t, 4> px{};
    glReadPixels(Device::ScreenWidth() / 2, Device::ScreenHeight() / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    glBindVertexArray(0);
    glDeleteVertexArrays(1, &vao);
    return px;
  }
  // The test program's file, written by a first cache; empty where the driver hands out no binaries.
  std::string Seed() {
    std::string error;
    ProgramCache seed(cache_.Path());
    const std::string path = seed.PathFor(kVs, kFs);
    // Link is called for the file it leaves behind. The program itself belongs to the caller, so
    // it is deleted at once.
    if (!path.empty()) glDeleteProgram(seed.Link(kVs, kFs, error));
    return path;
  }
  static std::string Read(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
  }
  static void Write(const std::string& path, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // a cache opens it.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  }
  testing_support::TempDir cache_;
};

}  // namespace

TEST_F(ProgramCacheWindow, AProgramLinkedOnceIsLoadedNextTimeAndDrawsTheSame) {
  std::string error;
  ProgramCache first(cache_.Path());
  const std::string path = first.PathFor(kVs, kFs);
  if (path.empty()) GTEST_SKIP() << "this driver hands out no program binaries";
  const GLuint compiled = first.Link(kVs, kFs, error);
  ASSERT_NE(compiled, 0u) << error;
  EXPECT_EQ(first.Compiled(), 1);
  EXPECT_EQ(first.Loaded(), 0);
  EXPECT_TRUE(Files::Exists(path));
  const auto want = Draws(compiled);
  // Red is exactly 1.0, but green is 0.5 * 255 = 127.5, which may round either way, hence the
  // tolerance.
  EXPECT_EQ(want[0], 255);
  EXPECT_NEAR(want[1], 128, 1);

  // A new cache on the same directory plays the next run: its counters start at zero and only the
  // file links it to the first.
  ProgramCache second(cache_.Path());
  const GLuint loaded = second.Link(kVs, kFs, error);
  ASSERT_NE(loaded, 0u) << error;
  EXPECT_EQ(second.Loaded(), 1);
  EXPECT_EQ(second.Compiled(), 0);
  EXPECT_EQ(Draws(loaded), want);
  // Other sources are another file.
  EXPECT_NE(second.PathFor(kVs, kOtherFs), path);
  glDeleteProgram(compiled);
  glDeleteProgram(loaded);
}

TEST_F(ProgramCacheWindow, ADamagedFileIsCompiledAgainAndReplaced) {
  std::string error;
  const std::string path = Seed();
  if (path.empty()) GTEST_SKIP() << "this driver hands out no program binaries";
  const std::string good = Read(path);
  ASSERT_GT(good.size(), 60u);
  // The payload starts at byte 56, after the magic, two 32-bit numbers and a SHA-1 in hex. The
  // size check above leaves at least 5 bytes of payload to damage.
  const size_t header = 8 + 4 + 4 + 40;

  struct Case {
    const char* what;
    std::string bytes;
  };
  std::string flipped = good;
  // Changes one byte in the middle of the payload and keeps the length, so the size still agrees
  // and the checksum has to notice.
  flipped[header + (good.size() - header) / 2] ^= 0x5a;
  const Case cases[] = {
      {"empty", ""},
      {"cut inside the header", good.substr(0, 20)},
      {"cut inside the payload", good.substr(0, good.size() - 7)},
      {"a byte of the payload changed", flipped},
      {"another file's magic", "NOTOURS!" + good.substr(8)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each round damages the file afresh, since the round before left a good one in its place.
    Write(path, c.bytes);
    ProgramCache cache(cache_.Path());
    const GLuint p = cache.Link(kVs, kFs, error);
    ASSERT_NE(p, 0u) << error;
    EXPECT_EQ(cache.Compiled(), 1);
    EXPECT_EQ(cache.Loaded(), 0);
    EXPECT_EQ(Draws(p)[0], 255);
    glDeleteProgram(p);
    ProgramCache next(cache_.Path());
    const GLuint again = next.Link(kVs, kFs, error);
    EXPECT_EQ(next.Loaded(), 1) << "the damaged file was replaced";
    glDeleteProgram(again);
  }
}

TEST_F(ProgramCacheWindow, WithoutAWritableCacheProgramsStillLinkAndOneWarningIsLogged) {
  std::string error;
  // Declared before the cache so that a warning from its constructor would be counted too.
  testing_support::LogCapture log;
  const std::string blocked = cache_.File("a-file");
  // A plain file stands where a directory is needed, so creating one below it fails whatever the
  // user's permissions, root included.
  Write(blocked, "not a directory");
  ProgramCache cache(blocked + "/velmora");
  const GLuint a = cache.Link(kVs, kFs, error);
  // A second, different program gives the warning a chance to repeat; the count below must still
  // be 1.
  const GLuint b = cache.Link(kVs, kOtherFs, error);
  ASSERT_NE(a, 0u) << error;
  ASSERT_NE(b, 0u) << error;
  EXPECT_EQ(cache.Compiled(), 2);
  EXPECT_EQ(Draws(b)[1], 255);
  if (!cache.PathFor(kVs, kFs).empty()) {
    EXPECT_EQ(log.Count("shader cache: cannot write"), 1);
  }

  ProgramCache none("");
  const GLuint c = none.Link(kVs, kFs, error);
  ASSERT_NE(c, 0u) << error;
  EXPECT_TRUE(none.PathFor(kVs, kFs).empty());
  EXPECT_EQ(none.Compiled(), 1);
  for (GLuint p : {a, b, c}) glDeleteProgram(p);
}

TEST_F(ProgramCacheWindow, AFileTheDriverRefusesIsCompiledAgain) {
  std::string error;
  const std::string path = Seed();
  if (path.empty()) GTEST_SKIP() << "this driver hands out no program binaries";
  // Framed and summed as the cache writes its files, but a payload no driver made.
  const std::string payload(256, 'x');
  // The numbers go in low byte first: the payload's size, 256, becomes 00 01 00 00.
  std::string bytes = "VPRG0001";
  for (std::uint32_t v : {0x1234u, static_cast<std::uint32_t>(payload.size())})
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
  // The sum matches the payload, so the file passes the cache's own check and the refusal is left
  // to the driver.
  bytes += engine::Digest::Sha1Hex(payload) + payload;
  Write(path, bytes);
  ProgramCache cache(cache_.Path());
  const GLuint p = cache.Link(kVs, kFs, error);
  ASSERT_NE(p, 0u) << error;
  EXPECT_EQ(cache.Compiled(), 1);
  EXPECT_EQ(Draws(p)[0], 255);
  EXPECT_NE(Read(path), bytes) << "the refused file was replaced";
  glDeleteProgram(p);
}

TEST_F(ProgramCacheWindow, FilesUnusedForAMonthAreRemovedAndAFileInUseIsKeptFresh) {
  namespace fs = std::filesystem;
  std::string error;
  const std::string path = Seed();
  if (path.empty()) GTEST_SKIP() << "this driver hands out no program binaries";
  const auto now = fs::file_time_type::clock::now();
  // A time n days before now, on the file clock, so it can be set on a file and compared with one
  // directly.
  const auto days = [&](int n) { return now - std::chrono::hours(24 * n); };
  fs::last_write_time(path, days(20));  // loaded below, so it stays
  const std::string stale = cache_.File("0000000000000000000000000000000000000000.program");
  const std::string notOurs = cache_.File("notes.txt");
  Write(stale, "an old build's program");
  Write(notOurs, "kept");
  // Set after the writes, because writing a file makes its time current again.
  fs::last_write_time(stale, days(40));
  fs::last_write_time(notOurs, days(40));

  ProgramCache cache(cache_.Path());
  const GLuint p = cache.Link(kVs, kFs, error);
  ASSERT_NE(p, 0u) << error;
  EXPECT_EQ(cache.Loaded(), 1);
  EXPECT_FALSE(Files::Exists(stale));
  EXPECT_TRUE(Files::Exists(notOurs)) << "only the cache's own files are removed";
  // Later times compare greater: the file was set to 20 days old, so being newer than one day
  // means that loading it renewed its time.
  EXPECT_GT(fs::last_write_time(path), days(1)) << "a loaded file is kept fresh";
  glDeleteProgram(p);
}
