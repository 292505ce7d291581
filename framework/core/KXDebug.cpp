// KXDebug's hierarchy dump.
#include "framework/core/KXDebug.h"

#include <algorithm>

#include "framework/core/KXLog.h"

// Walks the tree depth first into one shared string, logged once by the call that got no builder.
void KXDebug::DumpTransform(const engine::SceneObject* t, std::string* sb, int level) {
  if (!t) return;
  std::string own;
  bool top = sb == nullptr;
  if (top) sb = &own;
  static const std::string kSpaces(121, ' ');
  // From level 31 on, level * 4 exceeds 121 and the indent stops growing.
  sb->append(kSpaces, 0, static_cast<size_t>(std::clamp(level * 4, 0, 121)));
  sb->append(std::to_string(level)).append(".").append(t->Name()).append("\n");
  for (size_t i = 0; i < t->ChildCount(); ++i) DumpTransform(t->Child(i), sb, level + 1);
  if (top) KXLog::Log("Transform结构", *sb);
}
