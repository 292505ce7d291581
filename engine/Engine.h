// The engine: owns the scenes, resources, time, random source, input, dialogs, the key-value store, routines
// and systems, and runs the frame in this order: input; fixed steps (fixed-step callbacks, then the systems'
// physics, which delivers trigger contacts); Start of new behaviours; per-frame callbacks; routines; late work
// (behaviours' LateUpdate, then the systems); rendering; end of frame (end-of-frame routines, destruction,
// scene switches). One engine runs at a time; Engine::Current() reaches it.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Scene.h"
#include "engine/core/System.h"
#include "engine/core/Time.h"
#include "engine/dialog/Dialogs.h"
#include "engine/input/Actions.h"
#include "engine/input/Input.h"
#include "engine/platform/Backend.h"
#include "engine/random/Random.h"
#include "engine/resources/Resources.h"
#include "engine/store/KeyValueStore.h"

namespace engine {

struct EngineConfig {
  std::string dataDir;               // empty: Device::DefaultDataDir()
  std::uint64_t seed = 0;
  bool seeded = false;
  int screenWidth = 450, screenHeight = 800;
  bool openStore = true;             // open prefs.sqlite in the data directory
  bool logToFile = true;
  // Nothing will ever show this run's world (a headless command-line run): effects keep no particles or
  // trail points and head labels do not turn to the camera, which only a picture shows. Tests of the effects
  // leave it off.
  bool unseen = false;
};

class Engine {
 public:
  explicit Engine(EngineConfig config = {}, std::unique_ptr<Backend> backend = nullptr);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine* Current() { return current_; }
  static Engine& Get();

  // Starts the backend; false with a one-line reason when it cannot.
  bool Start(std::string& error);
  // Runs one frame. False once the backend reports that the player asked to quit.
  bool Step();
  // Runs frames until quit or until `frames` frames (0: no limit) have run, or Quit() was called.
  void Run(std::int64_t frames = 0);
  void Quit() { quit_ = true; }
  bool QuitRequested() const { return quit_; }
  bool InFrame() const { return inFrame_; }
  // True once the backend has started: the game loop is running.
  bool Started() const { return started_; }

  SceneManager& Scenes() { return scenes_; }
  Resources& Res() { return resources_; }
  TimeState& TimeData() { return time_; }
  RandomSource& Rng() { return random_; }
  InputState& InputData() { return input_; }
  InputActions& ActionData() { return actions_; }
  Dialogs& Dialog() { return dialogs_; }
  KeyValueStore& Store() { return store_; }
  // Notices: one-line messages the engine shows over everything at the top of the window (and tests read)
  // until they are cleared, such as a save that cannot be written. One per id; the newest is shown.
  struct Notice {
    std::string id, text;
  };
  void ShowNotice(const std::string& id, const std::string& text);
  void ClearNotice(const std::string& id);
  const std::vector<Notice>& Notices() const { return notices_; }
  // Shows or clears the notice "save" after the store's last open or flush.
  void UpdateSaveNotice();
  Backend& GetBackend() { return *backend_; }
  const EngineConfig& Config() const { return config_; }

  // Unique to this engine among every engine of the run: for what is remembered per engine.
  std::uint64_t Serial() const { return serial_; }
  template <class T>
  T& GetSystem() {
    // Remembered per type for the engine that asked last: systems live as long as their engine, and ray casts
    // and the like ask thousands of times a frame (the map hashes the type's name each time).
    struct Last {
      std::uint64_t engine = 0;
      T* system = nullptr;
    };
    static thread_local Last last;
    if (last.engine == serial_) return *last.system;
    auto it = systems_.find(std::type_index(typeid(T)));
    if (it != systems_.end()) {
      last = {serial_, static_cast<T*>(it->second.get())};
      return static_cast<T&>(*it->second);
    }
    auto sys = std::make_unique<T>();
    T& ref = *sys;
    AddSystem(std::type_index(typeid(T)), std::move(sys));
    return ref;
  }
  template <class T>
  T* FindSystem() {
    auto it = systems_.find(std::type_index(typeid(T)));
    return it == systems_.end() ? nullptr : static_cast<T*>(it->second.get());
  }

  // The game's pause: the time scale goes to 0 (no fixed step runs, scaled time stands still) and only the
  // behaviours that run while paused get their per-frame callbacks and routines, so nothing else changes
  // until the pause ends and the time scale comes back. Asked for during a frame, it takes effect from the
  // next one, so no frame is ever half run.
  void SetGamePaused(bool paused) { pauseWanted_ = paused; }
  bool GamePaused() const { return gamePaused_; }
  bool GamePauseWanted() const { return pauseWanted_; }

  // Application notifications (window focus, minimising) delivered to every live behaviour.
  void NotifyPause(bool paused);
  void NotifyFocus(bool focused);

  // Runs a behaviour callback; an exception is logged with the object's path and the frame goes on.
  template <class F>
  void Guard(Behaviour* b, const char* what, F&& f) {
    try {
      f();
    } catch (const std::exception& e) {
      ReportError(b, what, e.what());
    } catch (...) {
      ReportError(b, what, "unknown error");
    }
  }
  void ReportError(Behaviour* b, const char* what, const char* message);
  std::int64_t ErrorCount() const { return errorCount_; }

  // Behaviour and object bookkeeping used by the scene graph.
  void RegisterAwake(Behaviour* b);
  void QueueDestroy(SceneObject* obj);
  void QueueDestroy(Behaviour* b);
  // Calls `fn` on the object at the end of the frame, in turn with the objects destroyed there, just as a
  // destroy asked for at this point would come (at once outside a frame): for what goes back to a pool
  // instead of being destroyed, so that it leaves the world exactly when a destroyed one would.
  using EndOfFrameFn = void (*)(SceneObject*);
  void QueueAtEndOfFrame(SceneObject* obj, EndOfFrameFn fn);
  void DestroyNow(SceneObject* obj);
  void DestroyBehaviourNow(Behaviour* b);
  void ForgetBehaviour(Behaviour* b);
  // Behaviour::LeaveUpdateLoop: the update loop drops `b` the next time it comes to it.
  void LeaveUpdateLoop(Behaviour* b);
  void NotifySceneUnloaded(int sceneId);
  const std::vector<Behaviour*>& LiveBehaviours() const { return live_; }

  // Routines
  RoutineId StartRoutine(Behaviour* owner, Routine r);
  void StopRoutine(RoutineId id);
  void StopRoutinesOf(Behaviour* owner);
  void StopRoutinesOfObject(SceneObject* obj);
  bool IsRoutineRunning(RoutineId id) const;

  // Frame-loop hooks for code that is not a behaviour (the app's autopilot, test drivers): run after the
  // per-frame callbacks.
  int AddFrameHook(std::function<void()> fn);
  void RemoveFrameHook(int id);

 private:
  void AddSystem(std::type_index t, std::unique_ptr<System> s);
  void SortSystems();
  void RunFixedSteps();
  void RunStarts();
  void RunUpdates();
  void RunRoutines(bool endOfFrame);
  // Runs a routine on to its next wait; false once it has finished or failed (a failure is logged).
  bool ResumeRoutine(Behaviour* owner, Routine::Handle h);
  void RunLate();
  void EndOfFrame();
  void CompactLive();

  static Engine* current_;
  EngineConfig config_;
  std::unique_ptr<Backend> backend_;
  SceneManager scenes_;
  Resources resources_;
  TimeState time_;
  RandomSource random_;
  InputState input_;
  InputActions actions_;
  bool gamePaused_ = false, pauseWanted_ = false;
  void ApplyGamePause();
  float timeScaleBeforePause_ = 1;
  Dialogs dialogs_;
  KeyValueStore store_;
  std::vector<Notice> notices_;
  std::unordered_map<std::type_index, std::unique_ptr<System>> systems_;
  std::uint64_t serial_;  // unique to this engine and its systems among every engine of the run
  std::vector<System*> systemOrder_;
  std::vector<Behaviour*> live_;
  // Per live behaviour, the per-frame callbacks it does not override or has left (kNo* bits): the loops skip those.
  std::vector<std::uint8_t> liveSkip_;
  static constexpr std::uint8_t kNoUpdate = 1, kNoFixedUpdate = 2, kNoLateUpdate = 4;
  // For each per-frame callback, the indices into live_ (ascending) of the behaviours that override it, so a
  // loop visits only those; one that leaves the loop leaves its list the next time the loop comes to it.
  enum CallList { kUpdateList, kFixedList, kLateList, kCallLists };
  std::vector<std::uint32_t> callIdx_[kCallLists];
  template <class F>
  void RunCallList(CallList list, std::uint8_t skipBit, F&& call);
  void RebuildCallLists();
  std::vector<Behaviour*> pendingStart_;
  std::vector<Behaviour*> startScratch_;
  bool liveDirty_ = false;
  struct EndOfFrameEntry {
    Handle<SceneObject> obj;
    EndOfFrameFn fn = nullptr;  // none: destroy it
  };
  std::vector<EndOfFrameEntry> destroyQueue_;
  std::vector<Handle<Behaviour>> destroyBehaviourQueue_;
  struct RoutineEntry {
    RoutineId id;
    Behaviour* owner;
    Handle<Behaviour> life;
    Routine::Handle h;
    bool stopped;
    std::int64_t suspendFrame;
  };
  std::vector<RoutineEntry> routines_;
  RoutineId nextRoutine_ = 1;
  struct Hook {
    int id;
    std::function<void()> fn;
  };
  std::vector<Hook> hooks_;
  int nextHook_ = 1;
  bool inFrame_ = false;
  bool quit_ = false;
  bool started_ = false;
  bool systemsUnsorted_ = false;
  std::int64_t errorCount_ = 0;
};

}  // namespace engine
