// Transform and hierarchy helpers: component setters, child queries, hierarchy comparison and the searches.
#include "framework/core/KXTransformExtension.h"

using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

void KXTransformExtension::kxexSetX(Obj* t, float x) {
  Vec3 p = t->Position();
  t->SetPosition({x, p.y, p.z});
}
void KXTransformExtension::kxexSetY(Obj* t, float y) {
  Vec3 p = t->Position();
  t->SetPosition({p.x, y, p.z});
}
void KXTransformExtension::kxexSetZ(Obj* t, float z) {
  Vec3 p = t->Position();
  t->SetPosition({p.x, p.y, z});
}
void KXTransformExtension::kxexSetXY(Obj* t, Vec2 v) { t->SetPosition({v.x, v.y, t->Position().z}); }
// The vector's second component goes to z; the height y is kept.
void KXTransformExtension::kxexSetXZ(Obj* t, Vec2 v) { t->SetPosition({v.x, t->Position().y, v.y}); }

void KXTransformExtension::kxexSetLocalX(Obj* t, float x) {
  Vec3 p = t->LocalPosition();
  t->SetLocalPosition({x, p.y, p.z});
}
void KXTransformExtension::kxexSetLocalY(Obj* t, float y) {
  Vec3 p = t->LocalPosition();
  t->SetLocalPosition({p.x, y, p.z});
}
void KXTransformExtension::kxexSetLocalZ(Obj* t, float z) {
  Vec3 p = t->LocalPosition();
  t->SetLocalPosition({p.x, p.y, z});
}
void KXTransformExtension::kxexSetLocalXY(Obj* t, Vec2 v) { t->SetLocalPosition({v.x, v.y, t->LocalPosition().z}); }

void KXTransformExtension::kxexSetLocalAngleX(Obj* t, float deg) {
  Vec3 e = t->LocalEulerAngles();
  t->SetLocalEulerAngles({deg, e.y, e.z});
}
void KXTransformExtension::kxexSetLocalAngleY(Obj* t, float deg) {
  Vec3 e = t->LocalEulerAngles();
  t->SetLocalEulerAngles({e.x, deg, e.z});
}
void KXTransformExtension::kxexSetLocalAngleZ(Obj* t, float deg) {
  Vec3 e = t->LocalEulerAngles();
  t->SetLocalEulerAngles({e.x, e.y, deg});
}

void KXTransformExtension::kxexSetLocalScaleX(Obj* t, float s) {
  Vec3 v = t->LocalScale();
  t->SetLocalScale({s, v.y, v.z});
}
void KXTransformExtension::kxexSetLocalScaleY(Obj* t, float s) {
  Vec3 v = t->LocalScale();
  t->SetLocalScale({v.x, s, v.z});
}
void KXTransformExtension::kxexSetLocalScaleZ(Obj* t, float s) {
  Vec3 v = t->LocalScale();
  t->SetLocalScale({v.x, v.y, s});
}

// Reads each child's own flag, so children still count while t itself or a parent above it is
// inactive.
int KXTransformExtension::kxexGetActiveChildCount(const Obj* t) {
  int n = 0;
  for (size_t i = 0; i < t->ChildCount(); ++i)
    if (t->Child(i)->ActiveSelf()) ++n;
  return n;
}

int KXTransformExtension::kxexIndexInParent(const Obj* t) { return t->Parent() ? t->SiblingIndex() : -1; }

// Sets the flag of the direct children only; deeper objects keep their own.
void KXTransformExtension::kxexSetActiveInChildren(Obj* t, bool active) {
  for (size_t i = 0; i < t->ChildCount(); ++i) t->Child(i)->SetActive(active);
}

// Children are paired by index, so the same names in another order do not match. The names of t
// and other themselves are not compared, and two childless objects are equal.
bool KXTransformExtension::kxexEqualsInHierarchy(const Obj* t, const Obj* other) {
  if (t->ChildCount() != other->ChildCount()) return false;
  for (size_t i = 0; i < t->ChildCount(); ++i) {
    const Obj* a = t->Child(i);
    const Obj* b = other->Child(i);
    if (a->Name() != b->Name() || !kxexEqualsInHierarchy(a, b)) return false;
  }
  return true;
}

void KXTransformExtension::kxexDestroyChildren(Obj* t) { KXGameObjectUtil::DestroyChildren(t); }

void KXTransformExtension::kxexSetChildrenLayer(Obj* t, const Obj* /*aIgnored*/, int layer) {
  for (size_t i = 0; i < t->ChildCount(); ++i) t->Child(i)->SetLayerRecursively(layer);
}

void KXGameObjectUtil::DestroyChildren(SceneObject* obj) {
  // Testing before the decrement lets the unsigned index reach 0 and then stop; without children
  // the body is not entered. Going backwards keeps the lower indexes valid whatever happens to the
  // ones already handled.
  for (size_t i = obj->ChildCount(); i-- > 0;) engine::Destroy(obj->Child(i));
}

// Compares the object before its children, so a match nearer the top of a branch wins over one
// below it. t must not be null; the public entry checks that.
SceneObject* KXTransform::__kxexFindSinglePathDescendant(const Obj* t, std::string_view name) {
  if (t->Name() == name) return const_cast<Obj*>(t);
  for (size_t i = 0; i < t->ChildCount(); ++i)
    if (Obj* r = __kxexFindSinglePathDescendant(t->Child(i), name)) return r;
  return nullptr;
}

SceneObject* KXTransform::kxexFindDescendant(const Obj* t, std::string_view name) {
  if (!t) return nullptr;
  // One slash anywhere makes the name a path, so an object whose own name contains "/" is not
  // found by that name. A lone ".." has no slash and is searched as a plain name.
  if (name.find('/') != std::string_view::npos) return kxexFindFullPathDescendant(t, name);
  return __kxexFindSinglePathDescendant(t, name);
}

SceneObject* KXTransform::kxexFindDescendant(const engine::Scene* s, std::string_view name) {
  if (!s) return nullptr;
  // A root's whole subtree is searched before the next root, so a deep match under the first root
  // wins over a later root of that name.
  for (size_t i = 0; i < s->RootCount(); ++i)
    if (Obj* r = kxexFindDescendant(s->Root(i), name)) return r;
  return nullptr;
}

SceneObject* KXTransform::kxexFindFullPathDescendant(const Obj* t, std::string_view path) {
  if (!path.empty() && path.front() == '/') path.remove_prefix(1);
  std::vector<std::string> names;
  size_t start = 0;
  // Splits at each slash and keeps empty pieces: "/A/B" gives "A" and "B", while "A//B" gives "A",
  // "" and "B", where the middle one matches only an object with an empty name. The last piece is
  // added before the loop ends, so the list has at least one entry.
  while (true) {
    size_t slash = path.find('/', start);
    names.emplace_back(path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return kxexFindFullPathDescendant(t, names);
}

SceneObject* KXTransform::kxexFindFullPathDescendant(const Obj* t, const std::vector<std::string>& names) {
  if (!t || names.empty()) return nullptr;
  // The whole path is tried at t first, then at each child in turn with the full list again, which
  // makes every object of the subtree a possible start. As ".." can climb, the result may lie
  // outside that subtree.
  if (Obj* r = __kxexFindFullPathDescendant(t, names, 0)) return r;
  for (size_t i = 0; i < t->ChildCount(); ++i)
    if (Obj* r = kxexFindFullPathDescendant(t->Child(i), names)) return r;
  return nullptr;
}

// i is the index of the name that n itself has to carry, not that of a child to look for.
SceneObject* KXTransform::__kxexFindFullPathDescendant(const Obj* n, const std::vector<std::string>& names, size_t i) {
  while (i < names.size()) {
    const std::string& name = names[i];
    // A ".." moves n up without checking its name; the next name is then compared with the parent.
    // Starting at an object under "Panel", "../Panel/Icon" steps up, matches "Panel" and looks for
    // "Icon" among its children. Above a root there is no match.
    if (name == "..") {
      n = n->Parent();
      if (!n) return nullptr;
      ++i;
      continue;
    }
    if (n->Name() != name) return nullptr;
    if (i + 1 == names.size()) return const_cast<Obj*>(n);
    // A child that fails only ends its own branch. If "A" has two children named "B" and just the
    // second holds "C", "A/B/C" is still found.
    for (size_t c = 0; c < n->ChildCount(); ++c)
      if (Obj* r = __kxexFindFullPathDescendant(n->Child(c), names, i + 1)) return r;
    return nullptr;
  }
  // A path that ends in "..": the parent reached.
  return const_cast<Obj*>(n);
}
