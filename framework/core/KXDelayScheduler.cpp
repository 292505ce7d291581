// KXDelayScheduler: slot bookkeeping, the per-frame dispatch pass, growth, compaction, tags and the dump.
#include "framework/core/KXDelayScheduler.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/Time.h"
#include "framework/core/KXLog.h"

namespace {
constexpr std::uint32_t kDropped = 0xffffffffu;
}

KXDelayScheduler::KXDelayScheduler() { ResetSlots(kInitialCapacity); }

KXDelayScheduler::~KXDelayScheduler() = default;

void KXDelayScheduler::ResetSlots(std::uint32_t capacity) {
  mSlots = std::make_unique<Call[]>(capacity);
  mPaused = std::make_unique<bool[]>(capacity);  // value-initialised: all false
  mRemap = std::make_unique<std::uint32_t[]>(capacity);
  mCapacity = capacity;
  mNextFree = 0;
}

// ---- registration ----

void KXDelayScheduler::DelayCall(engine::SceneObject* aOwner, std::optional<std::string_view> aTag, float aDelay,
                                 Action aAction) {
  Register(Kind::OneShot, aOwner, aTag, aDelay, std::move(aAction));
}

void KXDelayScheduler::DelayCallRepeat(engine::SceneObject* aOwner, std::optional<std::string_view> aTag,
                                       float aPeriod, Action aAction) {
  Register(Kind::Repeat, aOwner, aTag, aPeriod, std::move(aAction));
}

void KXDelayScheduler::Register(Kind aKind, engine::SceneObject* aOwner, std::optional<std::string_view> aTag,
                                float aDelay, Action aAction) {
  if (mNextFree >= mCapacity) Grow();
  const std::uint32_t i = mNextFree++;
  Call& c = mSlots[i];
  c.live = true;
  c.kind = aKind;
  c.step = Step::First;
  c.delay = std::isnan(aDelay) ? 0.0f : aDelay;
  c.timeFrame = aKind == Kind::Repeat ? kRepeatTimeFrame : 0.0f;
  c.start = 0;
  c.due = -std::numeric_limits<float>::infinity();
  c.serial = mNextSerial++;
  c.owner = engine::Handle<engine::SceneObject>(aOwner ? aOwner : Object());
  c.action = std::move(aAction);
  c.tag = nullptr;
  mPaused[i] = false;
  if (aTag) {
    auto it = mTags.find(*aTag);
    if (it == mTags.end()) it = mTags.emplace(std::string(*aTag), std::vector<std::uint32_t>{}).first;
    it->second.push_back(i);
    c.tag = &*it;
  }
  // Outside a pass the due time is fixed now, against the clock of the last pass; inside one, the pass fixes
  // it when it reaches the new slot. Either way the action cannot run before the next pass.
  if (!mRunning) RunFirstStep(c);
}

void KXDelayScheduler::Grow() {
  const std::uint32_t capacity = mCapacity + 64u * mGrowth;
  ++mGrowth;
  auto slots = std::make_unique<Call[]>(capacity);
  auto paused = std::make_unique<bool[]>(capacity);
  for (std::uint32_t i = 0; i < mCapacity; ++i) {
    slots[i] = std::move(mSlots[i]);
    paused[i] = mPaused[i];
  }
  mSlots = std::move(slots);
  mPaused = std::move(paused);
  mRemap = std::make_unique<std::uint32_t[]>(capacity);
  mCapacity = capacity;
}

// ---- dispatch ----

void KXDelayScheduler::RunFirstStep(Call& c) {
  const float clock = static_cast<float>(mClock);
  if (c.kind == Kind::Repeat) c.start = clock;
  c.due = clock + c.delay;
  c.step = Step::Waiting;
}

void KXDelayScheduler::Empty(Call& c) {
  c.live = false;
  c.action = nullptr;
  c.owner.Reset();
}

void KXDelayScheduler::Fail(std::exception_ptr e) {
  if (mErrorHandler) {
    try {
      mErrorHandler(e);
    } catch (...) {
      mErrors.push_back(std::current_exception());
    }
    return;
  }
  mErrors.push_back(e);
}

void KXDelayScheduler::RunStep(std::uint32_t i) {
  Call& c = mSlots[i];
  if (!c.owner) {
    KXLog::LogWarning(kOwnerLostWarning);
    Empty(c);
    return;
  }
  const std::uint64_t serial = c.serial;
  const Kind kind = c.kind;
  // The action leaves its slot while it runs: it may kill every call, grow the slot array or register new
  // calls, none of which may destroy the callable under our feet.
  Action action = std::move(c.action);
  std::exception_ptr error;
  try {
    if (!action) throw std::runtime_error("delayed call has no action");
    action();
  } catch (...) {
    error = std::current_exception();
  }
  const bool stillHere = i < mNextFree && mSlots[i].live && mSlots[i].serial == serial;
  if (error) {
    if (stillHere) Empty(mSlots[i]);
    Fail(error);
    return;
  }
  if (!stillHere) return;  // killed by its own action
  Call& d = mSlots[i];
  if (kind == Kind::OneShot) {
    Empty(d);
    return;
  }
  const float clock = static_cast<float>(mClock);
  if (clock <= d.start + d.timeFrame) {
    d.action = std::move(action);
    d.due = clock + d.delay;  // from this pass: a repeat never catches up
  } else {
    Empty(d);
  }
}

void KXDelayScheduler::DispatchPass() {
  mRunning = true;
  mLastDelta = engine::Time::DeltaTime();
  mClock += mLastDelta;
  // The bound is re-read every step: calls registered by actions are visited in this same pass.
  for (std::uint32_t i = 0; i < mNextFree; ++i) {
    Call& c = mSlots[i];
    if (!c.live || mPaused[i]) continue;
    if (c.step == Step::First) {
      RunFirstStep(c);
      continue;
    }
    if (c.due > static_cast<float>(mClock)) continue;
    RunStep(i);
  }
  mRunning = false;
}

void KXDelayScheduler::Update() {
  if (mNeedSkipFirstFrame) {
    mNeedSkipFirstFrame = false;
    return;
  }
  if (mNextFree >= 1) DispatchPass();
  if (++mMaintenance > kCompactEvery) {
    mMaintenance = 0;
    Compact();
  }
  if (!mErrors.empty()) {
    std::exception_ptr e = mErrors.front();
    mErrors.pop_front();
    std::rethrow_exception(e);  // the engine reports it against this object
  }
}

void KXDelayScheduler::Compact() {
  const std::uint32_t used = mNextFree;
  std::uint32_t w = 0;
  for (std::uint32_t r = 0; r < used; ++r) {
    Call& c = mSlots[r];
    if (!c.live) {
      mRemap[r] = kDropped;
      c.tag = nullptr;
      continue;
    }
    if (w != r) {
      Call& to = mSlots[w];
      to = std::move(c);
      mPaused[w] = mPaused[r];
      mPaused[r] = false;
      c.live = false;
      c.tag = nullptr;
      c.action = nullptr;
      c.owner.Reset();
    }
    mRemap[r] = w++;
  }
  // Tags follow their slots; those of emptied slots are released, and a tag left with no slot is forgotten.
  // Slot order is kept, so each tag's list stays in registration order.
  for (auto it = mTags.begin(); it != mTags.end();) {
    auto& slots = it->second;
    size_t k = 0;
    for (std::uint32_t idx : slots)
      if (idx < used && mRemap[idx] != kDropped) slots[k++] = mRemap[idx];
    slots.resize(k);
    if (k == 0) it = mTags.erase(it);
    else ++it;
  }
  mNextFree = w;
}

// ---- control and queries ----

int KXDelayScheduler::DelayKill(std::string_view aTag) {
  auto it = mTags.find(aTag);
  if (it == mTags.end()) return 0;
  int killed = 0;
  for (std::uint32_t idx : it->second) {
    Call& c = mSlots[idx];
    c.tag = nullptr;
    if (c.live) {
      Empty(c);
      ++killed;
    }
  }
  mTags.erase(it);
  return killed;
}

void KXDelayScheduler::DelayKillAll() {
  mTags.clear();
  ResetSlots(kInitialCapacity);
  mClock = 0;
  mGrowth = static_cast<std::uint16_t>(mGrowth / 2 + 1);
}

bool KXDelayScheduler::DelayPause(std::string_view aTag) {
  auto it = mTags.find(aTag);
  if (it == mTags.end()) return false;
  bool changed = false;
  for (std::uint32_t idx : it->second)
    if (mSlots[idx].live && !mPaused[idx]) {
      mPaused[idx] = true;
      changed = true;
    }
  return changed;
}

bool KXDelayScheduler::DelayResume(std::string_view aTag) {
  auto it = mTags.find(aTag);
  if (it == mTags.end()) return false;
  bool changed = false;
  for (std::uint32_t idx : it->second)
    if (mSlots[idx].live && mPaused[idx]) {
      mPaused[idx] = false;
      changed = true;
    }
  return changed;
}

bool KXDelayScheduler::DelayPauseAll() {
  bool changed = false;
  for (std::uint32_t i = 0; i < mNextFree; ++i)
    if (mSlots[i].live && !mPaused[i]) {
      mPaused[i] = true;
      changed = true;
    }
  return changed;
}

bool KXDelayScheduler::DelayResumeAll() {
  bool changed = false;
  for (std::uint32_t i = 0; i < mNextFree; ++i)
    if (mSlots[i].live && mPaused[i]) {
      mPaused[i] = false;
      changed = true;
    }
  return changed;
}

bool KXDelayScheduler::DelayContains(std::string_view aTag) const {
  auto it = mTags.find(aTag);
  if (it == mTags.end()) return false;
  for (std::uint32_t idx : it->second)
    if (mSlots[idx].live) return true;
  return false;
}

bool KXDelayScheduler::DelayIsPause(std::string_view aTag) const {
  auto it = mTags.find(aTag);
  if (it == mTags.end()) return false;
  for (std::uint32_t idx : it->second)  // ascending slot order: the earliest registered first
    if (mSlots[idx].live) return mPaused[idx];
  return false;
}

std::uint32_t KXDelayScheduler::LiveCount() const {
  std::uint32_t n = 0;
  for (std::uint32_t i = 0; i < mNextFree; ++i) n += mSlots[i].live ? 1u : 0u;
  return n;
}

std::string KXDelayScheduler::DelayDump() const {
  std::string out = "所有 " + std::to_string(LiveCount()) + " 个定时器如下\n";
  const std::string pauseMark = std::string("[") + "PAUSE" + "]  ";
  for (std::uint32_t i = 0; i < mNextFree; ++i) {
    const Call& c = mSlots[i];
    if (!c.live) continue;
    out += mPaused[i] ? pauseMark : std::string(7, ' ');
    if (c.tag) out += c.tag->first;
    out += '\n';
  }
  out += "完成 ===========================\n";
  return out;
}
