// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A worked solution of a transportation problem as one self-contained HTML5
// document, inline CSS and SVG and no script, in Serbo-Croatian (Latin
// script): the problem, the northwest-corner plan, every pass of the
// optimisation in order (the plan, the values the pass computed for its empty
// cells, the chosen move drawn over the plan, theta and the cost after it,
// and beside them the textbook's potentials and reduced costs,
// report/textbook.h), a run of repeated passes as one period and its count,
// and the final plan with the pass count and the cost as the window shows
// them, and the proof by its potentials that it is optimal. It reads on a screen
// and prints on A4, several passes to a page where they fit, each page headed
// by the problem's file, size and date and numbered (report/pageframe.h).
// Passes after the first fifty are folded under a <details> element, which
// prints unfolded. Unless every pass is asked for, a long solve is summarised
// as report/passsummary.h says, and folded; every pass is written unfolded.

#include <cstdint>
#include <optional>
#include <ostream>

#include "report/pageframe.h"
#include "report/passsummary.h"
#include "solver/model.h"
#include "solver/optimise.h"

// Writes the document while the optimisation reports its passes. The
// constructor writes the opening: the title and page frame of the name, the
// problem and the initial plan that the model holds. Given to OptimisePlan as
// its observer it writes a block per pass; finish writes the final plan and
// closes the document. Unless fold is false, the passes after UnfoldedPasses
// are folded. The caller checks the stream.
class THtmlReport : public TPassObserver, public TSummaryWriter {
public:
  static constexpr int64_t UnfoldedPasses = 50;

  THtmlReport(std::ostream& out, const TModel& initial, const TReportName& name = {}, bool fold = true);

  // The scan is kept until the pass's move arrives; a scan that no move
  // follows is the bounded pass that found none.
  void passScanned(const TPassScan& scan) override;
  void moveApplied(const TMove& move) override;
  // One period of the run in full, each pass rescanned on the plan as the
  // period's moves leave it, then how often it repeated.
  void repeatedRun(const TRepeatedRun& run) override;

  // A summary block of passes, or of a run, between the passes in full.
  void stretchSummarised(const TPassStretch& stretch) override;
  void runSummary(const TRepeatedRun& run, int64_t costBefore) override;
  void noMovePass(int64_t pass) override;
  void moveSkipped(const TMove& move) override;
  void runSkipped(const TRepeatedRun& run) override;

  void finish(const TModel& final, int64_t iterations);

private:
  void writeProblem();
  void writeInitialPlan();
  void writePendingScan();
  void writeMovePass(const TMove& move, const TPassScan* scan);
  void writeExactPass(const TMove& move);
  void enterPass(int64_t pass);
  void apply(const TMove& move, int64_t times);

  std::ostream& out;
  TModel plan;  // the plan as the reported moves leave it
  std::optional<TPassScan> pending;
  bool fold;
  int64_t firstFolded = 0;  // the first pass of the fold, once it is open
};

// Optimises the plan in model (the initial plan of its problem) and writes its
// report, named by name, to out: every pass in full and unfolded when
// allPasses says so, and otherwise summarised as TPassSummary does and folded;
// returns the pass count. A progress, when given, follows the solve as
// OptimisePlan says.
int64_t writeHtmlReport(std::ostream& out, TModel& model, bool allPasses = false, TSolveProgress* progress = nullptr,
                        const TReportName& name = {});
