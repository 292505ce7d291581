// The save tools of the command line: print the stored state as JSON, store values by key.
#pragma once
#include <string>
#include <utility>
#include <vector>

namespace app {

// Both return the exit status: 0 on success, 2 on a bad value (nothing written then), 1 when the save
// cannot be written. Messages go to err, the JSON to out.
int PrintPrefs(const std::string& dataDir, std::string& out, std::string& err);
int SetPrefs(const std::string& dataDir, const std::vector<std::pair<std::string, std::string>>& assignments,
             std::string& err);

// JSON text of a string (quotes included).
std::string JsonString(const std::string& s);

}  // namespace app
