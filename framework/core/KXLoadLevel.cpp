// The scene stack over the engine's scene manager.
#include "framework/core/KXLoadLevel.h"

#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "framework/core/KXDelay.h"

namespace {
// Turns each kind of load into a number of scenes to drop from the top and lets PopAndPushScene do
// the work. Scenes are remembered by id, not by pointer, because the unloading may happen later,
// when some of them are already gone.
engine::SceneManager& Scenes() { return engine::Engine::Get().Scenes(); }
int LoadedCount() { return static_cast<int>(Scenes().Loaded().size()); }

// Unloads the scenes with these ids that are still loaded, in the order given.
void UnloadIds(const std::vector<int>& ids) {
  for (int id : ids)
    for (engine::Scene* s : Scenes().Loaded())
      if (s->Id() == id) {
        // The loop is left right after the unload, so a change to the loaded list cannot disturb
        // the iteration.
        Scenes().Unload(s);
        break;
      }
}
}  // namespace

void KXLoadLevel::LoadRoot(const std::string& name) { LoadByKeep(name, 0); }

// With 5 scenes loaded and 2 to keep, 3 are dropped. Keeping more than are loaded gives a negative
// count, which drops nothing.
void KXLoadLevel::LoadByKeep(const std::string& name, int sceneCountToKeep) {
  PopAndPushScene(name, LoadedCount() - sceneCountToKeep);
}

void KXLoadLevel::LoadByPop(const std::string& name, int sceneCountToPop) { PopAndPushScene(name, sceneCountToPop); }

void KXLoadLevel::ReplaceTop(const std::string& name) { LoadByPop(name, 1); }

void KXLoadLevel::PushScene(const std::string& name) { LoadByKeep(name, LoadedCount()); }

void KXLoadLevel::PopScene(int sceneCountToPop) {
  const auto& loaded = Scenes().Loaded();
  std::vector<int> top;
  for (int i = static_cast<int>(loaded.size()) - 1; i >= 0 && static_cast<int>(top.size()) < sceneCountToPop; --i)
    top.push_back(loaded[static_cast<size_t>(i)]->Id());  // topmost first
  UnloadIds(top);
}

void KXLoadLevel::PopAndPushScene(const std::string& name, int sceneCountToPop) {
  // Dropping the whole stack needs no listener: a single-mode load replaces it. This also covers a
  // push onto an empty stack, where both counts are 0.
  if (sceneCountToPop == LoadedCount()) {
    Scenes().LoadAsync(name, engine::LoadMode::Single);
    return;
  }
  // Noted before the load starts, so the new scene cannot be among those to unload.
  const auto& loaded = Scenes().Loaded();
  std::vector<int> noted;
  for (int i = static_cast<int>(loaded.size()) - 1; i >= 0 && static_cast<int>(noted.size()) < sceneCountToPop; --i)
    noted.push_back(loaded[static_cast<size_t>(i)]->Id());
  Scenes().LoadAsync(name, engine::LoadMode::Additive);
  if (noted.empty()) return;
  // The listener stops after the first report; it is removed outside the scene manager's own loop.
  auto fired = std::make_shared<bool>(false);
  // Shared because the callback exists before OnSceneLoaded returns its id; the value is filled in
  // afterwards and read by the delayed removal.
  auto id = std::make_shared<int>(0);
  *id = Scenes().OnSceneLoaded([noted, fired, id](engine::Scene&) {
    if (*fired) return;
    *fired = true;
    UnloadIds(noted);
    KXDelay::DelayCall(0, [id] { engine::Engine::Get().Scenes().RemoveCallback(*id); });
  });
}
