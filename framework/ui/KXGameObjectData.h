// KXGameObjectData: a per-object data bag, a map from text to any value carried by a scene object. The object
// pool keeps the sequence number of the sound that owns an audio instance in it under "audio_序列id".
#pragma once
#include <any>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"

class KXGameObjectData : public engine::Behaviour {
 public:
  // Keys are looked up by string_view without building a string.
  using DataMap = std::map<std::string, std::any, std::less<>>;
  DataMap mDatas;

  // The bag on an object, added when it has none.
  static KXGameObjectData* GetOrAdd(engine::SceneObject* aObj);

  // The value under the key as T, or null when it is missing or of another type.
  template <class T>
  const T* Get(std::string_view aKey) const {
    auto it = mDatas.find(aKey);
    return it == mDatas.end() ? nullptr : std::any_cast<T>(&it->second);
  }
  // Stores the value; an existing entry is overwritten in place.
  template <class T>
  void Set(std::string_view aKey, T aValue) {
    auto it = mDatas.find(aKey);
    if (it == mDatas.end())
      mDatas.emplace(std::string(aKey), std::any(std::move(aValue)));
    else
      it->second = std::move(aValue);
  }
  bool Has(std::string_view aKey) const { return mDatas.find(aKey) != mDatas.end(); }
  bool Remove(std::string_view aKey);
};
