// The URL handler: posix_spawnp with the address as argv[1]; children are reaped on later calls.
#include "engine/net/OpenUrl.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <vector>

#include "engine/log/Log.h"

// Checks an address and hands it either to a hook or to a newly started handler program. OpenUrl
// runs CheckOpenUrl first on both paths, so a hook sees only accepted addresses. Started processes
// are remembered in gChildren until a later launch collects them.
extern char** environ;

namespace engine {

namespace {
std::string gProgram;
std::function<void(const std::string&)> gHook;
std::vector<pid_t> gChildren;

void Reap() {
  gChildren.erase(std::remove_if(gChildren.begin(), gChildren.end(),
                                 [](pid_t p) { return waitpid(p, nullptr, WNOHANG) != 0; }),
                  gChildren.end());
}
}  // namespace

// Returns the reason for refusal, or an empty string when the address is accepted.
std::string CheckOpenUrl(const std::string& url) {
  size_t colon = url.find(':');
  std::string scheme = colon == std::string::npos ? "" : url.substr(0, colon);
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (scheme != "http" && scheme != "https" && scheme != "mailto")
    return "only http, https and mailto addresses are opened";
  // "http:page" is refused here, while mailto has no "//" part to look for.
  if (scheme != "mailto" && url.compare(colon, 3, "://") != 0) return "the address has no host";
  for (unsigned char c : url)
    if (c < 0x20 || c == 0x7f || c == ' ') return "the address holds a space or a control character";
  return "";
}

bool OpenUrl(const std::string& url) {
  std::string why = CheckOpenUrl(url);
  if (!why.empty()) {
    Log::Warning("not opening \"" + url + "\": " + why);
    return false;
  }
  if (gHook) {
    gHook(url);
    return true;
  }
  Reap();
  std::string program = gProgram.empty() ? "xdg-open" : gProgram;
  // The address is passed as one argument without a shell, so characters such as & keep their
  // plain meaning.
  std::vector<char*> argv = {program.data(), const_cast<char*>(url.c_str()), nullptr};
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
  if (rc != 0) {
    Log::Warning("cannot open " + url + ": " + program + " could not be started");
    return false;
  }
  gChildren.push_back(pid);
  Log::Info("opening " + url);
  // True means the handler was started, not that it showed the page.
  return true;
}

// An empty name brings back xdg-open.
void SetUrlHandlerProgram(std::string program) { gProgram = std::move(program); }
void SetUrlHook(std::function<void(const std::string&)> hook) { gHook = std::move(hook); }

}  // namespace engine
