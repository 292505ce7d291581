// KXDelayScheduler: the behaviour that keeps delayed calls in preallocated slots and dispatches the due ones once
// per frame in scaled game time. One global instance lives in the persistent scene, one more per scene that has
// calls bound to its objects (see KXDelay). The dispatch pass allocates nothing.
#pragma once
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"

class KXDelayScheduler : public engine::Behaviour {
 public:
  using Action = std::function<void()>;
  using ErrorHandler = std::function<void(std::exception_ptr)>;

  enum class Kind : std::uint8_t { OneShot, Repeat };

  static constexpr std::uint32_t kInitialCapacity = 256;
  static constexpr std::uint16_t kCompactEvery = 64;  // compaction when the counter exceeds this: every 65th frame
  static constexpr float kRepeatTimeFrame = std::numeric_limits<float>::max();
  static constexpr const char* kOwnerLostWarning = "被定时对象被提前Destroy，可能是逻辑错误";

  KXDelayScheduler();
  ~KXDelayScheduler() override;

  // Registration. An absent tag means untagged; an empty text is a tag like any other.
  void DelayCall(engine::SceneObject* aOwner, std::optional<std::string_view> aTag, float aDelay, Action aAction);
  void DelayCallRepeat(engine::SceneObject* aOwner, std::optional<std::string_view> aTag, float aPeriod,
                       Action aAction);
  void DelayCallEveryFrame(engine::SceneObject* aOwner, std::optional<std::string_view> aTag, Action aAction) {
    DelayCallRepeat(aOwner, aTag, 0.0f, std::move(aAction));
  }

  // Control and queries; see KXDelay for their meaning.
  int DelayKill(std::string_view aTag);
  void DelayKillAll();
  bool DelayPause(std::string_view aTag);
  bool DelayResume(std::string_view aTag);
  bool DelayPauseAll();
  bool DelayResumeAll();
  bool DelayContains(std::string_view aTag) const;
  bool DelayIsPause(std::string_view aTag) const;
  std::string DelayDump() const;

  // The framework installs no handler: errors raised by actions are then queued and raised out of the
  // per-frame update, one per frame.
  void SetErrorHandler(ErrorHandler aHandler) { mErrorHandler = std::move(aHandler); }

  // The per-frame dispatch (skipped first frame, pass, maintenance, one queued error).
  void Update() override;

  // Inspection, for diagnostics and tests.
  std::uint32_t Capacity() const { return mCapacity; }
  std::uint32_t NextFreeSlot() const { return mNextFree; }
  std::uint32_t LiveCount() const;
  std::uint16_t GrowthCounter() const { return mGrowth; }
  std::uint16_t MaintenanceCounter() const { return mMaintenance; }
  double Clock() const { return mClock; }
  bool NeedSkipFirstFrame() const { return mNeedSkipFirstFrame; }
  bool IsRunning() const { return mRunning; }
  size_t PendingErrorCount() const { return mErrors.size(); }

 private:
  // Looked up by string_view without building a string.
  struct TagHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
  };
  using TagTable = std::unordered_map<std::string, std::vector<std::uint32_t>, TagHash, std::equal_to<>>;
  using TagEntry = TagTable::value_type;

  enum class Step : std::uint8_t { First, Waiting };

  // One call: a small step machine. The first step fixes the due time; each later step runs the action.
  struct Call {
    bool live = false;
    Kind kind = Kind::OneShot;
    Step step = Step::First;
    float delay = 0;      // one-shot delay or repeat period
    float timeFrame = 0;  // repeats only
    float start = 0;      // repeats only: clock at the first step
    float due = -std::numeric_limits<float>::infinity();
    std::uint64_t serial = 0;
    engine::Handle<engine::SceneObject> owner;
    Action action;
    TagEntry* tag = nullptr;  // node in mTags; stable across rehashing
  };

  void Register(Kind aKind, engine::SceneObject* aOwner, std::optional<std::string_view> aTag, float aDelay,
                Action aAction);
  void Grow();
  void RunFirstStep(Call& c);
  // Runs the next step of the due call in slot i, emptying the slot when the call ends.
  void RunStep(std::uint32_t i);
  void Empty(Call& c);
  void Fail(std::exception_ptr e);
  void DispatchPass();
  void Compact();
  void ResetSlots(std::uint32_t capacity);

  std::unique_ptr<Call[]> mSlots;
  std::unique_ptr<bool[]> mPaused;
  std::unique_ptr<std::uint32_t[]> mRemap;  // compaction scratch: old slot -> new slot
  std::uint32_t mCapacity = 0;
  std::uint32_t mNextFree = 0;
  TagTable mTags;
  double mClock = 0;
  float mLastDelta = 0;
  std::uint16_t mGrowth = 1;
  std::uint16_t mMaintenance = 0;
  bool mNeedSkipFirstFrame = true;
  bool mRunning = false;
  std::uint64_t mNextSerial = 1;
  ErrorHandler mErrorHandler;
  std::deque<std::exception_ptr> mErrors;
};
