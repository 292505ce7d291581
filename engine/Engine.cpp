// The engine's frame loop and bookkeeping of behaviours, destruction, routines and systems.
#include "engine/Engine.h"

#include <algorithm>
#include <atomic>
#include <random>
#include <stdexcept>

#include "engine/core/ComponentRegistry.h"
#include "engine/device/Device.h"
#include "engine/log/Log.h"

namespace engine {

// Drives the game one frame at a time and holds what a frame works on: live behaviours, routines,
// systems and queues of things to destroy. Step moves the clocks and input on, then runs fixed
// steps, first starts, updates, hooks, routines, late updates and rendering, in that order, before
// the end-of-frame clean-up. Behaviours have a slot in live_ and the call lists store slot
// numbers, so slots are renumbered solely in that clean-up. Destruction asked for inside a frame
// is queued; outside one it happens at once. The static facades at the end read the same data
// through the current engine.
Engine* Engine::current_ = nullptr;

Engine& Engine::Get() {
  if (!current_) throw std::logic_error("no engine is running");
  return *current_;
}

namespace {
std::atomic<std::uint64_t> gEngineSerials{0};
}  // namespace

Engine::Engine(EngineConfig config, std::unique_ptr<Backend> backend)
    : config_(std::move(config)), backend_(std::move(backend)), serial_(++gEngineSerials) {
  if (current_) throw std::logic_error("only one engine may run at a time");
  current_ = this;
  if (!backend_) backend_ = MakeHeadlessBackend(config_.screenWidth, config_.screenHeight);
  // The data directory has to be set before the log file and the store are opened, as both take
  // their paths from Device::DataPath.
  if (!config_.dataDir.empty()) Device::SetDataDir(config_.dataDir);
  if (config_.logToFile) Log::SetFile(Device::DataPath("velmora.log"));
  Device::SetScreenSize(config_.screenWidth, config_.screenHeight);
  random_.Seed(config_.seeded ? config_.seed : std::random_device{}());
  if (config_.openStore) {
    store_.Open(Device::DataPath("prefs.sqlite"));
    UpdateSaveNotice();
  }
  live_.reserve(4096);
  liveSkip_.reserve(4096);
  for (auto& l : callIdx_) l.reserve(4096);
  pendingStart_.reserve(1024);
  startScratch_.reserve(1024);
  routines_.reserve(256);
  destroyQueue_.reserve(256);
}

// With both in-frame flags down, unloading destroys objects at once instead of queuing them.
// Scenes go first, so OnDestroy callbacks still find the systems and the store; the flush comes
// later and takes in what they wrote. current_ is cleared last, so Engine::Get works until then.
Engine::~Engine() {
  inFrame_ = false;
  scenes_.SetInFrame(false);
  scenes_.UnloadAll();
  for (auto& r : routines_)
    if (r.h) r.h.destroy();
  routines_.clear();
  systemOrder_.clear();
  serial_ = ++gEngineSerials;  // what was remembered of the systems goes with them
  systems_.clear();
  if (store_.IsOpen()) {
    store_.Flush();
    store_.Close();
  }
  backend_->Stop();
  current_ = nullptr;
}

void Engine::ShowNotice(const std::string& id, const std::string& text) {
  for (auto it = notices_.begin(); it != notices_.end(); ++it)
    if (it->id == id) {
      if (it->text == text) return;
      notices_.erase(it);
      break;
    }
  notices_.push_back({id, text});
}

void Engine::ClearNotice(const std::string& id) {
  for (auto it = notices_.begin(); it != notices_.end(); ++it)
    if (it->id == id) {
      notices_.erase(it);
      return;
    }
}

// Unreadable is tested first because it wins over a failed flush. Each call replaces or clears the
// one notice under "save", so the message follows the store's present state.
void Engine::UpdateSaveNotice() {
  using S = KeyValueStore::State;
  const S s = store_.GetState();
  if (s == S::Unreadable)
    ShowNotice("save", "Your save cannot be read right now: this session will not be saved.");
  else if (store_.LastFlushFailed() || s == S::ReadOnly)
    ShowNotice("save", "Progress is not being saved right now (see the log). The game keeps trying.");
  else
    ClearNotice("save");
}

bool Engine::Start(std::string& error) {
  if (started_) return true;
  if (!backend_->Start(*this, error)) return false;
  started_ = true;
  return true;
}

void Engine::AddSystem(std::type_index t, std::unique_ptr<System> s) {
  System* raw = s.get();
  systems_.emplace(t, std::move(s));
  systemOrder_.push_back(raw);
  // A system created inside a frame (from another system's hook or a callback) joins at the end for now, so
  // the hook loop running at that moment neither skips nor repeats one; the order is restored between frames.
  if (inFrame_)
    systemsUnsorted_ = true;
  else
    SortSystems();
}

void Engine::SortSystems() {
  std::stable_sort(systemOrder_.begin(), systemOrder_.end(),
                   [](System* a, System* b) { return a->Order() < b->Order(); });
  systemsUnsorted_ = false;
}

// Calls `call` on each started, active behaviour of the list, in the order they became live. Behaviours that go
// live meanwhile wait for the next pass; the list drops those that left the loop (LeaveUpdateLoop) as it goes.
namespace {
// IsActiveAndEnabled() for a behaviour found in the live list, without its life flags: a behaviour and its
// object both leave the list (ForgetBehaviour) before either flag drops, so here they always read alive, and
// skipping them spares two scattered reads per behaviour and frame.
inline bool RunnableInList(const Behaviour* b, const SceneObject* o, const Scene* s) {
  return b->Enabled() && o && o->ActiveInHierarchy() && s && s->IsLoaded() && !s->IsBuilding();
}
}  // namespace

template <class F>
void Engine::RunCallList(CallList list, std::uint8_t skipBit, F&& call) {
  std::vector<std::uint32_t>& idx = callIdx_[list];
  const size_t n = idx.size();
  // Kept entries slide down over dropped ones. With five entries, one of them dropped, and two
  // appended by callbacks, keep ends at 4, only entry 4 is erased, and six remain.
  size_t keep = 0;
  // The behaviours lie scattered in memory: ask for the one a few places on while this one runs.
  constexpr size_t kAhead = 6;
  // Callbacks may append to this list and to live_, so both are read by index and the pass ends at
  // the count taken before it.
  for (size_t k = 0; k < n; ++k) {
    if (k + kAhead < n) __builtin_prefetch(live_[idx[k + kAhead]]);
    const std::uint32_t i = idx[k];
    // Not copied down, so the entry is gone after this pass. Disabled, unstarted and empty entries
    // are kept: the first two may run later, and empty ones go in CompactLive.
    if (liveSkip_[i] & skipBit) continue;
    Behaviour* b = live_[i];
    if (b && b->started_ && RunnableInList(b, b->object_, b->object_ ? b->object_->scene_ : nullptr)) call(b);
    idx[keep++] = i;
  }
  // Behaviours registered by the calls were appended after the first n.
  idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(keep), idx.begin() + static_cast<std::ptrdiff_t>(n));
}

bool Engine::Step() {
  if (!started_) {
    std::string err;
    if (!Start(err)) {
      Log::Error(err);
      return false;
    }
  }
  if (systemsUnsorted_) SortSystems();
  inFrame_ = true;
  scenes_.SetInFrame(true);

  // Time
  double dt = backend_->FrameDuration();
  time_.frameCount++;
  time_.unscaledDeltaTime = static_cast<float>(dt);
  time_.realTime += dt;
  // Only scaled time is capped and scaled; real time takes the whole frame. With a cap of 0.1 and
  // a scale of 0.5, a frame of 0.4 s adds 0.05 to scaledTime and 0.4 to realTime.
  float clamped = std::min(static_cast<float>(dt), time_.maximumDeltaTime);
  time_.deltaTime = clamped * time_.timeScale;
  time_.scaledTime += time_.deltaTime;

  // Input
  input_.BeginFrame();
  input_.ApplyQueued();
  if (!backend_->PollEvents(*this)) quit_ = true;
  dialogs_.ApplyScript();
  for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->BeginFrame();

  RunFixedSteps();
  RunStarts();
  RunUpdates();
  for (size_t i = 0; i < hooks_.size(); ++i) hooks_[i].fn();
  RunRoutines(false);
  RunLate();

  // Systems gather what this frame shows; then the backend draws it.
  for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->Render();
  backend_->Render(*this);
  time_.renderedFrameCount++;

  EndOfFrame();
  inFrame_ = false;
  scenes_.SetInFrame(false);
  backend_->EndFrame();
  return !quit_;
}

void Engine::Run(std::int64_t frames) {
  std::int64_t n = 0;
  while (!quit_ && (frames <= 0 || n < frames)) {
    if (!Step()) break;
    ++n;
  }
}

// Takes whole steps out of the accumulator and carries the rest over: with a step of 0.02, an
// accumulator at 0.05 runs two steps and leaves 0.01. The frame time is capped first, so a long
// stall does not bring on a long run of steps. At time scale 0 nothing is added and no step runs.
void Engine::RunFixedSteps() {
  if (time_.timeScale <= 0) return;
  time_.fixedAccumulator += std::min(time_.unscaledDeltaTime, time_.maximumDeltaTime) * time_.timeScale;
  const double step = time_.fixedDeltaTime;
  // The small allowance lets a step run when rounding has left the accumulator a hair short; the
  // remainder may then dip just below zero.
  while (time_.fixedAccumulator + 1e-9 >= step) {
    time_.fixedAccumulator -= step;
    time_.fixedTime += step;
    time_.inFixedStep = true;
    RunCallList(kFixedList, kNoFixedUpdate,
                [this](Behaviour* b) { Guard(b, "FixedUpdate", [&] { b->FixedUpdate(); }); });
    for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->FixedStep();
    time_.inFixedStep = false;
    time_.fixedStepCount++;
  }
}

void Engine::RunStarts() {
  startScratch_.clear();
  // After the swap, behaviours woken by a Start callback collect in pendingStart_ for the next
  // frame, while this pass walks a list that does not grow.
  std::swap(startScratch_, pendingStart_);
  for (size_t i = 0; i < startScratch_.size(); ++i) {
    Behaviour* b = startScratch_[i];
    if (!b || b->IsDestroyed()) continue;
    if (b->IsActiveAndEnabled()) {
      b->started_ = true;
      Guard(b, "Start", [&] { b->Start(); });
    } else {
      pendingStart_.push_back(b);  // starts when first enabled
    }
  }
  startScratch_.clear();
}

void Engine::RebuildCallLists() {
  for (int l = 0; l < kCallLists; ++l) {
    static constexpr std::uint8_t kBit[kCallLists] = {kNoUpdate, kNoFixedUpdate, kNoLateUpdate};
    std::vector<std::uint32_t>& idx = callIdx_[l];
    idx.clear();
    for (size_t i = 0; i < live_.size(); ++i)
      if (!(liveSkip_[i] & kBit[l])) idx.push_back(static_cast<std::uint32_t>(i));
  }
}

void Engine::RunUpdates() {
  RunCallList(kUpdateList, kNoUpdate, [this](Behaviour* b) { Guard(b, "Update", [&] { b->Update(); }); });
}

void Engine::RunLate() {
  RunCallList(kLateList, kNoLateUpdate, [this](Behaviour* b) { Guard(b, "LateUpdate", [&] { b->LateUpdate(); }); });
  for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->LateUpdate();
}

void Engine::EndOfFrame() {
  // These routines run before the queues are emptied, so they can still use objects due for
  // destruction, and what they queue is destroyed in this same frame.
  RunRoutines(true);
  // The size is read afresh each time, so requests queued by a callback are handled in this pass.
  // An object already gone comes back null and is passed over.
  for (size_t i = 0; i < destroyQueue_.size(); ++i) {
    // Copied out: what runs here may queue more.
    EndOfFrameFn fn = destroyQueue_[i].fn;
    SceneObject* o = destroyQueue_[i].obj.Get();
    if (!o) continue;
    if (fn) fn(o);
    else DestroyNow(o);
  }
  destroyQueue_.clear();
  for (size_t i = 0; i < destroyBehaviourQueue_.size(); ++i)
    if (Behaviour* b = destroyBehaviourQueue_[i].Get()) DestroyBehaviourNow(b);
  destroyBehaviourQueue_.clear();
  scenes_.SetInFrame(false);
  scenes_.ApplyPending();
  scenes_.SetInFrame(true);
  CompactLive();
  // Stopped or finished routines leave the list here, never while one is running.
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                 [](RoutineEntry& r) {
                                   if (!r.stopped) return false;
                                   if (r.h) r.h.destroy();
                                   return true;
                                 }),
                  routines_.end());
  for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->EndOfFrame();
}

// Closes the gaps left by ForgetBehaviour and keeps the order. From slots A, empty, C, C moves
// from slot 2 to slot 1; the call lists hold slot numbers, so they must be rebuilt, and none of
// them may be in the middle of a pass.
void Engine::CompactLive() {
  if (!liveDirty_) return;
  size_t keep = 0;
  for (size_t i = 0; i < live_.size(); ++i)
    if (live_[i]) {
      live_[keep] = live_[i];
      live_[keep]->liveSlot_ = static_cast<std::uint32_t>(keep);
      liveSkip_[keep] = liveSkip_[i];
      ++keep;
    }
  live_.resize(keep);
  liveSkip_.resize(keep);
  liveDirty_ = false;
  RebuildCallLists();
}

// live_ and liveSkip_ grow together, so one slot number fits both. The behaviour also waits in
// pendingStart_, and RunCallList passes it over until started_ is set.
void Engine::RegisterAwake(Behaviour* b) {
  const auto i = static_cast<std::uint32_t>(live_.size());
  b->liveSlot_ = i;
  live_.push_back(b);
  // A callback the type does not override is skipped for good: the behaviour never joins that loop.
  static constexpr std::uint8_t kOverride[kCallLists] = {kUpdateCallback, kFixedUpdateCallback, kLateUpdateCallback};
  static constexpr std::uint8_t kSkip[kCallLists] = {kNoUpdate, kNoFixedUpdate, kNoLateUpdate};
  std::uint8_t skip = 0;
  for (int l = 0; l < kCallLists; ++l) {
    if (b->frameCallbacks_ & kOverride[l]) callIdx_[l].push_back(i);
    else skip |= kSkip[l];
  }
  liveSkip_.push_back(skip);
  pendingStart_.push_back(b);
}

void Engine::LeaveUpdateLoop(Behaviour* b) {
  if (b && b->liveSlot_ < live_.size() && live_[b->liveSlot_] == b) liveSkip_[b->liveSlot_] |= kNoUpdate;
}

void Engine::QueueDestroy(SceneObject* obj) {
  if (obj->pendingDestroy_) return;
  obj->pendingDestroy_ = true;
  ++SceneObject::hierarchyVersion_;
  if (!inFrame_) {
    DestroyNow(obj);
    return;
  }
  destroyQueue_.push_back({Handle<SceneObject>(obj), nullptr});
}

void Engine::QueueAtEndOfFrame(SceneObject* obj, EndOfFrameFn fn) {
  if (!obj || obj->IsDestroyed() || !fn) return;
  if (!inFrame_) {
    fn(obj);
    return;
  }
  destroyQueue_.push_back({Handle<SceneObject>(obj), fn});
}

void Engine::QueueDestroy(Behaviour* b) {
  if (b->pendingDestroy_) return;
  b->pendingDestroy_ = true;
  if (!inFrame_) DestroyBehaviourNow(b);
  else destroyBehaviourQueue_.emplace_back(b);
}

// OnDisable goes to a behaviour that was told it is enabled, OnDestroy to one that woke, both
// while it is still whole. It leaves the live list before alive drops, which RunnableInList relies
// on. Erasing the owner's pointer then frees it, so b must not be used afterwards.
void Engine::DestroyBehaviourNow(Behaviour* b) {
  SceneObject* o = b->object_;
  if (b->enabledNotified_) {
    b->enabledNotified_ = false;
    Guard(b, "OnDisable", [&] { b->OnDisable(); });
  }
  if (b->awake_) Guard(b, "OnDestroy", [&] { b->OnDestroy(); });
  ForgetBehaviour(b);
  b->life_->alive = false;
  auto& v = o->behaviours_;
  for (auto it = v.begin(); it != v.end(); ++it)
    if (it->get() == b) {
      v.erase(it);
      break;
    }
}

void Engine::DestroyNow(SceneObject* obj) {
  obj->DestroyTree();
  std::unique_ptr<SceneObject> owned = obj->DetachFromContainer();
  owned.reset();
}

// Entries are set to null, not erased, because RunCallList or RunStarts may be walking these lists
// by index. The stored slot finds the behaviour directly; the backward search is the fallback when
// the slot does not match.
void Engine::ForgetBehaviour(Behaviour* b) {
  if (b->liveSlot_ < live_.size() && live_[b->liveSlot_] == b) {
    live_[b->liveSlot_] = nullptr;
    liveDirty_ = true;
  } else {
    for (size_t i = live_.size(); i-- > 0;)
      if (live_[i] == b) {
        live_[i] = nullptr;
        liveDirty_ = true;
        break;
      }
  }
  for (auto& p : pendingStart_)
    if (p == b) p = nullptr;
  for (auto& p : startScratch_)
    if (p == b) p = nullptr;
  StopRoutinesOf(b);
  ++Behaviour::destroyedCount_;
  // Only the registry listing it hears of it (ComponentRegistry.h).
  if (detail::RegistryBase* list = b->registry_) list->DropDestroyed(*b);
}

void Engine::NotifySceneUnloaded(int sceneId) {
  for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->OnSceneUnloaded(sceneId);
}

// Reaches awake behaviours even when they are disabled or not yet started. The count is taken
// first, so those that wake during the calls are not told.
void Engine::NotifyPause(bool paused) {
  size_t n = live_.size();
  for (size_t i = 0; i < n; ++i)
    if (Behaviour* b = live_[i]; b && b->awake_ && !b->IsDestroyed())
      Guard(b, "OnApplicationPause", [&] { b->OnApplicationPause(paused); });
}

void Engine::NotifyFocus(bool focused) {
  size_t n = live_.size();
  for (size_t i = 0; i < n; ++i)
    if (Behaviour* b = live_[i]; b && b->awake_ && !b->IsDestroyed())
      Guard(b, "OnApplicationFocus", [&] { b->OnApplicationFocus(focused); });
}

void Engine::ReportError(Behaviour* b, const char* what, const char* message) {
  ++errorCount_;
  std::string where = (b && b->object_) ? b->object_->Path() : std::string("(engine)");
  Log::Error(where + ": " + what + ": " + message);
}

// ---- routines ----

RoutineId Engine::StartRoutine(Behaviour* owner, Routine r) {
  Routine::Handle h = r.Release();
  if (!h) return 0;
  RoutineId id = nextRoutine_++;
  // The entry exists before the body first runs, so stopping the owner's routines from inside that
  // stretch finds it too. suspendFrame holds the present frame, which keeps a NextFrame wait from
  // ending within it.
  routines_.push_back({id, owner, Handle<Behaviour>(owner), h, false, time_.frameCount});
  // The body runs at once up to its first wait, as a call would.
  if (!ResumeRoutine(owner, h))
    for (auto& e : routines_)
      if (e.id == id) e.stopped = true;
  return id;
}

bool Engine::ResumeRoutine(Behaviour* owner, Routine::Handle h) {
  Guard(owner, "routine", [&] { h.resume(); });
  if (std::exception_ptr error = h.promise().error) {
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      ReportError(owner, "routine", e.what());
    } catch (...) {
      ReportError(owner, "routine", "unknown error");
    }
    return false;
  }
  return !h.done();
}

// Stopping only marks the entry: the coroutine may be the one running now, and its frame must not
// be destroyed under it. EndOfFrame removes marked entries.
void Engine::StopRoutine(RoutineId id) {
  for (auto& r : routines_)
    if (r.id == id) r.stopped = true;
}

void Engine::StopRoutinesOf(Behaviour* owner) {
  for (auto& r : routines_)
    if (r.owner == owner) r.stopped = true;
}

void Engine::StopRoutinesOfObject(SceneObject* obj) {
  for (auto& r : routines_)
    if (r.owner && r.owner->object_ == obj) r.stopped = true;
}

bool Engine::IsRoutineRunning(RoutineId id) const {
  for (auto& r : routines_)
    if (r.id == id) return !r.stopped;
  return false;
}

// Runs twice a frame: after the hooks for the other waits, and in EndOfFrame for the end-of-frame
// ones. The count is fixed first, so a routine started meanwhile is not resumed in this pass, and
// one that waits for the end of the frame again resumes next frame.
void Engine::RunRoutines(bool endOfFrame) {
  size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineEntry& r = routines_[i];
    if (r.stopped) continue;
    if (!r.life) {
      r.stopped = true;
      continue;
    }
    auto& w = r.h.promise().wait;
    bool ready = false;
    if (endOfFrame) {
      ready = w.kind == WaitKind::EndOfFrame;
    } else {
      switch (w.kind) {
        case WaitKind::NextFrame: ready = time_.frameCount > r.suspendFrame; break;
        // The frame check keeps even a wait of zero seconds from ending in the frame it began.
        // Condition and Custom have no such check, and an empty condition or custom object counts
        // as ready.
        case WaitKind::ScaledSeconds: ready = time_.frameCount > r.suspendFrame && time_.scaledTime >= w.until; break;
        case WaitKind::RealSeconds: ready = time_.frameCount > r.suspendFrame && time_.realTime >= w.until; break;
        case WaitKind::Condition: ready = !w.condition || w.condition(); break;
        case WaitKind::Custom: ready = !w.custom || !w.custom->KeepWaiting(); break;
        default: break;
      }
    }
    if (!ready) continue;
    Routine::Handle h = r.h;
    // Cleared before resuming, because the body records its next wait here while it runs; clearing
    // afterwards would wipe that out.
    w = WaitState{};
    const bool running = ResumeRoutine(r.owner, h);
    // The vector may have grown while the routine ran: find the entry again by index.
    RoutineEntry& again = routines_[i];
    again.suspendFrame = time_.frameCount;
    if (!running) again.stopped = true;
  }
}

int Engine::AddFrameHook(std::function<void()> fn) {
  hooks_.push_back({nextHook_, std::move(fn)});
  return nextHook_++;
}

void Engine::RemoveFrameHook(int id) {
  hooks_.erase(std::remove_if(hooks_.begin(), hooks_.end(), [id](const Hook& h) { return h.id == id; }),
               hooks_.end());
}

// ---- time facade ----

float Time::DeltaTime() {
  auto& t = Engine::Get().TimeData();
  return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::UnscaledDeltaTime() { return Engine::Get().TimeData().unscaledDeltaTime; }
float Time::FixedDeltaTime() { return Engine::Get().TimeData().fixedDeltaTime; }
// A step of zero or less becomes 0.02: with a step of 0, RunFixedSteps would never leave its loop.
void Time::SetFixedDeltaTime(float dt) { Engine::Get().TimeData().fixedDeltaTime = dt > 0 ? dt : 0.02f; }
double Time::TimeSinceStart() {
  auto& t = Engine::Get().TimeData();
  return t.inFixedStep ? t.fixedTime : t.scaledTime;
}
double Time::RealtimeSinceStartup() { return Engine::Get().TimeData().realTime; }
float Time::TimeScale() { return Engine::Get().TimeData().timeScale; }
// A negative scale becomes 0, which halts scaled time and fixed steps while real time runs on.
void Time::SetTimeScale(float s) { Engine::Get().TimeData().timeScale = s < 0 ? 0 : s; }
std::int64_t Time::FrameCount() { return Engine::Get().TimeData().frameCount; }
std::int64_t Time::RenderedFrameCount() { return Engine::Get().TimeData().renderedFrameCount; }
std::int64_t Time::FixedStepCount() { return Engine::Get().TimeData().fixedStepCount; }
bool Time::InFixedStep() { return Engine::Get().TimeData().inFixedStep; }

namespace detail {
// Gives scaledTime even within a fixed step, unlike TimeSinceStart; RunRoutines compares the end
// of a scaled wait with the same clock.
double ScaledNow() { return Engine::Get().TimeData().scaledTime; }
double RealNow() { return Engine::Get().TimeData().realTime; }
}  // namespace detail

InputState& Input::State() { return Engine::Get().InputData(); }

}  // namespace engine
