// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The JSON object of a solution, read as text: the fields and their order,
// the digits of numbers beyond 2^53, and the strings of file names in any
// encoding. transport-solve's tests read the objects with a JSON parser.
#include <gtest/gtest.h>

#include <string>

#include "report/jsonsolution.h"

namespace {

struct TStringCase {
  const char* name;
  std::string bytes;
  std::string json;
};

void PrintTo(const TStringCase& c, std::ostream* os)
{
  *os << c.name;
}

class JsonStringOf : public testing::TestWithParam<TStringCase> {};

TEST_P(JsonStringOf, EscapesWhatJsonRequiresAndEveryByteThatIsNoUtf8)
{
  EXPECT_EQ(JsonString(GetParam().bytes), GetParam().json);
}

INSTANTIATE_TEST_SUITE_P(
    All, JsonStringOf,
    testing::Values(TStringCase{"Empty", "", R"("")"}, TStringCase{"Plain", "examples/a b.zd", R"("examples/a b.zd")"},
                    TStringCase{"QuoteAndBackslash", R"(a"b\c)", R"("a\"b\\c")"},
                    TStringCase{"LineBreaksAndTab", "a\nb\rc\td", R"("a\nb\rc\td")"},
                    TStringCase{"OtherControlCharacters", std::string("\x01\x1f\x00", 3), R"("\u0001\u001f\u0000")"},
                    TStringCase{"DeleteStays", "\x7f", "\"\x7f\""},
                    TStringCase{"Utf8Stays", "\xC5\xA1 \xE2\x82\xAC \xF0\x9F\x98\x80 \xF4\x8F\xBF\xBF",
                                "\"\xC5\xA1 \xE2\x82\xAC \xF0\x9F\x98\x80 \xF4\x8F\xBF\xBF\""},
                    TStringCase{"CodePageByte", "\xB9.zd", R"("\udcb9.zd")"},
                    TStringCase{"CutSequence", "a\xC5", R"("a\udcc5")"},
                    TStringCase{"CutBeforeAnotherCharacter", "\xE2\x82x", R"("\udce2\udc82x")"},
                    TStringCase{"OverlongForm", "\xC0\xAF\xE0\x80\xAF", R"("\udcc0\udcaf\udce0\udc80\udcaf")"},
                    TStringCase{"EncodedSurrogate", "\xED\xA0\x80", R"("\udced\udca0\udc80")"},
                    TStringCase{"BeyondTheLastCodePoint", "\xF4\x90\x80\x80\xF5",
                                R"("\udcf4\udc90\udc80\udc80\udcf5")"},
                    TStringCase{"LoneContinuationByte", "\x80", R"("\udc80")"}),
    [](const testing::TestParamInfo<TStringCase>& info) { return std::string(info.param.name); });

// A one-row problem whose plan is given: cost per cell and amount per cell.
TModel oneRow(const std::vector<std::pair<int32_t, int32_t>>& cells, int32_t capacity)
{
  TModel model;
  model.RowCount = 1;
  model.ColCount = int32_t(cells.size());
  model.Capacity[1] = capacity;
  for (size_t j = 0; j < cells.size(); ++j) {
    model.Cells[1][j + 1].Cost = cells[j].first;
    model.Cells[1][j + 1].Amount = cells[j].second;
    model.Demand[j + 1] = cells[j].second;
  }
  return model;
}

TEST(JsonSolutionLine, GivesTheFieldsInTheirOrderOnOneLine)
{
  TModel initial;
  initial.RowCount = 2;
  initial.ColCount = 3;
  const int32_t costs[2][3] = {{1, -2, 3}, {4, 5, 6}};
  const int32_t amounts[2][3] = {{5, 2, 0}, {0, 3, 4}};
  for (int i = 1; i <= 2; ++i)
    for (int j = 1; j <= 3; ++j) {
      initial.Cells[i][j].Cost = costs[i - 1][j - 1];
      initial.Cells[i][j].Amount = amounts[i - 1][j - 1];
    }
  initial.Capacity[1] = 7;
  initial.Capacity[2] = 8;
  initial.Demand[1] = 5;
  initial.Demand[2] = 5;
  initial.Demand[3] = 4;
  TModel final = initial;
  final.Cells[1][1].Amount = 2;
  final.Cells[1][2].Amount = 5;
  final.Cells[2][1].Amount = 3;
  final.Cells[2][2].Amount = 0;
  EXPECT_EQ(JsonSolutionLine({initial, final, 3, 1, std::nullopt}),
            R"({"rows":2,"columns":3,"initial":[[5,2,0],[0,3,4]],"plan":[[2,5,0],[3,0,4]],"iterations":3,"cost":28,)"
            R"("costs":[[1,-2,3],[4,5,6]],"capacities":[7,8],"demands":[5,5,4],"initialCost":40,"balanced":false,)"
            R"("exactPasses":1})"
            "\n");
  EXPECT_EQ(JsonSolutionLine({initial, final, 3, 1, std::string("d/\xB9.zd")}),
            R"({"rows":2,"columns":3,"initial":[[5,2,0],[0,3,4]],"plan":[[2,5,0],[3,0,4]],"iterations":3,"cost":28,)"
            R"("costs":[[1,-2,3],[4,5,6]],"capacities":[7,8],"demands":[5,5,4],"initialCost":40,"balanced":false,)"
            R"("exactPasses":1,"file":"d/\udcb9.zd"})"
            "\n");
}

struct TWideCase {
  const char* name;
  TModel initial;
  TModel final;
  int64_t iterations;
  int64_t exactPasses;
  std::string texts;  // what follows "exactPasses":N
};

void PrintTo(const TWideCase& c, std::ostream* os)
{
  *os << c.name;
}

class WideNumbers : public testing::TestWithParam<TWideCase> {};

TEST_P(WideNumbers, AreAlsoGivenAsTheirDigits)
{
  const TWideCase& c = GetParam();
  const std::string line = JsonSolutionLine({c.initial, c.final, c.iterations, c.exactPasses, std::string("f.zd")});
  const std::string exact = "\"exactPasses\":" + std::to_string(c.exactPasses);
  const size_t at = line.find(exact);
  ASSERT_NE(at, std::string::npos) << line;
  EXPECT_EQ(line.substr(at + exact.size()), c.texts + ",\"file\":\"f.zd\"}\n");
}

// 2^53 = 2^30 * 2^23, the largest magnitude without the digits.
const TModel exactlyTwoTo53 = oneRow({{1 << 30, 1 << 23}}, 1 << 23);
const TModel oneBeyond = oneRow({{1 << 30, 1 << 23}, {1, 1}}, (1 << 23) + 1);
const TModel negativeTwoTo53 = oneRow({{-(1 << 30), 1 << 23}}, 1 << 23);
const TModel oneBelow = oneRow({{-(1 << 30), 1 << 23}, {-1, 1}}, (1 << 23) + 1);
const TModel largest = oneRow({{2147483647, 2147483647}}, 2147483647);
const TModel smallest = oneRow({{-2147483647 - 1, 2147483647}}, 2147483647);

INSTANTIATE_TEST_SUITE_P(
    All, WideNumbers,
    testing::Values(TWideCase{"NoneBeyond", exactlyTwoTo53, negativeTwoTo53, 9007199254740992, 0, ""},
                    TWideCase{"CostBeyond", exactlyTwoTo53, oneBeyond, 1, 0, R"(,"costText":"9007199254740993")"},
                    TWideCase{"InitialCostBelow", oneBelow, exactlyTwoTo53, 1, 0,
                              R"(,"initialCostText":"-9007199254740993")"},
                    TWideCase{"Extremes", largest, smallest, 9007199254740993, 9223372036854775807,
                              R"(,"iterationsText":"9007199254740993","costText":"-4611686016279904256",)"
                              R"("initialCostText":"4611686014132420609","exactPassesText":"9223372036854775807")"}),
    [](const testing::TestParamInfo<TWideCase>& info) { return std::string(info.param.name); });

}  // namespace
