// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Runs the real transport-solve binary on problem files and standard input.

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <map>
#include <numeric>
#include <optional>
#include <pty.h>
#include <regex>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "support/versiontext.h"
#include "support/workedexamples.h"

namespace {

struct RunResult {
  int exitCode = -1;  // -1 when the program was ended by a signal
  std::string out;
  std::string err;
  int signal = 0;  // the signal that ended it
};

// Runs program with the arguments, input on its standard input, after setUp
// has set the process up (its channels, say).
RunResult runProgram(const QString& program, const QStringList& arguments, const QByteArray& input,
                     const std::function<void(QProcess&)>& setUp)
{
  QProcess process;
  if (setUp)
    setUp(process);
  process.start(program, arguments);
  if (!process.waitForStarted())
    return {};
  if (!input.isEmpty())
    process.write(input);
  process.closeWriteChannel();
  process.waitForFinished();
  const bool normal = process.exitStatus() == QProcess::NormalExit;
  return {normal ? process.exitCode() : -1, process.readAllStandardOutput().toStdString(),
          process.readAllStandardError().toStdString(), normal ? 0 : process.exitCode()};
}

RunResult run(const QStringList& arguments, const QByteArray& input = {},
              const std::function<void(QProcess&)>& setUp = {})
{
  return runProgram(QStringLiteral(TRANSPORT_SOLVE), arguments, input, setUp);
}

QString example(const char* name)
{
  return QStringLiteral(EXAMPLES_DIR "/") + QString::fromLatin1(name);
}

// Reads the bytes of an example file into bytes; a fatal failure of the
// running test when it cannot be opened.
void readExample(const char* name, QByteArray& bytes)
{
  QFile file(example(name));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
  bytes = file.readAll();
}

// A problem file: 122 lines ended by CR LF, "0" unless given. Lines are
// numbered from 1 like the fields.
QByteArray problemFile(const std::map<int, QByteArray>& lines)
{
  QByteArray bytes;
  // Entries of the map outside 1 to 122 are left out, and a missing line becomes "0", so a small
  // problem still fills the whole layout.
  for (int k = 1; k <= 122; ++k) {
    const auto it = lines.find(k);
    bytes += (it != lines.end() ? it->second : QByteArray("0")) + "\r\n";
  }
  return bytes;
}

// The lines of a problem of the given costs (rows of columns), capacities and
// demands.
std::map<int, QByteArray> problem(const std::vector<std::vector<int>>& costs, const std::vector<int>& capacities,
                                  const std::vector<int>& demands)
{
  std::map<int, QByteArray> lines{{1, QByteArray::number(qsizetype(costs[0].size()))},
                                  {2, QByteArray::number(qsizetype(costs.size()))}};
  for (size_t i = 0; i < costs.size(); ++i) {
    for (size_t j = 0; j < costs[i].size(); ++j)
      lines[int(3 + 11 * i + j)] = QByteArray::number(costs[i][j]);
    lines[int(13 + 11 * i)] = QByteArray::number(capacities[i]);
  }
  for (size_t j = 0; j < demands.size(); ++j)
    lines[int(113 + j)] = QByteArray::number(demands[j]);
  return lines;
}

// Returns void because the ASSERT macros leave the function by a plain return. A failure here
// therefore ends this function and not the test that called it.
void writeFile(const QString& path, const QByteArray& bytes)
{
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  ASSERT_EQ(file.write(bytes), bytes.size());
}

// A 2 x 2 problem whose lines the cases change.
const std::map<int, QByteArray> small = problem({{1, 2}, {3, 4}}, {5, 5}, {4, 6});

// Takes lines by value, so the shared small problem stays as it is from case to case. A change
// replaces the line or adds it.
std::map<int, QByteArray> changed(std::map<int, QByteArray> lines, const std::map<int, QByteArray>& changes)
{
  for (const auto& [line, text] : changes)
    lines[line] = text;
  return lines;
}

// A matrix as JSON, row by row.
std::string jsonOf(const TMatrix& matrix)
{
  std::string json = "[";
  for (const std::vector<int32_t>& row : matrix) {
    // A length above 1 means that a row already follows the opening bracket, so a comma is due.
    // The rows {3, 0} and {3, 2} give [[3,0],[3,2]], without spaces, because the caller compares
    // the whole output.
    json += json.size() > 1 ? ",[" : "[";
    for (size_t j = 0; j < row.size(); ++j)
      json += (j ? "," : "") + std::to_string(row[j]);
    json += "]";
  }
  return json + "]";
}

// A list as JSON.
std::string jsonOf(const std::vector<int32_t>& values)
{
  std::string json = "[";
  for (size_t k = 0; k < values.size(); ++k)
    json += (k ? "," : "") + std::to_string(values[k]);
  return json + "]";
}

// The cost of a plan of the problem.
int64_t costOf(const TProblem& problem, const TMatrix& plan)
{
  int64_t cost = 0;
  for (size_t i = 0; i < plan.size(); ++i)
    for (size_t j = 0; j < plan[i].size(); ++j)
      cost += int64_t(problem.costs[i][j]) * plan[i][j];
  return cost;
}

class WorkedExample : public testing::TestWithParam<TWorkedExample> {};

// The proof of each example's final plan in --json: potentials from u1 = 0 on
// its tree, the ε cells of the tree and the alternative optima.
const std::map<std::string, std::string> proofOf = {
    {"LoopOfSixWithTies",
     R"("potentials":{"u":[0,-4,-1],"v":[5,3,8],"epsilon":[[1,2]]},"alternative_optima":[[2,3],[3,1]])"},
    {"Rectangle", R"("potentials":{"u":[0,4],"v":[2,4,2],"epsilon":[]},"alternative_optima":[])"},
    {"BeyondTheBoundedSearch", R"("potentials":{"u":[0,-1],"v":[1,8,3,1],"epsilon":[[1,2]]},"alternative_optima":[])"},
};

TEST_P(WorkedExample, SolvesToItsPlanCountAndCost)
{
  const TWorkedExample& e = GetParam();
  const RunResult result = run({QStringLiteral("--json"), example(e.file)});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  const auto total = [](const std::vector<int32_t>& values) {
    return std::accumulate(values.begin(), values.end(), int64_t{0});
  };
  EXPECT_EQ(result.out,
            "{\"rows\":" + std::to_string(e.plan.size()) + ",\"columns\":" + std::to_string(e.plan[0].size()) +
                ",\"initial\":" + jsonOf(e.initial) + ",\"plan\":" + jsonOf(e.plan) +
                ",\"iterations\":" + std::to_string(e.iterations) + ",\"cost\":" + std::to_string(e.cost) +
                ",\"costs\":" + jsonOf(e.problem.costs) + ",\"capacities\":" + jsonOf(e.problem.capacities) +
                ",\"demands\":" + jsonOf(e.problem.demands) +
                ",\"initialCost\":" + std::to_string(costOf(e.problem, e.initial)) +
                ",\"balanced\":" + (total(e.problem.capacities) == total(e.problem.demands) ? "true" : "false") +
                ",\"exactPasses\":" + std::to_string(std::count(e.moveKinds.begin(), e.moveKinds.end(), mkExact)) +
                "," + proofOf.at(e.name) + "}\n");
  EXPECT_EQ(result.err, "");
}

INSTANTIATE_TEST_SUITE_P(Examples, WorkedExample, testing::ValuesIn(exampleFiles()),
                         [](const testing::TestParamInfo<TWorkedExample>& info) {
                           return std::string(info.param.name);
                         });

TEST(TextOutput, ShowsBothPlansTheCountAndTheCost)
{
  const RunResult result = run({example("loop6-ties.zd")});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  // The whole text is fixed, blank lines included. Both plans have the row sums 3, 5, 5 and the
  // column sums 6, 5, 2, as they ship the same capacities to the same demands.
  EXPECT_EQ(result.out, "Pocetno rjesenje\n"
                        " 3 0 0\n 3 2 0\n 0 3 2\n\n"
                        "Optimalno rjesenje\n"
                        " 1 0 2\n 5 0 0\n 0 5 0\n\n"
                        "Broj iteracija : 2\n"
                        "Vrijednost funkcije cilja je: 36\n");
}

TEST(TextOutput, AlignsWideNumbersAndNegativeCosts)
{
  // A single cell of cost -3 must carry all 1000 units, so the plan is one number and the cost is
  // -3 * 1000 = -3000.
  const RunResult result = run({QStringLiteral("-")}, problemFile(problem({{-3}}, {1000}, {1000})));
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_NE(result.out.find("Pocetno rjesenje\n 1000\n"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("Vrijednost funkcije cilja je: -3000\n"), std::string::npos) << result.out;
}

TEST(StandardInput, ReadsTheSameProblemAsTheFile)
{
  QByteArray bytes;
  ASSERT_NO_FATAL_FAILURE(readExample("rectangle.zd", bytes));
  const RunResult fromFile = run({QStringLiteral("--json"), example("rectangle.zd")});
  const RunResult fromInput = run({QStringLiteral("--json"), QStringLiteral("-")}, bytes);
  EXPECT_EQ(fromInput.exitCode, 0) << fromInput.err;
  EXPECT_EQ(fromInput.out, fromFile.out);
}

struct StepsCase {
  const char* name;
  QString file;                    // "-" for standard input
  QByteArray input;                // on standard input
  std::vector<std::string> shown;  // each somewhere in the output, in full
};

void PrintTo(const StepsCase& c, std::ostream* os)
{
  *os << c.name;
}

class StepsText : public testing::TestWithParam<StepsCase> {};

// --steps names each pass as it went: its kind of move, its corners, its
// value, the amount moved and the cost after it, until no move lowers it.
TEST_P(StepsText, ShowsThePassesAsTheyWent)
{
  const StepsCase& c = GetParam();
  const RunResult result = run({QStringLiteral("--steps"), c.file}, c.input);
  EXPECT_EQ(result.exitCode, 0) << result.err;
  for (const std::string& shown : c.shown)
    EXPECT_NE(result.out.find(shown), std::string::npos) << shown << "\nin:\n" << result.out;
}

INSTANTIATE_TEST_SUITE_P(
    Examples, StepsText,
    testing::Values(StepsCase{"WalksThroughEveryPass",
                              example("loop6-ties.zd"),
                              {},
                              {"Prolaz 1: petlja od 6 uglova, ulazno polje (1, 3)\n"
                               "  uglovi: +(1, 3) −(1, 1) +(2, 1) −(2, 2) +(3, 2) −(3, 3)\n"
                               "  vrijednost -9, pomjereno 2, vrijednost funkcije cilja 36\n"
                               "Prolaz 2: nijedan potez ne snižava vrijednost funkcije cilja\n",
                               "Broj iteracija : 2\n"}},
                    StepsCase{"NamesRectangleMoves",
                              example("rectangle.zd"),
                              {},
                              {"Prolaz 1: pravougaonik, ulazno polje (1, 3)\n"
                               "  uglovi: +(1, 3) −(1, 1) +(2, 1) −(2, 3)\n"
                               "  vrijednost -1, pomjereno 3, vrijednost funkcije cilja 68\n"}},
                    StepsCase{"MarksExactPasses",
                              example("exact-passes.zd"),
                              {},
                              {"Prolaz 1: nijedan potez ne snižava vrijednost funkcije cilja\n"
                               "Prolaz 2: tačan prolaz, negativni ciklus od 4 ugla, ulazno polje ",
                               "vrijednost funkcije cilja 12\n"
                               "Tačni prolazi: nema više negativnog ciklusa, plan je najjeftiniji\n"}},
                    // Capacity 20 for a demand of 6: the exact pass moves the
                    // unshipped rest, and its cycle runs through the surplus
                    // of the sources.
                    StepsCase{"NamesSlackCornersOfAnUnbalancedProblem",
                              QStringLiteral("-"),
                              problemFile(problem({{1, 9}, {9, 1}}, {10, 10}, {3, 3})),
                              {", višak)", "Vrijednost funkcije cilja je: 6\n"}},
                    // Capacity 25 for a demand of 47: the exact pass is named
                    // by the corner that enters the plan, the unmet demand of
                    // destination 1, and its corners begin there.
                    StepsCase{"EntersAnExactCycleAtAnEmptyCorner",
                              QStringLiteral("-"),
                              problemFile(problem({{7, 5, 3}, {5, 9, 9}}, {10, 15}, {22, 10, 15})),
                              {"Prolaz 3: tačan prolaz, negativni ciklus od 4 ugla, ulazno polje (manjak, 1)\n"
                               "  uglovi: +(manjak, 1) −(1, 1) +(1, 2) −(manjak, 2)\n"}}),
    [](const testing::TestParamInfo<StepsCase>& info) { return std::string(info.param.name); });

// Forty million passes, nearly all of them two moves that alternate: the
// count and the cost of the passes one by one, and the runs of repeated
// periods listed once each.
TEST(Steps, ListsARepeatedRunOnceWithItsPeriod)
{
  const RunResult json = run({QStringLiteral("--json"), example("many-passes.zd")});
  EXPECT_NE(json.out.find(R"("iterations":40491017,"cost":-1256585065077,)"), std::string::npos) << json.out;
  EXPECT_NE(json.out.find(R"("initialCost":35838076129,"balanced":true,"exactPasses":1,"potentials":)"),
            std::string::npos)
      << json.out;
  const RunResult steps = run({QStringLiteral("--steps"), example("many-passes.zd")});
  EXPECT_EQ(steps.exitCode, 0) << steps.err;
  EXPECT_LT(steps.out.size(), 100000u);
  EXPECT_NE(steps.out.find(": period od 2 prolaza ponovljen "), std::string::npos) << steps.out;
  EXPECT_NE(steps.out.find(" puta, jedan period:\n  Prolaz "), std::string::npos) << steps.out;
  EXPECT_NE(steps.out.find("Broj iteracija : 40491017\n"), std::string::npos) << steps.out;
}

struct Refusal {
  const char* name;
  std::map<int, QByteArray> lines;
  int line;  // the line of the refused entry
  const char* shown;
};

// GoogleTest calls PrintTo to show a parameter; the name is enough, where the lines could run to a
// megabyte.
void PrintTo(const Refusal& r, std::ostream* os)
{
  *os << r.name;
}

class RefusedProblem : public testing::TestWithParam<Refusal> {};

// The message names the file ("-" for standard input) and the line of the
// refused entry, which is the number of its field.
TEST_P(RefusedProblem, ShowsTheFileTheLineAndTheErrorBoxTextAndExits1)
{
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("f.zd"));
  writeFile(file, problemFile(GetParam().lines));
  const std::string at = ":" + std::to_string(GetParam().line) + ": " + GetParam().shown + "\n";
  for (const char* format : {"", "--json", "--steps", "--html"})
    for (const QString& name : {QStringLiteral("-"), file}) {
      QStringList arguments{name};
      if (*format)
        arguments.prepend(QString::fromLatin1(format));
      const RunResult result = run(arguments, name == file ? QByteArray() : problemFile(GetParam().lines));
      EXPECT_EQ(result.exitCode, 1) << format;
      EXPECT_EQ(result.err, "transport-solve: " + name.toStdString() + at) << format;
      EXPECT_EQ(result.out, "") << format;
    }
}

INSTANTIATE_TEST_SUITE_P(
    All, RefusedProblem,
    testing::Values(
        Refusal{"BadSizeText", changed(small, {{1, "2 "}}), 1, "'2 ' is not a valid integer value."},
        Refusal{"NoColumns", changed(small, {{1, "0"}}), 1, "Broj kolona mora biti od 1 do 10."},
        Refusal{"ElevenRows", changed(small, {{2, "11"}}), 2, "Broj redova mora biti od 1 do 10."},
        Refusal{"BadFirstCost", changed(small, {{3, "2 "}}), 3, "'2 ' is not a valid integer value."},
        Refusal{"BadCost", changed(small, {{15, "12a"}}), 15, "'12a' is not a valid integer value."},
        Refusal{"EmptyCost", changed(small, {{3, ""}}), 3, "'' is not a valid integer value."},
        Refusal{"CodePageText", changed(small, {{4, "\x9A"}}), 4, "'\xC5\xA1' is not a valid integer value."},
        Refusal{"BadDemand", changed(small, {{114, "x"}}), 114, "'x' is not a valid integer value."},
        Refusal{"BadCapacity", changed(small, {{24, "x"}}), 24, "'x' is not a valid integer value."},
        Refusal{"NegativeCapacity", changed(small, {{24, "-1"}}), 24, "Kapaciteti i potrebe ne smiju biti negativni."},
        Refusal{"NegativeDemand", changed(small, {{113, "-1"}}), 113, "Kapaciteti i potrebe ne smiju biti negativni."},
        // The line at which the running total passes the limit.
        Refusal{"CapacityTotal", changed(small, {{13, "2147483647"}}), 24, "Ukupni kapacitet je prevelik."},
        Refusal{"DemandTotal", changed(small, {{114, "$7FFFFFFF"}}), 114, "Ukupne potrebe su prevelike."},
        Refusal{"NulInCost",
                changed(small, {{4, QByteArray("2.\0"
                                               "5",
                                               4)}}),
                4, "'2.\\x005' is not a valid integer value."},
        Refusal{"MegabyteCost", changed(small, {{4, QByteArray(1'000'000, '7') + "x"}}), 4,
                "'7777777777777777777777777777777777777777777777777777777777777777\xE2\x80\xA6' is not a "
                "valid integer value."}),
    [](const testing::TestParamInfo<Refusal>& info) { return info.param.name; });

struct Usage {
  const char* name;
  QStringList arguments;
  const char* message;  // the first line; the second points to --help
};

void PrintTo(const Usage& u, std::ostream* os)
{
  *os << u.arguments.join(u' ').toStdString();
}

// The generator below turns the name of a case into part of the test name, so names must be unique
// and made of letters, digits or underscores.
class UsageError : public testing::TestWithParam<Usage> {};

TEST_P(UsageError, SaysWhatIsWrongAndPointsToTheHelpAndExits2)
{
  const RunResult result = run(GetParam().arguments);
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_EQ(result.err, std::string("transport-solve: ") + GetParam().message +
                            "\nTry 'transport-solve --help' for more information.\n");
  EXPECT_EQ(result.out, "");
}

const QString json = QStringLiteral("--json");
const QString steps = QStringLiteral("--steps");
const QString html = QStringLiteral("--html");
const QString aFile = QStringLiteral("a.zd");

INSTANTIATE_TEST_SUITE_P(
    All, UsageError,
    testing::Values(
        Usage{"NoArguments", {}, "missing file operand"}, Usage{"NoFile", {json}, "missing file operand"},
        Usage{"OnlyTheEndOfOptions", {json, QStringLiteral("--")}, "missing file operand"},
        Usage{"UnknownOption", {QStringLiteral("--verbose"), aFile}, "unrecognized option '--verbose'"},
        Usage{"UnknownOptionAfterTheFile", {aFile, QStringLiteral("--bogus")}, "unrecognized option '--bogus'"},
        Usage{"UnknownOptionBeforeHelp",
              {QStringLiteral("--bogus"), QStringLiteral("--help")},
              "unrecognized option '--bogus'"},
        Usage{"ShortOption", {QStringLiteral("-x"), aFile}, "invalid option -- 'x'"},
        Usage{"SingleDashOption", {QStringLiteral("-json"), aFile}, "invalid option -- 'j'"},
        Usage{"AmbiguousAbbreviation",
              {QStringLiteral("--h"), aFile},
              "option '--h' is ambiguous; possibilities: '--html' '--help'"},
        Usage{"ValueOfAnOption", {QStringLiteral("--json=1"), aFile}, "option '--json' doesn't allow an argument"},
        Usage{"JsonAndSteps", {json, steps, aFile}, "options '--json' and '--steps' cannot be used together"},
        Usage{"JsonAndHtml", {json, aFile, html}, "options '--json' and '--html' cannot be used together"},
        Usage{"HtmlAndSteps",
              {html, QStringLiteral("--st"), aFile},
              "options '--html' and '--steps' cannot be used together"},
        Usage{"HtmlOfTwoFiles",
              {html, aFile, QStringLiteral("b.zd")},
              "option '--html' cannot be used with more than one file"}),
    [](const testing::TestParamInfo<Usage>& info) { return std::string(info.param.name); });

TEST(Information, HelpGivesTheUsageTheFormatsAndTheExitCodes)
{
  for (const QStringList& arguments : {QStringList{QStringLiteral("--help")}, QStringList{QStringLiteral("--he")},
                                       QStringList{json, html, QStringLiteral("--help"), QStringLiteral("--bogus")}}) {
    const RunResult result = run(arguments);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out.rfind("Upotreba: transport-solve", 0), 0u) << result.out;
    for (const char* part :
         {"--json", "--steps", "--all-passes", "rows, columns, initial, plan", "==> DATOTEKA <==", "Izlazni kodovi"})
      EXPECT_NE(result.out.find(part), std::string::npos) << part;
    EXPECT_EQ(result.err, "");
  }
}

TEST(Information, VersionNamesTheProgramItsVersionAndItsLicence)
{
  for (const QStringList& arguments :
       {QStringList{QStringLiteral("--version")}, QStringList{json, QStringLiteral("--version")},
        QStringList{aFile, QStringLiteral("--vers")}}) {
    const RunResult result = run(arguments);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, versionText("transport-solve", TRANSPORT_VERSION));
    EXPECT_EQ(result.err, "");
  }
}

// After "--" every argument is a file, one that looks like an option too,
// and "-" is still standard input.
TEST(EndOfOptions, MakesEveryArgumentAFile)
{
  QTemporaryDir dir;
  QByteArray bytes;
  ASSERT_NO_FATAL_FAILURE(readExample("rectangle.zd", bytes));
  writeFile(dir.filePath(QStringLiteral("-x.zd")), bytes);
  const auto inDir = [&dir](QProcess& p) { p.setWorkingDirectory(dir.path()); };
  const std::string alone = run({json, example("rectangle.zd")}).out;

  const RunResult dashed = run({json, QStringLiteral("--"), QStringLiteral("-x.zd")}, {}, inDir);
  EXPECT_EQ(dashed.exitCode, 0) << dashed.err;
  EXPECT_EQ(dashed.out, alone);
  const RunResult input = run({QStringLiteral("--"), QStringLiteral("-"), json}, bytes, inDir);
  EXPECT_EQ(input.exitCode, 2);
  EXPECT_EQ(input.err, "transport-solve: --json: File not found.\n");
  EXPECT_EQ(input.out, run({QStringLiteral("-")}, bytes).out.insert(0, "==> - <==\n"));
  const RunResult help = run({QStringLiteral("--"), QStringLiteral("--help")}, {}, inDir);
  EXPECT_EQ(help.exitCode, 2);
  EXPECT_EQ(help.err, "transport-solve: --help: File not found.\n");
  EXPECT_EQ(help.out, "");
}

// The lines of an output, each with its line feed removed.
std::vector<std::string> linesOf(const std::string& text)
{
  std::vector<std::string> lines;
  for (size_t start = 0; start < text.size();) {
    const size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
    start = end == std::string::npos ? text.size() : end + 1;
  }
  return lines;
}

// A line of --json output read by Qt's JSON parser; an empty object when it is
// no JSON object.
QJsonObject parsedObject(const std::string& line)
{
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(line), &error);
  EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString() << ": " << line;
  EXPECT_TRUE(document.isObject()) << line;
  return document.object();
}

// The problem and the plans of a one-by-one problem read as JSON.
TEST(JsonOutput, ReadsAsJsonWithEveryField)
{
  const RunResult result = run({json, example("exact-passes.zd")});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const std::vector<std::string> lines = linesOf(result.out);
  ASSERT_EQ(lines.size(), 1u);
  const QJsonObject object = parsedObject(lines[0]);
  const TWorkedExample& e = exactPassExample();
  const auto matrix = [](const TMatrix& rows) {
    QJsonArray array;
    for (const std::vector<int32_t>& row : rows) {
      QJsonArray values;
      for (const int32_t value : row)
        values.append(value);
      array.append(values);
    }
    return array;
  };
  const auto list = [](const std::vector<int32_t>& values) {
    QJsonArray array;
    for (const int32_t value : values)
      array.append(value);
    return array;
  };
  EXPECT_EQ(object.keys(),
            (QStringList{"alternative_optima", "balanced", "capacities", "columns", "cost", "costs", "demands",
                         "exactPasses", "initial", "initialCost", "iterations", "plan", "potentials", "rows"}));
  EXPECT_EQ(object["rows"], 2);
  EXPECT_EQ(object["columns"], 4);
  EXPECT_EQ(object["initial"], matrix(e.initial));
  EXPECT_EQ(object["plan"], matrix(e.plan));
  EXPECT_EQ(object["iterations"], double(e.iterations));
  EXPECT_EQ(object["cost"], double(e.cost));
  EXPECT_EQ(object["costs"], matrix(e.problem.costs));
  EXPECT_EQ(object["capacities"], list(e.problem.capacities));
  EXPECT_EQ(object["demands"], list(e.problem.demands));
  EXPECT_EQ(object["initialCost"], double(costOf(e.problem, e.initial)));
  EXPECT_EQ(object["balanced"], true);
  EXPECT_EQ(object["exactPasses"], 1);
  const QJsonObject potentials = object["potentials"].toObject();
  EXPECT_EQ(potentials["u"], list({0, -1}));
  EXPECT_EQ(potentials["v"], list({1, 8, 3, 1}));
  EXPECT_EQ(potentials["epsilon"], matrix({{1, 2}}));
  EXPECT_EQ(object["alternative_optima"], QJsonArray());
}

struct WideCase {
  const char* name;
  std::map<int, QByteArray> lines;
  const char* cost;         // the exact digits of the cost
  const char* initialCost;  // and of the initial cost
  bool balanced;
};

void PrintTo(const WideCase& c, std::ostream* os)
{
  *os << c.name;
}

class WideCosts : public testing::TestWithParam<WideCase> {};

// A cost beyond 2^53 stays a number, which a parser reads as the nearest
// double, and comes once more as its digits, exact; one within 2^53 comes
// only as a number, exact.
TEST_P(WideCosts, AreAlsoGivenAsTheirExactDigits)
{
  const WideCase& c = GetParam();
  const RunResult result = run({json, QStringLiteral("-")}, problemFile(c.lines));
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const QJsonObject object = parsedObject(result.out);
  for (const auto& [field, digits] : {std::pair{"cost", c.cost}, std::pair{"initialCost", c.initialCost}}) {
    const QString text = QString::fromLatin1(field) + QStringLiteral("Text");
    const qint64 exact = QByteArray(digits).toLongLong();
    EXPECT_EQ(object[field].toDouble(), double(exact)) << field;
    if (exact > (qint64(1) << 53) || exact < -(qint64(1) << 53)) {
      EXPECT_EQ(object[text].toString().toStdString(), digits) << field;
    } else {
      EXPECT_FALSE(object.contains(text)) << field;
      EXPECT_EQ(qint64(object[field].toDouble()), exact) << field;
    }
  }
  EXPECT_FALSE(object.contains(QStringLiteral("iterationsText")));
  EXPECT_FALSE(object.contains(QStringLiteral("exactPassesText")));
  EXPECT_EQ(object["balanced"], c.balanced);
}

INSTANTIATE_TEST_SUITE_P(All, WideCosts,
                         testing::Values(WideCase{"Largest", problem({{2147483647}}, {2147483647}, {2147483647}),
                                                  "4611686014132420609", "4611686014132420609", true},
                                         WideCase{"Smallest", problem({{-2147483647 - 1}}, {2147483647}, {2147483647}),
                                                  "-4611686016279904256", "-4611686016279904256", true},
                                         // 2^53 exactly, and the exact pass sends the shortfall
                                         // where it costs less.
                                         WideCase{"TwoTo53", problem({{1 << 30, 1}}, {1 << 23}, {1 << 23, 1 << 23}),
                                                  "8388608", "9007199254740992", false},
                                         WideCase{"JustBeyond", problem({{1 << 30, 1}}, {(1 << 23) + 1}, {1 << 23, 1}),
                                                  "9007199254740993", "9007199254740993", true}),
                         [](const testing::TestParamInfo<WideCase>& info) { return std::string(info.param.name); });

// Several files are solved in turn: each plain or --steps output as it is
// alone, headed by its name, a blank line between two; each --json object on
// a line of its own with the file's name.
TEST(SeveralFiles, HeadEachPlainOutputWithItsName)
{
  QByteArray bytes;
  ASSERT_NO_FATAL_FAILURE(readExample("exact-passes.zd", bytes));
  const QString first = example("loop6-ties.zd");
  const QString second = example("rectangle.zd");
  for (const char* format : {"", "--steps"}) {
    QStringList options;
    if (*format)
      options << QString::fromLatin1(format);
    const RunResult result = run(options + QStringList{first, second, QStringLiteral("-")}, bytes);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "==> " + first.toStdString() + " <==\n" + run(options + QStringList{first}).out + "\n==> " +
                              second.toStdString() + " <==\n" + run(options + QStringList{second}).out +
                              "\n==> - <==\n" + run(options + QStringList{QStringLiteral("-")}, bytes).out)
        << format;
    EXPECT_EQ(result.err, "");
  }
}

TEST(SeveralFiles, GiveOneJsonObjectALineWithTheFile)
{
  const QStringList files{example("loop6-ties.zd"), example("many-passes.zd"), example("rectangle.zd")};
  const RunResult result = run(QStringList{json} + files);
  EXPECT_EQ(result.exitCode, 0) << result.err;
  const std::vector<std::string> lines = linesOf(result.out);
  ASSERT_EQ(lines.size(), size_t(files.size()));
  for (qsizetype k = 0; k < files.size(); ++k) {
    QJsonObject object = parsedObject(lines[size_t(k)]);
    EXPECT_EQ(object.take(QStringLiteral("file")).toString(), files[k]);
    EXPECT_EQ(object, parsedObject(run({json, files[k]}).out)) << files[k].toStdString();
    // The object of the file alone, with the file's field added at its end.
    const std::string alone = run({json, files[k]}).out;
    EXPECT_EQ(lines[size_t(k)] + '\n',
              alone.substr(0, alone.size() - 2) + R"(,"file":")" + files[k].toStdString() + "\"}\n");
  }
  EXPECT_EQ(result.err, "");
}

// A file whose name is no UTF-8 is named by escapes that give back its bytes:
// Python reads them, and os.fsencode turns them into the name.
TEST(SeveralFiles, NameAFileInAnyEncoding)
{
  QTemporaryDir dir;
  QByteArray bytes;
  ASSERT_NO_FATAL_FAILURE(readExample("rectangle.zd", bytes));
  const QByteArray name = "\xB9\\\"\n.zd";
  const int fd = ::open((QFile::encodeName(dir.path()) + '/' + name).constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, bytes.constData(), size_t(bytes.size())), bytes.size());
  ::close(fd);

  // The shell makes the name's bytes, since a QProcess argument is a Unicode
  // text.
  const RunResult result =
      runProgram(QStringLiteral("/bin/sh"),
                 {QStringLiteral("-c"),
                  QStringLiteral(
                      "n=$(printf '\\271\\\\\"\\n.zd') && \"$0\" --json - \"$n\" <\"$n\" | \"$1\" -c \"$2\""),
                  QStringLiteral(TRANSPORT_SOLVE), QStringLiteral(PYTHON3),
                  QStringLiteral("import json, os, sys\n"
                                 "for line in sys.stdin: print(os.fsencode(json.loads(line)['file']).hex())")},
                 {}, [&](QProcess& p) { p.setWorkingDirectory(dir.path()); });
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out, QByteArray("-").toHex().toStdString() + "\n" + name.toHex().toStdString() + "\n");
  EXPECT_EQ(result.err, "");
}

struct Mixture {
  const char* name;
  std::vector<const char*> files;  // examples/ names; "refused" and "missing" stand for such files
  int exitCode;
  size_t solved;
};

void PrintTo(const Mixture& m, std::ostream* os)
{
  *os << m.name;
}

class SeveralFilesExit : public testing::TestWithParam<Mixture> {};

// The exit status is the worst of the files', each refused or unreadable
// file is reported in its turn, and the others are solved.
TEST_P(SeveralFilesExit, WithTheWorstStatusOfTheFiles)
{
  QTemporaryDir dir;
  const QString refused = dir.filePath(QStringLiteral("refused.zd"));
  writeFile(refused, problemFile(changed(small, {{15, "12a"}})));
  const QString missing = dir.filePath(QStringLiteral("missing.zd"));
  QStringList arguments{json};
  std::string err;
  for (const char* file : GetParam().files) {
    const std::string_view name = file;
    if (name == "refused") {
      arguments << refused;
      err += "transport-solve: " + refused.toStdString() + ":15: '12a' is not a valid integer value.\n";
    } else if (name == "missing") {
      arguments << missing;
      err += "transport-solve: " + missing.toStdString() + ": File not found.\n";
    } else
      arguments << example(file);
  }
  const RunResult result = run(arguments);
  EXPECT_EQ(result.exitCode, GetParam().exitCode);
  EXPECT_EQ(result.err, err);
  EXPECT_EQ(linesOf(result.out).size(), GetParam().solved);
  for (const std::string& line : linesOf(result.out))
    EXPECT_TRUE(parsedObject(line).contains(QStringLiteral("file")));
}

INSTANTIATE_TEST_SUITE_P(All, SeveralFilesExit,
                         testing::Values(Mixture{"AllSolved", {"rectangle.zd", "loop6-ties.zd"}, 0, 2},
                                         Mixture{"OneRefused", {"rectangle.zd", "refused", "loop6-ties.zd"}, 1, 2},
                                         Mixture{"RefusedAndMissing", {"refused", "missing"}, 2, 0},
                                         Mixture{"MissingFirst", {"missing", "refused", "rectangle.zd"}, 2, 1},
                                         Mixture{"TheSameTwice", {"refused", "refused"}, 1, 0}),
                         [](const testing::TestParamInfo<Mixture>& info) { return std::string(info.param.name); });

TEST(FileError, ShowsTheMessageAndExits2)
{
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::pair<QString, std::string> cases[] = {{dir.filePath(QStringLiteral("none.zd")), "File not found.\n"},
                                                   {dir.filePath(QStringLiteral("none/x.zd")), "Invalid filename.\n"},
                                                   {dir.path(), "File access denied.\n"}};
  for (const auto& [path, shown] : cases) {
    const RunResult result = run({path});
    EXPECT_EQ(result.exitCode, 2) << shown;
    EXPECT_EQ(result.err, "transport-solve: " + path.toStdString() + ": " + shown);
    EXPECT_EQ(result.out, "");
  }
}

// The limit on input that the README states.
constexpr qsizetype inputLimit = qsizetype(1) << 20;

const std::string tooLarge = ": File too large: more than 1 MiB.\n";

// The file of the small problem, filled up to size bytes after its 122 lines.
QByteArray paddedTo(qsizetype size)
{
  // The small problem has 122 lines of one character plus CR LF, 366 bytes, so filling up to the
  // limit of 1,048,576 adds 1,048,210. size must not be below 366.
  const QByteArray bytes = problemFile(small);
  return bytes + QByteArray(size - bytes.size(), 'x');
}

// Makes a setUp for run. The inner lambda holds its own copy of path, so it stays valid after the
// outer call returns.
const auto inputFrom = [](const QString& path) { return [path](QProcess& p) { p.setStandardInputFile(path); }; };

TEST(InputLimit, EndlessOrOversizedInputIsRefusedAtTheLimit)
{
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString big = dir.filePath(QStringLiteral("big.zd"));
  writeFile(big, paddedTo(inputLimit + 1));
  const QString fifo = dir.filePath(QStringLiteral("fifo"));
  ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  // Writes zeros into the FIFO until its reader has gone.
  QProcess writer;
  writer.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("exec cat /dev/zero >\"$0\""), fifo});

  struct {
    const char* name;
    QString file;
    RunResult result;
  } const cases[] = {{"/dev/zero", QStringLiteral("/dev/zero"), run({QStringLiteral("/dev/zero")})},
                     {"standard input from /dev/zero", QStringLiteral("-"),
                      run({QStringLiteral("-")}, {}, inputFrom(QStringLiteral("/dev/zero")))},
                     {"oversized file", big, run({QStringLiteral("--json"), big})},
                     {"oversized standard input", QStringLiteral("-"),
                      run({QStringLiteral("-")}, paddedTo(inputLimit + 1))},
                     {"endless FIFO", fifo, run({fifo})}};
  for (const auto& [name, file, result] : cases) {
    EXPECT_EQ(result.exitCode, 2) << name;
    EXPECT_EQ(result.err, "transport-solve: " + file.toStdString() + tooLarge) << name;
    EXPECT_EQ(result.out, "") << name;
  }
  writer.kill();
  writer.waitForFinished();
}

TEST(InputLimit, InputOfTheLimitIsRead)
{
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("limit.zd"));
  writeFile(file, paddedTo(inputLimit));
  for (const RunResult& result : {run({file}), run({QStringLiteral("-")}, {}, inputFrom(file))}) {
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("Vrijednost funkcije cilja je: "), std::string::npos);
  }
}

QString benchProblem(const char* name)
{
  return QStringLiteral(BENCH_DIR "/manypasses/") + QString::fromLatin1(name);
}

constexpr size_t mebibyte = size_t(1) << 20;

// An output whose write is made to fail: a format and a problem file, and the
// size that the output has when it is written in full.
struct OutputCase {
  const char* format;  // "" for the plain text
  QString file;
  size_t atLeast;
  bool allPasses = false;  // every pass written out, none summarised
};

std::string nameOf(const OutputCase& c)
{
  return std::string(*c.format ? c.format : "text") + (c.allPasses ? " --all-passes " : " ") +
         QFileInfo(c.file).fileName().toStdString();
}

// Every format of a small problem, written out only by the final flush; and
// reports far larger than the 64 KiB that the output buffers, so that the
// write fails inside an output operation, with the solver still running.
const std::vector<OutputCase>& outputCases()
{
  static const std::vector<OutputCase> cases{{"", example("loop6-ties.zd"), 0},
                                             {"--json", example("loop6-ties.zd"), 0},
                                             {"--steps", example("loop6-ties.zd"), 0},
                                             {"--html", example("loop6-ties.zd"), 0},
                                             {"--html", example("many-passes.zd"), 900'000},
                                             {"--html", benchProblem("drifting-amounts-2.zd"), 2 * mebibyte, true},
                                             {"--steps", benchProblem("drifting-amounts-1.zd"), 3 * mebibyte, true}};
  return cases;
}

QStringList argumentsOf(const OutputCase& c)
{
  QStringList arguments{c.file};
  if (c.allPasses)
    arguments.prepend(QStringLiteral("--all-passes"));
  if (*c.format)
    arguments.prepend(QString::fromLatin1(c.format));
  return arguments;
}

// The large outputs are as large as the tests of failed writes take them to be.
TEST(LargeOutput, ExceedsTheOutputBuffer)
{
  for (const OutputCase& c : outputCases()) {
    if (c.atLeast == 0)
      continue;
    const RunResult result = run(argumentsOf(c));
    EXPECT_EQ(result.exitCode, 0) << nameOf(c) << result.err;
    EXPECT_GE(result.out.size(), c.atLeast) << nameOf(c);
  }
}

// The child's file size limit; the program itself ignores SIGXFSZ.
void limitFileSize(QProcess& p, rlim_t bytes)
{
  p.setChildProcessModifier([bytes] {
    const rlimit limit{bytes, bytes};
    setrlimit(RLIMIT_FSIZE, &limit);
  });
}

// setUp gets a folder of its own run for files it needs. Unlike in Refusal, shown includes the
// line end.
struct OutputFault {
  const char* name;
  std::function<void(QProcess&, const QString& folder)> setUp;
  const char* shown;
};

void PrintTo(const OutputFault& f, std::ostream* os)
{
  *os << f.name;
}

class FailedOutput : public testing::TestWithParam<OutputFault> {};

// Every format writes through the same checked path, the final flush and
// close included, and a failure in the middle of a large output is reported
// as one at its end: the message, exit code 2, no abort.
TEST_P(FailedOutput, ShowsTheMessageAndExits2)
{
  for (const OutputCase& c : outputCases()) {
    QTemporaryDir dir;
    const RunResult result = run(argumentsOf(c), {}, [&](QProcess& p) { GetParam().setUp(p, dir.path()); });
    EXPECT_EQ(result.exitCode, 2) << nameOf(c);
    EXPECT_EQ(result.err, GetParam().shown) << nameOf(c);
  }
}

INSTANTIATE_TEST_SUITE_P(All, FailedOutput,
                         testing::Values(OutputFault{"DevFull",
                                                     [](QProcess& p, const QString&) {
                                                       p.setStandardOutputFile(QStringLiteral("/dev/full"));
                                                     },
                                                     "transport-solve: write error: Disk full.\n"},
                                         OutputFault{"ClosedOutput",
                                                     [](QProcess& p, const QString&) {
                                                       p.setChildProcessModifier([] { ::close(STDOUT_FILENO); });
                                                     },
                                                     "transport-solve: write error: File not open.\n"},
                                         // A file size limit fails writes past it as a full disk does.
                                         OutputFault{"FullDisk",
                                                     [](QProcess& p, const QString& folder) {
                                                       p.setStandardOutputFile(folder + QStringLiteral("/out.txt"));
                                                       limitFileSize(p, 16);
                                                     },
                                                     "transport-solve: write error: Disk full.\n"},
                                         // A pipe whose reader has gone, with SIGPIPE ignored: EPIPE.
                                         OutputFault{"ClosedPipe",
                                                     [](QProcess& p, const QString&) {
                                                       p.setChildProcessModifier([] {
                                                         int ends[2];
                                                         if (::pipe(ends) == 0) {
                                                           ::dup2(ends[1], STDOUT_FILENO);
                                                           ::close(ends[0]);
                                                           ::close(ends[1]);
                                                         }
                                                         std::signal(SIGPIPE, SIG_IGN);
                                                       });
                                                     },
                                                     "transport-solve: write error: I/O error 32.\n"}),
                         [](const testing::TestParamInfo<OutputFault>& info) { return info.param.name; });

// A limit a mebibyte into the output: the write fails after many buffers
// have gone out. What went out stays in the file; the failure is reported.
TEST(FailedLargeOutput, StopsAtTheLimitAndShowsTheMessage)
{
  for (const OutputCase& c : outputCases()) {
    if (c.atLeast <= mebibyte)
      continue;
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out.txt"));
    const RunResult result = run(argumentsOf(c), {}, [&](QProcess& p) {
      p.setStandardOutputFile(out);
      limitFileSize(p, mebibyte);
    });
    EXPECT_EQ(result.exitCode, 2) << nameOf(c);
    EXPECT_EQ(result.err, "transport-solve: write error: Disk full.\n") << nameOf(c);
    EXPECT_EQ(QFileInfo(out).size(), qint64(mebibyte)) << nameOf(c);
  }
}

// Under a limit on the address space, the megabyte of a problem file is read
// and decoded only while memory lasts. From the smallest limit at which the
// problem is refused as usual downwards, each run either refuses it or
// reports the lack of memory with exit code 2, until the limit is too low for
// the program to start or to grow its stack; no run ends in an abort, the end
// of an uncaught exception.
TEST(OutOfMemory, IsShownAndExits2)
{
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer reserves more address space than the limit leaves";
#endif
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("megabyte.zd"));
  writeFile(file, problemFile(changed(small, {{4, QByteArray(1'000'000, '7') + "x"}})));
  const std::string at = "transport-solve: " + file.toStdString();
  const std::string refused =
      at + ":4: '7777777777777777777777777777777777777777777777777777777777777777\xE2\x80\xA6' is not a valid integer "
           "value.\n";
  // Short of memory while the file is read, while its refusal is worded, or
  // before it is reached.
  const std::string outOfMemory[] = {at + ": Out of memory.\n", at + ":4: Out of memory.\n",
                                     "transport-solve: Out of memory.\n"};
  const auto runWithin = [&file](rlim_t bytes) {
    const RunResult result = run({file}, {}, [bytes](QProcess& p) {
      p.setChildProcessModifier([bytes] {
        const rlimit limit{bytes, bytes};
        setrlimit(RLIMIT_AS, &limit);
      });
    });
    EXPECT_NE(result.signal, SIGABRT) << "limit " << bytes << ": " << result.err;
    EXPECT_EQ(result.err.find("terminate called"), std::string::npos) << "limit " << bytes << ": " << result.err;
    return result;
  };
  const auto isRefused = [&](const RunResult& result) { return result.exitCode == 1 && result.err == refused; };

  constexpr rlim_t step = 128 * 1024;
  rlim_t low = 0;
  rlim_t high = rlim_t(4) << 30;
  ASSERT_TRUE(isRefused(runWithin(high)));
  while (high - low > step) {
    const rlim_t middle = (low + high) / 2 / step * step;
    (isRefused(runWithin(middle)) ? high : low) = middle;
  }
  // Down by steps, over at most 64 MiB.
  int shown = 0;
  for (rlim_t limit = high - step; limit > step && limit + 512 * step > high; limit -= step) {
    const RunResult result = runWithin(limit);
    if (isRefused(result))
      continue;
    if (std::find(std::begin(outOfMemory), std::end(outOfMemory), result.err) == std::end(outOfMemory))
      break;
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.out, "");
    ++shown;
  }
  EXPECT_GT(shown, 0);
}

// The name's bytes reach the system as given: 0xB9 is no UTF-8.
TEST(FileName, NotInUtf8Opens)
{
  QTemporaryDir dir;
  const QByteArray name = QFile::encodeName(dir.path()) + "/\xB9.zd";
  QByteArray bytes;
  ASSERT_NO_FATAL_FAILURE(readExample("rectangle.zd", bytes));
  const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, bytes.constData(), size_t(bytes.size())), bytes.size());
  ::close(fd);

  // The shell makes the byte, since a QProcess argument is a Unicode text.
  const RunResult result =
      runProgram(QStringLiteral("/bin/sh"),
                 {QStringLiteral("-c"), QStringLiteral("exec \"$0\" --json \"$(printf '\\271.zd')\""),
                  QStringLiteral(TRANSPORT_SOLVE)},
                 {}, [&](QProcess& p) { p.setWorkingDirectory(dir.path()); });
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out, run({QStringLiteral("--json"), example("rectangle.zd")}).out);
}

// Long solves are summarised in --steps and --html; --all-passes writes every
// pass. These read the walk through the passes back and compare the two.

QString dataProblem(const char* name)
{
  return QStringLiteral(DATA_DIR "/") + QString::fromLatin1(name);
}

// A top-level entry of a walk: a pass, a run of repeated passes, or a summary.
struct WalkEntry {
  int64_t first = 0;
  int64_t last = 0;
  bool summary = false;
  std::optional<int64_t> costBefore;  // as a summary gives it
  std::optional<int64_t> costAfter;   // none for the pass that finds no move
};

// The entries of a --steps walk, up to the optimal plan.
std::vector<WalkEntry> walkEntries(const std::string& out)
{
  static const std::regex pass(R"(^Prolaz (\d+): .*)");
  static const std::regex passes(R"(^Prolazi (\d+) do (\d+): (.*))");
  static const std::regex costs(R"(vrijednost funkcije cilja (-?\d+) prije, (-?\d+) poslije$)");
  static const std::regex moveCost(R"(^  vrijednost .*, vrijednost funkcije cilja (-?\d+)$)");
  static const std::regex runCost(R"(^  nakon ponavljanja vrijednost funkcije cilja (-?\d+)$)");
  std::vector<WalkEntry> entries;
  std::smatch m;
  for (const std::string& line : linesOf(out)) {
    if (line == "Optimalno rjesenje")
      break;
    if (std::regex_match(line, m, pass)) {
      entries.push_back({.first = std::stoll(m[1]), .last = std::stoll(m[1]), .costBefore = {}, .costAfter = {}});
    } else if (std::regex_match(line, m, passes)) {
      WalkEntry entry{.first = std::stoll(m[1]), .last = std::stoll(m[2]), .costBefore = {}, .costAfter = {}};
      const std::string rest = m[3];
      if (std::regex_search(rest, m, costs)) {
        entry.summary = true;
        entry.costBefore = std::stoll(m[1]);
        entry.costAfter = std::stoll(m[2]);
      }
      entries.push_back(entry);
    } else if (!entries.empty() && (std::regex_match(line, m, moveCost) || std::regex_match(line, m, runCost))) {
      entries.back().costAfter = std::stoll(m[1]);
    }
  }
  return entries;
}

std::string fieldOf(const std::string& json, const std::string& name)
{
  const size_t at = json.find("\"" + name + "\":");
  if (at == std::string::npos)
    return {};
  const size_t begin = at + name.size() + 3;
  return json.substr(begin, json.find_first_of(",}", begin) - begin);
}

// The entries cover the passes 1 to `passes`, each once and in order.
void expectEveryPassOnce(const std::vector<WalkEntry>& entries, int64_t passes, const std::string& name)
{
  int64_t next = 1;
  for (const WalkEntry& entry : entries) {
    ASSERT_EQ(entry.first, next) << name;
    ASSERT_LE(entry.first, entry.last) << name;
    next = entry.last + 1;
  }
  EXPECT_EQ(next, passes + 1) << name;
}

struct BoundedCase {
  const char* name;
  QString file;
};

void PrintTo(const BoundedCase& c, std::ostream* os)
{
  *os << c.name;
}

class BoundedReport : public testing::TestWithParam<BoundedCase> {};

// However many passes a solve takes, --steps and --html stay a few megabytes
// and end with the plan, the count and the cost of the solve.
TEST_P(BoundedReport, StaysUnderTenMegabytes)
{
  const QString file = GetParam().file;
  const RunResult json = run({QStringLiteral("--json"), file});
  ASSERT_EQ(json.exitCode, 0) << json.err;
  const std::string ending = "Broj iteracija : " + fieldOf(json.out, "iterations") + "\n" +
                             "Vrijednost funkcije cilja je: " + fieldOf(json.out, "cost") + "\n";
  const RunResult steps = run({QStringLiteral("--steps"), file});
  EXPECT_EQ(steps.exitCode, 0) << steps.err;
  EXPECT_LT(steps.out.size(), 10 * mebibyte);
  EXPECT_TRUE(steps.out.ends_with(ending))
      << steps.out.substr(steps.out.size() - std::min<size_t>(400, steps.out.size()));
  expectEveryPassOnce(walkEntries(steps.out), std::stoll(fieldOf(json.out, "iterations")), GetParam().name);
  const RunResult html = run({QStringLiteral("--html"), file});
  EXPECT_EQ(html.exitCode, 0) << html.err;
  EXPECT_LT(html.out.size(), 10 * mebibyte);
  EXPECT_NE(html.out.find("Broj iteracija : " + fieldOf(json.out, "iterations") + "</p>"), std::string::npos);
  EXPECT_TRUE(html.out.ends_with("</html>\n"));
}

INSTANTIATE_TEST_SUITE_P(Long, BoundedReport,
                         testing::Values(BoundedCase{"NestedDrift", dataProblem("nested-drift.zd")},
                                         BoundedCase{"DriftingAmounts1", benchProblem("drifting-amounts-1.zd")},
                                         BoundedCase{"DriftingAmounts3", benchProblem("drifting-amounts-3.zd")},
                                         BoundedCase{"NestedRuns", benchProblem("nested-runs.zd")},
                                         BoundedCase{"HundredsOfMillions", benchProblem("hundreds-of-millions.zd")}),
                         [](const testing::TestParamInfo<BoundedCase>& info) { return info.param.name; });

class SummarisedWalk : public testing::TestWithParam<BoundedCase> {};

// Each summary gives the passes and the costs that the walk of every pass
// shows for them; the passes shown in full are those of the whole walk, and
// the walk of every pass summarises nothing.
TEST_P(SummarisedWalk, AgreesWithEveryPass)
{
  const QString file = GetParam().file;
  const RunResult json = run({QStringLiteral("--json"), file});
  const int64_t passes = std::stoll(fieldOf(json.out, "iterations"));
  const int64_t initialCost = std::stoll(fieldOf(json.out, "initialCost"));
  const RunResult bounded = run({QStringLiteral("--steps"), file});
  const RunResult full = run({QStringLiteral("--all-passes"), QStringLiteral("--steps"), file});
  ASSERT_EQ(bounded.exitCode, 0) << bounded.err;
  ASSERT_EQ(full.exitCode, 0) << full.err;
  EXPECT_LT(bounded.out.size(), full.out.size());
  EXPECT_EQ(full.out.find("sažeto"), std::string::npos);

  const std::vector<WalkEntry> all = walkEntries(full.out);
  expectEveryPassOnce(all, passes, "all passes");
  // The cost after each pass that ends an entry of the whole walk.
  std::map<int64_t, int64_t> costAfter{{0, initialCost}};
  for (const WalkEntry& entry : all)
    costAfter[entry.last] = entry.costAfter ? *entry.costAfter : costAfter.rbegin()->second;

  const std::vector<WalkEntry> shown = walkEntries(bounded.out);
  expectEveryPassOnce(shown, passes, "summarised");
  int summaries = 0;
  for (const WalkEntry& entry : shown) {
    if (!entry.summary)
      continue;
    ++summaries;
    ASSERT_TRUE(costAfter.contains(entry.first - 1)) << entry.first;
    ASSERT_TRUE(costAfter.contains(entry.last)) << entry.last;
    EXPECT_EQ(entry.costBefore, costAfter[entry.first - 1]) << entry.first;
    EXPECT_EQ(entry.costAfter, costAfter[entry.last]) << entry.last;
  }
  EXPECT_GT(summaries, 0);

  // Up to the first summary both walks are the same text, and so are the
  // final plans after them.
  const size_t firstSummary = bounded.out.find("sažeto");
  const size_t lineStart = bounded.out.rfind('\n', firstSummary) + 1;
  EXPECT_EQ(full.out.substr(0, lineStart), bounded.out.substr(0, lineStart));
  const size_t finalPlan = bounded.out.find("Optimalno rjesenje\n");
  EXPECT_TRUE(full.out.ends_with(bounded.out.substr(finalPlan)));
}

INSTANTIATE_TEST_SUITE_P(Medium, SummarisedWalk,
                         testing::Values(BoundedCase{"DriftingAmounts2", benchProblem("drifting-amounts-2.zd")},
                                         BoundedCase{"NestedRuns", benchProblem("nested-runs.zd")}),
                         [](const testing::TestParamInfo<BoundedCase>& info) { return info.param.name; });

// A summary line: the passes, their number and the costs before and after,
// and the exact passes after the pass that finds no move.
TEST(SummarisedWalk, NamesThePassesTheirNumberAndTheCosts)
{
  const RunResult result = run({QStringLiteral("--steps"), benchProblem("drifting-amounts-2.zd")});
  EXPECT_NE(result.out.find("\nProlazi 16392 do 16395: sažeto, 4 prolaza, vrijednost funkcije cilja -5689563395 "
                            "prije, -5689570025 poslije\n"),
            std::string::npos)
      << result.out;
  EXPECT_NE(result.out.find("\nProlazi 16396 do 17541: period od 2 prolaza ponovljen 573 puta (sažeto), "
                            "vrijednost funkcije cilja -5689570025 prije, -5692723817 poslije\n"),
            std::string::npos)
      << result.out;
  EXPECT_NE(result.out.find("\nProlaz 17544: nijedan potez ne snižava vrijednost funkcije cilja\n"
                            "Prolazi 17545 do 17546: sažeto, 2 tačna prolaza, vrijednost funkcije cilja "
                            "-5692727582 prije, -5692728104 poslije\n"
                            "Tačni prolazi: nema više negativnog ciklusa, plan je najjeftiniji\n"),
            std::string::npos)
      << result.out;
}

// The report's summaries are those of the walk, and --all-passes gives the
// report every pass.
TEST(SummarisedReport, SummarisesAsTheWalkAndAllPassesShowsEveryPass)
{
  const QString file = benchProblem("drifting-amounts-2.zd");
  const std::string steps = run({QStringLiteral("--steps"), file}).out;
  const std::string html = run({QStringLiteral("--html"), file}).out;
  const std::string full = run({QStringLiteral("--html"), QStringLiteral("--all-passes"), file}).out;
  EXPECT_NE(html.find("<section class=\"block summary\""), std::string::npos);
  EXPECT_EQ(full.find("<section class=\"block summary\""), std::string::npos);
  for (const WalkEntry& entry : walkEntries(steps)) {
    if (!entry.summary)
      continue;
    const std::string head = "<h3>Prolazi " + std::to_string(entry.first) + "–" + std::to_string(entry.last) + ": ";
    const size_t at = html.find(head);
    ASSERT_NE(at, std::string::npos) << head;
    // The report writes a negative number with the minus sign U+2212.
    const auto number = [](int64_t value) {
      const std::string digits = std::to_string(value);
      return value < 0 ? "\u2212" + digits.substr(1) : digits;
    };
    const std::string costs =
        " je " + number(*entry.costBefore) + ", poslije njih <strong>" + number(*entry.costAfter) + "</strong>.";
    EXPECT_EQ(html.find(costs, at), html.find("</section>", at) - costs.size() - 5) << costs;
  }
  for (int64_t pass : {1, 16392, 17544, 17546})
    EXPECT_NE(full.find("id=\"prolaz-" + std::to_string(pass) + "\""), std::string::npos) << pass;
  EXPECT_EQ(html.find("id=\"prolaz-16392\""), std::string::npos);
  EXPECT_NE(html.find("id=\"prolaz-17544\""), std::string::npos);
  EXPECT_NE(html.find("Broj iteracija : 17546</p>"), std::string::npos);
}

// The count of passes of a long solve goes to standard error only when that
// is a terminal; these give the program the slave of a pseudo-terminal.

// What the program wrote on the terminal that its standard error was, its
// standard output going to /dev/null.
struct TerminalRun {
  int exitCode = -1;
  std::string terminal;
};

TerminalRun runOnATerminal(const QStringList& arguments)
{
  int master = -1;
  int slave = -1;
  if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0)
    return {};
  QProcess process;
  process.setStandardOutputFile(QProcess::nullDevice());
  process.setChildProcessModifier([slave] { ::dup2(slave, STDERR_FILENO); });
  process.start(QStringLiteral(TRANSPORT_SOLVE), arguments);
  process.waitForFinished(-1);
  ::close(slave);
  // The terminal keeps what was written until it is read; once the slave is
  // closed a read of the master ends with EIO.
  std::string written;
  char buffer[4096];
  ::fcntl(master, F_SETFL, O_NONBLOCK);
  for (ssize_t n; (n = ::read(master, buffer, sizeof buffer)) > 0;)
    written.append(buffer, size_t(n));
  ::close(master);
  return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, written};
}

// A quick solve on a terminal writes nothing there; a long one, if it runs
// long enough to show its count, shows only the count, rewritten in place
// and growing, and clears it at the end.
TEST(ProgressOnATerminal, ShowsOnlyTheCountAndClearsIt)
{
  const TerminalRun quick = runOnATerminal({QStringLiteral("--steps"), example("loop6-ties.zd")});
  EXPECT_EQ(quick.exitCode, 0);
  EXPECT_EQ(quick.terminal, "");

  const TerminalRun slow =
      runOnATerminal({QStringLiteral("--html"), QStringLiteral("--all-passes"), benchProblem("drifting-amounts-3.zd")});
  EXPECT_EQ(slow.exitCode, 0);
  static const std::regex shown(R"(((\rRacunam \.\.\. \d+ prolaza *)+)(\r *\r))");
  std::smatch m;
  if (!slow.terminal.empty()) {
    ASSERT_TRUE(std::regex_match(slow.terminal, m, shown)) << slow.terminal;
    const std::string lines = m[1];
    EXPECT_EQ(size_t(m[3].length()), lines.size() - lines.rfind('\r') + 1);
    int64_t last = 0;
    static const std::regex count(R"(\.\.\. (\d+) prolaza)");
    for (auto it = std::sregex_iterator(lines.begin(), lines.end(), count); it != std::sregex_iterator(); ++it) {
      const int64_t passes = std::stoll((*it)[1]);
      EXPECT_GT(passes, last);
      EXPECT_LE(passes, 117612);
      last = passes;
    }
  }
}

// Where standard error is no terminal nothing but messages goes there, in
// every format.
TEST(ProgressOnATerminal, NothingWhenStandardErrorIsNoTerminal)
{
  for (const char* format : {"--steps", "--html", "--json"}) {
    const RunResult result =
        run({QString::fromLatin1(format), QStringLiteral("--all-passes"), benchProblem("drifting-amounts-3.zd")});
    EXPECT_EQ(result.exitCode, 0) << format;
    EXPECT_EQ(result.err, "") << format;
  }
}

}  // namespace
