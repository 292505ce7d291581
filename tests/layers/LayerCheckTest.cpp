// The layer check on tiny fixture trees: a tree that keeps to the layers passes, and each kind of wrong include
// (upward, sideways between backends, a third-party header above the engine, a test reaching past its layer)
// is reported with its file and line; the executable that `make test` runs fails on such a tree.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/layers/LayerCheck.h"
#include "tests/support/TestWorld.h"

namespace {

struct File {
  std::string path, text;
};

void Write(const std::string& root, const std::vector<File>& files) {
  for (const auto& f : files) {
    std::filesystem::path p = std::filesystem::path(root) / f.path;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << f.text;
  }
}

// A small tree that keeps to the layers, third-party headers inside the engine included.
const std::vector<File> kClean = {
    {"engine/Engine.h", "#pragma once\n#include \"engine/core/Scene.h\"\n"},
    {"engine/core/Scene.h", "#pragma once\n#include <vector>\n#include \"engine/math/Math.h\"\n"},
    {"engine/math/Math.h", "#pragma once\n"},
    {"engine/store/Store.cpp", "#include <sqlite3.h>\n#include \"engine/Engine.h\"\n"},
    {"engine/platform/sdl/Window.cpp", "#include <SDL2/SDL.h>\n#include \"engine/render/RenderDevice.h\"\n"},
    {"engine/render/gl/Gl.cpp", "#include <GL/glcorearb.h>\n#include \"engine/Engine.h\"\n"},
    {"engine/platform/window/Pair.cpp", "#include \"engine/platform/sdl/W.h\"\n#include \"engine/render/gl/G.h\"\n"},
    {"framework/core/KXDelay.cpp", "#include \"framework/core/KXDelay.h\"\n#include \"engine/Engine.h\"\n"},
    {"game/race/GameKernel.cpp", "#include \"framework/core/KXDelay.h\"\n// #include <SDL2/SDL.h> (a comment)\n"},
    {"scenes/MainScene.cpp", "#include \"game/race/GameKernel.h\"\n"},
    {"app/App.cpp", "#include \"scenes/MainScene.h\"\n#include \"engine/platform/Backend.h\"\n"},
    {"tests/support/TestWorld.cpp", "#include \"engine/Engine.h\"\n"},
    {"tests/game/RaceTest.cpp", "#include \"scenes/MainScene.h\"\n#include \"tests/support/TestWorld.h\"\n"},
    {"tests/window/WindowTest.cpp", "#include <SDL2/SDL.h>\n#include \"engine/render/gl/G.h\"\n"},
};

TEST(LayerCheck, ATreeThatKeepsToTheLayersPasses) {
  testing_support::TempDir dir;
  Write(dir.Path(), kClean);
  layercheck::Report r = layercheck::CheckTree(dir.Path());
  EXPECT_EQ(r.filesRead, static_cast<int>(kClean.size()));
  for (const auto& v : r.violations) ADD_FAILURE() << layercheck::Describe(v);
}

TEST(LayerCheck, EachWrongIncludeIsReportedWithItsFileAndLine) {
  struct Case {
    File bad;
    int line;
    std::string says;
  };
  const std::vector<Case> cases = {
      {{"engine/core/Scene.cpp", "#include <vector>\n#include \"framework/core/KXDelay.h\"\n"}, 2, "of framework"},
      {{"game/racers/Player.cpp", "#include \"scenes/MainScene.h\"\n"}, 1, "game may not depend on"},
      {{"engine/core/Scene.cpp", "#include \"engine/render/gl/GlRenderer.h\"\n"}, 1, "of engine/render/gl"},
      {{"engine/render/gl/Gl.cpp", "#include \"engine/platform/sdl/SdlBackend.h\"\n"}, 1, "of engine/platform/sdl"},
      {{"framework/ui/Touch.cpp", "  #  include <SDL2/SDL.h>\n"}, 1, "third-party header <SDL2/SDL.h>"},
      {{"game/race/Course.cpp", "\n\n#include <btBulletCollisionCommon.h>\n"}, 3, "third-party"},
      {{"scenes/Art.cpp", "#include \"stb_image_write.h\"\n"}, 1, "third-party"},
      {{"app/Net.cpp", "#include <curl/curl.h>\n"}, 1, "third-party"},
      {{"tests/support/World.cpp", "#include \"scenes/MainScene.h\"\n"}, 1, "tests/support may not depend on"},
      {{"tests/engine/SceneTest.cpp", "#include \"game/race/GameKernel.h\"\n"}, 1, "tests/engine may not"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bad.path + ": " + c.bad.text);
    testing_support::TempDir dir;
    Write(dir.Path(), kClean);
    Write(dir.Path(), {c.bad});
    layercheck::Report r = layercheck::CheckTree(dir.Path());
    ASSERT_EQ(r.violations.size(), 1u);
    EXPECT_EQ(r.violations[0].file, c.bad.path);
    EXPECT_EQ(r.violations[0].line, c.line);
    EXPECT_NE(r.violations[0].reason.find(c.says), std::string::npos) << r.violations[0].reason;
  }
}

// The executable that `make test` runs over the source tree: it must fail on a wrong include and on a tree it
// cannot read, or a broken check would pass for ever.
TEST(LayerCheck, TheCheckRunByMakeTestFailsOnAWrongIncludeAndOnAnEmptyTree) {
  testing_support::TempDir clean, wrong, empty;
  Write(clean.Path(), kClean);
  Write(wrong.Path(), kClean);
  Write(wrong.Path(), {{"framework/core/KXPool.cpp", "#include \"game/progression/GamePool.h\"\n"}});
  auto run = [](const std::string& root) {
    int status = std::system((std::string(VELMORA_LAYERCHECK) + " '" + root + "' >/dev/null 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  EXPECT_EQ(run(clean.Path()), 0);
  EXPECT_EQ(run(wrong.Path()), 1);
  EXPECT_EQ(run(empty.Path()), 2);
}

}  // namespace
