// The application: parses the command line, boots the engine with the chosen backend and runs the game,
// the autopilot or the save tools.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace app {

int Main(int argc, char** argv);
// The same, for tests: arguments without the program name, output into the given strings.
// With `streamOut`, what goes to standard output while the run goes on (autoplay's lines, each written when
// its race ends) is handed to it line by line instead of being kept in `out`.
int Run(const std::vector<std::string>& args, std::string& out, std::string& err,
        const std::function<void(const std::string&)>& streamOut = nullptr);

}  // namespace app
