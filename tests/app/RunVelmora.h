// The command line run in-process, as the executable would run it: exit status and both output streams.
#pragma once
#include <string>
#include <vector>

#include "app/App.h"
#include "framework/platform/KXInterface.h"

namespace testing_support {

struct RunResult {
  int rc = 0;
  std::string out, err;
};

inline RunResult Velmora(std::vector<std::string> args) {
  // Each run is a process of its own, which binds its platform services anew.
  KXInterface::SetInstanceForTests(nullptr);
  RunResult r;
  r.rc = app::Run(args, r.out, r.err);
  return r;
}

}  // namespace testing_support
