// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The problem model: one transportation problem of at most MaxSize sources
// (rows) and MaxSize destinations (columns) with its current transport plan.
// All indices start at 1; entry 0 of every array is unused. The cells with
// row <= RowCount and column <= ColCount form the problem area.

#include <cstdint>

constexpr int MaxSize = 10;
// The most a cell, a capacity or a demand can hold: amounts are 32-bit.
constexpr int64_t MostAmount = INT32_MAX;

struct TCell {
  int32_t Cost = 0;    // unit transport cost from the row's source to the column's destination
  int32_t Amount = 0;  // quantity the plan ships; 0 means the plan does not use the cell
  int32_t Mark = 0;    // scratch mark of the optimisation, always left 0
};

struct TModel {
  int32_t RowCount = 0;
  int32_t ColCount = 0;
  TCell Cells[MaxSize + 1][MaxSize + 1]{};  // Cells[i][j]: row i, column j
  int32_t Capacity[MaxSize + 1]{};          // Capacity[i]: supply of source i
  int32_t Demand[MaxSize + 1]{};            // Demand[j]: demand of destination j
};

// Sets Cost, Amount and Mark of every cell, outside the problem area too, to 0.
// RowCount, ColCount, Capacity and Demand stay as they are.
void ClearCells(TModel& model);

// The totals of the capacities and of the demands of the problem area, in 64
// bits.
int64_t totalCapacity(const TModel& model);
int64_t totalDemand(const TModel& model);

// The value of the objective function: the sum of Cost * Amount over the
// problem area, computed exactly in 64 bits. 0 when either count is below 1.
int64_t PlanCost(const TModel& model);
