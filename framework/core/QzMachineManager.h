// QzMachineManager and the generic state-machine family. A machine owns one sub-state per value of its state
// enumeration, each with enter, exit and update callbacks; the manager updates every registered machine
// once per frame through the global delayed-call scheduler. Machines join and leave through pending sets
// applied at the start of each update, so a machine may add or destroy machines, itself included, while it
// is being updated. Main thread only.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"

enum class MachineAddRemoveState : std::int32_t { Unset = 0, Normal = 1, Added = 2, Removed = 3 };

// Any machine, whatever its state enumeration.
class IMachine状态机无须状态枚举 : public std::enable_shared_from_this<IMachine状态机无须状态枚举> {
 public:
  virtual ~IMachine状态机无须状态枚举() = default;
  virtual MachineAddRemoveState CurrentAddRemoveState() const = 0;
  virtual void CurrentAddRemoveState(MachineAddRemoveState s) = 0;
  virtual void OnUpdate状态机更新() = 0;
};

class QzMachineManager {
 public:
  using MachinePtr = std::shared_ptr<IMachine状态机无须状态枚举>;
  QzMachineManager() = delete;

  // Creates the sets and registers the per-frame update, once per engine run.
  static void Init();
  // Joins at the next update.
  static void AddMachine(const MachinePtr& machine);
  // Marked removed at once (not updated again), leaves at the next update.
  static void DestroyMachine销毁状态机(const MachinePtr& machine);
  static void DestroyMachine销毁状态机(IMachine状态机无须状态枚举* machine);
  static void OnUpdateMachineManager();

  // A new machine, registered with the manager (which is initialised if it was not).
  template <class M>
  static std::shared_ptr<M> CreateMachine创建状态机() {
    auto m = std::make_shared<M>();
    Init();
    AddMachine(m);
    return m;
  }
  // A component on obj that owns a new machine for as long as it lives.
  template <class Mono>
  static Mono* CreateMachineMono创建状态机组件(engine::SceneObject* obj) {
    return obj->AddBehaviour<Mono>();
  }

  // Absent until Init.
  static std::optional<std::vector<MachinePtr>> sMachines;
  static std::optional<std::vector<MachinePtr>> sMachinesToAdd;
  static std::optional<std::vector<MachinePtr>> sMachinesToRemove;

 private:
  static std::uint64_t sEngine;  // the engine run whose scheduler carries the update
};

template <class QzStateEnum状态枚举>
class IQzState子状态;

template <class QzStateEnum状态枚举>
class IQzMachine状态机 : public IMachine状态机无须状态枚举 {
 public:
  using State = IQzState子状态<QzStateEnum状态枚举>;
  virtual std::shared_ptr<State> CreateState创建子状态(QzStateEnum状态枚举 aStateEnum) = 0;
  virtual const std::map<QzStateEnum状态枚举, std::shared_ptr<State>>& GetAllStates取所有子状态集合() const = 0;
  virtual std::shared_ptr<State> GetCurrentState取当前状态() const = 0;
  virtual void ChangeState修改状态(QzStateEnum状态枚举 aState) = 0;
};

template <class QzStateEnum状态枚举>
class IQzState子状态 {
 public:
  virtual ~IQzState子状态() = default;
  virtual IQzMachine状态机<QzStateEnum状态枚举>* Machine取状态机() const = 0;
  virtual QzStateEnum状态枚举 StateEnum() const = 0;
  virtual void Enter() = 0;
  virtual void Exit() = 0;
  virtual bool Update() = 0;
};

// A sub-state: its machine, its value, and the callbacks the machine runs on entering, leaving and every
// update while it is current. The update says whether the machine goes on: false destroys the machine.
template <class QzStateEnum状态枚举>
class QzStateImpl : public IQzState子状态<QzStateEnum状态枚举> {
 public:
  using Machine = IQzMachine状态机<QzStateEnum状态枚举>;
  QzStateImpl(Machine* aMachine, QzStateEnum状态枚举 aState) : mParent(aMachine), mStateEnum状态枚举(aState) {}

  Machine* Machine取状态机() const override { return mParent; }
  QzStateEnum状态枚举 StateEnum() const override { return mStateEnum状态枚举; }
  void Enter() override {
    if (OnEnter进入状态事件) OnEnter进入状态事件(*this);
  }
  void Exit() override {
    if (OnExit退出状态事件) OnExit退出状态事件(*this);
  }
  bool Update() override { return OnUpdate状态更新函数 ? OnUpdate状态更新函数(*this) : true; }

  std::function<void(QzStateImpl&)> OnEnter进入状态事件;
  std::function<void(QzStateImpl&)> OnExit退出状态事件;
  std::function<bool(QzStateImpl&)> OnUpdate状态更新函数;

 private:
  Machine* mParent;
  QzStateEnum状态枚举 mStateEnum状态枚举;
};

// The machine. A change leaves the current state (its exit callback), makes the new one current and enters
// it; a change asked for from inside an enter or exit callback follows once the running change is done.
template <class QzStateEnum状态枚举>
class QzMachineImpl : public IQzMachine状态机<QzStateEnum状态枚举> {
 public:
  using State = IQzState子状态<QzStateEnum状态枚举>;
  using StateImpl = QzStateImpl<QzStateEnum状态枚举>;

  // The sub-state for the value, created on first asking.
  std::shared_ptr<State> CreateState创建子状态(QzStateEnum状态枚举 aStateEnum) override {
    auto& slot = mDictionary状态集合[aStateEnum];
    if (!slot) slot = std::make_shared<StateImpl>(this, aStateEnum);
    return slot;
  }
  // The same, typed, to set its callbacks.
  std::shared_ptr<StateImpl> CreateStateImpl(QzStateEnum状态枚举 aStateEnum) {
    return std::static_pointer_cast<StateImpl>(CreateState创建子状态(aStateEnum));
  }
  const std::map<QzStateEnum状态枚举, std::shared_ptr<State>>& GetAllStates取所有子状态集合() const override {
    return mDictionary状态集合;
  }
  std::shared_ptr<State> GetCurrentState取当前状态() const override { return mCurrentState当前状态; }

  // To a state not created yet: created now. To the current state: nothing happens.
  void ChangeState修改状态(QzStateEnum状态枚举 aState) override {
    if (mIsChanging) {
      mPendingChange = aState;
      return;
    }
    mIsChanging = true;
    std::optional<QzStateEnum状态枚举> next = aState;
    while (next) {
      QzStateEnum状态枚举 to = *next;
      mPendingChange.reset();
      std::shared_ptr<State> target = CreateState创建子状态(to);
      if (target != mCurrentState当前状态) {
        if (mCurrentState当前状态) mCurrentState当前状态->Exit();
        mCurrentState当前状态 = target;
        target->Enter();
      }
      next = mPendingChange;
    }
    mIsChanging = false;
  }

  MachineAddRemoveState CurrentAddRemoveState() const override { return mAddRemoveState; }
  void CurrentAddRemoveState(MachineAddRemoveState s) override { mAddRemoveState = s; }

  void OnUpdate状态机更新() override {
    if (!mCurrentState当前状态) return;
    if (!mCurrentState当前状态->Update()) QzMachineManager::DestroyMachine销毁状态机(this);
  }

  bool IsChanging() const { return mIsChanging; }

 private:
  std::map<QzStateEnum状态枚举, std::shared_ptr<State>> mDictionary状态集合;
  std::shared_ptr<State> mCurrentState当前状态;
  MachineAddRemoveState mAddRemoveState = MachineAddRemoveState::Unset;
  bool mIsChanging = false;
  std::optional<QzStateEnum状态枚举> mPendingChange;
};

// A component owning a machine: created and registered when the component is created, destroyed with it.
template <class QzStateEnum状态枚举>
class QzMachineMono : public engine::Behaviour {
 public:
  std::shared_ptr<QzMachineImpl<QzStateEnum状态枚举>> mMachine;

  void Awake() override {
    if (!mMachine) mMachine = QzMachineManager::CreateMachine创建状态机<QzMachineImpl<QzStateEnum状态枚举>>();
  }
  void OnDestroy() override {
    if (mMachine) QzMachineManager::DestroyMachine销毁状态机(mMachine);
  }
};
