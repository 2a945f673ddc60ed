// SPDX-FileCopyrightText: 2026 The Transportni problem developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keeps a walk through the passes (--steps, --html) readable however many
// passes a solve takes. The passes reach the report in full until
// FullPasses of them have been shown (a pass on its own counts one, a run of
// repeated passes the moves of its period). After that each stretch of
// single passes becomes one summary (its first and last pass, their number,
// the cost before and after), and each run one summary line without its
// period, until MaxSummaries summaries have been written; the rest of the
// bounded passes then becomes one last summary, and so do the rest of the
// exact passes. The bounded pass that finds no move is always shown in full.
// A report is then at most FullPasses passes in full, MaxSummaries + 2
// summaries and the pass that finds no move long.

#include <cstdint>

#include "solver/optimise.h"

// Passes that a report summarises instead of showing them.
struct TPassStretch {
  int64_t firstPass = 0;
  int64_t lastPass = 0;
  int64_t runPasses = 0;  // how many of them lie in runs of repeated passes
  int64_t runs = 0;       // in how many runs
  int64_t costBefore = 0;
  int64_t costAfter = 0;
  bool exact = false;  // exact passes, rather than bounded ones

  int64_t passes() const { return lastPass - firstPass + 1; }
};

// What a report writes besides its passes in full.
class TSummaryWriter {
public:
  virtual ~TSummaryWriter() = default;
  virtual void stretchSummarised(const TPassStretch& stretch) = 0;
  // A run shown without its period; costBefore is the cost before its first pass.
  virtual void runSummary(const TRepeatedRun& run, int64_t costBefore) = 0;
  // The bounded pass that found no move, when the scans of the passes before
  // it were summarised.
  virtual void noMovePass(int64_t) {}
  // Each summarised move and run, so that a report can follow the plan.
  virtual void moveSkipped(const TMove&) {}
  virtual void runSkipped(const TRepeatedRun&) {}
};

// Stands between OptimisePlan and a report: passes the report's observer what
// it shows in full and its summary writer the rest.
class TPassSummary : public TPassObserver {
public:
  static constexpr int64_t FullPasses = 200;
  static constexpr int64_t MaxSummaries = 1000;

  TPassSummary(TPassObserver& full, TSummaryWriter& writer, int64_t initialCost);

  void moveApplied(const TMove& move) override;
  void passScanned(const TPassScan& scan) override;
  void repeatedRun(const TRepeatedRun& run) override;
  // Only the scans of passes shown in full are wanted.
  bool wantsScans() const override { return showing(); }

  // Writes what is still summarised, once OptimisePlan has returned.
  void finish();

private:
  bool showing() const { return shown < FullPasses; }
  void extend(int64_t firstPass, int64_t lastPass, bool exact);
  void flush();
  void endBoundedPasses();

  TPassObserver& full;
  TSummaryWriter& writer;
  int64_t cost;
  int64_t shown = 0;
  int64_t summaries = 0;
  int64_t lastReported = 0;  // the last pass of a move or run
  bool exactSeen = false;
  bool open = false;
  TPassStretch stretch;
};
