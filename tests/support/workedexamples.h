// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The worked examples that the suites share, each with what the solver makes
// of it: the northwest-corner plan, the final plan, the number of passes, the
// cost and the kind of each move. Three of them are also the problem files of
// examples/, which the command-line tests solve.

#include <cstdint>
#include <ostream>
#include <vector>

#include "solver/optimise.h"

using TMatrix = std::vector<std::vector<int32_t>>;

struct TProblem {
  TMatrix costs;  // costs[i - 1][j - 1]
  std::vector<int32_t> capacities;
  std::vector<int32_t> demands;
};

struct TWorkedExample {
  const char* name;
  const char* file;  // in examples/, or nullptr
  TProblem problem;
  TMatrix initial;  // the northwest-corner plan
  TMatrix plan;     // the final plan
  int64_t iterations;
  int64_t cost;
  std::vector<TMoveKind> moveKinds;
};

// Failure messages name the example.
inline void PrintTo(const TWorkedExample& example, std::ostream* os)
{
  *os << example.name;
}

// Functions rather than objects, so that tables of other files built during
// static initialisation can use them.
// 3 x 3, whose northwest-corner plan 10,10,0 / 0,15,15 / 0,0,25 is optimal.
const TWorkedExample& northwestExample();
// 3 x 3, solved by one loop of six corners chosen among equal ones.
const TWorkedExample& loopOfSixExample();
// 2 x 3, solved by the rectangle of a cell without a loop.
const TWorkedExample& rectangleExample();
// 2 x 4, whose cheaper plan only an exact pass finds.
const TWorkedExample& exactPassExample();

// The examples that are files of examples/.
const std::vector<TWorkedExample>& exampleFiles();
