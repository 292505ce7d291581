// The state-machine manager and the generic machines: one update per frame through the delayed-call
// scheduler, the pending add and remove sets (also from inside an update), a machine added and destroyed
// before its first update, time scale 0, state changes with their enter and exit callbacks, a state update
// that ends its machine, and the component that owns a machine.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "framework/core/KXDelay.h"
#include "framework/core/QzMachineManager.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {
// A machine that counts its updates and runs a hook in them.
class Counter : public IMachine状态机无须状态枚举 {
 public:
  MachineAddRemoveState CurrentAddRemoveState() const override { return state; }
  void CurrentAddRemoveState(MachineAddRemoveState s) override { state = s; }
  void OnUpdate状态机更新() override {
    ++updates;
    if (hook) hook();
  }
  MachineAddRemoveState state = MachineAddRemoveState::Unset;
  int updates = 0;
  std::function<void()> hook;
};

enum class Gear { Idle, Drive, Park };

class QzMachineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    w.LoadScene("s", [](Scene& s) { s.CreateObject("Host"); });
    KXDelay::GetGTiming();
    w.Step();  // the global scheduler spends its skipped first frame
    QzMachineManager::Init();
    w.Step();  // the every-frame call settles in
  }
  bool Joined(const std::shared_ptr<Counter>& m) const {
    const auto& all = *QzMachineManager::sMachines;
    return std::find(all.begin(), all.end(), m) != all.end();
  }
  TestWorld w;
};
}  // namespace

TEST_F(QzMachineTest, EachMachineIsUpdatedOncePerFrameFromTheFrameAfterItWasAdded) {
  QzMachineManager::Init();  // again: still one update per frame
  auto m = std::make_shared<Counter>();
  QzMachineManager::AddMachine(m);
  EXPECT_EQ(m->state, MachineAddRemoveState::Added);
  EXPECT_FALSE(Joined(m));
  w.Step();
  EXPECT_EQ(m->state, MachineAddRemoveState::Normal);
  EXPECT_EQ(m->updates, 1);
  w.Step(4);
  EXPECT_EQ(m->updates, 5);
  // Also while time stands still.
  Time::SetTimeScale(0);
  w.Step(2);
  Time::SetTimeScale(1);
  EXPECT_EQ(m->updates, 7);
}

TEST_F(QzMachineTest, AMachineAddedDuringAnUpdateWaitsForTheNextFrame) {
  auto first = std::make_shared<Counter>();
  auto later = std::make_shared<Counter>();
  first->hook = [&] {
    if (first->updates == 1) QzMachineManager::AddMachine(later);
  };
  QzMachineManager::AddMachine(first);
  w.Step();
  EXPECT_EQ(first->updates, 1);
  EXPECT_EQ(later->updates, 0);
  EXPECT_EQ(later->state, MachineAddRemoveState::Added);
  w.Step();
  EXPECT_EQ(later->updates, 1);
}

TEST_F(QzMachineTest, AMachineAddedAndDestroyedBeforeItsFirstUpdateIsNeverUpdated) {
  auto m = std::make_shared<Counter>();
  QzMachineManager::AddMachine(m);
  QzMachineManager::DestroyMachine销毁状态机(m);
  w.Step(3);
  EXPECT_EQ(m->updates, 0);
  EXPECT_EQ(m->state, MachineAddRemoveState::Removed);
  EXPECT_FALSE(Joined(m));
  EXPECT_TRUE(QzMachineManager::sMachinesToAdd->empty());
}

TEST_F(QzMachineTest, AMachineDestroyedDuringTheWalkIsSkippedAndLeavesNextFrame) {
  auto killer = std::make_shared<Counter>();
  auto victim = std::make_shared<Counter>();
  auto self = std::make_shared<Counter>();
  QzMachineManager::AddMachine(killer);
  QzMachineManager::AddMachine(victim);
  QzMachineManager::AddMachine(self);
  w.Step();
  ASSERT_EQ(victim->updates, 1);
  killer->hook = [&] { QzMachineManager::DestroyMachine销毁状态机(victim); };
  self->hook = [&] { QzMachineManager::DestroyMachine销毁状态机(self.get()); };
  w.Step();
  EXPECT_EQ(victim->updates, 1);  // marked at once: not reached later in the same walk
  EXPECT_EQ(victim->state, MachineAddRemoveState::Removed);
  EXPECT_TRUE(Joined(victim));    // still in the set until the next update
  EXPECT_EQ(self->updates, 2);
  w.Step();
  EXPECT_FALSE(Joined(victim));
  EXPECT_FALSE(Joined(self));
  EXPECT_EQ(self->updates, 2);
  EXPECT_EQ(killer->updates, 3);
}

TEST_F(QzMachineTest, StatesEnterExitAndUpdateAsTheMachineChanges) {
  auto m = QzMachineManager::CreateMachine创建状态机<QzMachineImpl<Gear>>();
  std::vector<std::string> log;
  auto idle = m->CreateStateImpl(Gear::Idle);
  auto drive = m->CreateStateImpl(Gear::Drive);
  auto park = m->CreateStateImpl(Gear::Park);
  EXPECT_EQ(m->CreateState创建子状态(Gear::Idle), idle);  // asked again: the same sub-state
  EXPECT_EQ(idle->Machine取状态机(), m.get());
  for (auto& s : {idle, drive, park}) {
    const std::string n = std::to_string(static_cast<int>(s->StateEnum()));
    s->OnEnter进入状态事件 = [&log, n](auto&) { log.push_back("enter" + n); };
    s->OnExit退出状态事件 = [&log, n](auto&) { log.push_back("exit" + n); };
    s->OnUpdate状态更新函数 = [&log, n](auto&) {
      log.push_back("update" + n);
      return true;
    };
  }
  EXPECT_EQ(m->GetCurrentState取当前状态(), nullptr);
  w.Step();  // no current state: nothing runs
  EXPECT_TRUE(log.empty());
  m->ChangeState修改状态(Gear::Idle);
  m->ChangeState修改状态(Gear::Idle);  // already there: nothing
  w.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"enter0", "update0"}));
  log.clear();
  // A change asked for while entering follows once the running change is done.
  drive->OnEnter进入状态事件 = [&](auto&) {
    log.push_back("enter1");
    m->ChangeState修改状态(Gear::Park);
    EXPECT_TRUE(m->IsChanging());
  };
  m->ChangeState修改状态(Gear::Drive);
  EXPECT_EQ(log, (std::vector<std::string>{"exit0", "enter1", "exit1", "enter2"}));
  EXPECT_EQ(m->GetCurrentState取当前状态(), park);
  EXPECT_EQ(m->GetAllStates取所有子状态集合().size(), 3u);
  // A state update that answers false ends its machine.
  log.clear();
  park->OnUpdate状态更新函数 = [&](auto&) {
    log.push_back("last");
    return false;
  };
  w.Step(3);
  EXPECT_EQ(log, (std::vector<std::string>{"last"}));
  EXPECT_EQ(m->CurrentAddRemoveState(), MachineAddRemoveState::Removed);
}

TEST_F(QzMachineTest, AMachineComponentOwnsItsMachineForItsLifetime) {
  SceneObject* host = Find("Host");
  auto* mono = QzMachineManager::CreateMachineMono创建状态机组件<QzMachineMono<Gear>>(host);
  ASSERT_NE(mono->mMachine, nullptr);
  int updates = 0;
  auto s = mono->mMachine->CreateStateImpl(Gear::Drive);
  s->OnUpdate状态更新函数 = [&](auto&) { return ++updates, true; };
  mono->mMachine->ChangeState修改状态(Gear::Drive);
  w.Step(2);
  EXPECT_EQ(updates, 2);
  auto machine = mono->mMachine;
  Destroy(host);  // between frames: at once
  EXPECT_EQ(machine->CurrentAddRemoveState(), MachineAddRemoveState::Removed);
  w.Step(2);
  EXPECT_EQ(updates, 2);
}
