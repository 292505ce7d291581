// The log file stays bounded: past its cap it becomes velmora.log.1 (one old file, replaced each time) and
// a new file starts; debug lines reach it only when asked for.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/device/Device.h"
#include "engine/log/Log.h"
#include "tests/support/TestWorld.h"

using engine::Log;
using engine::LogLevel;
using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {
struct FileLog {
  TempDir dir;
  std::string path = dir.File("velmora.log");
  LogLevel stderrWas = Log::StderrLevel();
  FileLog() {
    Log::SetStderrLevel(LogLevel::Off);
    Log::SetFileCap(4000);
    Log::SetFile(path);
  }
  ~FileLog() {
    Log::SetFile("");
    Log::SetFileCap(1L << 20);
    Log::SetFileLevel(LogLevel::Info);
    Log::SetStderrLevel(stderrWas);
  }
};
}  // namespace

TEST(LogFile, ItIsRotatedAtItsCapKeepingOneOldFile) {
  FileLog f;
  const std::string line(90, 'x');
  for (int i = 0; i < 500; ++i) Log::Info(line + std::to_string(i));
  EXPECT_LE(fs::file_size(f.path), 4000u + 200u);
  EXPECT_LE(fs::file_size(f.path + ".1"), 4000u + 200u);
  EXPECT_FALSE(fs::exists(f.path + ".2"));
  // The newest line is in the current file, the ones just before it in the old one.
  EXPECT_NE(engine::Files::ReadAll(f.path).value_or("").find(line + "499"), std::string::npos);
}

TEST(LogFile, DebugLinesAreWrittenOnlyWhenAskedFor) {
  FileLog f;
  Log::Debug("hidden detail");
  Log::Info("shown line");
  Log::SetFileLevel(LogLevel::Debug);
  Log::Debug("asked-for detail");
  const std::string text = engine::Files::ReadAll(f.path).value_or("");
  EXPECT_EQ(text.find("hidden detail"), std::string::npos);
  EXPECT_NE(text.find("shown line"), std::string::npos);
  EXPECT_NE(text.find("asked-for detail"), std::string::npos);
}
