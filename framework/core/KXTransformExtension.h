// KXTransformExtension, KXGameObjectUtil and KXTransform: helpers on a scene object's transform and
// hierarchy. Setting one component of a position, an angle or a scale; counting, listing, comparing and
// destroying children; paths; and finding descendants by name or by a path of names. Main thread only.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

class KXTransformExtension {
 public:
  using Obj = engine::SceneObject;
  // World position, one component or two, the others kept.
  static void kxexSetX(Obj* t, float x);
  static void kxexSetY(Obj* t, float y);
  static void kxexSetZ(Obj* t, float z);
  static void kxexSetXY(Obj* t, engine::Vec2 v);
  static void kxexSetXZ(Obj* t, engine::Vec2 v);
  // Local position.
  static void kxexSetLocalX(Obj* t, float x);
  static void kxexSetLocalY(Obj* t, float y);
  static void kxexSetLocalZ(Obj* t, float z);
  static void kxexSetLocalXY(Obj* t, engine::Vec2 v);
  // Local Euler angles, one at a time.
  static void kxexSetLocalAngleX(Obj* t, float deg);
  static void kxexSetLocalAngleY(Obj* t, float deg);
  static void kxexSetLocalAngleZ(Obj* t, float deg);
  static void kxexSetLocalScaleX(Obj* t, float s);
  static void kxexSetLocalScaleY(Obj* t, float s);
  static void kxexSetLocalScaleZ(Obj* t, float s);

  // Direct children that are active themselves.
  static int kxexGetActiveChildCount(const Obj* t);
  // The behaviour of type T of each direct child that has one, in child order; inactive children only when
  // includeInactive.
  template <class T>
  static std::vector<T*> kxexGetComponentsInFirstHierarchyChildren(const Obj* t, bool includeInactive) {
    std::vector<T*> out;
    for (size_t i = 0; i < t->ChildCount(); ++i) {
      Obj* c = t->Child(i);
      if (!includeInactive && !c->ActiveInHierarchy()) continue;
      if (T* b = c->GetBehaviour<T>()) out.push_back(b);
    }
    return out;
  }
  // The first behaviour of type T in the active hierarchy (the object included) whose object has the name.
  template <class T>
  static T* kxexGetComponentInChildrenWithName(const Obj* t, std::string_view name) {
    std::vector<T*> all;
    t->GetBehavioursInChildren<T>(all, false);
    for (T* b : all)
      if (b->Object()->Name() == name) return b;
    return nullptr;
  }
  // "Root/Child/Object".
  static std::string kxexGetPath(const Obj* t) { return t->Path(); }
  // Index among the parent's children; -1 for a root.
  static int kxexIndexInParent(const Obj* t);
  static void kxexSetActiveInChildren(Obj* t, bool active);
  // Same number of children and, child by child, the same names and the same sub-hierarchies.
  static bool kxexEqualsInHierarchy(const Obj* t, const Obj* other);
  static void kxexDestroyChildren(Obj* t);
  // Every descendant (not the object itself) goes onto the layer. The second object is not used.
  static void kxexSetChildrenLayer(Obj* t, const Obj* aIgnored, int layer);
};

class KXGameObjectUtil {
 public:
  // Destroys every direct child, last to first, at the end of the frame.
  static void DestroyChildren(engine::SceneObject* obj);
  static void kxexDestroyChildren(engine::SceneObject* obj) { DestroyChildren(obj); }
};

class KXTransform {
 public:
  using Obj = engine::SceneObject;
  // The object itself or the first descendant named `name`, depth first in child order; a name with "/" is
  // a path (see kxexFindFullPathDescendant). Inactive objects count.
  static Obj* kxexFindDescendant(const Obj* t, std::string_view name);
  static Obj* kxexFindDescendantGO(const Obj* t, std::string_view name) { return kxexFindDescendant(t, name); }
  template <class T>
  static T* kxexFindDescendant(const Obj* t, std::string_view name) {
    Obj* o = kxexFindDescendant(t, name);
    return o ? o->GetBehaviour<T>() : nullptr;
  }
  // On a scene: from each root in order, the first result.
  static Obj* kxexFindDescendant(const engine::Scene* s, std::string_view name);
  static Obj* kxexFindDescendantGO(const engine::Scene* s, std::string_view name) { return kxexFindDescendant(s, name); }
  template <class T>
  static T* kxexFindDescendant(const engine::Scene* s, std::string_view name) {
    Obj* o = kxexFindDescendant(s, name);
    return o ? o->GetBehaviour<T>() : nullptr;
  }
  // A path of names ("A/B", a leading "/" dropped) matched from t or, failing that, from anywhere in t's
  // subtree; ".." steps up to a parent whose name must be the next one.
  static Obj* kxexFindFullPathDescendant(const Obj* t, std::string_view path);
  static Obj* kxexFindFullPathDescendant(const Obj* t, const std::vector<std::string>& names);
  // The path matched starting exactly at n with names from index i.
  static Obj* __kxexFindFullPathDescendant(const Obj* n, const std::vector<std::string>& names, size_t i);
  // The name search without paths.
  static Obj* __kxexFindSinglePathDescendant(const Obj* t, std::string_view name);
};
