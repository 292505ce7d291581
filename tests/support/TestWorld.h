// A headless test world: boots the engine with the headless backend, a temporary data directory and a
// settable wall clock, and steps frames. Tests create one per case; it shuts the engine down on destruction.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/log/Log.h"

namespace testing_support {

// A fresh, empty temporary directory, removed when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Collects engine log lines while it lives.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  const std::vector<std::string>& Lines() const { return lines_; }
  int Count(const std::string& needle) const;
  bool Contains(const std::string& needle) const { return Count(needle) > 0; }
  void Clear() { lines_.clear(); }

 private:
  int id_;
  std::vector<std::string> lines_;
};

class TestWorld {
 public:
  struct Options {
    std::string dataDir;       // empty: a temporary directory of the world's own
    std::uint64_t seed = 1;
    bool openStore = true;
  };
  TestWorld();
  explicit TestWorld(Options o);
  ~TestWorld();

  engine::Engine& E() { return *engine_; }
  const std::string& DataDir() const { return dataDir_; }
  // Registers a scene and loads it at once (single).
  engine::Scene* LoadScene(const std::string& name, engine::SceneManager::Builder builder);
  void Step(int frames = 1);
  // Steps until the predicate holds or the frame budget runs out; true when it held.
  bool StepUntil(const std::function<bool()>& pred, int maxFrames = 10000);

 private:
  std::unique_ptr<TempDir> temp_;
  std::string dataDir_;
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace testing_support
