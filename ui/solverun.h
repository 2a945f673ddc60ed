// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A solve run on a thread of its own, so that the window stays responsive
// while a long one runs and the user can stop it.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <thread>

#include "solver/model.h"
#include "solver/optimise.h"

// How a solve is done: improves the plan of the model in place and returns
// the number of passes, asking progress whether to go on (OptimisePlan).
using TSolver = std::function<int64_t(TModel& model, TSolveProgress* progress)>;

class TSolveRun {
public:
  // Starts solving a copy of model.
  TSolveRun(const TSolver& solver, const TModel& model);
  TSolveRun(const TSolveRun&) = delete;
  TSolveRun& operator=(const TSolveRun&) = delete;
  // Stops the solve if it still runs and waits for its thread.
  ~TSolveRun();

  // Waits at most timeout for the solve to end; whether it has.
  bool waitFor(std::chrono::milliseconds timeout);
  bool finished();
  // The passes the solver last reported.
  int64_t passes() const { return progress.passesDone.load(std::memory_order_relaxed); }
  // Tells the solver to stop at its next report.
  void stop() { progress.stopped.store(true, std::memory_order_relaxed); }

  // Once finished: the solved model and its passes; rethrows what the solve
  // raised.
  int64_t iterations();
  const TModel& solved() const { return solvedModel; }

private:
  struct TProgress : TSolveProgress {
    std::atomic<int64_t> passesDone{0};
    std::atomic<bool> stopped{false};
    bool shouldContinue(int64_t passes) override
    {
      passesDone.store(passes, std::memory_order_relaxed);
      return !stopped.load(std::memory_order_relaxed);
    }
  };

  TModel solvedModel;
  TProgress progress;
  std::future<int64_t> result;
  std::thread solveThread;
};
