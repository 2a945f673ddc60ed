// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Starts the real window program under the offscreen platform. Its probe plugin
// (probe.cpp) reports any message box and the texts of Edit1 ... Edit122 once
// the window waits for the user.

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <functional>
#include <string>
#include <sys/resource.h>

#include "files/problemfile.h"
#include "solver/conversion.h"
#include "support/textprinter.h"
#include "support/versiontext.h"

namespace {

// Checks the window program from outside, as one child process per run. The run helper gathers the
// exit code and both streams, then sorts the probe's lines by prefix into boxes and fields. The
// expected texts come from ReadProblemFile called in the test process, so the window is compared
// with what the reader itself gives for the same file. The tests of usage, help and version look
// at the raw streams instead.
struct TRun {
  int exitCode = -1;
  QStringList boxes;   // the texts of the message boxes, in order
  QStringList fields;  // the texts of Edit1 ... Edit122
  std::string out;
  std::string err;
};

// Runs the program with Qt's options for the offscreen platform and the probe
// in front of the given arguments; display says whether the window may start.
// setUp sets the process up further before it starts.
TRun run(const QStringList& arguments, bool display = true, const std::function<void(QProcess&)>& setUp = {})
{
  QProcess process;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("QT_PLUGIN_PATH"), QStringLiteral(PROBE_PLUGINS));
  if (!display) {
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
  }
  process.setProcessEnvironment(environment);
  if (setUp)
    setUp(process);
  const QStringList qtOptions{QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("-plugin"),
                              QStringLiteral("transportprobe")};
  process.start(QStringLiteral(TRANSPORT), display ? qtOptions + arguments : arguments);
  if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
    return {};
  TRun result{process.exitCode(),
              {},
              {},
              process.readAllStandardOutput().toStdString(),
              process.readAllStandardError().toStdString()};
  for (const QString& line : QString::fromStdString(result.out).split(u'\n', Qt::SkipEmptyParts)) {
    if (line.startsWith(QStringLiteral("box: ")))
      result.boxes.append(line.mid(5));
    else if (line.startsWith(QStringLiteral("Edit")))
      result.fields.append(line.section(QStringLiteral(": "), 1));
  }
  return result;
}

// What "Otvori ..." puts into Edit1 ... Edit122 for this file.
QStringList openedTexts(const QString& path)
{
  const TProblemTexts texts = readProblemFile(path);
  return QStringList(texts.begin(), texts.end());
}

// The error box that "Otvori ..." shows for this file.
QString openErrorBox(const QString& path)
{
  try {
    readProblemFile(path);
  } catch (const EInOutError& error) {
    return QString::fromStdString(errorBoxText(error.what()));
  }
  return {};
}

TEST(OpenFromTheCommandLine, FillsTheFieldsAsOpenDoes)
{
  for (const char* file : {"loop6-ties.zd", "rectangle.zd"}) {
    const QString path = QStringLiteral(EXAMPLES_DIR "/") + QString::fromLatin1(file);
    const TRun result = run({path});
    EXPECT_EQ(result.exitCode, 0) << file << result.err;
    EXPECT_EQ(result.boxes, QStringList()) << file;
    EXPECT_EQ(result.fields, openedTexts(path)) << file;
  }
}

// A missing file and a folder in place of a file both fail to open. The window must still come up
// after the box is closed, with its 122 fields empty, and quit normally.
TEST(OpenFromTheCommandLine, UnreadableFileShowsTheErrorBoxOfOpen)
{
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  for (const QString& path : {dir.filePath(QStringLiteral("none.zd")), dir.path()}) {
    const QString shown = openErrorBox(path);
    ASSERT_FALSE(shown.isEmpty()) << path.toStdString();
    const TRun result = run({path});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.boxes, QStringList{shown});
    EXPECT_EQ(result.fields, QStringList(122, QString()));
  }
}

TEST(OpenFromTheCommandLine, WithoutAFileTheWindowOpensEmpty)
{
  const TRun result = run({});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.boxes, QStringList());
  EXPECT_EQ(result.fields, QStringList(122, QString()));
}

// Arguments that Qt takes, with a value that is no file, or that "--" makes a
// file: the window opens the one file that is left, as "Otvori ..." does.
TEST(OpenFromTheCommandLine, PassesOverQtsOptionsAndTakesTheFileAfterTheEndOfOptions)
{
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("-x.zd"));
  ASSERT_TRUE(QFile::copy(QStringLiteral(EXAMPLES_DIR "/loop6-ties.zd"), path));
  const auto inDir = [&dir](QProcess& p) { p.setWorkingDirectory(dir.path()); };
  for (const QStringList& arguments :
       {QStringList{QStringLiteral("--"), QStringLiteral("-x.zd")},
        QStringList{QStringLiteral("-qwindowtitle"), QStringLiteral("t.zd"), QStringLiteral("--"),
                    QStringLiteral("-x.zd")},
        QStringList{QStringLiteral("./-x.zd"), QStringLiteral("--reverse"), QStringLiteral("-style=fusion")}}) {
    const TRun result = run(arguments, true, inDir);
    EXPECT_EQ(result.exitCode, 0) << arguments.join(u' ').toStdString() << result.err;
    EXPECT_EQ(result.boxes, QStringList()) << arguments.join(u' ').toStdString();
    EXPECT_EQ(result.fields, openedTexts(path)) << arguments.join(u' ').toStdString();
  }
}

struct TUsageCase {
  const char* name;
  QStringList arguments;
  const char* message;  // the first line; the second points to --help
};

void PrintTo(const TUsageCase& c, std::ostream* os)
{
  *os << c.arguments.join(u' ').toStdString();
}

class UsageError : public testing::TestWithParam<TUsageCase> {};

// Reported before Qt starts: with a display, and without one, where Qt would
// end the program in an abort.
TEST_P(UsageError, SaysWhatIsWrongAndExits2WithoutAWindow)
{
  for (const bool display : {true, false}) {
    const TRun result = run(GetParam().arguments, display);
    EXPECT_EQ(result.exitCode, 2) << display;
    EXPECT_EQ(result.err,
              std::string("transport: ") + GetParam().message + "\nTry 'transport --help' for more information.\n")
        << display;
    EXPECT_EQ(result.out, "") << display;
  }
}

INSTANTIATE_TEST_SUITE_P(
    All, UsageError,
    testing::Values(
        TUsageCase{"TwoFiles", {QStringLiteral("a.zd"), QStringLiteral("b.zd")}, "extra operand 'b.zd'"},
        TUsageCase{"ThreeFiles",
                   {QStringLiteral("a.zd"), QStringLiteral("--"), QStringLiteral("-b.zd"), QStringLiteral("c.zd")},
                   "extra operand '-b.zd'"},
        TUsageCase{"FilesBesideAValueOfQt",
                   {QStringLiteral("-style"), QStringLiteral("fusion"), QStringLiteral("a.zd"), QStringLiteral("b.zd")},
                   "extra operand 'b.zd'"},
        TUsageCase{"UnknownOption", {QStringLiteral("--verbose")}, "unrecognized option '--verbose'"},
        TUsageCase{"UnknownOptionAfterTheFile",
                   {QStringLiteral("a.zd"), QStringLiteral("--bogus")},
                   "unrecognized option '--bogus'"},
        TUsageCase{"UnknownShortOption", {QStringLiteral("-x"), QStringLiteral("a.zd")}, "invalid option -- 'x'"},
        TUsageCase{"ValueOfAnOption", {QStringLiteral("--help=1")}, "option '--help' doesn't allow an argument"},
        TUsageCase{"QtOptionWithoutItsValue",
                   {QStringLiteral("a.zd"), QStringLiteral("-stylesheet")},
                   "option '-stylesheet' requires an argument"}),
    [](const testing::TestParamInfo<TUsageCase>& info) { return std::string(info.param.name); });

TEST(Information, HelpAndVersionNeedNoDisplay)
{
  for (const QStringList& arguments :
       {QStringList{QStringLiteral("--help")}, QStringList{QStringLiteral("a.zd"), QStringLiteral("b.zd"),
                                                           QStringLiteral("--he"), QStringLiteral("--bogus")}}) {
    const TRun help = run(arguments, false);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.out.rfind("Upotreba: transport [DATOTEKA]\n", 0), 0u) << help.out;
    EXPECT_EQ(help.err, "");
  }
  for (const QStringList& arguments :
       {QStringList{QStringLiteral("--version")},
        QStringList{QStringLiteral("-platform"), QStringLiteral("xcb"), QStringLiteral("--vers")}}) {
    const TRun version = run(arguments, false);
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, versionText("transport", TRANSPORT_VERSION));
    EXPECT_EQ(version.err, "");
  }
}

}  // namespace

namespace {

// Adds a variable to the environment that run() gave the process.
void setEnvironment(QProcess& process, const QString& name, const QString& value)
{
  QProcessEnvironment environment = process.processEnvironment();
  environment.insert(name, value);
  process.setProcessEnvironment(environment);
}

// A test of the window on a copy of an example in a folder of the test's
// own, so that a save that the window proposes over the opened file never
// reaches examples/.
template <typename Case> class OnACopyOfAnExample : public testing::TestWithParam<Case> {
protected:
  void SetUp() override { ASSERT_TRUE(dir.isValid()); }

  QString copyOfExample(const char* name)
  {
    const QString copy = dir.filePath(QString::fromLatin1(name));
    QFile::copy(QStringLiteral(EXAMPLES_DIR "/") + QString::fromLatin1(name), copy);
    return copy;
  }

  // The window ran to its end, showed these boxes, and kept the opened
  // file's entries in its fields throughout.
  static void expectEntriesKept(const TRun& result, const QString& opened, const QStringList& boxes)
  {
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.boxes, boxes);
    EXPECT_EQ(result.fields, openedTexts(opened));
  }

  QTemporaryDir dir;
};

struct TSaveCase {
  const char* name;
  rlim_t fileSizeLimit;
  QStringList boxes;
  bool saved;
};

void PrintTo(const TSaveCase& c, std::ostream* os)
{
  *os << c.name;
}

class SaveUnderAFileSizeLimit : public OnACopyOfAnExample<TSaveCase> {};

// The window opens a problem, then saves it through "Snimi ..." and its
// dialog. Past a file size limit the save fails as on a full disk: the error
// box shows it, and the window lives on with every entry until it is closed.
TEST_P(SaveUnderAFileSizeLimit, ShowsTheErrorBoxAndKeepsTheEntries)
{
  const TSaveCase& c = GetParam();
  const QString opened = copyOfExample("rectangle.zd");
  ASSERT_GT(rlim_t(QFileInfo(opened).size()), std::min(c.fileSizeLimit, rlim_t(300)));
  const QString saved = dir.filePath(QStringLiteral("saved.zd"));
  const TRun result = run({opened}, true, [&](QProcess& p) {
    setEnvironment(p, QStringLiteral("TRANSPORT_PROBE_SAVE_AS"), saved);
    // The dialog's settings, which Qt saves as the dialog closes, go to a
    // folder of the test's own rather than to the user's, and the limit
    // cuts them short there.
    setEnvironment(p, QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    const rlim_t bytes = c.fileSizeLimit;
    p.setChildProcessModifier([bytes] {
      const rlimit limit{bytes, bytes};
      setrlimit(RLIMIT_FSIZE, &limit);
    });
  });
  expectEntriesKept(result, opened, c.boxes);
  if (c.saved) {
    EXPECT_EQ(openedTexts(saved), openedTexts(opened));
  } else {
    EXPECT_LT(QFileInfo(saved).size(), QFileInfo(opened).size());
  }
}

INSTANTIATE_TEST_SUITE_P(All, SaveUnderAFileSizeLimit,
                         testing::Values(TSaveCase{"NoLimit", RLIM_INFINITY, {}, true},
                                         TSaveCase{"BelowTheFileSize", 300, {QStringLiteral("Disk full.")}, false}),
                         [](const testing::TestParamInfo<TSaveCase>& info) { return std::string(info.param.name); });

struct TThrowCase {
  const char* name;
  const char* thrown;  // what the probe throws, see probe.cpp
  const char* shown;
};

void PrintTo(const TThrowCase& c, std::ostream* os)
{
  *os << c.name;
}

class UncaughtError : public OnACopyOfAnExample<TThrowCase> {};

// An error that leaves an event handler uncaught, as std::bad_alloc from a
// large file under a memory limit would, is shown in the error box; the
// window and its entries stay.
TEST_P(UncaughtError, ShowsTheErrorBoxAndKeepsTheWindow)
{
  const TThrowCase& c = GetParam();
  const QString opened = copyOfExample("loop6-ties.zd");
  const TRun result = run({opened}, true, [&](QProcess& p) {
    setEnvironment(p, QStringLiteral("TRANSPORT_PROBE_THROW"), QString::fromLatin1(c.thrown));
  });
  expectEntriesKept(result, opened, QStringList{QString::fromLatin1(c.shown)});
}

INSTANTIATE_TEST_SUITE_P(All, UncaughtError,
                         testing::Values(TThrowCase{"OutOfMemory", "bad_alloc", "Out of memory."},
                                         TThrowCase{"OtherError", "Nije uspjelo", "Nije uspjelo."}),
                         [](const testing::TestParamInfo<TThrowCase>& info) { return std::string(info.param.name); });

}  // namespace
