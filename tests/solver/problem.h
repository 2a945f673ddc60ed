#pragma once
// Builds test problems in a model and records the moves of an optimisation.

#include <vector>

#include "solver/model.h"
#include "solver/optimise.h"
#include "support/workedexamples.h"

// ClearCells, the sizes, costs, capacities and demands, then the northwest plan.
void setUpProblem(TModel& model, const TProblem& problem);

// The amounts of the problem area, row by row.
TMatrix amountsOf(const TModel& model);

// Every applied move in order; a fast-forwarded run is written out move by
// move, as the passes one by one would have applied them.
class TMoveLog : public TPassObserver {
public:
  void MoveApplied(const TMove& move) override { Moves.push_back(move); }
  void RepeatedRun(const TRepeatedRun& run) override;
  std::vector<TMove> Moves;
  std::vector<TRepeatedRun> Runs;
};
