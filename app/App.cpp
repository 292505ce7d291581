// Placeholder until the command line lands.
#include "app/App.h"

#include <cstdio>

namespace app {
int Run(const std::vector<std::string>&, std::string&, std::string&) { return 0; }
int Main(int, char**) { return 0; }
}  // namespace app
