// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "solver/conversion.h"
#include "solver/entries.h"

namespace {

// Follows a problem from typed texts to the model: readSizes turns two texts into the table's
// size, readEntries fetches each field's text through a callback and converts it, and enterProblem
// stores the numbers. Refusals arrive as EConvertError, whose field number says which input is at
// fault, so the tables of refusals pin the order of the checks as well as the messages. The
// Entries fixture plays the window: it answers the callback from a map and records which fields
// were asked for.
struct SizeRefusal {
  const char* name;
  const char* columns;
  const char* rows;
  const char* message;
  int field;
};

void PrintTo(const SizeRefusal& c, std::ostream* os)
{
  *os << c.name;
}

class RefusedSizes : public testing::TestWithParam<SizeRefusal> {};

// Both the message and the field are compared, since two bad inputs can give the same kind of
// message.
TEST_P(RefusedSizes, NameTheFirstBadField)
{
  const SizeRefusal& c = GetParam();
  try {
    readSizes(c.columns, c.rows);
    FAIL() << "accepted " << c.columns << " / " << c.rows;
  } catch (const EConvertError& e) {
    // EXPECT_STREQ compares characters; EXPECT_EQ on two C strings would compare their addresses.
    EXPECT_STREQ(e.what(), c.message);
    EXPECT_EQ(e.field, c.field);
  }
}

// The columns are checked completely, text and range, before the rows are looked at: 0 columns
// with y rows gives the range message for columns. The range applies to the converted number, so
// $FFFFFFFF is refused as -1 and not as unreadable text.
INSTANTIATE_TEST_SUITE_P(
    All, RefusedSizes,
    testing::Values(SizeRefusal{"BothBad", "x", "y", "'x' is not a valid integer value", ColumnsField},
                    SizeRefusal{"EmptyColumns", "", "3", "'' is not a valid integer value", ColumnsField},
                    SizeRefusal{"NoColumnsBeforeBadRows", "0", "y", "Broj kolona mora biti od 1 do 10", ColumnsField},
                    SizeRefusal{"ElevenColumns", "11", "0", "Broj kolona mora biti od 1 do 10", ColumnsField},
                    SizeRefusal{"NegativeColumns", "-1", "3", "Broj kolona mora biti od 1 do 10", ColumnsField},
                    SizeRefusal{"RowsTrailingBlank", "3", "4 ", "'4 ' is not a valid integer value", RowsField},
                    SizeRefusal{"NoRows", "3", "0", "Broj redova mora biti od 1 do 10", RowsField},
                    SizeRefusal{"ElevenRows", "10", "11", "Broj redova mora biti od 1 do 10", RowsField},
                    SizeRefusal{"MinusOneRowsInHex", "1", "$FFFFFFFF", "Broj redova mora biti od 1 do 10", RowsField}),
    [](const testing::TestParamInfo<SizeRefusal>& info) { return std::string(info.param.name); });

// The two calls put each size once at 1 and once at 10, so both ends of both ranges are accepted,
// and a swap of columns and rows would show.
TEST(readSizes, AcceptsTheWholeRangeInAnyNotation)
{
  const TSizes small = readSizes(" 1", "$A");
  EXPECT_EQ(small.ColCount, 1);
  EXPECT_EQ(small.RowCount, 10);
  const TSizes large = readSizes("+10", "0x1");
  EXPECT_EQ(large.ColCount, 10);
  EXPECT_EQ(large.RowCount, 1);
}

// A window's input fields: every field of the problem area holds "1" unless a
// test sets it; every field outside holds a text no conversion accepts, so a
// read outside the problem area shows up as a refusal.
class Entries : public testing::Test {
protected:
  // Columns come first in the braces. textOf and inArea look at this at the time of each read, so
  // a test that changes the size has to do so before reading.
  TSizes sizes{3, 2};  // 3 columns, 2 rows
  // Maps a field number to its text and holds just the fields a test sets.
  std::map<int, std::string> texts;
  // As a set it counts a field once, however often it is read.
  std::set<int> fieldsRead;

  // The callback captures the fixture by pointer: texts set after it was made are still seen, and
  // it must not outlive the test.
  TFieldText textOf()
  {
    return [this](int field) {
      fieldsRead.insert(field);
      const auto it = texts.find(field);
      return it != texts.end() ? it->second : std::string(inArea(field) ? "1" : "outside");
    };
  }

  // Walks through the field numbers of all capacities, costs and demands of the current size and
  // compares, so it needs no knowledge of how the numbers are laid out.
  bool inArea(int field) const
  {
    for (int i = 1; i <= sizes.RowCount; ++i) {
      if (field == capacityField(i))
        return true;
      for (int j = 1; j <= sizes.ColCount; ++j)
        if (field == costField(i, j))
          return true;
    }
    for (int j = 1; j <= sizes.ColCount; ++j)
      if (field == demandField(j))
        return true;
    return false;
  }

  // The refusal of the current texts, or an empty message when accepted.
  std::pair<std::string, int> refusal()
  {
    // Just EConvertError is turned into a result; another exception would pass through and fail
    // the test.
    try {
      readEntries(sizes, textOf());
      return {"", 0};
    } catch (const EConvertError& e) {
      // The message is copied into a std::string here, because the text behind what() belongs to
      // the exception and goes with it.
      return {e.what(), e.field};
    }
  }
};

// Each field holds its own number, negated for costs, so a value stored in the wrong place is
// recognised. Capacities and demands stay positive because negative ones are refused.
TEST_F(Entries, ReadsEachFieldOfTheProblemAreaIntoItsPlace)
{
  for (int i = 1; i <= sizes.RowCount; ++i) {
    texts[capacityField(i)] = intToStr(capacityField(i));
    for (int j = 1; j <= sizes.ColCount; ++j)
      texts[costField(i, j)] = intToStr(-costField(i, j));
  }
  for (int j = 1; j <= sizes.ColCount; ++j)
    texts[demandField(j)] = intToStr(demandField(j));

  const TEntries entries = readEntries(sizes, textOf());
  for (int i = 1; i <= sizes.RowCount; ++i) {
    EXPECT_EQ(entries.Capacity[i], capacityField(i));
    for (int j = 1; j <= sizes.ColCount; ++j)
      EXPECT_EQ(entries.Cost[i][j], -costField(i, j));
  }
  for (int j = 1; j <= sizes.ColCount; ++j)
    EXPECT_EQ(entries.Demand[j], demandField(j));
  // Six costs, three demands and two capacities make 11 different fields. A skipped field would
  // lower the count, and one outside the area would already have been refused.
  EXPECT_EQ(fieldsRead.size(), 3u * 2 + 3 + 2);
}

// The demands 0 and 2147483647 add up to exactly the largest total allowed, and the single
// capacity reaches the same value in hexadecimal.
TEST_F(Entries, AcceptsZeroQuantitiesNegativeCostsAndTotalsAtTheLimit)
{
  sizes = {2, 1};
  texts[costField(1, 1)] = "-5";
  texts[costField(1, 2)] = "0";
  texts[demandField(1)] = "0";
  texts[demandField(2)] = "2147483647";
  texts[capacityField(1)] = "$7FFFFFFF";
  EXPECT_EQ(refusal().first, "");
}

// The map names just the fields that differ from the fixture's default of 1; those defaults still
// count towards the totals.
struct EntryRefusal {
  const char* name;
  std::map<int, std::string> texts;
  std::string message;
  int field;
};

void PrintTo(const EntryRefusal& c, std::ostream* os)
{
  *os << c.name;
}

// WithParamInterface adds the parameter alone. TestWithParam would bring in a second testing::Test
// base beside that of Entries.
class RefusedEntries : public Entries, public testing::WithParamInterface<EntryRefusal> {};

TEST_P(RefusedEntries, NameTheFirstRefusedField)
{
  texts = GetParam().texts;
  // Comparing pairs checks message and field together; an accepted input would show as an empty
  // message with field 0.
  EXPECT_EQ(refusal(), std::make_pair(GetParam().message, GetParam().field));
}

const std::string badText = "'x' is not a valid integer value";
const std::string negative = "Kapaciteti i potrebe ne smiju biti negativni";
const std::string capacityTooLarge = "Ukupni kapacitet je prevelik";
const std::string demandTooLarge = "Ukupne potrebe su prevelike";

// The checks run in passes over the whole input: texts of costs, demands and capacities, then
// negative demands and capacities, then the capacity total, then the demand total. A total is
// blamed on the field where it first exceeds 2147483647: 2000000000 + 200000000 does so at the
// second demand. In CapacityBeforeDemandTotal both totals are too large, each by the default 1 in
// its second field, and the capacity is named.
INSTANTIATE_TEST_SUITE_P(
    All, RefusedEntries,
    testing::Values(
        EntryRefusal{"EmptyCost", {{costField(2, 3), ""}}, "'' is not a valid integer value", costField(2, 3)},
        // Costs of every row come before the capacity of row 1, whose field number is lower.
        EntryRefusal{
            "CostsBeforeCapacities", {{capacityField(1), "x"}, {costField(2, 1), "x"}}, badText, costField(2, 1)},
        EntryRefusal{"CostsBeforeDemands", {{demandField(1), "x"}, {costField(2, 3), "x"}}, badText, costField(2, 3)},
        EntryRefusal{
            "DemandsBeforeCapacities", {{capacityField(1), "x"}, {demandField(3), "x"}}, badText, demandField(3)},
        EntryRefusal{
            "BadCapacity", {{capacityField(2), "12a"}}, "'12a' is not a valid integer value", capacityField(2)},
        EntryRefusal{
            "BadTextBeforeNegative", {{demandField(1), "-1"}, {capacityField(2), "x"}}, badText, capacityField(2)},
        EntryRefusal{"NegativeDemandBeforeCapacity",
                     {{capacityField(1), "-1"}, {demandField(3), "-1"}},
                     negative,
                     demandField(3)},
        EntryRefusal{"NegativeCapacity", {{capacityField(2), "-$1"}}, negative, capacityField(2)},
        EntryRefusal{"NegativeBeforeTooLarge",
                     {{capacityField(1), "2147483647"}, {demandField(2), "-3"}},
                     negative,
                     demandField(2)},
        EntryRefusal{"CapacityTotal",
                     {{capacityField(1), "2147483647"}, {capacityField(2), "1"}},
                     capacityTooLarge,
                     capacityField(2)},
        EntryRefusal{"CapacityBeforeDemandTotal",
                     {{demandField(1), "2147483647"}, {capacityField(1), "2147483647"}},
                     capacityTooLarge,
                     capacityField(2)},
        EntryRefusal{"DemandTotalAtFirstPassing",
                     {{demandField(1), "2000000000"}, {demandField(2), "200000000"}},
                     demandTooLarge,
                     demandField(2)}),
    [](const testing::TestParamInfo<EntryRefusal>& info) { return info.param.name; });

// The problem area comes from the model's own row and column counts, so these have to be set
// before enterProblem is called.
TEST(enterProblem, ClearsTheCellsAndStoresTheProblemAreaOnly)
{
  TModel model;
  model.RowCount = 2;
  model.ColCount = 3;
  // Everything is filled with nonzero values first, so that a cell that was cleared can be told
  // from one left alone.
  for (int i = 1; i <= MaxSize; ++i) {
    model.Capacity[i] = 100 + i;
    model.Demand[i] = 200 + i;
    for (int j = 1; j <= MaxSize; ++j)
      model.Cells[i][j] = TCell{9, 9, 9};
  }
  // The entries are filled beyond the 2 by 3 area as well, so copying too much would be noticed.
  TEntries entries;
  for (int i = 1; i <= MaxSize; ++i) {
    entries.Capacity[i] = 10 * i;
    entries.Demand[i] = 20 * i;
    for (int j = 1; j <= MaxSize; ++j)
      entries.Cost[i][j] = 10 * i + j;
  }

  enterProblem(model, entries);

  for (int i = 1; i <= MaxSize; ++i)
    for (int j = 1; j <= MaxSize; ++j) {
      // Cells outside the area must be zero, neither the old 9 nor the entry's cost: cell 2,3
      // becomes 23, while cell 3,1 becomes 0 and not 31.
      const bool inArea = i <= 2 && j <= 3;
      EXPECT_EQ(model.Cells[i][j].Cost, inArea ? 10 * i + j : 0) << i << "," << j;
      EXPECT_EQ(model.Cells[i][j].Amount, 0);
      EXPECT_EQ(model.Cells[i][j].Mark, 0);
    }
  // Capacities and demands are treated differently from cells: those outside the area keep their
  // old values, here 103 and 204, and are not zeroed.
  EXPECT_EQ(model.Capacity[2], 20);
  EXPECT_EQ(model.Capacity[3], 103);
  EXPECT_EQ(model.Demand[3], 60);
  EXPECT_EQ(model.Demand[4], 204);
  EXPECT_EQ(model.RowCount, 2);
  EXPECT_EQ(model.ColCount, 3);
}

}  // namespace
