// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "solver/optimise.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "solver/passloop.h"
#include "solver/planforest.h"

namespace {

// The plain rule: every pass evaluated literally by scanPass's evaluation,
// nothing kept from pass to pass but an index for applying the moves.
class TPlainRule {
public:
  explicit TPlainRule(const TModel& model) : plan(indexPlan(model)) {}

  TRepeatedRun fastForward(TModel&, int64_t, bool) { return {}; }
  TLoop choose(const TModel& model) { return plainMove(model); }
  int32_t apply(TModel& model, const TLoop& move)
  {
    TCellChange change;
    return applyLoop(model, plan, move, change);
  }
  TExactPasses exactPasses(const TModel& model) { return TExactPasses(model, plan, analysePlan(model, plan)); }

private:
  TPlanIndex plan;
};

std::atomic<TPassRule> chosenRule{TPassRule::Fast};

void clearMarks(TModel& model)
{
  for (int i = 1; i <= MaxSize; ++i)
    for (int j = 1; j <= MaxSize; ++j)
      model.Cells[i][j].Mark = 0;
}

}  // namespace

void setPassRule(TPassRule rule)
{
  chosenRule = rule;
}

TPassRule passRule()
{
  return chosenRule;
}

void choosePassRuleFromEnvironment()
{
  const char* plain = std::getenv("TRANSPORT_PLAIN_RULE");
  setPassRule(plain && std::strcmp(plain, "1") == 0 ? TPassRule::Plain : TPassRule::Fast);
}

int64_t optimisePlanBy(TPassRule rule, TModel& model, TPassObserver* observer, TSolveProgress* progress,
                       int64_t* exactPasses)
{
  // Nothing sets a Mark, so clearing them once keeps them 0 at the start of
  // every pass.
  clearMarks(model);
  switch (rule) {
  case TPassRule::Plain: {
    TPlainRule plain(model);
    return runPasses(plain, model, observer, progress, exactPasses);
  }
  case TPassRule::Fast: break;
  }
  return passesByFastRule(model, observer, progress, exactPasses);
}

int64_t OptimisePlan(TModel& model, TPassObserver* observer, TSolveProgress* progress, int64_t* exactPasses)
{
  return optimisePlanBy(passRule(), model, observer, progress, exactPasses);
}
