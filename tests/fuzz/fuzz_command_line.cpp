// Fuzz target: the command line. The input is split into arguments at NUL bytes; parsing either gives options
// or a usage error with its one-line message, never a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/Options.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> args;
  std::string cur;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      args.push_back(cur);
      cur.clear();
    } else {
      cur += static_cast<char>(data[i]);
    }
  }
  if (!cur.empty()) args.push_back(cur);
  try {
    app::Options o = app::ParseOptions(args);
    if (o.races < 1 || o.windowWidth < 1 || o.windowHeight < 1) std::abort();
  } catch (const app::UsageError& e) {
    if (std::string(e.what()).find('\n') != std::string::npos) std::abort();
  }
  return 0;
}
