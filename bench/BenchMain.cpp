// Entry point of the benchmark binary: runs every registered benchmark. Each benchmark reports its own
// budget as a counter so that `make bench` prints figures next to what they must stay under. A benchmark that
// reports an error (an allocation in a frame that must allocate nothing, a race that did not finish) makes
// the binary exit with status 1, and `make bench` fails with it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>

namespace {
class CountingReporter : public benchmark::ConsoleReporter {
 public:
  using benchmark::ConsoleReporter::ConsoleReporter;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (r.error_occurred) ++failed;
    ConsoleReporter::ReportRuns(runs);
  }
  int failed = 0;
};
}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  CountingReporter reporter(isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_ColorTabular
                                                  : benchmark::ConsoleReporter::OO_Tabular);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  if (reporter.failed > 0) {
    std::fprintf(stderr, "velmora_bench: %d benchmark(s) reported an error\n", reporter.failed);
    return 1;
  }
  return 0;
}
