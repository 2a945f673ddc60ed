// Runs the real transport-solve binary on problem files and standard input.

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>
#include <fcntl.h>
#include <functional>
#include <map>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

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

// A problem file: 122 lines ended by CR LF, "0" unless given. Lines are
// numbered from 1 like the fields.
QByteArray problemFile(const std::map<int, QByteArray>& lines)
{
  QByteArray bytes;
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

// A 2 x 2 problem whose lines the cases change.
const std::map<int, QByteArray> small = problem({{1, 2}, {3, 4}}, {5, 5}, {4, 6});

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
    json += json.size() > 1 ? ",[" : "[";
    for (size_t j = 0; j < row.size(); ++j)
      json += (j ? "," : "") + std::to_string(row[j]);
    json += "]";
  }
  return json + "]";
}

class WorkedExample : public testing::TestWithParam<TWorkedExample> {};

TEST_P(WorkedExample, SolvesToItsPlanCountAndCost)
{
  const TWorkedExample& e = GetParam();
  const RunResult result = run({QStringLiteral("--json"), example(e.File)});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out, "{\"rows\":" + std::to_string(e.Plan.size()) +
                            ",\"columns\":" + std::to_string(e.Plan[0].size()) + ",\"initial\":" + jsonOf(e.Initial) +
                            ",\"plan\":" + jsonOf(e.Plan) + ",\"iterations\":" + std::to_string(e.Iterations) +
                            ",\"cost\":" + std::to_string(e.Cost) + "}\n");
  EXPECT_EQ(result.err, "");
}

INSTANTIATE_TEST_SUITE_P(Examples, WorkedExample, testing::ValuesIn(ExampleFiles()),
                         [](const testing::TestParamInfo<TWorkedExample>& info) {
                           return std::string(info.param.Name);
                         });

TEST(TextOutput, ShowsBothPlansTheCountAndTheCost)
{
  const RunResult result = run({example("loop6-ties.zd")});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out, "Pocetno rjesenje\n"
                        " 3 0 0\n 3 2 0\n 0 3 2\n\n"
                        "Optimalno rjesenje\n"
                        " 1 0 2\n 5 0 0\n 0 5 0\n\n"
                        "Broj iteracija : 2\n"
                        "Vrijednost funkcije cilja je: 36\n");
}

TEST(TextOutput, AlignsWideNumbersAndNegativeCosts)
{
  const RunResult result = run({QStringLiteral("-")}, problemFile(problem({{-3}}, {1000}, {1000})));
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_NE(result.out.find("Pocetno rjesenje\n 1000\n"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("Vrijednost funkcije cilja je: -3000\n"), std::string::npos) << result.out;
}

TEST(StandardInput, ReadsTheSameProblemAsTheFile)
{
  QFile file(example("rectangle.zd"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const RunResult fromFile = run({QStringLiteral("--json"), file.fileName()});
  const RunResult fromInput = run({QStringLiteral("--json"), QStringLiteral("-")}, file.readAll());
  EXPECT_EQ(fromInput.exitCode, 0) << fromInput.err;
  EXPECT_EQ(fromInput.out, fromFile.out);
}

TEST(Steps, WalksThroughEveryPass)
{
  const RunResult result = run({QStringLiteral("--steps"), example("loop6-ties.zd")});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_NE(result.out.find("Prolaz 1: petlja od 6 uglova, ulazno polje (1,3)\n"
                            "  uglovi: +(1,3) -(1,1) +(2,1) -(2,2) +(3,2) -(3,3)\n"
                            "  vrijednost -9, pomjereno 2, vrijednost funkcije cilja 36\n"
                            "Prolaz 2: nijedan potez ne snizava vrijednost funkcije cilja\n"),
            std::string::npos)
      << result.out;
  EXPECT_NE(result.out.find("Broj iteracija : 2\n"), std::string::npos) << result.out;
}

TEST(Steps, NamesRectangleMoves)
{
  const RunResult result = run({QStringLiteral("--steps"), example("rectangle.zd")});
  EXPECT_NE(result.out.find("Prolaz 1: pravougaonik, ulazno polje (1,3)\n"
                            "  uglovi: +(1,3) -(1,1) +(2,1) -(2,3)\n"
                            "  vrijednost -1, pomjereno 3, vrijednost funkcije cilja 68\n"),
            std::string::npos)
      << result.out;
}

TEST(Steps, MarksExactPasses)
{
  const RunResult result = run({QStringLiteral("--steps"), example("exact-passes.zd")});
  EXPECT_NE(result.out.find("Prolaz 1: nijedan potez ne snizava vrijednost funkcije cilja\n"
                            "Prolaz 2: tacan prolaz, negativni ciklus od 4 ugla, ulazno polje "),
            std::string::npos)
      << result.out;
  EXPECT_NE(result.out.find("vrijednost funkcije cilja 12\n"
                            "Tacni prolazi: nema vise negativnog ciklusa, plan je najjeftiniji\n"),
            std::string::npos)
      << result.out;
}

// Capacity 20 for a demand of 6: the exact pass moves the unshipped rest,
// and its cycle runs through the surplus of the sources.
TEST(Steps, NamesSlackCornersOfAnUnbalancedProblem)
{
  const RunResult result =
      run({QStringLiteral("--steps"), QStringLiteral("-")}, problemFile(problem({{1, 9}, {9, 1}}, {10, 10}, {3, 3})));
  EXPECT_NE(result.out.find(",visak)"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("Vrijednost funkcije cilja je: 6\n"), std::string::npos) << result.out;
}

// Forty million passes, nearly all of them two moves that alternate: the
// count and the cost of the passes one by one, and the runs of repeated
// periods listed once each.
TEST(Steps, ListsARepeatedRunOnceWithItsPeriod)
{
  const RunResult json = run({QStringLiteral("--json"), example("many-passes.zd")});
  EXPECT_NE(json.out.find(R"("iterations":40491017,"cost":-1256585065077})"), std::string::npos) << json.out;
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
  const char* shown;
};

void PrintTo(const Refusal& r, std::ostream* os)
{
  *os << r.name;
}

class RefusedProblem : public testing::TestWithParam<Refusal> {};

TEST_P(RefusedProblem, ShowsTheErrorBoxTextAndExits1)
{
  for (const char* format : {"", "--json"}) {
    QStringList arguments{QStringLiteral("-")};
    if (*format)
      arguments.prepend(QString::fromLatin1(format));
    const RunResult result = run(arguments, problemFile(GetParam().lines));
    EXPECT_EQ(result.exitCode, 1) << format;
    EXPECT_EQ(result.err, std::string(GetParam().shown) + "\n") << format;
    EXPECT_EQ(result.out, "") << format;
  }
}

INSTANTIATE_TEST_SUITE_P(
    All, RefusedProblem,
    testing::Values(Refusal{"BadSizeText", changed(small, {{1, "2 "}}), "'2 ' is not a valid integer value."},
                    Refusal{"NoColumns", changed(small, {{1, "0"}}), "Broj kolona mora biti od 1 do 10."},
                    Refusal{"ElevenRows", changed(small, {{2, "11"}}), "Broj redova mora biti od 1 do 10."},
                    Refusal{"BadCost", changed(small, {{15, "12a"}}), "'12a' is not a valid integer value."},
                    Refusal{"EmptyCost", changed(small, {{3, ""}}), "'' is not a valid integer value."},
                    Refusal{"CodePageText", changed(small, {{4, "\x9A"}}), "'\xC5\xA1' is not a valid integer value."},
                    Refusal{"NegativeCapacity", changed(small, {{24, "-1"}}),
                            "Kapaciteti i potrebe ne smiju biti negativni."},
                    Refusal{"CapacityTotal", changed(small, {{13, "2147483647"}}), "Ukupni kapacitet je prevelik."},
                    Refusal{"DemandTotal", changed(small, {{114, "$7FFFFFFF"}}), "Ukupne potrebe su prevelike."},
                    Refusal{"NulInCost",
                            changed(small, {{4, QByteArray("2.\0"
                                                           "5",
                                                           4)}}),
                            "'2.\\x005' is not a valid integer value."},
                    Refusal{"MegabyteCost", changed(small, {{4, QByteArray(1'000'000, '7') + "x"}}),
                            "'7777777777777777777777777777777777777777777777777777777777777777\xE2\x80\xA6' is not a "
                            "valid integer value."}),
    [](const testing::TestParamInfo<Refusal>& info) { return info.param.name; });

struct Usage {
  const char* name;
  QStringList arguments;
};

void PrintTo(const Usage& u, std::ostream* os)
{
  *os << u.arguments.join(u' ').toStdString();
}

class UsageError : public testing::TestWithParam<Usage> {};

TEST_P(UsageError, ShowsTheUsageAndExits2)
{
  const RunResult result = run(GetParam().arguments);
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_EQ(result.err.rfind("Upotreba: transport-solve", 0), 0u) << result.err;
  EXPECT_EQ(result.out, "");
}

INSTANTIATE_TEST_SUITE_P(All, UsageError,
                         testing::Values(Usage{"NoArguments", {}}, Usage{"NoFile", {QStringLiteral("--json")}},
                                         Usage{"TwoFiles", {QStringLiteral("a.zd"), QStringLiteral("b.zd")}},
                                         Usage{"UnknownOption", {QStringLiteral("--verbose"), QStringLiteral("a.zd")}},
                                         Usage{"JsonAndSteps",
                                               {QStringLiteral("--json"), QStringLiteral("--steps"),
                                                QStringLiteral("a.zd")}}),
                         [](const testing::TestParamInfo<Usage>& info) { return std::string(info.param.name); });

TEST(Information, HelpGivesTheUsageTheFormatsAndTheExitCodes)
{
  const RunResult result = run({QStringLiteral("--help")});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.out.rfind("Upotreba: transport-solve", 0), 0u) << result.out;
  for (const char* part : {"--json", "--steps", "rows, columns, initial, plan", "Izlazni kodovi"})
    EXPECT_NE(result.out.find(part), std::string::npos) << part;
  EXPECT_EQ(result.err, "");
}

TEST(Information, VersionNamesTheProgramAndItsVersion)
{
  for (const QStringList& arguments :
       {QStringList{QStringLiteral("--version")}, QStringList{QStringLiteral("--json"), QStringLiteral("--version")}}) {
    const RunResult result = run(arguments);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, "transport-solve " TRANSPORT_VERSION "\n");
    EXPECT_EQ(result.err, "");
  }
}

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
    EXPECT_EQ(result.err, shown);
    EXPECT_EQ(result.out, "");
  }
}

// The limit on input that the README states.
constexpr qsizetype inputLimit = qsizetype(1) << 20;

const std::string tooLarge = "File too large: more than 1 MiB.\n";

// The file of the small problem, filled up to size bytes after its 122 lines.
QByteArray paddedTo(qsizetype size)
{
  const QByteArray bytes = problemFile(small);
  return bytes + QByteArray(size - bytes.size(), 'x');
}

void writeFile(const QString& path, const QByteArray& bytes)
{
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  ASSERT_EQ(file.write(bytes), bytes.size());
}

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

  const std::pair<const char*, RunResult> cases[] = {
      {"/dev/zero", run({QStringLiteral("/dev/zero")})},
      {"standard input from /dev/zero", run({QStringLiteral("-")}, {}, inputFrom(QStringLiteral("/dev/zero")))},
      {"oversized file", run({QStringLiteral("--json"), big})},
      {"oversized standard input", run({QStringLiteral("-")}, paddedTo(inputLimit + 1))},
      {"endless FIFO", run({fifo})}};
  for (const auto& [name, result] : cases) {
    EXPECT_EQ(result.exitCode, 2) << name;
    EXPECT_EQ(result.err, tooLarge) << name;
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
};

std::string nameOf(const OutputCase& c)
{
  return std::string(*c.format ? c.format : "text") + ' ' + QFileInfo(c.file).fileName().toStdString();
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
                                             {"--html", benchProblem("drifting-amounts-2.zd"), 2 * mebibyte},
                                             {"--steps", benchProblem("drifting-amounts-1.zd"), 3 * mebibyte}};
  return cases;
}

QStringList argumentsOf(const OutputCase& c)
{
  QStringList arguments{c.file};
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
                                                     "Disk full.\n"},
                                         OutputFault{"ClosedOutput",
                                                     [](QProcess& p, const QString&) {
                                                       p.setChildProcessModifier([] { ::close(STDOUT_FILENO); });
                                                     },
                                                     "File not open.\n"},
                                         // A file size limit fails writes past it as a full disk does.
                                         OutputFault{"FullDisk",
                                                     [](QProcess& p, const QString& folder) {
                                                       p.setStandardOutputFile(folder + QStringLiteral("/out.txt"));
                                                       limitFileSize(p, 16);
                                                     },
                                                     "Disk full.\n"},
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
                                                     "I/O error 32.\n"}),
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
    EXPECT_EQ(result.err, "Disk full.\n") << nameOf(c);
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
  const std::string refused =
      "'7777777777777777777777777777777777777777777777777777777777777777\xE2\x80\xA6' is not a valid integer value.\n";
  const std::string outOfMemory = "Out of memory.\n";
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
    if (result.err != outOfMemory)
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
  QFile source(example("rectangle.zd"));
  ASSERT_TRUE(source.open(QIODevice::ReadOnly));
  const QByteArray bytes = source.readAll();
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
  EXPECT_EQ(result.out, run({QStringLiteral("--json"), source.fileName()}).out);
}

}  // namespace
