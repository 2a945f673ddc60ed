// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The JSON object of a solution, read as text: the fields and their order,
// the digits of numbers beyond 2^53, and the strings of file names in any
// encoding. transport-solve's tests read the objects with a JSON parser.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "report/jsonsolution.h"
#include "solver/optimise.h"
#include "solver/problem.h"

namespace {

// Checks the JSON text of a solution at three levels: single strings, whole lines of hand-made
// plans, and the optimality proof of solved balanced problems. The string and wide-number tests
// compare exact text. For solved problems the potentials, ε cells and alternative optima are read
// back out of the line and checked against the final plan's costs and amounts, so those tests need
// no expected numbers. Two worked examples pin the exact proof text as well.
struct TStringCase {
  const char* name;
  std::string bytes;
  std::string json;
};

// GoogleTest calls this to show a parameter in its messages; without it the struct would be
// printed as raw bytes.
void PrintTo(const TStringCase& c, std::ostream* os)
{
  *os << c.name;
}

class JsonStringOf : public testing::TestWithParam<TStringCase> {};

TEST_P(JsonStringOf, EscapesWhatJsonRequiresAndEveryByteThatIsNoUtf8)
{
  EXPECT_EQ(jsonString(GetParam().bytes), GetParam().json);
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
  // Each demand equals the amount shipped to it, so the problem is balanced only when the capacity
  // passed in is the sum of the amounts. The model counts rows and columns from 1, the vector from
  // 0.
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
  // The capacities sum to 15 and the demands to 14, which is why the line says balanced false and
  // has no potentials.
  initial.Capacity[1] = 7;
  initial.Capacity[2] = 8;
  initial.Demand[1] = 5;
  initial.Demand[2] = 5;
  initial.Demand[3] = 4;
  // Moves 3 units around the loop (1,2), (1,1), (2,1), (2,2). Each unit changes the cost by -2 - 1
  // + 4 - 5 = -4, so the initial 40 becomes 28.
  TModel final = initial;
  final.Cells[1][1].Amount = 2;
  final.Cells[1][2].Amount = 5;
  final.Cells[2][1].Amount = 3;
  final.Cells[2][2].Amount = 0;
  EXPECT_EQ(jsonSolutionLine({initial, final, 3, 1, std::nullopt}),
            R"({"rows":2,"columns":3,"initial":[[5,2,0],[0,3,4]],"plan":[[2,5,0],[3,0,4]],"iterations":3,"cost":28,)"
            R"("costs":[[1,-2,3],[4,5,6]],"capacities":[7,8],"demands":[5,5,4],"initialCost":40,"balanced":false,)"
            R"("exactPasses":1})"
            "\n");
  // With a file name the line differs only in the last field, where the byte that is no UTF-8 is
  // escaped.
  EXPECT_EQ(jsonSolutionLine({initial, final, 3, 1, std::string("d/\xB9.zd")}),
            R"({"rows":2,"columns":3,"initial":[[5,2,0],[0,3,4]],"plan":[[2,5,0],[3,0,4]],"iterations":3,"cost":28,)"
            R"("costs":[[1,-2,3],[4,5,6]],"capacities":[7,8],"demands":[5,5,4],"initialCost":40,"balanced":false,)"
            R"("exactPasses":1,"file":"d/\udcb9.zd"})"
            "\n");
}

// The two models need not belong to the same problem: the initial one gives the initial cost, the
// final one the cost and the potentials.
struct TWideCase {
  const char* name;
  TModel initial;
  TModel final;
  int64_t iterations;
  int64_t exactPasses;
  std::string texts;  // what follows "exactPasses":N
  std::string proof;  // then the potentials of the final plan
};

void PrintTo(const TWideCase& c, std::ostream* os)
{
  *os << c.name;
}

class WideNumbers : public testing::TestWithParam<TWideCase> {};

// Compares everything after the exactPasses number, so a digits field that is missing, superfluous
// or out of order fails the test.
TEST_P(WideNumbers, AreAlsoGivenAsTheirDigits)
{
  const TWideCase& c = GetParam();
  const std::string line = jsonSolutionLine({c.initial, c.final, c.iterations, c.exactPasses, std::string("f.zd")});
  const std::string exact = "\"exactPasses\":" + std::to_string(c.exactPasses);
  const size_t at = line.find(exact);
  ASSERT_NE(at, std::string::npos) << line;
  EXPECT_EQ(line.substr(at + exact.size()), c.texts + c.proof + ",\"file\":\"f.zd\"}\n");
}

// 2^53 = 2^30 * 2^23, the largest magnitude without the digits.
const TModel exactlyTwoTo53 = oneRow({{1 << 30, 1 << 23}}, 1 << 23);
// Costs 2^53 + 1 = 9007199254740993, the first whole number a double cannot hold.
const TModel oneBeyond = oneRow({{1 << 30, 1 << 23}, {1, 1}}, (1 << 23) + 1);
const TModel negativeTwoTo53 = oneRow({{-(1 << 30), 1 << 23}}, 1 << 23);
// Costs -(2^53 + 1), the same limit on the negative side.
const TModel oneBelow = oneRow({{-(1 << 30), 1 << 23}, {-1, 1}}, (1 << 23) + 1);
const TModel largest = oneRow({{2147483647, 2147483647}}, 2147483647);
// The cost is written as a subtraction because 2147483648 does not fit a 32-bit int, and the minus
// sign would be applied only afterwards.
const TModel smallest = oneRow({{-2147483647 - 1, 2147483647}}, 2147483647);

// The first case has 2^53 iterations and costs of 2^53 and -2^53, and still no digits. In a plan
// of one row u is 0, so each v is simply the cost of its column.
INSTANTIATE_TEST_SUITE_P(
    All, WideNumbers,
    testing::Values(TWideCase{"NoneBeyond", exactlyTwoTo53, negativeTwoTo53, 9007199254740992, 0, "",
                              R"(,"potentials":{"u":[0],"v":[-1073741824],"epsilon":[]},"alternative_optima":[])"},
                    TWideCase{"CostBeyond", exactlyTwoTo53, oneBeyond, 1, 0, R"(,"costText":"9007199254740993")",
                              R"(,"potentials":{"u":[0],"v":[1073741824,1],"epsilon":[]},"alternative_optima":[])"},
                    TWideCase{"InitialCostBelow", oneBelow, exactlyTwoTo53, 1, 0,
                              R"(,"initialCostText":"-9007199254740993")",
                              R"(,"potentials":{"u":[0],"v":[1073741824],"epsilon":[]},"alternative_optima":[])"},
                    TWideCase{"Extremes", largest, smallest, 9007199254740993, 9223372036854775807,
                              R"(,"iterationsText":"9007199254740993","costText":"-4611686016279904256",)"
                              R"("initialCostText":"4611686014132420609","exactPassesText":"9223372036854775807")",
                              R"(,"potentials":{"u":[0],"v":[-2147483648],"epsilon":[]},"alternative_optima":[])"}),
    [](const testing::TestParamInfo<TWideCase>& info) { return std::string(info.param.name); });

// The integers of the value of a field, in order: [[1,2],[3,1]] gives 1 2 3 1.
std::vector<int64_t> numbersOf(const std::string& line, const std::string& field)
{
  // The quotes and the colon are part of the search, so a short name such as u matches only a
  // whole key.
  const size_t key = line.find("\"" + field + "\":");
  if (key == std::string::npos)
    return {};
  size_t at = line.find(':', key) + 1;
  std::vector<int64_t> numbers;
  // The loop ends when the outermost bracket closes. An empty list gives no numbers, and a plain
  // number is read in the single round that runs at depth 0.
  int depth = 0;
  do {
    const char c = line[at];
    if (c == '[')
      ++depth;
    else if (c == ']')
      --depth;
    else if (c == '-' || (c >= '0' && c <= '9')) {
      size_t length = 0;
      numbers.push_back(std::stoll(line.substr(at), &length));
      // Stops on the number's last character, since the step below moves on by one: for -12 the
      // length is 3, so 2 here and 1 there.
      at += length - 1;
    }
    ++at;
  } while (depth > 0);
  return numbers;
}

struct TBalancedCase {
  const char* name;
  std::vector<std::vector<int32_t>> costs;
  std::vector<int32_t> capacities;
  std::vector<int32_t> demands;
};

// Gives back the optimised plan and leaves the starting plan in initial, since the optimiser works
// on a copy. The number of iterations comes back through the last parameter.
TModel solved(const TBalancedCase& c, TModel& initial, int64_t& iterations)
{
  // Clears what an earlier problem left behind, as a caller may pass the same model twice.
  initial = TModel();
  setUpProblem(initial, {c.costs, c.capacities, c.demands});
  TModel final = initial;
  iterations = OptimisePlan(final);
  return final;
}

// What the proof in a line says of the final plan: u_1 = 0, u_i + v_j = c_ij
// on the occupied cells and the ε cells (which ship nothing) of its tree, at
// least m + n - 1 of them, c_ij - u_i - v_j >= 0 on every cell, and the
// alternative optima exactly the other empty cells where it is 0, in row order.
void expectProof(const TModel& final, const std::string& line)
{
  const std::vector<int64_t> u = numbersOf(line, "u");
  const std::vector<int64_t> v = numbersOf(line, "v");
  const std::vector<int64_t> epsilon = numbersOf(line, "epsilon");
  // The sizes are asserted before any indexing; a line without potentials gives empty vectors, and
  // the test stops here instead of reading past their end.
  ASSERT_EQ(u.size(), size_t(final.RowCount)) << line;
  ASSERT_EQ(v.size(), size_t(final.ColCount)) << line;
  EXPECT_EQ(u[0], 0);
  // Indexed from 1 like the model's cells, hence the extra row and column.
  bool inEpsilon[MaxSize + 1][MaxSize + 1]{};
  // The list is flat, two numbers to a cell: 1 2 3 1 marks (1, 2) and (3, 1).
  for (size_t k = 0; k + 1 < epsilon.size(); k += 2)
    inEpsilon[epsilon[k]][epsilon[k + 1]] = true;
  std::vector<int64_t> zero;
  int tree = 0;
  for (int i = 1; i <= final.RowCount; ++i)
    for (int j = 1; j <= final.ColCount; ++j) {
      const TCell& cell = final.Cells[i][j];
      // The potentials are 64-bit, so the subtraction is done in 64 bits too.
      const int64_t reduced = cell.Cost - u[i - 1] - v[j - 1];
      EXPECT_GE(reduced, 0) << i << "," << j << " in " << line;
      if (inEpsilon[i][j]) {
        EXPECT_EQ(cell.Amount, 0) << i << "," << j;
      }
      // An ε cell counts towards the tree although it ships nothing, and is thereby kept out of
      // the alternative optima.
      if (cell.Amount > 0 || inEpsilon[i][j]) {
        ++tree;
        EXPECT_EQ(reduced, 0) << i << "," << j << " in " << line;
      } else if (reduced == 0) {
        zero.push_back(i);
        zero.push_back(j);
      }
    }
  // Not an equality, because occupied cells that contain a cycle can outnumber the m + n - 1 cells
  // of a tree.
  EXPECT_GE(tree, final.RowCount + final.ColCount - 1) << line;
  EXPECT_EQ(numbersOf(line, "alternative_optima"), zero) << line;
}

// In each case capacities and demands have the same total, for example 3 + 5 + 5 = 6 + 5 + 2 = 13;
// the proof is given for balanced problems only.
const TBalancedCase balancedCases[] = {
    {"FirstExample", {{5, 3, 8}, {1, 7, 4}, {4, 2, 8}}, {3, 5, 5}, {6, 5, 2}},
    {"Rectangle", {{2, 7, 2}, {6, 8, 7}}, {9, 7}, {9, 4, 3}},
    {"ExactPass", {{1, 8, 4, 1}, {8, 7, 2, 3}}, {3, 2}, {2, 1, 1, 1}},
    {"Northwest", {{4, 6, 8}, {3, 5, 7}, {2, 9, 1}}, {20, 30, 25}, {10, 25, 40}},
    {"AlternativeOptimum", {{1, 2}, {3, 4}}, {6, 4}, {5, 5}},
};

void PrintTo(const TBalancedCase& c, std::ostream* os)
{
  *os << c.name;
}

class BalancedProof : public testing::TestWithParam<TBalancedCase> {};

TEST_P(BalancedProof, GivesPotentialsAndAlternativeOptima)
{
  TModel initial;
  int64_t iterations = 0;
  const TModel final = solved(GetParam(), initial, iterations);
  // The number of exact passes is passed as 0 because the proof check does not read it.
  expectProof(final, jsonSolutionLine({initial, final, iterations, 0, std::nullopt}));
}

INSTANTIATE_TEST_SUITE_P(Examples, BalancedProof, testing::ValuesIn(balancedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The first example, worked by hand on its final plan 1 0 2 / 5 0 0 / 0 5 0:
// ε (1, 2), v1 = 5, v2 = 3, v3 = 8, u2 = 1 - 5 = -4, u3 = 2 - 3 = -1, and
// c23 = 4 + 4 - 8 = 0, c31 = 4 + 1 - 5 = 0; in the other, 5 1 / 0 4 at costs
// 1 2 / 3 4, c21 = 3 - 2 - 1 = 0.
TEST(JsonSolutionLine, NamesTheAlternativeOptima)
{
  TModel initial;
  int64_t iterations = 0;
  // The final plan occupies 4 cells where a 3 x 3 tree needs 5, so exactly one ε cell has to be
  // named.
  TModel final = solved(balancedCases[0], initial, iterations);
  EXPECT_NE(
      jsonSolutionLine({initial, final, iterations, 0, std::nullopt})
          .find(R"("potentials":{"u":[0,-4,-1],"v":[5,3,8],"epsilon":[[1,2]]},"alternative_optima":[[2,3],[3,1]]})"),
      std::string::npos);
  // Here 3 cells are occupied, which is already 2 + 2 - 1, so the ε list is empty.
  final = solved(balancedCases[4], initial, iterations);
  EXPECT_NE(jsonSolutionLine({initial, final, iterations, 0, std::nullopt})
                .find(R"("potentials":{"u":[0,2],"v":[1,2],"epsilon":[]},"alternative_optima":[[2,1]]})"),
            std::string::npos);
}

// Random balanced problems, degenerate ones and negative costs among them.
TEST(JsonSolutionLine, ProvesEveryRandomBalancedPlan)
{
  // The fixed seed and the plain remainder give the same problems on every run; both bounds of
  // draw are included.
  std::mt19937 random(31);
  const auto draw = [&random](int low, int high) { return low + int(random() % unsigned(high - low + 1)); };
  for (int number = 0; number < 300; ++number) {
    TBalancedCase c{"random", {}, {}, {}};
    c.capacities.resize(draw(1, MaxSize));
    c.demands.resize(draw(1, MaxSize));
    // Odd numbers draw quantities of at most 4, so zeros and equal partial sums, which make a plan
    // degenerate, come up often.
    const int quantity = number % 2 ? 4 : 30;
    int64_t total = 0;
    for (int32_t& capacity : c.capacities)
      total += capacity = draw(0, quantity);
    for (size_t j = 0; j + 1 < c.demands.size(); ++j) {
      // No demand takes more than is left, and the last one gets the rest, so the totals always
      // agree. From a total of 7, draws of 5 and 6 give the demands 5, 2 and 0.
      c.demands[j] = int32_t(std::min<int64_t>(total, draw(0, quantity)));
      total -= c.demands[j];
    }
    c.demands.back() = int32_t(total);
    c.costs.assign(c.capacities.size(), std::vector<int32_t>(c.demands.size()));
    // Every third problem, beginning with number 0, may have costs down to -20.
    for (auto& row : c.costs)
      for (int32_t& cost : row)
        cost = draw(number % 3 ? 0 : -20, 20);
    TModel initial;
    int64_t iterations = 0;
    const TModel final = solved(c, initial, iterations);
    // Adds the problem's number to a failure message, which is enough to find it again under the
    // fixed seed.
    SCOPED_TRACE(number);
    expectProof(final, jsonSolutionLine({initial, final, iterations, 0, std::nullopt}));
  }
}

// An unbalanced problem has no proof in its line.
TEST(JsonSolutionLine, GivesNoPotentialsForAnUnbalancedProblem)
{
  TModel initial;
  int64_t iterations = 0;
  // Capacity 10 against demand 5 leaves 5 units unshipped.
  const TModel final = solved({"Surplus", {{9}, {1}}, {5, 5}, {5}}, initial, iterations);
  EXPECT_EQ(jsonSolutionLine({initial, final, iterations, 0, std::nullopt}).find("potentials"), std::string::npos);
}

}  // namespace
