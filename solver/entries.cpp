// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "solver/entries.h"

#include <limits>

#include "solver/conversion.h"

namespace {

int32_t readSize(const std::string& text, int field, const char* rangeMessage)
{
  // Conversion comes before the range check, so a text that is no number gets the conversion's
  // message and "0" or "11" gets rangeMessage.
  const int32_t size = strToInt(text, field);
  if (size < 1 || size > MaxSize)
    throw EConvertError(rangeMessage, field);
  return size;
}

void refuseNegative(int32_t value, int field)
{
  if (value < 0)
    throw EConvertError("Kapaciteti i potrebe ne smiju biti negativni", field);
}

// Adds up the quantities of fields 1..count; raises the message naming the
// field at which the running total first passes the 32-bit limit.
template <typename FieldOf>
void refuseTooLargeTotal(const int32_t* quantity, int count, FieldOf fieldOf, const char* message)
{
  // The 64-bit total can pass the limit without wrapping: 2000000000 followed by 200000000 gives
  // 2200000000, and the error names the second field.
  int64_t total = 0;
  for (int k = 1; k <= count; ++k) {
    total += quantity[k];
    if (total > MostAmount)
      throw EConvertError(message, fieldOf(k));
  }
}

}  // namespace

TSizes readSizes(const std::string& columnsText, const std::string& rowsText)
{
  TSizes sizes;
  // Columns are converted first, so when both texts are bad the error names the columns field.
  sizes.ColCount = readSize(columnsText, ColumnsField, "Broj kolona mora biti od 1 do 10");
  sizes.RowCount = readSize(rowsText, RowsField, "Broj redova mora biti od 1 do 10");
  return sizes;
}

TEntries readEntries(const TSizes& sizes, const TFieldText& textOf)
{
  // Passing the field number on lets a refused text be traced to its own field.
  const auto read = [&](int field) { return strToInt(textOf(field), field); };
  TEntries entries;
  for (int i = 1; i <= sizes.RowCount; ++i)
    for (int j = 1; j <= sizes.ColCount; ++j)
      entries.Cost[i][j] = read(costField(i, j));
  for (int j = 1; j <= sizes.ColCount; ++j)
    entries.Demand[j] = read(demandField(j));
  for (int i = 1; i <= sizes.RowCount; ++i)
    entries.Capacity[i] = read(capacityField(i));

  // Signs are checked only after every text has converted, so an unreadable capacity is reported
  // ahead of a negative demand.
  for (int j = 1; j <= sizes.ColCount; ++j)
    refuseNegative(entries.Demand[j], demandField(j));
  for (int i = 1; i <= sizes.RowCount; ++i)
    refuseNegative(entries.Capacity[i], capacityField(i));

  // With negatives already refused, a running total cannot fall back below the limit once it has
  // passed it.
  refuseTooLargeTotal(entries.Capacity, sizes.RowCount, capacityField, "Ukupni kapacitet je prevelik");
  refuseTooLargeTotal(entries.Demand, sizes.ColCount, demandField, "Ukupne potrebe su prevelike");
  return entries;
}

void enterProblem(TModel& model, const TEntries& entries)
{
  // Clearing comes before the costs are stored, so it cannot undo them. The model's sizes must
  // match those the entries were read with, as entries beyond them hold 0.
  ClearCells(model);
  for (int i = 1; i <= model.RowCount; ++i)
    for (int j = 1; j <= model.ColCount; ++j)
      model.Cells[i][j].Cost = entries.Cost[i][j];
  for (int j = 1; j <= model.ColCount; ++j)
    model.Demand[j] = entries.Demand[j];
  for (int i = 1; i <= model.RowCount; ++i)
    model.Capacity[i] = entries.Capacity[i];
}
