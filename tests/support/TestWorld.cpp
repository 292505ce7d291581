// The headless test world, temporary directories and log capture.
#include "tests/support/TestWorld.h"

#include <cstdlib>
#include <filesystem>

#include "engine/clock/WallClock.h"

namespace testing_support {

// Gives a test its own directory, a record of the log and an engine to step by hand. TestWorld
// picks the data directory, starts a seeded engine on it and advances only when Step, StepUntil or
// the caller says so. Its destructor undoes the process-wide log file and wall clock settings, so
// one test does not leak into the next.
TempDir::TempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "velmora-test-XXXXXX").string();
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back('\0');
  char* p = mkdtemp(buf.data());
  path_ = p ? p : tmpl;
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

LogCapture::LogCapture() {
  // The sink holds this object's address, so it must be removed before lines_ goes.
  id_ = engine::Log::AddSink([this](engine::LogLevel, std::string_view t) { lines_.emplace_back(t); });
}
LogCapture::~LogCapture() { engine::Log::RemoveSink(id_); }

int LogCapture::Count(const std::string& needle) const {
  int n = 0;
  for (auto& l : lines_)
    if (l.find(needle) != std::string::npos) ++n;
  return n;
}

TestWorld::TestWorld() : TestWorld(Options{}) {}

TestWorld::TestWorld(Options o) {
  engine::Log::SetStderrLevel(engine::LogLevel::Warning);
  if (o.dataDir.empty()) {
    temp_ = std::make_unique<TempDir>();
    dataDir_ = temp_->Path();
  } else {
    dataDir_ = o.dataDir;
  }
  engine::EngineConfig c;
  c.dataDir = dataDir_;
  c.seed = o.seed;
  c.seeded = true;
  c.openStore = o.openStore;
  engine_ = std::make_unique<engine::Engine>(c);
  std::string err;
  engine_->Start(err);
}

TestWorld::~TestWorld() {
  // The engine goes first, while its data directory still exists.
  engine_.reset();
  engine::Log::SetFile("");
  engine::WallClock::Reset();
}

engine::Scene* TestWorld::LoadScene(const std::string& name, engine::SceneManager::Builder builder) {
  engine_->Scenes().Register(name, std::move(builder));
  engine_->Scenes().Load(name);
  return engine_->Scenes().FindLoaded(name);
}

void TestWorld::Step(int frames) {
  for (int i = 0; i < frames; ++i) engine_->Step();
}

bool TestWorld::StepUntil(const std::function<bool()>& pred, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (pred()) return true;
    engine_->Step();
  }
  // One last look after the final step: with maxFrames 3 the predicate is asked up to 4 times.
  return pred();
}

}  // namespace testing_support
