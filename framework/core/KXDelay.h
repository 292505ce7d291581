// KXDelay and _KXDelayExtention: the front doors of the delayed calls in scaled game time. KXDelay's static forms
// act on the global scheduler (in the persistent scene, living as long as the application); the extension forms
// take a scene object or a behaviour first and act on the scheduler of that object's scene, binding the call
// to the object so that it is dropped (with a warning) if the object goes first. Main thread only.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "framework/core/KXDelayScheduler.h"

class KXDelay {
 public:
  using Action = std::function<void()>;
  template <class T>
  using Action1 = std::type_identity_t<std::function<void(T)>>;

  KXDelay() = delete;

  // A one-shot call after aDelay seconds of game time (0 or less: the next frame; never synchronously).
  static void DelayCall(std::string_view aTag, float aDelay, Action aAction);
  static void DelayCall(float aDelay, Action aAction);
  // A call every aPeriod seconds (at most once per frame) until killed.
  static void DelayCallRepeat(std::string_view aTag, float aPeriod, Action aAction);
  static void DelayCallRepeat(float aPeriod, Action aAction);
  // A call in every frame from the next one on, until killed.
  static void DelayCallEveryFrame(std::string_view aTag, Action aAction);
  static void DelayCallEveryFrame(Action aAction);

  // The same with a one-argument action and the value to pass to it.
  template <class T>
  static void DelayCall(std::string_view aTag, float aDelay, Action1<T> aAction, T aArg) {
    DelayCall(aTag, aDelay, Bind(std::move(aAction), std::move(aArg)));
  }
  template <class T>
  static void DelayCall(float aDelay, Action1<T> aAction, T aArg) {
    DelayCall(aDelay, Bind(std::move(aAction), std::move(aArg)));
  }
  template <class T>
  static void DelayCallRepeat(std::string_view aTag, float aPeriod, Action1<T> aAction, T aArg) {
    DelayCallRepeat(aTag, aPeriod, Bind(std::move(aAction), std::move(aArg)));
  }
  template <class T>
  static void DelayCallRepeat(float aPeriod, Action1<T> aAction, T aArg) {
    DelayCallRepeat(aPeriod, Bind(std::move(aAction), std::move(aArg)));
  }
  template <class T>
  static void DelayCallEveryFrame(std::string_view aTag, Action1<T> aAction, T aArg) {
    DelayCallEveryFrame(aTag, Bind(std::move(aAction), std::move(aArg)));
  }
  template <class T>
  static void DelayCallEveryFrame(Action1<T> aAction, T aArg) {
    DelayCallEveryFrame(Bind(std::move(aAction), std::move(aArg)));
  }

  // Number of live calls carrying the tag that were killed; the tag is unknown afterwards.
  static int DelayKill(std::string_view aTag);
  static void DelayKillAll();
  // True when at least one flag actually changed.
  static bool DelayPause(std::string_view aTag);
  static bool DelayResume(std::string_view aTag);
  static bool DelayPauseAll();
  static bool DelayResumeAll();
  // True while a live call (waiting, repeating or paused) carries the tag.
  static bool DelayContains(std::string_view aTag);
  // The paused flag of the earliest registered live call carrying the tag; false when there is none.
  static bool DelayIsPause(std::string_view aTag);
  static std::string DelayDump();

  // The global scheduler, created when missing or destroyed.
  static KXDelayScheduler* GetGTiming();
  // The scheduler of a scene (the global one for the persistent scene), created on first use.
  static KXDelayScheduler* GetTiming(engine::Scene* aScene);
  // The scheduler of the scene that the object belongs to.
  static KXDelayScheduler* ___GetTiming(engine::SceneObject* aObj);

  // The name that every scheduler's host object carries.
  static constexpr const char* kHostName = "KXDelayScheduler";

  template <class T>
  static Action Bind(std::function<void(T)> aAction, T aArg) {
    if (!aAction) return Action();  // fails when due, like any call without an action
    return [a = std::move(aAction), v = std::move(aArg)] { a(v); };
  }

 private:
  // Keyed by scene id (never reused within one engine); a dead handle counts as absent.
  static std::unordered_map<int, engine::Handle<KXDelayScheduler>> mTimings;
  static engine::Handle<KXDelayScheduler> sDontDestroyOnLoadTiming;
  static engine::Scene* sDontDestroyOnLoadScene;
};

// What an extension operation is called on: a scene object, or a behaviour standing for its scene object.
class KXDelayTarget {
 public:
  KXDelayTarget(engine::SceneObject* aObj) : mObj(aObj) {}
  KXDelayTarget(const engine::Behaviour* aBehaviour) : mObj(aBehaviour ? aBehaviour->Object() : nullptr) {}
  // The object; a clear error for a null target.
  engine::SceneObject* Get() const;

 private:
  engine::SceneObject* mObj;
};

class _KXDelayExtention {
 public:
  using Action = KXDelay::Action;
  template <class T>
  using Action1 = KXDelay::Action1<T>;

  _KXDelayExtention() = delete;

  static void DelayCall(KXDelayTarget obj, std::string_view aTag, float aDelay, Action aAction);
  static void DelayCall(KXDelayTarget obj, float aDelay, Action aAction);
  static void DelayCallRepeat(KXDelayTarget obj, std::string_view aTag, float aPeriod, Action aAction);
  static void DelayCallRepeat(KXDelayTarget obj, float aPeriod, Action aAction);
  static void DelayCallEveryFrame(KXDelayTarget obj, std::string_view aTag, Action aAction);
  static void DelayCallEveryFrame(KXDelayTarget obj, Action aAction);

  template <class T>
  static void DelayCall(KXDelayTarget obj, std::string_view aTag, float aDelay, Action1<T> aAction, T aArg) {
    DelayCall(obj, aTag, aDelay, KXDelay::Bind(std::move(aAction), std::move(aArg)));
  }
  template <class T>
  static void DelayCall(KXDelayTarget obj, float aDelay, Action1<T> aAction, T aArg) {
    DelayCall(obj, aDelay, KXDelay::Bind(std::move(aAction), std::move(aArg)));
  }
  template <class T>
  static void DelayCallRepeat(KXDelayTarget obj, std::string_view aTag, float aPeriod, Action1<T> aAction, T aArg) {
    DelayCallRepeat(obj, aTag, aPeriod, KXDelay::Bind(std::move(aAction), std::move(aArg)));
  }
  template <class T>
  static void DelayCallRepeat(KXDelayTarget obj, float aPeriod, Action1<T> aAction, T aArg) {
    DelayCallRepeat(obj, aPeriod, KXDelay::Bind(std::move(aAction), std::move(aArg)));
  }
  template <class T>
  static void DelayCallEveryFrame(KXDelayTarget obj, std::string_view aTag, Action1<T> aAction, T aArg) {
    DelayCallEveryFrame(obj, aTag, KXDelay::Bind(std::move(aAction), std::move(aArg)));
  }
  template <class T>
  static void DelayCallEveryFrame(KXDelayTarget obj, Action1<T> aAction, T aArg) {
    DelayCallEveryFrame(obj, KXDelay::Bind(std::move(aAction), std::move(aArg)));
  }

  static int DelayKill(KXDelayTarget obj, std::string_view aTag);
  static void DelayKillAll(KXDelayTarget obj);
  static bool DelayPause(KXDelayTarget obj, std::string_view aTag);
  static bool DelayResume(KXDelayTarget obj, std::string_view aTag);
  static bool DelayPauseAll(KXDelayTarget obj);
  static bool DelayResumeAll(KXDelayTarget obj);
  static bool DelayContains(KXDelayTarget obj, std::string_view aTag);
  static bool DelayIsPause(KXDelayTarget obj, std::string_view aTag);
  static std::string DelayDump(KXDelayTarget obj);

  static KXDelayScheduler* GetTiming(engine::SceneObject* obj);
  static KXDelayScheduler* GetTiming(const engine::Behaviour* obj);

  // The same operations under the framework's prefix for extension operations.
  template <class... A> static decltype(auto) kxexDelayCall(A&&... a) { return DelayCall(std::forward<A>(a)...); }
  template <class... A> static decltype(auto) kxexDelayCallRepeat(A&&... a) {
    return DelayCallRepeat(std::forward<A>(a)...);
  }
  template <class... A> static decltype(auto) kxexDelayCallEveryFrame(A&&... a) {
    return DelayCallEveryFrame(std::forward<A>(a)...);
  }
  template <class... A> static decltype(auto) kxexDelayKill(A&&... a) { return DelayKill(std::forward<A>(a)...); }
  template <class... A> static decltype(auto) kxexDelayKillAll(A&&... a) { return DelayKillAll(std::forward<A>(a)...); }
  template <class... A> static decltype(auto) kxexDelayPause(A&&... a) { return DelayPause(std::forward<A>(a)...); }
  template <class... A> static decltype(auto) kxexDelayResume(A&&... a) { return DelayResume(std::forward<A>(a)...); }
  template <class... A> static decltype(auto) kxexDelayPauseAll(A&&... a) {
    return DelayPauseAll(std::forward<A>(a)...);
  }
  template <class... A> static decltype(auto) kxexDelayResumeAll(A&&... a) {
    return DelayResumeAll(std::forward<A>(a)...);
  }
  template <class... A> static decltype(auto) kxexDelayContains(A&&... a) {
    return DelayContains(std::forward<A>(a)...);
  }
  template <class... A> static decltype(auto) kxexDelayIsPause(A&&... a) {
    return DelayIsPause(std::forward<A>(a)...);
  }
  template <class... A> static decltype(auto) kxexDelayDump(A&&... a) { return DelayDump(std::forward<A>(a)...); }
};
