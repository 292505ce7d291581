// KXLoadLevel: a stack of additively loaded scenes on the engine's asynchronous loads. The engine's list of
// loaded scenes is the stack, the last loaded its top. A push loads on top; a pop unloads from the top; the
// mixed forms load the new scene first and unload the noted ones once the engine reports it loaded.
#pragma once
#include <string>

class KXLoadLevel {
 public:
  static void LoadRoot(const std::string& name);
  static void LoadByKeep(const std::string& name, int sceneCountToKeep);
  static void LoadByPop(const std::string& name, int sceneCountToPop);
  static void ReplaceTop(const std::string& name);
  static void PushScene(const std::string& name);
  static void PopScene(int sceneCountToPop);
  static void PopAndPushScene(const std::string& name, int sceneCountToPop);
};
