// velmora_layercheck ROOT: checks the source tree under ROOT; exit status 0 when every include keeps to the
// layers, 1 with one line per violation, 2 when ROOT holds no sources (a check that read nothing proves nothing).
#include <cstdio>

#include "tests/layers/LayerCheck.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: velmora_layercheck ROOT\n");
    return 2;
  }
  layercheck::Report r = layercheck::CheckTree(argv[1]);
  if (r.filesRead == 0) {
    std::fprintf(stderr, "layer check: no sources under %s\n", argv[1]);
    return 2;
  }
  for (const auto& v : r.violations) std::fprintf(stderr, "%s\n", layercheck::Describe(v).c_str());
  if (!r.violations.empty()) {
    std::fprintf(stderr, "layer check: %zu include(s) against the layers in %d files\n", r.violations.size(),
                 r.filesRead);
    return 1;
  }
  std::printf("layer check: %d files keep to the layers\n", r.filesRead);
  return 0;
}
