// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The pass loop that both rules share: evaluate, stop or move, record; then
// the exact passes. A rule is a class of four members:
//   fastForward(model, pass, wantMoves): before a pass, may apply at once the
//     passes from here on that repeat a period, and returns them as a run
//     (repetitions 0 when it applies none);
//   choose(model): the move of the pass, value >= 0 when none is negative;
//   apply(model, move): shifts theta around the move and returns it (0 when
//     nothing could be shifted);
//   exactPasses(model): the exact passes from the plan the bounded ones left.

#include <concepts>
#include <cstdint>

#include "solver/exactpass.h"
#include "solver/loop.h"
#include "solver/optimise.h"
#include "solver/passscan.h"

template <typename T>
concept CPassRule = requires(T rule, TModel& model, const TLoop& move)
{
  {
    rule.fastForward(model, int64_t{}, bool{})
    } -> std::same_as<TRepeatedRun>;
  {
    rule.choose(model)
    } -> std::same_as<TLoop>;
  {
    rule.apply(model, move)
    } -> std::same_as<int32_t>;
  {
    rule.exactPasses(model)
    } -> std::same_as<TExactPasses>;
};

// Asks the progress, if any, whether to go on every ProgressInterval passes,
// and stops the solve when it says no.
class TProgressCheck {
public:
  explicit TProgressCheck(TSolveProgress* progress) : progress(progress) {}
  void pass(int64_t passes)
  {
    if (progress && --untilAsked == 0) {
      untilAsked = TSolveProgress::ProgressInterval;
      ask(passes);
    }
  }
  void ask(int64_t passes)
  {
    if (progress && !progress->shouldContinue(passes))
      throw ESolveStopped{};
  }

private:
  TSolveProgress* progress;
  int untilAsked = TSolveProgress::ProgressInterval;
};

// Bounded passes by the rule until one finds no negative move, then exact
// passes until no cheaper plan exists; returns the passes as OptimisePlan
// does.
template <CPassRule TRule>
int64_t runPasses(TRule& rule, TModel& model, TPassObserver* observer, TSolveProgress* progress,
                  int64_t* exactPassCount)
{
  TProgressCheck check(progress);
  int64_t IterationCount = 0;
  for (;;) {
    check.pass(++IterationCount);
    if (const TRepeatedRun run = rule.fastForward(model, IterationCount, observer != nullptr); run.repetitions > 0) {
      IterationCount = run.lastPass + 1;
      if (observer)
        observer->repeatedRun(run);
      check.ask(IterationCount);
    }
    if (observer && observer->wantsScans())
      observer->passScanned(scanPass(model, IterationCount));
    const TLoop move = rule.choose(model);
    if (move.value >= 0)
      break;
    const int32_t theta = rule.apply(model, move);
    if (theta == 0)
      break;
    if (observer)
      observer->moveApplied(move.move(IterationCount, theta, PlanCost(model)));
  }
  const int64_t boundedPasses = IterationCount;
  TExactPasses exact = rule.exactPasses(model);
  TMove exactMove;
  while (exact.applyMove(model, observer ? &exactMove : nullptr)) {
    check.pass(++IterationCount);
    if (observer) {
      exactMove.pass = IterationCount;
      exactMove.costAfter = PlanCost(model);
      observer->moveApplied(exactMove);
    }
  }
  if (exactPassCount)
    *exactPassCount = IterationCount - boundedPasses;
  return IterationCount;
}

// The passes by the fast rule (solver/fastrule.cpp).
int64_t passesByFastRule(TModel& model, TPassObserver* observer, TSolveProgress* progress, int64_t* exactPasses);
