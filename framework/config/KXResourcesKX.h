// KXResourcesKX: loading from the packaged resources by path, and the holder component that a packaged object
// carries when it only stands for a texture or a sprite. Typed loads unwrap holders; the generic load returns
// whatever kind of asset lives at the path (templates first, then text assets, textures, sprites, sound clips
// and fonts).
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Behaviour.h"
#include "engine/resources/Assets.h"
#include "engine/resources/Resources.h"

// A loaded asset of any kind, or none.
class KXAsset {
 public:
  KXAsset() : type_(typeid(void)) {}
  template <class T>
  static KXAsset Of(std::shared_ptr<T> p) {
    KXAsset a;
    if (p) {
      a.type_ = std::type_index(typeid(std::remove_const_t<T>));
      a.ptr_ = std::const_pointer_cast<std::remove_const_t<T>>(std::move(p));
    }
    return a;
  }
  bool IsNone() const { return ptr_ == nullptr; }
  explicit operator bool() const { return ptr_ != nullptr; }
  std::type_index Type() const { return type_; }
  template <class T>
  bool Is() const {
    return ptr_ && type_ == std::type_index(typeid(std::remove_const_t<T>));
  }
  // The asset as T, or null when it is another kind.
  template <class T>
  std::shared_ptr<T> As() const {
    return Is<T>() ? std::static_pointer_cast<std::remove_const_t<T>>(ptr_) : nullptr;
  }

 private:
  std::type_index type_;
  std::shared_ptr<void> ptr_;
};

class KXResourcesKX : public engine::Behaviour {
 public:
  engine::TextureRef mTexture;
  engine::SpriteRef mSprite;

  // The asset at `path` as a generic object: a holder gives its texture (or, without one, is logged and
  // returned itself); any other asset as it is; none when nothing lives at the path.
  static KXAsset Load(std::string_view path);
  // Typed: a holder gives its sprite or texture when that is of the requested type, else none; a template
  // without a holder is returned when a template was asked for; otherwise the path is loaded as that type.
  static KXAsset Load(std::string_view path, std::type_index type);
  template <class T>
  static std::shared_ptr<T> Load(std::string_view path) {
    return Load(path, std::type_index(typeid(std::remove_const_t<T>))).template As<T>();
  }

  // Every behaviour of type T in the loaded scenes (the persistent one included), inactive ones too.
  template <class T>
  static std::vector<T*> FindObjectsOfTypeAll() {
    std::vector<T*> out;
    engine::Engine* e = engine::Engine::Current();
    if (!e) return out;
    for (engine::Scene* s : ScenesWithPersistent(*e))
      for (size_t i = 0; i < s->RootCount(); ++i) s->Root(i)->GetBehavioursInChildren<T>(out, true);
    return out;
  }

 private:
  static std::vector<engine::Scene*> ScenesWithPersistent(engine::Engine& e);
};
