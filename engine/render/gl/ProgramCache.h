// Linked shader programs kept between runs: the driver's own binary of each program, in a file named by a
// digest of the driver's name and version and the program's sources. A start that finds them links nothing
// from source, which spares the start-up time and, on the software driver, the GLSL compiler's tables
// (about 6 MB that would stay resident).
#pragma once
#include <string>

#include "engine/render/gl/GlEntries.h"

namespace engine::gl {

class ProgramCache {
 public:
  // `dir` empty, or a driver that hands out no binaries: every program is compiled from source.
  explicit ProgramCache(std::string dir = "");

  // The program of these sources: loaded from the cache, or compiled, linked and then stored. 0 with the
  // reason in `error` when the sources do not compile or link.
  GLuint Link(const char* vertexSrc, const char* fragmentSrc, std::string& error);

  int Loaded() const { return loaded_; }
  int Compiled() const { return compiled_; }
  const std::string& Dir() const { return dir_; }
  // The file that holds (or would hold) the program of these sources; empty without a cache.
  std::string PathFor(const char* vertexSrc, const char* fragmentSrc);

 private:
  bool Usable();
  void Prune();
  GLuint Load(const std::string& path);
  void Store(GLuint program, const std::string& path);

  std::string dir_;
  std::string driver_;  // vendor, renderer and version: a new driver makes new files
  int usable_ = -1;     // not yet asked
  bool warnedWrite_ = false;
  int loaded_ = 0, compiled_ = 0;
};

}  // namespace engine::gl
