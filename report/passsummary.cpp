// SPDX-FileCopyrightText: 2026 The Transportni problem developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/passsummary.h"

TPassSummary::TPassSummary(TPassObserver& full, TSummaryWriter& writer, int64_t initialCost)
    : full(full), writer(writer), cost(initialCost)
{
}

void TPassSummary::passScanned(const TPassScan& scan)
{
  if (showing())
    full.passScanned(scan);
}

void TPassSummary::moveApplied(const TMove& move)
{
  const bool exact = move.kind == mkExact;
  if (exact && !exactSeen) {
    endBoundedPasses();
    exactSeen = true;
  }
  if (showing()) {
    full.moveApplied(move);
    ++shown;
  } else {
    writer.moveSkipped(move);
    extend(move.pass, move.pass, exact);
  }
  cost = move.costAfter;
  stretch.costAfter = cost;
  lastReported = move.pass;
}

void TPassSummary::repeatedRun(const TRepeatedRun& run)
{
  const int64_t period = int64_t(run.moves.size());
  if (showing() && shown + period <= FullPasses) {
    full.repeatedRun(run);
    shown += period;
  } else {
    // A period too long for what is left of the passes in full ends them, so
    // that what follows is summarised in order.
    shown = FullPasses;
    if (summaries < MaxSummaries)
      flush();
    if (summaries < MaxSummaries) {
      writer.runSummary(run, cost);
      ++summaries;
    } else {
      writer.runSkipped(run);
      extend(run.firstPass, run.lastPass, false);
      stretch.runPasses += run.lastPass - run.firstPass + 1;
      ++stretch.runs;
    }
  }
  cost = run.costAfter;
  stretch.costAfter = cost;
  lastReported = run.lastPass;
}

void TPassSummary::finish()
{
  if (exactSeen)
    flush();
  else
    endBoundedPasses();
}

// Adds passes to the open summary, or opens one. Single passes between two
// runs make a summary of their own until the summaries run out; after that
// one summary takes the rest of the bounded passes, another the exact ones.
void TPassSummary::extend(int64_t firstPass, int64_t lastPass, bool exact)
{
  if (open && stretch.exact != exact)
    flush();
  if (!open) {
    stretch = TPassStretch{.firstPass = firstPass, .costBefore = cost, .exact = exact};
    open = true;
  }
  stretch.lastPass = lastPass;
}

void TPassSummary::flush()
{
  if (!open)
    return;
  writer.stretchSummarised(stretch);
  ++summaries;
  open = false;
}

// The bounded passes end with a pass that finds no move, the one after the
// last move or run: shown in full, after the summary of the passes before it,
// where the passes were no longer shown in full.
void TPassSummary::endBoundedPasses()
{
  flush();
  if (!showing())
    writer.noMovePass(lastReported + 1);
}
