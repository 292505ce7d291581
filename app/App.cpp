// The application: parses the command line, boots the engine with the chosen backend, loads the game's first
// scene and runs frames; or runs the save tools. Exit status: 0 success, 1 failure, 2 bad usage.
#include "app/App.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <stdlib.h>
#include <iostream>

#include "app/Autopilot.h"
#include "app/Balance.h"
#include "app/Options.h"
#include "app/PrefsTool.h"
#include "app/Replay.h"
#include "app/SceneDump.h"
#include "engine/Engine.h"
#include "engine/clock/WallClock.h"
#include "engine/device/Device.h"
#include "engine/image/Png.h"
#include "engine/log/Log.h"
#include "engine/store/DataDirLock.h"
#include "scenes/Boot.h"

namespace app {

namespace {

std::string DataDirOf(const Options& o) { return o.dataDir ? *o.dataDir : engine::Device::DefaultDataDir(); }

// --measure-from: wall and CPU time (every thread of the process, a software renderer's too) from the start
// of frame N to the end of the run.
class FrameMeter {
 public:
  FrameMeter(engine::Engine& e, std::optional<std::int64_t> from) : e_(e) {
    if (!from) return;
    from_ = *from;
    start_ = Now();  // from frame 0: from here
    hook_ = e_.AddFrameHook([this] {
      if (++frames_ == from_) start_ = Now();
    });
  }
  ~FrameMeter() {
    if (hook_ >= 0) e_.RemoveFrameHook(hook_);
  }
  std::string Report() const {
    if (hook_ < 0) return "";
    if (frames_ <= from_) return "velmora: measured no frames: the run ended at frame " + std::to_string(frames_) + "\n";
    const Stamp end = Now();
    const double n = static_cast<double>(frames_ - from_);
    char line[160];
    std::snprintf(line, sizeof line, "velmora: frames %lld to %lld: %.1f per second, CPU %.2f ms per frame\n",
                  static_cast<long long>(from_), static_cast<long long>(frames_), n / (end.wall - start_.wall),
                  (end.cpu - start_.cpu) * 1000.0 / n);
    return line;
  }

 private:
  struct Stamp {
    double wall = 0, cpu = 0;
  };
  static Stamp Now() {
    timespec w{}, c{};
    clock_gettime(CLOCK_MONOTONIC, &w);
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &c);
    return {static_cast<double>(w.tv_sec) + static_cast<double>(w.tv_nsec) * 1e-9,
            static_cast<double>(c.tv_sec) + static_cast<double>(c.tv_nsec) * 1e-9};
  }
  engine::Engine& e_;
  int hook_ = -1;
  std::int64_t from_ = 0, frames_ = 0;
  Stamp start_;
};

// Rewrites a saved picture at half size, each pixel the average of a 2 x 2 block, without alpha.
bool HalveShot(const std::string& path, std::string& err) {
  int w = 0, h = 0;
  std::vector<std::uint8_t> px;
  if (!engine::ReadPng(path, w, h, px, err)) return false;
  const size_t sw = static_cast<size_t>(w), hw = sw / 2, hh = static_cast<size_t>(h) / 2;
  std::vector<std::uint8_t> half(hw * hh * 4, 255);
  for (size_t y = 0; y < hh; ++y)
    for (size_t x = 0; x < hw; ++x)
      for (size_t c = 0; c < 3; ++c) {
        const size_t i = ((2 * y) * sw + 2 * x) * 4 + c;
        const int sum = px[i] + px[i + 4] + px[i + sw * 4] + px[i + sw * 4 + 4];
        half[(y * hw + x) * 4 + c] = static_cast<std::uint8_t>((sum + 2) / 4);
      }
  return engine::WritePng(path, static_cast<int>(hw), static_cast<int>(hh), half, err, true);
}

// `replay` plays a recording back (the options then come from it); `record` is filled as the run goes.
int RunGame(const Options& o, std::string& out, std::string& err,
            const std::function<void(const std::string&)>& streamOut, const Recording* replay = nullptr,
            Recording* record = nullptr) {
  engine::EngineConfig cfg;
  cfg.dataDir = DataDirOf(o);
  engine::Log::SetFileLevel(o.verbose ? engine::LogLevel::Debug : engine::LogLevel::Info);
  if (o.seed) {
    cfg.seed = *o.seed;
    cfg.seeded = true;
  }
  cfg.screenWidth = o.windowWidth;
  cfg.unseen = o.headless;
  cfg.screenHeight = o.windowHeight;
  if (!engine::Files::MakeDirs(cfg.dataDir)) {
    err += "velmora: cannot create the data directory " + cfg.dataDir + "\n";
    return 1;
  }
  // One game per data directory, for the life of the process: two would overwrite each other's progress.
  engine::DataDirLock dirLock;
  std::string lockWhy;
  if (!dirLock.Acquire(cfg.dataDir, lockWhy)) {
    err += "velmora: " + lockWhy + "\n";
    return 1;
  }
  std::unique_ptr<engine::Backend> backend;
  if (o.headless) {
    backend = engine::MakeHeadlessBackend(o.windowWidth, o.windowHeight);
  } else {
    engine::WindowOptions wo;
    wo.width = o.windowWidth;
    wo.height = o.windowHeight;
    wo.fullscreen = o.fullscreen;
    wo.steady = o.steady;
    wo.mute = o.mute;
    wo.keepLastFrame = o.screenshot.has_value();  // F12 reads the frame before it is shown
    backend = engine::MakeWindowBackend(wo);
  }
  if (record) {
    *record = Recording{};
    record->seeded = cfg.seeded;
    record->seed = cfg.seed;
    record->races = o.command == Command::Autoplay ? o.races : 0;
    record->pilotSeed = o.seed.value_or(1);
    record->idleMinutes = o.idleMinutes;
    record->width = o.windowWidth;
    record->height = o.windowHeight;
    record->ads = o.ads;
    record->lang = o.lang;
    CaptureStart(cfg.dataDir, *record);
    backend = RecordFrames(std::move(backend), *record);
  }
  if (replay) backend = ReplayFrames(std::move(backend), *replay);
  const bool frameClock = !record && !replay && cfg.seeded && o.command == Command::Autoplay;
  if (frameClock) backend = FrameClock(std::move(backend));
  // A recorded, replayed or seeded autoplay run sets the wall clock; the process gets the system's back afterwards.
  struct ClockBack {
    bool on;
    ~ClockBack() {
      if (on) engine::WallClock::Reset();
    }
  } clockBack{record != nullptr || replay != nullptr || frameClock};
  engine::Engine e(cfg, std::move(backend));
  if (e.Store().GetState() == engine::KeyValueStore::State::Locked) {
    err += "velmora: " + e.Store().Problem() + "; try again when it has finished\n";
    return 1;
  }
  std::string why;
  if (!e.Start(why)) {
    err += "velmora: " + why + "\n";
    return 1;
  }
  if (record) RecordInput(e, *record);
  scenes::BootOptions boot;
  boot.ads = o.ads;
  boot.lang = o.lang;
  if (!scenes::Boot(e, boot, why)) {
    err += "velmora: " + why + "\n";
    return 1;
  }
  std::unique_ptr<Autopilot> pilot;
  if (o.command == Command::Autoplay) {
    pilot = std::make_unique<Autopilot>(
        e, o.races, o.seed.value_or(1),
        [&out, &streamOut](const std::string& line) {
          if (streamOut) streamOut(line + "\n");
          else out += line + "\n";
        },
        [](const std::string& line) { engine::Log::Info("autoplay: " + line); });
    pilot->StopAt(o.shotAt, o.shotAfter);
    pilot->SetIdleMinutes(o.idleMinutes);
    pilot->Install();
  }
  if (replay) ReplayInput(e, *replay);
  FrameMeter meter(e, o.measureFrom);
  e.Run(o.frames ? *o.frames : 0);
  err += meter.Report();
  // The last save before exit: what it could not write is lost, and an autoplay run then failed.
  const bool saved = e.Store().Flush();
  if (record) {
    std::string why;
    if (!WriteRecording(*o.record, *record, why)) {
      err += "velmora: --record: " + why + "\n";
      return 1;
    }
  }
  if (pilot && !pilot->Failure().empty()) {
    err += "velmora: autoplay: " + pilot->Failure() + "\n";
    return 1;
  }
  if (!saved) {
    err += "velmora: the progress of this run could not be saved: " + e.Store().Problem() + "\n";
    if (pilot) return 1;
  }
  if (pilot && o.shotAt != Options::Moment::None && !pilot->StoppedAtMoment()) {
    err += std::string("velmora: autoplay: the run ended before the ") + Autopilot::MomentName(o.shotAt) + "\n";
    return 1;
  }
  if (o.dumpScene) out += DumpScenes(e);
  if (o.screenshot) {
    std::string shotErr;
    if (!e.GetBackend().Capture(*o.screenshot, shotErr) || (o.shotHalf && !HalveShot(*o.screenshot, shotErr))) {
      err += "velmora: --screenshot: " + shotErr + "\n";
      return 1;
    }
  }
  return 0;
}

// Plays a recording back in a fresh data directory holding the save it started from. A recorded autoplay
// run is watched by its autopilot, which prints its lines; a played one runs for its recorded frames.
int RunReplay(const Options& o, std::string& out, std::string& err,
              const std::function<void(const std::string&)>& streamOut) {
  Recording rec;
  std::string why;
  if (!ReadRecording(o.replayFile, rec, why)) {
    err += "velmora: replay: " + why + "\n";
    return 1;
  }
  char tmpl[] = "/tmp/velmora-replay-XXXXXX";
  const char* dir = mkdtemp(tmpl);
  if (!dir) {
    err += "velmora: replay: cannot make a temporary data directory\n";
    return 1;
  }
  struct Cleanup {
    std::string path;
    ~Cleanup() { std::filesystem::remove_all(path); }
  } cleanup{dir};
  if (!RestoreStart(rec, dir, why)) {
    err += "velmora: replay: " + why + "\n";
    return 1;
  }
  Options run = o;
  run.command = rec.races > 0 ? Command::Autoplay : Command::Play;
  run.dataDir = dir;
  run.seed = rec.seeded ? std::optional<std::uint64_t>(rec.seed) : std::nullopt;
  run.races = rec.races > 0 ? rec.races : 1;
  run.idleMinutes = rec.idleMinutes;
  run.windowWidth = rec.width;
  run.windowHeight = rec.height;
  run.ads = rec.ads;
  run.lang = rec.lang;
  run.steady = true;
  run.record.reset();
  if (!o.frames) run.frames = static_cast<std::int64_t>(rec.durations.size());
  return RunGame(run, out, err, streamOut, &rec);
}

// The autopilot's races from a fresh save in a temporary data directory, gathered into a report and a chart.
int RunBalance(const Options& o, std::string& out, std::string& err) {
  std::error_code ec;
  std::filesystem::create_directories(o.outDir, ec);
  if (!std::filesystem::is_directory(o.outDir)) {
    err += "velmora: balance: cannot create the directory " + o.outDir + "\n";
    return 1;
  }
  char tmpl[] = "/tmp/velmora-balance-XXXXXX";
  const char* dir = mkdtemp(tmpl);
  if (!dir) {
    err += "velmora: balance: cannot make a temporary data directory\n";
    return 1;
  }
  struct Cleanup {
    std::string path;
    ~Cleanup() { std::filesystem::remove_all(path); }
  } cleanup{dir};
  Options run = o;
  run.command = Command::Autoplay;
  run.dataDir = dir;
  std::vector<BalanceRace> races;
  std::string bad;
  const int rc = RunGame(run, out, err, [&](const std::string& line) {
    BalanceRace r;
    if (ParseRaceLine(line, r)) races.push_back(r);
    else if (bad.empty()) bad = line;
  });
  if (rc != 0) return rc;
  if (!bad.empty()) {
    err += "velmora: balance: not a race line: " + UsageError::OneLine(bad) + "\n";
    return 1;
  }
  const std::string report = (std::filesystem::path(o.outDir) / "report.json").string();
  const std::string chart = (std::filesystem::path(o.outDir) / "chart.png").string();
  std::string why;
  if (!engine::Files::WriteAll(report, BalanceJson(races, o.idleMinutes))) {
    err += "velmora: balance: cannot write " + report + "\n";
    return 1;
  }
  if (!WriteBalanceChart(races, chart, why)) {
    err += "velmora: balance: " + why + "\n";
    return 1;
  }
  out += "velmora: balance: " + std::to_string(races.size()) + " races; " + report + ", " + chart + "\n";
  return 0;
}

}  // namespace

int Run(const std::vector<std::string>& args, std::string& out, std::string& err,
        const std::function<void(const std::string&)>& streamOut) {
  Options o;
  try {
    o = ParseOptions(args);
  } catch (const UsageError& e) {
    err += std::string("velmora: ") + e.what() + "\n";
    return 2;
  }
  try {
    if (o.record) {
      Recording rec;
      return RunGame(o, out, err, streamOut, nullptr, &rec);
    }
    switch (o.command) {
      case Command::Help: out += HelpText(); return 0;
      case Command::Version: out += VersionText(); return 0;
      case Command::Replay: return RunReplay(o, out, err, streamOut);
      case Command::Balance: return RunBalance(o, out, err);
      case Command::Prefs: return PrintPrefs(DataDirOf(o), out, err);
      case Command::PrefsSet: return SetPrefs(DataDirOf(o), o.assignments, err);
      case Command::Play:
      case Command::Autoplay: return RunGame(o, out, err, streamOut);
    }
  } catch (const std::exception& e) {
    err += std::string("velmora: ") + e.what() + "\n";
    return 1;
  }
  return 1;
}

int Main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string out, err;
  // Each autoplay line reaches standard output when its race ends, so a run killed half-way has told what
  // it played so far.
  int rc = Run(args, out, err, [](const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
  });
  std::fwrite(out.data(), 1, out.size(), stdout);
  std::fwrite(err.data(), 1, err.size(), stderr);
  return rc;
}

}  // namespace app
