// Command-line parsing for the game, the autopilot and the save tools.
#include "app/Options.h"

#include <charconv>
#include <cstdio>

namespace app {

// Works byte by byte. Reading each as unsigned char matters: as a signed char, every byte from
// 0x80 up would be negative, fall below 0x20 and be escaped, so UTF-8 text would not survive. A
// backslash already in the text is not doubled, so the result is for reading and cannot be turned
// back reliably.
std::string UsageError::OneLine(const std::string& text) {
  std::string o;
  for (unsigned char c : text) {
    if (c == '\n') o += "\\n";
    else if (c == '\r') o += "\\r";
    else if (c == '\t') o += "\\t";
    else if (c < 0x20 || c == 0x7f) {
      // The longest result is four characters, such as \x1b for an escape byte, plus the
      // terminating zero.
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", c);
      o += buf;
    } else {
      o += static_cast<char>(c);
    }
  }
  return o;
}

// The defaults quoted in this text (450x800, one race, 30 idle minutes for balance) are set in
// Options and ParseOptions, so a change there has to be repeated here by hand.
const char* HelpText() {
  return R"(Velmora Racer: steer your ball down the tube past the obstacles, beat the other racers.

usage:
  velmora [play] [options]        play in a window
  velmora autoplay [options]      an autopilot plays whole races through the real controls
                                  (start control, drags to steer, revive, payout); headless unless --window
  velmora prefs [--data-dir DIR]  print the saved state as one JSON object:
                                  {"KEY": {"type": "int"|"float"|"text", "value": V}, ...} for every stored key
  velmora prefs set KEY=VALUE...  store values; the type is the game's own property type or the stored key's
  velmora replay FILE             play back a race recorded with --record FILE; headless (printing the race's
                                  JSON line) unless --window
  velmora balance --races N --out DIR
                                  the autopilot plays N races headless from a fresh save (in a temporary data
                                  directory, --idle-minutes of idle income before each, default 30) and writes
                                  DIR/report.json (per race and totals) and DIR/chart.png

options:
  --data-dir DIR      saves (default $XDG_DATA_HOME/velmora, else ~/.local/share/velmora)
  --headless          no window, no sound; every frame advances exactly 1/60 s
  --frames N          stop after N frames
  --seed N            seed the engine's random source
  --races N           autoplay, balance: number of races (default 1)
  --idle-minutes N    autoplay, balance: advance the wall clock N minutes before each race (idle income;
                      autoplay's default 0 leaves the clock alone, balance's is 30)
  --screenshot FILE   save the last rendered frame as PNG before exiting
  --shot-half         save --screenshot at half size (as the documentation's pictures)
  --shot-at MOMENT    autoplay: stop for --screenshot at a moment of the race: surge+N (N frames after
                      the racer takes a speed pickup), finish+N (N frames after crossing the line),
                      revive+N (N frames into the revive offer; the autopilot stops steering to crash)
                      lead+N (N frames after the racer first leads the race) or obstacles+N (the
                      first frame, N frames or more into the race, with an obstacle 100 to 200 ahead)
  --steady            every frame in the window advances exactly 1/60 s, as headless, and frames are
                      drawn as fast as they come: the same seed and options replay the same race
  --measure-from N    print, on exiting, the frames per second and the CPU time per frame (all of the
                      process's threads) from frame N on, on standard error
  --record FILE       write the race's seed and input actions for `velmora replay`
  --mute              no sound
  --dump-scene        print every loaded scene's object tree when exiting
  --window WxH        window size (default 450x800); --fullscreen
  --ads standalone|empty
  --lang auto|en|cn|tw overrides the language that start-up selects
  --version           the version
  --verbose           also write debug lines to the log file velmora.log in the data directory
  --help              this text

keys: Left/Right or A/D steer, Space or Return start and confirm, P pauses, Escape goes back;
a gamepad steers with the left stick or the d-pad, A starts, B goes back, Start pauses.
)";
}

#ifndef VELMORA_VERSION
// Used when the build defines no version. Whatever replaces it must be a string literal too,
// because VersionText joins it to its neighbours at compile time.
#define VELMORA_VERSION "0.0.0"
#endif

const char* VersionText() { return "velmora " VELMORA_VERSION "\n"; }

namespace {

// Accepts a text only if from_chars consumes all of it and the value fits T. So an empty text,
// "+5", " 5" and "12x" all fail, and so does "-1" for an unsigned T such as the seed's. The flag
// is passed only to name it in the message, which mentions the minimum when that is above zero.
template <class T>
T ParseNumber(const std::string& flag, const std::string& text, T min) {
  T v{};
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // from_chars reports success on "12x" after reading 12, so the end pointer has to be compared as
  // well.
  if (ec != std::errc() || p != text.data() + text.size() || v < min)
    throw UsageError(flag + " needs a whole number" + (min > 0 ? " of at least " + std::to_string(min) : "") +
                     ", not '" + text + "'");
  return v;
}

// Splits at the first 'x': "450x800" gives 450 and 800, while "450x800x2" fails because "800x2" is
// not a whole number. Each side must be from 1 to 16384, the same limits that ReadRecording
// applies to a recording's size.
void ParseWindowSize(const std::string& text, Options& o) {
  auto x = text.find('x');
  if (x == std::string::npos) throw UsageError("--window needs WIDTHxHEIGHT, such as 450x800, not '" + text + "'");
  try {
    o.windowWidth = ParseNumber<int>("--window", text.substr(0, x), 1);
    o.windowHeight = ParseNumber<int>("--window", text.substr(x + 1), 1);
  } catch (const UsageError&) {
    // Replaces ParseNumber's message, which would quote just one half of the size, with one that
    // shows the whole argument.
    throw UsageError("--window needs WIDTHxHEIGHT, such as 450x800, not '" + text + "'");
  }
  if (o.windowWidth > 16384 || o.windowHeight > 16384) throw UsageError("--window size is too large: " + text);
}

// "surge+30" gives Surge and 30. Without a plus, find returns npos, substr takes the whole text as
// the kind, and the count is 0. "surge+" is refused, since the empty text after the plus is no
// number.
void ParseMoment(const std::string& text, Options& o) {
  auto plus = text.find('+');
  const std::string kind = text.substr(0, plus);
  if (kind == "surge")
    o.shotAt = Options::Moment::Surge;
  else if (kind == "finish")
    o.shotAt = Options::Moment::Finish;
  else if (kind == "revive")
    o.shotAt = Options::Moment::Revive;
  else if (kind == "lead")
    o.shotAt = Options::Moment::Lead;
  else if (kind == "obstacles")
    o.shotAt = Options::Moment::Obstacles;
  else
    throw UsageError("--shot-at is surge+N, finish+N, revive+N, lead+N or obstacles+N, not '" + text + "'");
  // Clears the count of an earlier --shot-at: after "surge+30", a later plain "lead" means frame 0
  // of the lead, not 30.
  o.shotAfter = 0;
  if (plus != std::string::npos) {
    try {
      o.shotAfter = ParseNumber<int>("--shot-at", text.substr(plus + 1), 0);
    } catch (const UsageError&) {
      throw UsageError("--shot-at is surge+N, finish+N, revive+N, lead+N or obstacles+N with N a number of frames, not '" + text + "'");
    }
  }
}

}  // namespace

// Goes in three steps: the command word, which sets that command's defaults; the options from left
// to right, a later one replacing an earlier; then the checks on combinations. Those wait for the
// end because the options may come in any order. An error throws UsageError, so the caller never
// gets half-filled options.
Options ParseOptions(const std::vector<std::string>& args) {
  Options o;
  size_t i = 0;
  // Only the first argument can be a command. When it starts with '-', i stays at 0, the command
  // stays Play and the loop below reads the argument as an option.
  if (i < args.size()) {
    const std::string& c = args[i];
    if (c == "play") {
      ++i;
    } else if (c == "autoplay") {
      o.command = Command::Autoplay;
      o.headless = true;
      ++i;
    } else if (c == "prefs") {
      o.command = Command::Prefs;
      ++i;
      if (i < args.size() && args[i] == "set") {
        o.command = Command::PrefsSet;
        ++i;
      }
    } else if (c == "replay") {
      o.command = Command::Replay;
      o.headless = true;
      ++i;
      // A leading '-' is taken as a forgotten file name, so `replay --window` is reported as such
      // instead of looking for a file called --window.
      if (i >= args.size() || args[i].empty() || args[i][0] == '-') throw UsageError("replay needs a FILE recorded with --record");
      o.replayFile = args[i++];
    } else if (c == "balance") {
      o.command = Command::Balance;
      o.headless = true;
      // Set before the options are read, so that --idle-minutes can still replace it.
      o.idleMinutes = 30;
      ++i;
    } else if (!c.empty() && c[0] != '-') {
      throw UsageError("unknown command '" + c + "' (try velmora --help)");
    }
  }
  // o.headless may already be true as a command's default. This remembers that the user asked for
  // it, which decides against --window after the loop.
  bool headlessGiven = false;
  for (; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument, whatever it looks like, and moves i past it so that the loop does
    // not read it again as an option. The reference a was bound before the move and still names
    // the flag, which the error messages rely on.
    auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw UsageError(a + " needs a value");
      return args[++i];
    };
    // Returns at once, skipping later arguments and the combination checks; an error in an earlier
    // argument has already thrown by then.
    if (a == "--help" || a == "-h") {
      o.command = Command::Help;
      return o;
    } else if (a == "--version") {
      o.command = Command::Version;
      return o;
    } else if (a == "--mute") {
      o.mute = true;
    } else if (a == "--record") {
      o.record = value();
      if (o.record->empty()) throw UsageError("--record needs a file name");
    } else if (a == "--out" && o.command == Command::Balance) {
      // Matched for balance alone; with any other command --out ends up as an unknown option.
      o.outDir = value();
      if (o.outDir.empty()) throw UsageError("--out needs a directory");
    } else if (a == "--data-dir") {
      o.dataDir = value();
      if (o.dataDir->empty()) throw UsageError("--data-dir needs a directory");
    } else if (a == "--headless") {
      o.headless = true;
      headlessGiven = true;
    } else if (a == "--frames") {
      o.frames = ParseNumber<std::int64_t>(a, value(), 1);
    } else if (a == "--seed") {
      o.seed = ParseNumber<std::uint64_t>(a, value(), 0);
    } else if (a == "--races") {
      o.races = ParseNumber<int>(a, value(), 1);
    } else if (a == "--idle-minutes") {
      o.idleMinutes = ParseNumber<int>(a, value(), 0);
    } else if (a == "--screenshot") {
      o.screenshot = value();
      if (o.screenshot->empty()) throw UsageError("--screenshot needs a file name");
    } else if (a == "--shot-half") {
      o.shotHalf = true;
    } else if (a == "--shot-at") {
      ParseMoment(value(), o);
    } else if (a == "--measure-from") {
      o.measureFrom = ParseNumber<std::int64_t>(a, value(), 0);
    } else if (a == "--steady") {
      o.steady = true;
    } else if (a == "--dump-scene") {
      o.dumpScene = true;
    } else if (a == "--window") {
      // For autoplay and replay the size is optional, so the next argument is inspected before it
      // is taken. `autoplay --window --seed 5` keeps 450x800, and `autoplay --window 600x900` sets
      // a size. With other commands the size must follow.
      if ((o.command == Command::Autoplay || o.command == Command::Replay) && (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0)) {
        o.window = true;  // autoplay --window: watch the autopilot in a window
      } else {
        ParseWindowSize(value(), o);
        o.window = true;
      }
    } else if (a == "--verbose") {
      o.verbose = true;
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--ads") {
      o.ads = value();
      if (o.ads != "standalone" && o.ads != "empty") throw UsageError("--ads is standalone or empty, not '" + o.ads + "'");
    } else if (a == "--lang") {
      o.lang = value();
      if (o.lang != "auto" && o.lang != "en" && o.lang != "cn" && o.lang != "tw")
        throw UsageError("--lang is auto, en, cn or tw, not '" + o.lang + "'");
    } else if (o.command == Command::PrefsSet && !a.empty() && a[0] != '-') {
      // Splits at the first '=', so "K=a=b" stores "a=b" under K, and "K=" stores an empty text.
      // "=v" has no key and is refused.
      auto eq = a.find('=');
      if (eq == std::string::npos || eq == 0) throw UsageError("prefs set needs KEY=VALUE, not '" + a + "'");
      o.assignments.emplace_back(a.substr(0, eq), a.substr(eq + 1));
    } else {
      throw UsageError("unknown option '" + a + "' (try velmora --help)");
    }
  }
  if (o.record && o.command != Command::Play && o.command != Command::Autoplay)
    throw UsageError("--record goes with play or autoplay");
  if (o.command == Command::Balance) {
    if (o.outDir.empty()) throw UsageError("balance needs --out DIR for its report and chart");
    if (o.dataDir || o.window || o.screenshot || o.record)
      throw UsageError("balance plays headless from a fresh save: --data-dir, --window, --screenshot and --record do not go with it");
  }
  if (o.command == Command::PrefsSet && o.assignments.empty()) throw UsageError("prefs set needs at least one KEY=VALUE");
  // Lifts the headless default of autoplay and replay once a window is asked for. It has to come
  // before the screenshot check below, which would otherwise refuse `autoplay --window
  // --screenshot a.png`.
  if ((o.command == Command::Autoplay || o.command == Command::Replay) && o.window && !headlessGiven)
    o.headless = false;
  if (o.screenshot && o.headless) throw UsageError("--screenshot needs a window: the headless run renders nothing");
  // A headless run with --screenshot was refused just above, so requiring the screenshot here also
  // ensures that autoplay has its window.
  if (o.shotAt != Options::Moment::None && (o.command != Command::Autoplay || !o.screenshot))
    throw UsageError("--shot-at goes with autoplay --window and --screenshot FILE");
  if (o.shotHalf && !o.screenshot) throw UsageError("--shot-half goes with --screenshot FILE");
  return o;
}

}  // namespace app
