// KXGameObjectData: the per-object data bag.
#include "framework/ui/KXGameObjectData.h"

// Finds or adds the data bag of a scene object and drops single entries; a null object gives null,
// a missing key false.
KXGameObjectData* KXGameObjectData::GetOrAdd(engine::SceneObject* aObj) {
  if (!aObj) return nullptr;
  if (auto* d = aObj->GetBehaviour<KXGameObjectData>()) return d;
  return aObj->AddBehaviour<KXGameObjectData>();
}

bool KXGameObjectData::Remove(std::string_view aKey) {
  auto it = mDatas.find(aKey);
  if (it == mDatas.end()) return false;
  mDatas.erase(it);
  return true;
}
