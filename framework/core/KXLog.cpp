// KXLog's switch and its one sink: the engine log, tagged "KXLOG".
#include "framework/core/KXLog.h"

#include <cstdlib>
#include <cstring>

#include "engine/log/Log.h"

// Settles once whether output is on, then sends each line to the engine log at the severity its
// level selects. Write does not test the switch itself, so its callers check Enabled first.
std::map<std::string, KXLog::TimePair> KXLog::myTimes;

namespace {
int gEnabled = -1;  // -1: not decided yet, read the environment on first use
}

// The environment is read once at most, and not at all if SetEnabled ran earlier. Just "1" and
// "true" in lower case turn output on.
bool KXLog::Enabled() {
  if (gEnabled < 0) {
    const char* v = std::getenv("VELMORA_KXLOG");
    gEnabled = (v && (std::strcmp(v, "1") == 0 || std::strcmp(v, "true") == 0)) ? 1 : 0;
  }
  return gEnabled == 1;
}

void KXLog::SetEnabled(bool on) { gEnabled = on ? 1 : 0; }

void KXLog::Write(int level, const std::string& text) {
  std::string line = "KXLOG: " + text;
  if (level == 2)
    engine::Log::Error(line);
  else if (level == 1)
    engine::Log::Warning(line);
  else
    engine::Log::Info(line);
}

// Builds text such as "a.cpp:12: message (Name)"; the bracketed part is dropped without a context
// object.
static std::string Located(std::string_view file, int line, std::string_view msg, const engine::SceneObject* ctx) {
  std::string s(file);
  s += ":" + std::to_string(line) + ": ";
  s += msg;
  if (ctx) s += " (" + ctx->Name() + ")";
  return s;
}

// The switch is tested first, so a disabled call builds no string.
void KXLog::myLog(std::string_view file, int line, std::string_view msg, const engine::SceneObject* context) {
  if (Enabled()) Write(0, Located(file, line, msg, context));
}
void KXLog::myLogWarning(std::string_view file, int line, std::string_view msg, const engine::SceneObject* context) {
  if (Enabled()) Write(1, Located(file, line, msg, context));
}
void KXLog::myLogError(std::string_view file, int line, std::string_view msg, const engine::SceneObject* context) {
  if (Enabled()) Write(2, Located(file, line, msg, context));
}
