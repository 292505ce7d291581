// The state-machine manager: the pending sets and the per-frame update on the global scheduler.
#include "framework/core/QzMachineManager.h"

#include <algorithm>

#include "engine/Engine.h"
#include "framework/core/KXDelay.h"

std::optional<std::vector<QzMachineManager::MachinePtr>> QzMachineManager::sMachines;
std::optional<std::vector<QzMachineManager::MachinePtr>> QzMachineManager::sMachinesToAdd;
std::optional<std::vector<QzMachineManager::MachinePtr>> QzMachineManager::sMachinesToRemove;
std::uint64_t QzMachineManager::sEngine = 0;

namespace {
using Set = std::vector<QzMachineManager::MachinePtr>;
void Insert(Set& s, const QzMachineManager::MachinePtr& m) {
  if (std::find(s.begin(), s.end(), m) == s.end()) s.push_back(m);
}
}  // namespace

void QzMachineManager::Init() {
  engine::Engine* e = engine::Engine::Current();
  const std::uint64_t serial = e ? e->Serial() : 0;
  // The update lives on the engine's global scheduler: an engine started anew (tests) needs it again.
  if (sMachines && sEngine == serial) return;
  sEngine = serial;
  sMachines.emplace();
  sMachinesToAdd.emplace();
  sMachinesToRemove.emplace();
  KXDelay::DelayCallEveryFrame(&QzMachineManager::OnUpdateMachineManager);
}

void QzMachineManager::AddMachine(const MachinePtr& machine) {
  if (!machine) return;
  Init();
  machine->CurrentAddRemoveState(MachineAddRemoveState::Added);
  Insert(*sMachinesToAdd, machine);
}

void QzMachineManager::DestroyMachine销毁状态机(const MachinePtr& machine) {
  if (!machine) return;
  Init();
  machine->CurrentAddRemoveState(MachineAddRemoveState::Removed);
  Insert(*sMachinesToRemove, machine);
}

void QzMachineManager::DestroyMachine销毁状态机(IMachine状态机无须状态枚举* machine) {
  if (!machine) return;
  if (MachinePtr owned = machine->weak_from_this().lock()) {
    DestroyMachine销毁状态机(owned);
  } else {
    // Not owned by anyone the manager knows: it cannot be in the sets, but it is still marked.
    machine->CurrentAddRemoveState(MachineAddRemoveState::Removed);
  }
}

void QzMachineManager::OnUpdateMachineManager() {
  if (!sMachines) return;
  Set& machines = *sMachines;
  for (const MachinePtr& m : *sMachinesToRemove) std::erase(machines, m);
  sMachinesToRemove->clear();
  // A machine destroyed before it ever joined stays out, marked removed, and is never updated.
  for (const MachinePtr& m : *sMachinesToAdd) {
    if (m->CurrentAddRemoveState() == MachineAddRemoveState::Removed) continue;
    Insert(machines, m);
    m->CurrentAddRemoveState(MachineAddRemoveState::Normal);
  }
  sMachinesToAdd->clear();
  // By index over a list that only the pending sets change: updates may add and destroy machines.
  for (size_t i = 0; i < machines.size(); ++i) {
    MachinePtr m = machines[i];  // kept alive through its own update
    if (m->CurrentAddRemoveState() == MachineAddRemoveState::Normal) m->OnUpdate状态机更新();
  }
}
