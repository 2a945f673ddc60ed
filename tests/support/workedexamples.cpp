// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/workedexamples.h"

// Holds four small transportation problems with the results that solving them is expected to give,
// ready for the suites to compare against. Each accessor builds its example on the first call and
// returns a reference to that one object afterwards. The initial plan of this first problem
// already costs 4*10 + 6*10 + 5*15 + 7*15 + 1*25 = 305, so it has one pass and no moves.
const TWorkedExample& northwestExample()
{
  static const TWorkedExample example{"Northwest",
                                      nullptr,
                                      {{{4, 6, 8}, {3, 5, 7}, {2, 9, 1}}, {20, 30, 25}, {10, 25, 40}},
                                      {{10, 10, 0}, {0, 15, 15}, {0, 0, 25}},
                                      {{10, 10, 0}, {0, 15, 15}, {0, 0, 25}},
                                      1,
                                      305,
                                      {}};
  return example;
}

const TWorkedExample& loopOfSixExample()
{
  // Two units go round the loop at a gain of 9 each, taking the cost from 54 to 36.
  static const TWorkedExample example{"LoopOfSixWithTies",
                                      "loop6-ties.zd",
                                      {{{5, 3, 8}, {1, 7, 4}, {4, 2, 8}}, {3, 5, 5}, {6, 5, 2}},
                                      {{3, 0, 0}, {3, 2, 0}, {0, 3, 2}},
                                      {{1, 0, 2}, {5, 0, 0}, {0, 5, 0}},
                                      2,
                                      36,
                                      {mkLoop6}};
  return example;
}

const TWorkedExample& rectangleExample()
{
  // The move shifts 3 units and saves 1 on each: 71 becomes 68.
  static const TWorkedExample example{"Rectangle",
                                      "rectangle.zd",
                                      {{{2, 7, 2}, {6, 8, 7}}, {9, 7}, {9, 4, 3}},
                                      {{9, 0, 0}, {0, 4, 3}},
                                      {{6, 0, 3}, {3, 4, 0}},
                                      2,
                                      68,
                                      {mkRectangle}};
  return example;
}

const TWorkedExample& exactPassExample()
{
  // One unit moves and saves 3: 15 becomes 12.
  static const TWorkedExample example{"BeyondTheBoundedSearch",
                                      "exact-passes.zd",
                                      {{{1, 8, 4, 1}, {8, 7, 2, 3}}, {3, 2}, {2, 1, 1, 1}},
                                      {{2, 1, 0, 0}, {0, 0, 1, 1}},
                                      {{2, 0, 0, 1}, {0, 1, 1, 0}},
                                      2,
                                      12,
                                      {mkExact}};
  return example;
}

const std::vector<TWorkedExample>& exampleFiles()
{
  // Copies of the examples with a file name; the northwest one has nullptr there and stays out.
  static const std::vector<TWorkedExample> examples{loopOfSixExample(), rectangleExample(), exactPassExample()};
  return examples;
}
