// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/solverun.h"

// Runs the solver as a packaged task on its own thread, working on members of this object; the
// future brings back its count or its exception, and get() empties it, so iterations() works only
// once.
TSolveRun::TSolveRun(const TSolver& solver, const TModel& model) : solvedModel(model)
{
  std::packaged_task<int64_t()> task([this, solver] { return solver(solvedModel, &progress); });
  result = task.get_future();
  solveThread = std::thread(std::move(task));
}

TSolveRun::~TSolveRun()
{
  // Asked first, or the join would wait out the whole solve.
  stop();
  if (solveThread.joinable())
    solveThread.join();
}

bool TSolveRun::waitFor(std::chrono::milliseconds timeout)
{
  return result.wait_for(timeout) == std::future_status::ready;
}

bool TSolveRun::finished()
{
  return waitFor(std::chrono::milliseconds(0));
}

int64_t TSolveRun::iterations()
{
  if (solveThread.joinable())
    solveThread.join();
  return result.get();
}
