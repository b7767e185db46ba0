/*
 * Collects the rows, registers each side of a contest as a benchmark of its own, runs them and
 * prints the tables. Times and summaries are kept in maps by the registered name, such as
 * "SHA-1/ours", which is how printContests brings the two sides of a row together. The program
 * fails if the summaries of some row differ.
 */
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>

#include <benchmark/benchmark.h>
#include <malloc.h>

#include "bench/bench.h"

namespace bench {
namespace {

// Whatever else the machine does only ever adds time, so the best of several runs is the truest.
class BestTimes : public benchmark::BenchmarkReporter {
public:
  bool ReportContext(const Context& /*context*/) override { return true; }

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      // Repetitions also report aggregates such as the mean, which are not times of a run.
      if (run.run_type != Run::RT_Iteration) continue;
      const double time = run.real_accumulated_time / static_cast<double>(run.iterations);
      // The function name lacks suffixes such as "/real_time", so it equals the registered name.
      // try_emplace inserts just the first time for a name and otherwise yields the stored one, so
      // 0.5 and then 0.4 leave 0.4.
      double& best = seconds.try_emplace(run.run_name.function_name, time).first->second;
      best = std::min(best, time);
    }
  }

  std::map<std::string, double> seconds;
};

std::map<std::string, uint64_t> s_summaries;

void registerWork(const std::string& name, const Work& work) {
  benchmark::RegisterBenchmark(name.c_str(), [name, work](benchmark::State& state) {
    uint64_t summary = 0;
    while (state.KeepRunning()) benchmark::DoNotOptimize(summary = work());
    // The library calls this function several times while it settles the iteration count; the last
    // call's summary stays.
    s_summaries[name] = summary;
  })->UseRealTime();
}

// False if the two sides of some row did not do the same work.
bool printContests(const Table& table, const std::map<std::string, double>& seconds) {
  bool fair = true;
  std::printf("\n%-48s %9s  %-10s %9s %8s\n", "Work", "MB/s", "Peer", "MB/s", "Ratio");
  for (const auto& [work, peerName, bytes, ours, peer] : table.contests) {
    // A filter on the command line can leave out a side; the row is then skipped and does not
    // count as unfair.
    if (!seconds.contains(work + "/ours") || !seconds.contains(work + "/peer")) continue;
    const double ourSpeed = static_cast<double>(bytes) / kMegabyte / seconds.at(work + "/ours");
    const double peerSpeed = static_cast<double>(bytes) / kMegabyte / seconds.at(work + "/peer");
    const bool agree = s_summaries[work + "/ours"] == s_summaries[work + "/peer"];
    std::printf("%-48s %9.0f  %-10s %9.0f %6.2f x%s\n", work.c_str(), ourSpeed, peerName.c_str(),
                peerSpeed, ourSpeed / peerSpeed, agree ? "" : "  RESULTS DIFFER");
    fair &= agree;
  }
  return fair;
}

void printCosts(const Table& table, const std::map<std::string, double>& seconds) {
  std::printf("\n%-48s %9s\n", "Work", "us each");
  for (const auto& [work, operations, run] : table.costs)
    if (seconds.contains(work))
      std::printf("%-48s %9.3f\n", work.c_str(),
                  seconds.at(work) * 1e6 / static_cast<double>(operations));
}

}  // namespace

size_t heapInUse() {
  const struct mallinfo2 heap = mallinfo2();
  // Large blocks are mapped outside the arenas and counted in hblkhd alone.
  return heap.uordblks + heap.hblkhd;
}

}  // namespace bench

int main(int argc, char** argv) {
  using namespace bench;
  benchmark::Initialize(&argc, argv);
  // Initialize has removed the flags it knows, so whatever is left is a mistake.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return EXIT_FAILURE;

  Table table;
  for (const auto add : {addParser, addTree, addZip, addCrypto, addCosts}) add(table);
  for (const Contest& contest : table.contests) {
    registerWork(contest.work + "/ours", contest.ours);
    registerWork(contest.work + "/peer", contest.peer);
  }
  for (const Cost& cost : table.costs) registerWork(cost.work, cost.run);

  BestTimes times;
  benchmark::RunSpecifiedBenchmarks(&times);
  const bool fair = printContests(table, times.seconds);
  printCosts(table, times.seconds);
  for (const auto& report : table.reports) report();
  return fair ? EXIT_SUCCESS : EXIT_FAILURE;
}
