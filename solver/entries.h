// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The input fields of the window and of problem files, and the one conversion
// of their texts into the problem model that the window and the command-line
// solver share.
//
// Field k is the edit field Edit<k>: Edit1 holds the number of columns, Edit2
// the number of rows, then for each row i = 1..10 the costs of columns 1..10
// followed by the row's capacity, and last the demands of columns 1..10.

#include <functional>
#include <string>

#include "solver/model.h"

// The fields of a grid stand on a lattice of LatticeSize x LatticeSize places:
// lattice rows 1..MaxSize are the sources and the last row the demands,
// lattice columns 1..MaxSize the destinations and the last column the
// capacities. The field at lattice row r, column c is number
// first + LatticeSize(r - 1) + (c - 1), numbered row by row from the grid's
// first field. The window's result grid follows the same rule.
constexpr int LatticeSize = MaxSize + 1;
constexpr int latticeField(int first, int r, int c)
{
  return first + LatticeSize * (r - 1) + (c - 1);
}

constexpr int InputFieldCount = 122;
constexpr int ColumnsField = 1;
constexpr int RowsField = 2;
constexpr int FirstCostField = 3;
constexpr int costField(int i, int j)
{
  return latticeField(FirstCostField, i, j);
}
constexpr int capacityField(int i)
{
  return latticeField(FirstCostField, i, LatticeSize);
}
constexpr int demandField(int j)
{
  return latticeField(FirstCostField, LatticeSize, j);
}
static_assert(demandField(MaxSize) == InputFieldCount);

// The UTF-8 text of input field k (1..InputFieldCount).
using TFieldText = std::function<std::string(int field)>;

struct TSizes {
  int32_t ColCount = 0;
  int32_t RowCount = 0;
};

// Converts the number of columns, then the number of rows, and checks that each
// lies in 1..MaxSize. Raises EConvertError naming the first refused field:
// the conversion's message, or "Broj kolona mora biti od 1 do 10" /
// "Broj redova mora biti od 1 do 10".
TSizes readSizes(const std::string& columnsText, const std::string& rowsText);

struct TEntries {
  int32_t Cost[MaxSize + 1][MaxSize + 1]{};
  int32_t Capacity[MaxSize + 1]{};
  int32_t Demand[MaxSize + 1]{};
};

// Converts the fields of the problem area of the given sizes (1..MaxSize):
// the costs row by row, then the demands, then the capacities. Then refuses a
// negative demand or capacity, in the same order ("Kapaciteti i potrebe ne
// smiju biti negativni"), then a total capacity and then a total demand above
// 2147483647 ("Ukupni kapacitet je prevelik", "Ukupne potrebe su prevelike",
// naming the field at which the running total passes the limit). Raises
// EConvertError naming the first refused field; reads no field outside the
// problem area and changes nothing.
TEntries readEntries(const TSizes& sizes, const TFieldText& textOf);

// Stores accepted entries in the model: ClearCells, then the costs, demands and
// capacities of the problem area given by the model's RowCount and ColCount.
void enterProblem(TModel& model, const TEntries& entries);
