// The renderer's OpenGL functions come from the driver by name: a driver that lacks one is named in the
// error (the window then declines with it) instead of a call through a null pointer later.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/render/gl/GlEntries.h"

using namespace engine::gl;

namespace {
int gDummy;
void* Without(const char* name) {
  if (!std::strcmp(name, "glGenSamplers") || !std::strcmp(name, "glBlitFramebuffer")) return nullptr;
  return &gDummy;
}
void* Everything(const char*) { return &gDummy; }
}  // namespace

TEST(GlEntries, ALookupMissingFunctionsNamesThemAll) {
  const EntryPoints saved = gEntries;  // a window test in this process may have loaded the real ones
  std::string error;
  EXPECT_FALSE(LoadEntryPoints(&Without, error));
  EXPECT_NE(error.find("glGenSamplers"), std::string::npos) << error;
  EXPECT_NE(error.find("glBlitFramebuffer"), std::string::npos) << error;
  EXPECT_EQ(error.find("glClear,"), std::string::npos) << error;
  error.clear();
  EXPECT_FALSE(LoadEntryPoints(nullptr, error));
  EXPECT_FALSE(error.empty());
  error.clear();
  EXPECT_TRUE(LoadEntryPoints(&Everything, error)) << error;
  EXPECT_TRUE(error.empty());
  gEntries = saved;
}
