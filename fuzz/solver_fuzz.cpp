// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Builds a problem from arbitrary bytes and solves it. Aborts unless the plan
// keeps every row and column within its capacity and demand and ships what a
// plan can ship, costs LEMON's optimum, and, on small amounts, its bounded
// moves (fast-forwarded runs written out move by move) are those of the
// literal passes one by one.
//
// Bytes: rows, columns, a byte of flags (cost scale, amount scale, balance),
// then the costs row by row, the capacities and the demands; missing bytes
// read as 0.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "reference/lemonoptimum.h"
#include "reference/movelog.h"
#include "reference/referencepasses.h"
#include "solver/model.h"
#include "solver/northwest.h"
#include "solver/optimise.h"

namespace {

void check(bool condition)
{
  if (!condition)
    abort();
}

class TBytes {
public:
  TBytes(const uint8_t* data, size_t size) : bytes(data), count(size) {}
  uint8_t next() { return position < count ? bytes[position++] : 0; }

private:
  const uint8_t* bytes;
  size_t count;
  size_t position = 0;
};

// Passes one by one cost a literal search each; beyond this many the
// comparison is left to the exactness tests.
constexpr size_t MostComparedMoves = 20000;

TModel problemOf(TBytes& bytes, bool& smallAmounts)
{
  constexpr int32_t costScales[] = {1, 37, 100003, 1 << 23};
  constexpr int32_t amountScales[] = {1, 7, 1000, 100000};
  TModel model;
  model.RowCount = 1 + bytes.next() % MaxSize;
  model.ColCount = 1 + bytes.next() % MaxSize;
  const uint8_t flags = bytes.next();
  const int32_t costScale = costScales[flags & 3];
  const int32_t amountScale = amountScales[(flags >> 2) & 3];
  smallAmounts = amountScale <= 7;
  for (int i = 1; i <= model.RowCount; ++i)
    for (int j = 1; j <= model.ColCount; ++j)
      model.Cells[i][j].Cost = static_cast<int8_t>(bytes.next()) * costScale;
  int64_t capacity = 0;
  int64_t demand = 0;
  for (int i = 1; i <= model.RowCount; ++i)
    capacity += model.Capacity[i] = bytes.next() * amountScale;
  for (int j = 1; j <= model.ColCount; ++j)
    demand += model.Demand[j] = bytes.next() * amountScale;
  if ((flags >> 4) % 4 < 2) {  // balanced: the smaller side's last entry makes up the difference
    if (capacity < demand)
      model.Capacity[model.RowCount] += static_cast<int32_t>(demand - capacity);
    else
      model.Demand[model.ColCount] += static_cast<int32_t>(capacity - demand);
  }
  return model;
}

void checkFeasible(const TModel& model)
{
  int64_t shipped = 0;
  for (int i = 1; i <= model.RowCount; ++i) {
    int64_t row = 0;
    for (int j = 1; j <= model.ColCount; ++j) {
      check(model.Cells[i][j].Amount >= 0);
      row += model.Cells[i][j].Amount;
    }
    check(row <= model.Capacity[i]);
    shipped += row;
  }
  for (int j = 1; j <= model.ColCount; ++j) {
    int64_t col = 0;
    for (int i = 1; i <= model.RowCount; ++i)
      col += model.Cells[i][j].Amount;
    check(col <= model.Demand[j]);
  }
  check(shipped == std::min(totalCapacity(model), totalDemand(model)));
}

bool sameMove(const TMove& a, const TMove& b)
{
  if (a.pass != b.pass || a.kind != b.kind || a.value != b.value || a.theta != b.theta ||
      a.cornerCount != b.cornerCount)
    return false;
  for (int t = 0; t < a.cornerCount; ++t)
    if (a.corners[t].row != b.corners[t].row || a.corners[t].col != b.corners[t].col)
      return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  TBytes bytes(data, size);
  bool smallAmounts = false;
  TModel model = problemOf(bytes, smallAmounts);
  NorthwestCornerPlan(model);
  TModel oneByOne = model;
  TMoveLog log;
  const int64_t iterations = OptimisePlan(model, &log);
  check(iterations == int64_t(log.moves.size()) + 1);
  checkFeasible(model);
  check(PlanCost(model) == lemonOptimum(model));
  if (!smallAmounts || log.moves.size() > MostComparedMoves)
    return 0;
  const std::vector<TMove> reference = referenceBoundedPasses(oneByOne);
  check(reference.size() <= log.moves.size());
  for (size_t m = 0; m < log.moves.size(); ++m)
    check(m < reference.size() ? sameMove(log.moves[m], reference[m]) : log.moves[m].kind == mkExact);
  return 0;
}
