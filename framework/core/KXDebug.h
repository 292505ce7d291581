// KXDebug: debugger hooks (inactive on the desktop) and a dump of a scene-object hierarchy as indented text.
#pragma once
#include <string>

#include "engine/core/SceneObject.h"

class KXDebug {
 public:
  static void BreakVCSharp() {}
  static bool NeedBreakVCSharp() { return false; }
  // Appends "<indent><level>.<name>\n" for t and its children (indent: level x 4 spaces, at most 121). With no
  // builder given, the call is the top of the dump and hands the text to the framework log.
  static void DumpTransform(const engine::SceneObject* t, std::string* sb = nullptr, int level = 0);
};
