// Templates and packaged resources. A template is a named builder of a scene-object hierarchy; a copy takes
// the template's name. Packaged resources are looked up by path ("Music/BtnDown", "ZADead", "KXLang") and
// typed: templates, sound clips, sprites, textures, fonts, text assets, or any other type a facility adds.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"

namespace engine {

class Template {
 public:
  using Builder = std::function<void(SceneObject& root)>;
  Template(std::string name, Builder build) : name_(std::move(name)), build_(std::move(build)) {}
  const std::string& Name() const { return name_; }
  // Builds a detached copy (nothing awakes until it is attached to a live scene).
  std::unique_ptr<SceneObject> Build() const;

 private:
  std::string name_;
  Builder build_;
};
using TemplateRef = std::shared_ptr<const Template>;

// Creates a copy of a template in the active scene, or under a parent, and brings it to life.
SceneObject* Instantiate(const Template& t, SceneObject* parent = nullptr, bool worldPositionStays = false);
SceneObject* Instantiate(const Template& t, Vec3 position, Quat rotation, SceneObject* parent = nullptr);
// Places an already built, detached hierarchy into the active scene (or under a parent) and brings it to life.
SceneObject* Spawn(std::unique_ptr<SceneObject> obj, SceneObject* parent = nullptr);

// A text resource (INI tables, XML settings).
struct TextAsset {
  std::string name;
  std::string text;
};

class Resources {
 public:
  template <class T>
  void Add(std::string path, std::shared_ptr<T> res) {
    items_[{std::type_index(typeid(T)), std::move(path)}] = std::const_pointer_cast<std::remove_const_t<T>>(res);
  }
  template <class T>
  std::shared_ptr<T> Load(std::string_view path) const {
    auto it = items_.find({std::type_index(typeid(T)), std::string(path)});
    if (it == items_.end()) return nullptr;
    return std::static_pointer_cast<std::remove_const_t<T>>(it->second);
  }
  template <class T>
  bool Has(std::string_view path) const {
    return items_.count({std::type_index(typeid(T)), std::string(path)}) != 0;
  }
  template <class T>
  std::vector<std::string> Paths() const {
    std::vector<std::string> out;
    for (auto& [k, v] : items_)
      if (k.first == std::type_index(typeid(T))) out.push_back(k.second);
    return out;
  }
  // Convenience for the two most common kinds.
  TemplateRef AddTemplate(std::string path, Template::Builder build);
  TemplateRef LoadTemplate(std::string_view path) const { return Load<const Template>(path); }
  void AddText(std::string path, std::string text);
  std::shared_ptr<TextAsset> LoadText(std::string_view path) const { return Load<TextAsset>(path); }
  void Clear() { items_.clear(); }

 private:
  std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> items_;
};

}  // namespace engine
