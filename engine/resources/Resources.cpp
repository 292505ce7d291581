// Template instantiation and the packaged-resource registry.
#include "engine/resources/Resources.h"

#include "engine/Engine.h"

namespace engine {

// Turns templates into live scene objects and registers named resources. Both Instantiate forms
// call Build for a detached copy, place it, and hand it to Spawn, which gives ownership to the
// parent or, without one, to the engine's target scene. Placement comes before Spawn, so the copy
// enters the scene where it belongs.
std::unique_ptr<SceneObject> Template::Build() const {
  auto root = std::make_unique<SceneObject>(name_);
  if (build_) build_(*root);
  return root;
}

SceneObject* Spawn(std::unique_ptr<SceneObject> obj, SceneObject* parent) {
  if (parent) return parent->AdoptChild(std::move(obj));
  return Engine::Get().Scenes().TargetScene()->Adopt(std::move(obj));
}

// Without a parent the flag changes nothing. Only position and rotation are converted; the copy's
// scale stays as built.
SceneObject* Instantiate(const Template& t, SceneObject* parent, bool worldPositionStays) {
  auto obj = t.Build();
  if (parent && worldPositionStays) {
    // The template's own placement is a world placement: convert it under the parent.
    Vec3 p = obj->LocalPosition();
    Quat r = obj->LocalRotation();
    obj->SetLocalPosition(parent->InverseTransformPoint(p));
    obj->SetLocalRotation(parent->Rotation().Inverse() * r);
  }
  return Spawn(std::move(obj), parent);
}

SceneObject* Instantiate(const Template& t, Vec3 position, Quat rotation, SceneObject* parent) {
  auto obj = t.Build();
  if (parent) {
    obj->SetLocalPosition(parent->InverseTransformPoint(position));
    obj->SetLocalRotation(parent->Rotation().Inverse() * rotation);
  } else {
    obj->SetLocalPosition(position);
    obj->SetLocalRotation(rotation);
  }
  return Spawn(std::move(obj), parent);
}

// The path doubles as the template's name, so it is copied there before being moved into the
// registry key.
TemplateRef Resources::AddTemplate(std::string path, Template::Builder build) {
  auto t = std::make_shared<const Template>(path, std::move(build));
  Add<const Template>(std::move(path), t);
  return t;
}

void Resources::AddText(std::string path, std::string text) {
  auto t = std::make_shared<TextAsset>();
  t->name = path;
  t->text = std::move(text);
  Add<TextAsset>(std::move(path), t);
}

}  // namespace engine
