// Entry point of the benchmark binary: runs every registered benchmark. Each benchmark reports its own
// budget as a counter so that `make bench` prints figures next to what they must stay under. A benchmark that
// reports an error (an allocation in a frame that must allocate nothing, a race that did not finish) makes
// the binary exit with status 1, and `make bench` fails with it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {
// The library's own display (whatever --benchmark_format asks for), counting the runs that reported an error.
class ErrorCounter : public benchmark::BenchmarkReporter {
 public:
  ErrorCounter() : display_(benchmark::CreateDefaultDisplayReporter()) {}
  bool ReportContext(const Context& context) override { return display_->ReportContext(context); }
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (r.error_occurred) ++failed;
    display_->ReportRuns(runs);
  }
  void Finalize() override { display_->Finalize(); }
  int failed = 0;

 private:
  std::unique_ptr<benchmark::BenchmarkReporter> display_;
};
}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  ErrorCounter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  if (reporter.failed > 0) {
    std::fprintf(stderr, "velmora_bench: %d benchmark(s) reported an error\n", reporter.failed);
    return 1;
  }
  return 0;
}
