// The application: parses the command line, boots the engine with the chosen backend and runs the game,
// the autopilot or the save tools.
#pragma once
#include <string>
#include <vector>

namespace app {

int Main(int argc, char** argv);
// The same, for tests: arguments without the program name, output into the given strings.
int Run(const std::vector<std::string>& args, std::string& out, std::string& err);

}  // namespace app
