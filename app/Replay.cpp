// The recording file and the pieces that record and replay a run. The file is text, one item a line:
//   velmora-recording 1
//   option seeded|seed|races|pilot-seed|width|height|ads|lang VALUE
//   seed-record HEX            (seed.ini's bytes; absent when there was none)
//   pref KEY-HEX i|f|t VALUE-HEX
//   frames COUNT SECONDS       (COUNT frames of the same duration, in order)
//   event FRAME TYPE X Y KEY FINGER PAD BUTTON AXIS VALUE VX VY VZ TEXT-HEX
//   answer FRAME DIALOG BUTTON
// Numbers are written so that they read back to the same bits.
#include "app/Replay.h"

#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/Engine.h"
#include "engine/clock/WallClock.h"
#include "engine/dialog/Dialogs.h"
#include "engine/device/Device.h"
#include "engine/store/KeyValueStore.h"

namespace app {

namespace {

// Compared as a whole line on reading, so raising the number makes ReadRecording refuse files
// written before the change.
constexpr const char* kMagic = "velmora-recording 1";

// Keeps spaces and line breaks in a value from splitting its line: "a b" becomes "612062". An
// empty string becomes "-", because an empty field would vanish when the line is read by
// whitespace and the following fields would shift.
std::string Hex(const std::string& s) {
  static const char* d = "0123456789abcdef";
  std::string out = s.empty() ? "-" : "";
  for (unsigned char c : s) {
    out += d[c >> 4];
    out += d[c & 15];
  }
  return out;
}

// Reverses Hex and takes only what Hex writes, lower-case digits in pairs: "4a" gives 4 * 16 + 10
// = 74. On failure out may hold the bytes decoded so far.
bool Unhex(const std::string& h, std::string& out) {
  out.clear();
  if (h == "-") return true;
  if (h.size() % 2) return false;
  for (size_t i = 0; i < h.size(); i += 2) {
    auto v = [](char c) { return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1; };
    int a = v(h[i]), b = v(h[i + 1]);
    if (a < 0 || b < 0) return false;
    out += static_cast<char>(a * 16 + b);
  }
  return true;
}

// Seventeen significant digits are enough to identify any finite double, and so any float widened
// to one. The longest such text has 24 characters, well within the buffer.
std::string Num(double v) {
  char b[40];
  std::snprintf(b, sizeof b, "%.17g", v);
  return b;
}

// Wraps another backend and passes every call through, except that FrameDuration may record or
// replace the duration and also drives the wall clock. With rec_ set it records, with replay_ set
// it replays, and with both null it only moves the clock. Both are borrowed pointers, so the
// Recording must outlive this object.
class FrameRecorder : public engine::Backend {
 public:
  FrameRecorder(std::unique_ptr<engine::Backend> inner, Recording* rec, const Recording* replay)
      : inner_(std::move(inner)), rec_(rec), replay_(replay) {}
  const char* Name() const override { return inner_->Name(); }
  bool Start(engine::Engine& e, std::string& error) override { return inner_->Start(e, error); }
  void Stop() override { inner_->Stop(); }
  bool PollEvents(engine::Engine& e) override { return inner_->PollEvents(e); }
  // Meant to be called once a frame: each call uses up one recorded duration and moves the clock.
  // In a replay the inner backend is still asked, but its answer is replaced. When the recorded
  // durations run out, frames go on at 1/60 s.
  double FrameDuration() override {
    double dt = inner_->FrameDuration();
    if (replay_) dt = next_ < replay_->durations.size() ? replay_->durations[next_++] : 1.0 / 60.0;
    if (rec_) rec_->durations.push_back(dt);
    // The clock moves by whole milliseconds, the remainder carried, the same way in both runs.
    clockCarry_ += dt * 1000.0;
    // At 1/60 s a frame lasts about 16.67 ms: the first call advances 16 ms and carries 0.67, the
    // second reaches 17.33, advances 17 and carries 0.33. Without the carry the clock would lose
    // about 40 ms every second.
    const auto whole = static_cast<std::int64_t>(clockCarry_);
    clockCarry_ -= static_cast<double>(whole);
    engine::WallClock::Advance(std::chrono::milliseconds(whole));
    return dt;
  }
  void Render(engine::Engine& e) override { inner_->Render(e); }
  void EndFrame() override { inner_->EndFrame(); }
  bool HasWindow() const override { return inner_->HasWindow(); }
  bool SteadyWindow() const override { return inner_->SteadyWindow(); }
  bool Capture(const std::string& path, std::string& error) override { return inner_->Capture(path, error); }

 private:
  std::unique_ptr<engine::Backend> inner_;
  Recording* rec_;
  const Recording* replay_;
  size_t next_ = 0;
  double clockCarry_ = 0;
};

// Puts the wall clock at the recording's start time and UTC offset; from there FrameRecorder
// advances it frame by frame.
void StartClock(const Recording& r) {
  engine::WallClock::Set(engine::WallClock::TimePoint(std::chrono::milliseconds(r.clockStart)));
  engine::WallClock::SetUtcOffsetMinutes(r.utcOffset);
}

}  // namespace

// Builds the whole text in memory before opening the file. An existing file at path is replaced.
bool WriteRecording(const std::string& path, const Recording& r, std::string& error) {
  std::ostringstream o;
  o << kMagic << "\n";
  o << "option seeded " << (r.seeded ? 1 : 0) << "\noption seed " << r.seed << "\noption races " << r.races
    << "\noption pilot-seed " << r.pilotSeed << "\noption idle-minutes " << r.idleMinutes << "\noption width " << r.width << "\noption height " << r.height
    << "\noption ads " << r.ads << "\noption lang " << r.lang << "\noption clock " << r.clockStart
    << "\noption utc-offset " << r.utcOffset << "\n";
  // A seed.ini that exists but is empty is written as "-", which keeps it distinct from one that
  // was absent.
  if (r.hasSeedRecord) o << "seed-record " << Hex(r.seedRecord) << "\n";
  for (const auto& p : r.prefs) o << "pref " << Hex(p.key) << " " << p.type << " " << Hex(p.value) << "\n";
  // Joins runs of exactly equal durations: 600 steady frames of 1/60 s become a single line, while
  // uneven frames take a line each.
  for (size_t i = 0; i < r.durations.size();) {
    size_t j = i;
    while (j < r.durations.size() && r.durations[j] == r.durations[i]) ++j;
    o << "frames " << (j - i) << " " << Num(r.durations[i]) << "\n";
    i = j;
  }
  for (const auto& ev : r.events) {
    const engine::InputEvent& e = ev.e;
    // The order must match the reads in ReadRecording. Types, keys, buttons and axes are stored as
    // their enum numbers, so reordering those enums changes what existing recordings mean.
    o << "event " << ev.frame << " " << static_cast<int>(e.type) << " " << Num(e.position.x) << " "
      << Num(e.position.y) << " " << static_cast<int>(e.key) << " " << e.finger << " " << e.pad << " "
      << static_cast<int>(e.button) << " " << static_cast<int>(e.axis) << " " << Num(e.value) << " "
      << Num(e.vector.x) << " " << Num(e.vector.y) << " " << Num(e.vector.z) << " " << Hex(e.text) << "\n";
  }
  for (const auto& a : r.answers) o << "answer " << a.frame << " " << a.id << " " << a.button << "\n";
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f << o.str();
  // Closing flushes the buffered text, so the stream is tested only afterwards; a full disk may
  // not show before that.
  f.close();
  if (!f) {
    error = "cannot write the recording " + path;
    return false;
  }
  return true;
}

// Resets r, then reads line by line and stops at the first bad one with "path:line: reason". On
// failure r may be partly filled. Options missing from the file keep Recording's defaults, and
// blank lines are skipped.
bool ReadRecording(const std::string& path, Recording& r, std::string& error) {
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    error = "cannot read the recording " + path;
    return false;
  }
  r = Recording{};
  std::string line;
  if (!std::getline(f, line) || line != kMagic) {
    error = path + " is not a recording made with --record";
    return false;
  }
  int n = 1;
  // Returns false so that a caller can set the message and leave in one statement.
  auto bad = [&](const std::string& why) {
    error = path + ":" + std::to_string(n) + ": " + why;
    return false;
  };
  while (std::getline(f, line)) {
    ++n;
    std::istringstream in(line);
    std::string kind;
    in >> kind;
    if (kind == "option") {
      std::string name, value;
      in >> name >> value;
      // The sto... functions throw on a text that is no number and on one out of range; both
      // become a message with the line number.
      try {
        if (name == "seeded") r.seeded = value == "1";
        else if (name == "seed") r.seed = std::stoull(value);
        else if (name == "races") r.races = std::stoi(value);
        else if (name == "pilot-seed") r.pilotSeed = std::stoull(value);
        else if (name == "idle-minutes") r.idleMinutes = std::stoi(value);
        else if (name == "width") r.width = std::stoi(value);
        else if (name == "height") r.height = std::stoi(value);
        else if (name == "ads") r.ads = value;
        else if (name == "lang") r.lang = value;
        else if (name == "clock") r.clockStart = std::stoll(value);
        else if (name == "utc-offset") r.utcOffset = std::stoi(value);
        else return bad("unknown option " + name);
      } catch (const std::exception&) {
        return bad("bad value for " + name);
      }
      // Tested after every option, so a value out of range is reported under the name just read.
      if (r.races < 0 || r.idleMinutes < 0 || r.width < 1 || r.height < 1 || r.width > 16384 || r.height > 16384)
        return bad("bad value for " + name);
    } else if (kind == "seed-record") {
      std::string h;
      in >> h;
      if (!Unhex(h, r.seedRecord)) return bad("bad seed record");
      r.hasSeedRecord = true;
    } else if (kind == "pref") {
      std::string k, t, v;
      in >> k >> t >> v;
      Recording::Pref p;
      // Checks only the form. Whether an 'i' or 'f' value really is a number comes out in
      // RestoreStart, which converts it.
      if (!Unhex(k, p.key) || !Unhex(v, p.value) || (t != "i" && t != "f" && t != "t")) return bad("bad pref");
      p.type = t[0];
      r.prefs.push_back(std::move(p));
    } else if (kind == "frames") {
      long long count = 0;
      double dt = 0;
      // The count is limited before it is used to allocate memory. The duration test is written as
      // a negation so that NaN, which fails every comparison, is refused too.
      if (!(in >> count >> dt) || count < 1 || count > 100000000 || !(dt > 0 && dt <= 1)) return bad("bad frames");
      r.durations.insert(r.durations.end(), static_cast<size_t>(count), dt);
    } else if (kind == "event") {
      engine::InputState::Recorded ev{};
      int type = 0, key = 0, button = 0, axis = 0;
      std::string text;
      // The enum fields are read as plain integers and checked against their ranges before the
      // casts below. PadAxisMove serves as the last event type, so a type added after it needs
      // this limit moved.
      if (!(in >> ev.frame >> type >> ev.e.position.x >> ev.e.position.y >> key >> ev.e.finger >> ev.e.pad >> button >>
            axis >> ev.e.value >> ev.e.vector.x >> ev.e.vector.y >> ev.e.vector.z >> text) ||
          type < 0 || type > static_cast<int>(engine::InputEvent::Type::PadAxisMove) || key < 0 ||
          key >= static_cast<int>(engine::Key::Count) || button < 0 ||
          button >= static_cast<int>(engine::PadButton::Count) || axis < 0 ||
          axis >= static_cast<int>(engine::PadAxis::Count) || !Unhex(text, ev.e.text))
        return bad("bad event");
      ev.e.type = static_cast<engine::InputEvent::Type>(type);
      ev.e.key = static_cast<engine::Key>(key);
      ev.e.button = static_cast<engine::PadButton>(button);
      ev.e.axis = static_cast<engine::PadAxis>(axis);
      // Several events may share a frame; only a step back is refused.
      if (!r.events.empty() && ev.frame < r.events.back().frame) return bad("events out of order");
      r.events.push_back(std::move(ev));
    } else if (kind == "answer") {
      Recording::Answer a;
      if (!(in >> a.frame >> a.id >> a.button)) return bad("bad answer");
      r.answers.push_back(a);
    } else if (!kind.empty()) {
      return bad("unknown line '" + kind + "'");
    }
  }
  return true;
}

// Has to run before the game changes the data directory, since it copies the seed record and the
// stored values as they are at that moment. When there is no save, or it does not open, no prefs
// are added.
void CaptureStart(const std::string& dataDir, Recording& r) {
  std::optional<std::string> seed = engine::Files::ReadAll(dataDir + "/seed.ini");
  r.hasSeedRecord = seed.has_value();
  r.seedRecord = seed.value_or("");
  engine::KeyValueStore store;
  if (!engine::Files::Exists(dataDir + "/prefs.sqlite") || !store.Open(dataDir + "/prefs.sqlite")) return;
  for (const auto& [key, value] : store.Entries()) {
    Recording::Pref p;
    p.key = key;
    if (auto* i = std::get_if<std::int32_t>(&value)) {
      p.type = 'i';
      p.value = std::to_string(*i);
    } else if (auto* fl = std::get_if<float>(&value)) {
      p.type = 'f';
      // The float widens to double without loss, and RestoreStart's stof gets the same float back
      // from the text.
      p.value = Num(*fl);
    } else {
      p.type = 't';
      p.value = std::get<std::string>(value);
    }
    r.prefs.push_back(std::move(p));
  }
  store.Close();
}

// Counterpart of CaptureStart. It only writes and deletes nothing: a key or a seed.ini already in
// dataDir but not in the recording stays, so dataDir should start out empty for the replay to
// begin from the recorded state.
bool RestoreStart(const Recording& r, const std::string& dataDir, std::string& error) {
  if (r.hasSeedRecord && !engine::Files::WriteAll(dataDir + "/seed.ini", r.seedRecord)) {
    error = "cannot write " + dataDir + "/seed.ini";
    return false;
  }
  // No stored values were recorded, so no save is created.
  if (r.prefs.empty()) return true;
  engine::KeyValueStore store;
  if (!store.Open(dataDir + "/prefs.sqlite")) {
    error = "cannot create the save in " + dataDir;
    return false;
  }
  for (const auto& p : r.prefs) {
    try {
      if (p.type == 'i') store.SetInt(p.key, std::stoi(p.value));
      else if (p.type == 'f') store.SetFloat(p.key, std::stof(p.value));
      else store.SetString(p.key, p.value);
    } catch (const std::exception&) {
      error = "the recording's saved value of " + p.key + " is not a number";
      return false;
    }
  }
  // The result is kept until the store is closed, so that it is closed on failure as well.
  const bool ok = store.Flush();
  store.Close();
  if (!ok) error = "cannot write the save in " + dataDir;
  return ok;
}

// Notes the current time in r and sets the clock to that same value, so that recording and replay
// start from the identical millisecond. The returned backend keeps a pointer to r and appends to
// it each frame; write the recording only once the run is over.
std::unique_ptr<engine::Backend> RecordFrames(std::unique_ptr<engine::Backend> inner, Recording& r) {
  r.clockStart = engine::WallClock::NowMillis();
  r.utcOffset = engine::WallClock::LocalNow().utcOffsetMinutes;
  StartClock(r);
  return std::make_unique<FrameRecorder>(std::move(inner), &r, nullptr);
}

// Starts the clock at the recorded time, not today's. r must outlive the returned backend, which
// reads its durations from it.
std::unique_ptr<engine::Backend> ReplayFrames(std::unique_ptr<engine::Backend> inner, const Recording& r) {
  StartClock(r);
  return std::make_unique<FrameRecorder>(std::move(inner), nullptr, &r);
}

// For a run that neither records nor replays: the clock still moves by frame durations. Integer
// division drops the milliseconds, 1234567 becoming 1234000. The local Recording is needed only by
// StartClock and is not kept.
std::unique_ptr<engine::Backend> FrameClock(std::unique_ptr<engine::Backend> inner) {
  Recording start;
  // On a whole second: the save keeps times to the second, and a fraction would shift every tick of income.
  start.clockStart = engine::WallClock::NowMillis() / 1000 * 1000;
  start.utcOffset = engine::WallClock::LocalNow().utcOffsetMinutes;
  StartClock(start);
  return std::make_unique<FrameRecorder>(std::move(inner), nullptr, nullptr);
}

// Both callbacks hold references, so r and e must outlive their use. Dialog answers are stamped
// with the input's frame counter, the same one that ReplayInput compares against.
void RecordInput(engine::Engine& e, Recording& r) {
  e.InputData().SetRecorder([&r](std::int64_t frame, const engine::InputEvent& ev) { r.events.push_back({frame, ev}); });
  e.Dialog().SetRecorder([&r, &e](int id, int button) { r.answers.push_back({e.InputData().Frame(), id, button}); });
}

// Input events are handed over in one go, while dialog answers are given by a frame hook when
// their frame comes. The hook refers to e and r, which must stay alive as long as it runs.
void ReplayInput(engine::Engine& e, const Recording& r) {
  e.InputData().StartReplay(r.events);
  e.Dialog().SetReplaying(true);
  // The position must survive this function and change from call to call; a plain captured copy
  // would be const inside the lambda.
  auto next = std::make_shared<size_t>(0);
  e.AddFrameHook([&e, &r, next] {
    const std::int64_t frame = e.InputData().Frame();
    // The loop gives all answers due in one frame, and "<=" also catches one whose frame number
    // was passed without the hook seeing it.
    while (*next < r.answers.size() && r.answers[*next].frame <= frame) {
      e.Dialog().AnswerRecorded(r.answers[*next].id, r.answers[*next].button);
      ++*next;
    }
  });
}

}  // namespace app
