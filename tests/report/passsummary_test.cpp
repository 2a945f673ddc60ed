// SPDX-FileCopyrightText: 2026 The Transportni problem developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Which passes a report shows in full and which it summarises, on passes
// made up for the cases: each move lowers the cost by 1 from 1000000.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report/passsummary.h"

namespace {

constexpr int64_t full = TPassSummary::FullPasses;
constexpr int64_t initialCost = 1000000;

// Records what reaches the report: in full and as summaries.
class Recorder : public TPassObserver, public TSummaryWriter {
public:
  void moveApplied(const TMove& move) override { shown += "move " + std::to_string(move.pass) + "\n"; }
  void passScanned(const TPassScan& scan) override { shown += "scan " + std::to_string(scan.pass) + "\n"; }
  void repeatedRun(const TRepeatedRun& run) override
  {
    shown += "run " + std::to_string(run.firstPass) + "-" + std::to_string(run.lastPass) + "\n";
  }
  void stretchSummarised(const TPassStretch& s) override
  {
    summaries.push_back(std::string(s.exact ? "exact " : "passes ") + std::to_string(s.firstPass) + "-" +
                        std::to_string(s.lastPass) + " " + std::to_string(s.costBefore) + ">" +
                        std::to_string(s.costAfter) + " runs " + std::to_string(s.runs) + ":" +
                        std::to_string(s.runPasses));
  }
  void runSummary(const TRepeatedRun& run, int64_t costBefore) override
  {
    summaries.push_back("run " + std::to_string(run.firstPass) + "-" + std::to_string(run.lastPass) + " " +
                        std::to_string(costBefore) + ">" + std::to_string(run.costAfter));
  }
  void noMovePass(int64_t pass) override { summaries.push_back("no move " + std::to_string(pass)); }
  void moveSkipped(const TMove&) override { ++skipped; }
  void runSkipped(const TRepeatedRun&) override { ++skippedRuns; }

  std::string shown;
  std::vector<std::string> summaries;
  int64_t skipped = 0;
  int64_t skippedRuns = 0;
};

// Drives a TPassSummary as OptimisePlan would.
class Solve {
public:
  Solve() : summary(recorder, recorder, initialCost) {}

  // Bounded single passes up to and including `last`, each scanned.
  Solve& passes(int64_t last)
  {
    for (; pass <= last; ++pass) {
      scan(pass);
      summary.moveApplied(move(pass, mkLoop4, --cost));
    }
    return *this;
  }
  // A run of `periods` periods of `period` passes.
  Solve& run(int period, int64_t periods)
  {
    TRepeatedRun run;
    run.firstPass = pass;
    run.lastPass = pass + period * periods - 1;
    run.repetitions = periods;
    // The moves of the first period, the cost after each; the run lowers
    // the cost by 1 a pass too.
    for (int k = 0; k < period; ++k)
      run.moves.push_back(move(pass + k, mkLoop4, cost - k - 1));
    cost -= period * periods;
    run.costAfter = cost;
    pass = run.lastPass + 1;
    summary.repeatedRun(run);
    return *this;
  }
  // The pass that finds no move, then `exact` exact passes, then the end.
  Recorder& end(int64_t exact)
  {
    scan(pass++);
    for (int64_t k = 0; k < exact; ++k)
      summary.moveApplied(move(pass++, mkExact, --cost));
    summary.finish();
    return recorder;
  }

private:
  void scan(int64_t p)
  {
    TPassScan scan;
    scan.pass = p;
    summary.passScanned(scan);
  }
  static TMove move(int64_t p, TMoveKind kind, int64_t costAfter)
  {
    TMove m;
    m.pass = p;
    m.kind = kind;
    m.costAfter = costAfter;
    return m;
  }

  Recorder recorder;
  TPassSummary summary;
  int64_t pass = 1;
  int64_t cost = initialCost;
};

std::string shownPasses(int64_t first, int64_t last)
{
  std::string text;
  for (int64_t p = first; p <= last; ++p)
    text += "scan " + std::to_string(p) + "\nmove " + std::to_string(p) + "\n";
  return text;
}

std::string cost(int64_t passesBefore)
{
  return std::to_string(initialCost - passesBefore);
}

TEST(PassSummary, ShowsAShortSolveInFull)
{
  Solve solve;
  const Recorder& r = solve.passes(3).run(2, 5).passes(20).end(2);
  EXPECT_EQ(r.shown, shownPasses(1, 3) + "run 4-13\n" + shownPasses(14, 20) + "scan 21\nmove 22\nmove 23\n");
  EXPECT_TRUE(r.summaries.empty());
  EXPECT_EQ(r.skipped + r.skippedRuns, 0);
}

// After the passes in full, one summary a stretch of single passes and one
// a run; the pass that finds no move after them; the exact passes apart.
TEST(PassSummary, SummarisesStretchesAndRunsAfterThePassesInFull)
{
  Solve solve;
  const Recorder& r = solve.passes(full + 10).run(2, 50).passes(full + 115).end(3);
  EXPECT_EQ(r.shown, shownPasses(1, full));
  const int64_t f = full;
  EXPECT_EQ(r.summaries, (std::vector<std::string>{"passes " + std::to_string(f + 1) + "-" + std::to_string(f + 10) +
                                                       " " + cost(f) + ">" + cost(f + 10) + " runs 0:0",
                                                   "run " + std::to_string(f + 11) + "-" + std::to_string(f + 110) +
                                                       " " + cost(f + 10) + ">" + cost(f + 110),
                                                   "passes " + std::to_string(f + 111) + "-" + std::to_string(f + 115) +
                                                       " " + cost(f + 110) + ">" + cost(f + 115) + " runs 0:0",
                                                   "no move " + std::to_string(f + 116),
                                                   "exact " + std::to_string(f + 117) + "-" + std::to_string(f + 119) +
                                                       " " + cost(f + 115) + ">" + cost(f + 118) + " runs 0:0"}));
  EXPECT_EQ(r.skipped, 10 + 5 + 3);
}

// A run whose period does not fit in what is left of the passes in full
// ends them: it and all after it are summarised.
TEST(PassSummary, ARunTooLongForThePassesInFullEndsThem)
{
  Solve solve;
  const Recorder& r = solve.passes(full - 3).run(4, 10).passes(full + 45).end(0);
  EXPECT_EQ(r.shown, shownPasses(1, full - 3));
  ASSERT_EQ(r.summaries.size(), 3u);
  EXPECT_EQ(r.summaries[0].rfind("run " + std::to_string(full - 2) + "-" + std::to_string(full + 37) + " ", 0), 0u);
  EXPECT_EQ(r.summaries[1].rfind("passes " + std::to_string(full + 38) + "-", 0), 0u);
  EXPECT_EQ(r.summaries[2], "no move " + std::to_string(full + 46));
}

// Once the summaries run out, one summary takes the rest of the bounded
// passes, the runs in it counted, and one the exact passes.
TEST(PassSummary, TakesTheRestAsOneOnceTheSummariesRunOut)
{
  Solve solve;
  solve.passes(full);
  int64_t last = full;
  for (int64_t k = 0; k < TPassSummary::MaxSummaries; ++k)
    solve.run(2, 3).passes(last += 7);
  const Recorder& r = solve.end(5);
  EXPECT_EQ(r.summaries.size(), size_t(TPassSummary::MaxSummaries + 3));
  // 500 runs and 500 stretches, then the rest: 500 runs and their passes.
  const int64_t first = full + 7 * TPassSummary::MaxSummaries / 2 + 1;
  EXPECT_EQ(r.summaries[TPassSummary::MaxSummaries], "passes " + std::to_string(first) + "-" + std::to_string(last) +
                                                         " " + cost(first - 1) + ">" + cost(last) + " runs " +
                                                         std::to_string(TPassSummary::MaxSummaries / 2) + ":" +
                                                         std::to_string(6 * TPassSummary::MaxSummaries / 2));
  EXPECT_EQ(r.summaries[TPassSummary::MaxSummaries + 1], "no move " + std::to_string(last + 1));
  EXPECT_EQ(r.summaries.back(), "exact " + std::to_string(last + 2) + "-" + std::to_string(last + 6) + " " +
                                    cost(last) + ">" + cost(last + 5) + " runs 0:0");
  EXPECT_EQ(r.skippedRuns, TPassSummary::MaxSummaries / 2);
}

}  // namespace
