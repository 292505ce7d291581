// Entry point of the benchmark binary: runs every registered benchmark. Each benchmark reports its own
// budget as a counter so that `make bench` prints figures next to what they must stay under.
#include <benchmark/benchmark.h>

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
