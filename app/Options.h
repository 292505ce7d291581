// The command line: what `velmora --help` prints and the parsed options. Parsing never exits: a bad argument
// becomes a UsageError with a one-line message, and the caller exits with status 2.
#pragma once
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace app {

// The message stays one line whatever the arguments held: control characters in it are shown escaped.
struct UsageError : std::runtime_error {
  explicit UsageError(const std::string& message) : std::runtime_error(OneLine(message)) {}
  static std::string OneLine(const std::string& text);
};

enum class Command { Play, Autoplay, Prefs, PrefsSet, Replay, Balance, Help, Version };

struct Options {
  Command command = Command::Play;
  std::optional<std::string> dataDir;
  bool headless = false;
  std::optional<std::int64_t> frames;
  std::optional<std::uint64_t> seed;
  int races = 1;
  int idleMinutes = 0;                            // autoplay, balance: wall-clock minutes before each race
  std::optional<std::string> screenshot;
  bool dumpScene = false;
  int windowWidth = 450, windowHeight = 800;
  bool fullscreen = false;
  bool mute = false;                              // --mute: no sound in the window
  std::optional<std::string> record;              // --record FILE: the race's seed and input actions
  std::string replayFile;                         // replay FILE
  std::string outDir;                             // balance --out DIR
  std::string ads = "standalone";
  std::string lang = "auto";
  bool window = false;                            // autoplay --window
  bool steady = false;                            // the window's frames advance exactly 1/60 s
  bool verbose = false;                           // debug lines in the log file
  bool shotHalf = false;                          // --screenshot saved at half size
  std::optional<std::int64_t> measureFrom;        // frame from which the frame rate is measured
  // autoplay --shot-at: the race moment at which the run stops for --screenshot.
  enum class Moment { None, Surge, Finish, Revive, Lead, Obstacles };
  Moment shotAt = Moment::None;
  int shotAfter = 0;                              // frames after the moment begins (obstacles: into the race)
  std::vector<std::pair<std::string, std::string>> assignments;  // prefs set KEY=VALUE...
};

const char* HelpText();
// The game's version, as `velmora --version` prints it.
const char* VersionText();
Options ParseOptions(const std::vector<std::string>& args);

}  // namespace app
