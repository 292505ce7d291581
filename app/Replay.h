// Recorded runs: `--record FILE` writes what a run needs to be played again (its options, the save and seed
// record it started from, every frame's duration, every input event and dialog answer with its frame), and
// `velmora replay FILE` plays it back from a fresh copy of that save. Replayed, the autopilot of an autoplay
// run only watches (its own taps and drags are dropped) and prints its lines as before.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/platform/Backend.h"

namespace engine {
class Engine;
}

namespace app {

struct Recording {
  struct Pref {
    std::string key;
    char type = 'i';  // i, f or t
    std::string value;
  };
  struct Answer {
    std::int64_t frame = 0;
    int id = 0, button = 0;
  };
  bool seeded = false;
  std::uint64_t seed = 0;
  int races = 0;  // autoplay races; 0 for a played run
  std::uint64_t pilotSeed = 1;
  int idleMinutes = 0;  // autoplay --idle-minutes
  int width = 450, height = 800;
  std::string ads = "standalone", lang = "auto";
  // The wall clock as the run began and the local time zone: a recorded run's clock advances by its frames'
  // durations, so the idle income it sees comes again in the replay.
  std::int64_t clockStart = 0;
  int utcOffset = 0;
  bool hasSeedRecord = false;
  std::string seedRecord;  // seed.ini as it was
  std::vector<Pref> prefs;
  std::vector<double> durations;  // one per frame
  std::vector<engine::InputState::Recorded> events;
  std::vector<Answer> answers;
};

bool WriteRecording(const std::string& path, const Recording& r, std::string& error);
// False with a one-line reason for a file that is missing or not a recording.
bool ReadRecording(const std::string& path, Recording& r, std::string& error);

// The save and seed record of `dataDir` as a run starts (before the engine opens them).
void CaptureStart(const std::string& dataDir, Recording& r);
// Writes a recording's starting save into an empty data directory.
bool RestoreStart(const Recording& r, const std::string& dataDir, std::string& error);

// Wraps the run's backend: records each frame's duration, or, replaying, gives the recorded ones.
std::unique_ptr<engine::Backend> RecordFrames(std::unique_ptr<engine::Backend> inner, Recording& r);
std::unique_ptr<engine::Backend> ReplayFrames(std::unique_ptr<engine::Backend> inner, const Recording& r);
// A seeded autoplay run's clock, as a recorded run's: it starts at the run's start and moves by the frames'
// durations, so that what the run sees of idle income depends on its seed, not on how fast the machine is.
std::unique_ptr<engine::Backend> FrameClock(std::unique_ptr<engine::Backend> inner);

// Records the engine's input events and dialog answers into `r`, from the next frame on.
void RecordInput(engine::Engine& e, Recording& r);
// Feeds the recording's events and answers; call after the autopilot is installed, so that an answer given
// in a frame's hook is given in the same place. The recording must outlive the run.
void ReplayInput(engine::Engine& e, const Recording& r);

}  // namespace app
