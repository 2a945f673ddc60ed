// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Bit sets of the occupied and empty cells of a plan, kept up to date from
// pass to pass so that the scans visit only the cells they can use, still in
// ascending index order.

#include <bit>
#include <cstdint>

#include "solver/model.h"

using TIndexSet = uint32_t;  // bit k stands for row or column k

constexpr TIndexSet indexBit(int k)
{
  return TIndexSet{1} << k;
}

// Calls visit(k) for every index k in set, lowest first.
template <typename Visit> inline void forEachIndex(TIndexSet set, Visit visit)
{
  while (set != 0) {
    visit(std::countr_zero(set));
    set &= set - 1;
  }
}

struct TPlanIndex {
  TIndexSet occupiedInRow[MaxSize + 1]{};  // columns j with (i, j) occupied (Amount > 0)
  TIndexSet emptyInRow[MaxSize + 1]{};     // columns j with (i, j) empty (Amount == 0)
  TIndexSet occupiedInCol[MaxSize + 1]{};  // rows i with (i, j) occupied
};

// Brings the index up to date with the amount of cell (i, j).
inline void reindexCell(TPlanIndex& index, const TModel& model, int i, int j)
{
  const int32_t amount = model.Cells[i][j].Amount;
  const TIndexSet occupied = amount > 0;  // branch-free: amounts follow no pattern
  index.occupiedInRow[i] = (index.occupiedInRow[i] & ~indexBit(j)) | occupied << j;
  index.occupiedInCol[j] = (index.occupiedInCol[j] & ~indexBit(i)) | occupied << i;
  index.emptyInRow[i] = (index.emptyInRow[i] & ~indexBit(j)) | TIndexSet{amount == 0} << j;
}

// Indexes the problem area of the model's current plan.
inline TPlanIndex indexPlan(const TModel& model)
{
  TPlanIndex index;
  for (int i = 1; i <= model.RowCount; ++i) {
    TIndexSet occupied = 0;
    TIndexSet empty = 0;
    for (int j = 1; j <= model.ColCount; ++j) {
      const int32_t amount = model.Cells[i][j].Amount;
      occupied |= TIndexSet{amount > 0} << j;
      empty |= TIndexSet{amount == 0} << j;
      index.occupiedInCol[j] |= TIndexSet{amount > 0} << i;
    }
    index.occupiedInRow[i] = occupied;
    index.emptyInRow[i] = empty;
  }
  return index;
}
