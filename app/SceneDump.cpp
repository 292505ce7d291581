// The object-tree dump: one line per object with its tag, layer, active flag and behaviours.
#include "app/SceneDump.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/Engine.h"
#include "engine/core/SceneObject.h"

namespace app {

namespace {

// Gives the readable class name: when demangling fails, the raw name from typeid is used instead.
std::string TypeName(const engine::Behaviour& b) {
  const char* mangled = typeid(b).name();
  int status = 0;
  // The demangler returns a malloc'd buffer that the caller owns, so the pointer frees it with
  // std::free rather than delete.
  std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  std::string n = (status == 0 && d) ? d.get() : mangled;
  // Eight is the length of "engine::", so engine::Animator prints as Animator; a class from
  // another namespace keeps its prefix.
  if (n.rfind("engine::", 0) == 0) n = n.substr(8);
  return n;
}

void DumpObject(const engine::SceneObject& o, int depth, std::string& out) {
  // Roots are indented under their scene line: depth 0 gives two spaces, depth 2 gives six.
  out.append(static_cast<size_t>(depth) * 2 + 2, ' ');
  out += o.Name();
  if (!o.Tag().empty() && o.Tag() != "Untagged") out += " [tag " + o.Tag() + "]";
  if (o.Layer() != 0) out += " [layer " + std::to_string(o.Layer()) + "]";
  if (!o.ActiveSelf()) out += " (inactive)";
  if (o.BehaviourCount() > 0) {
    out += " {";
    for (size_t i = 0; i < o.BehaviourCount(); ++i) out += (i ? ", " : "") + TypeName(*o.BehaviourAt(i));
    out += "}";
  }
  out += "\n";
  for (size_t i = 0; i < o.ChildCount(); ++i) DumpObject(*o.Child(i), depth + 1, out);
}

void DumpScene(const engine::Scene& s, std::string& out) {
  out += "scene " + s.Name() + "\n";
  for (size_t i = 0; i < s.RootCount(); ++i) DumpObject(*s.Root(i), 0, out);
}

}  // namespace

std::string DumpScenes(engine::Engine& engine) {
  std::string out;
  for (engine::Scene* s : engine.Scenes().Loaded()) DumpScene(*s, out);
  // The persistent scene comes last, and is left out when it is missing or has no roots.
  engine::Scene* p = engine.Scenes().Persistent();
  if (p && p->RootCount() > 0) DumpScene(*p, out);
  return out;
}

}  // namespace app
