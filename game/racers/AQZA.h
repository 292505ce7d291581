// The obstacle catalogue on the race controller's object: the obstacle templates, the colour materials and
// the colour index shared by every obstacle of the race.
#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/render/Material.h"
#include "engine/resources/Resources.h"

class AQZA : public engine::Behaviour {
 public:
  std::vector<engine::TemplateRef> ZAPrefab;
  std::vector<engine::MaterialRef> ZAColor;
  // The race colour, 0 to 10, drawn by the race controller when it is created.
  static int CountZAColor;
};
