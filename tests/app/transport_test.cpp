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

namespace {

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
  const TProblemTexts texts = ReadProblemFile(path);
  return QStringList(texts.begin(), texts.end());
}

// The error box that "Otvori ..." shows for this file.
QString openErrorBox(const QString& path)
{
  try {
    ReadProblemFile(path);
  } catch (const EInOutError& error) {
    return QString::fromStdString(ErrorBoxText(error.what()));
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

struct TUsageCase {
  const char* name;
  QStringList arguments;
};

void PrintTo(const TUsageCase& c, std::ostream* os)
{
  *os << c.arguments.join(u' ').toStdString();
}

class UsageError : public testing::TestWithParam<TUsageCase> {};

TEST_P(UsageError, PrintsTheUsageAndExits2WithoutAWindow)
{
  const TRun result = run(GetParam().arguments);
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_NE(result.err.find("Upotreba: transport [DATOTEKA]\n"), std::string::npos) << result.err;
  EXPECT_EQ(result.out, "");
}

INSTANTIATE_TEST_SUITE_P(All, UsageError,
                         testing::Values(TUsageCase{"TwoFiles", {QStringLiteral("a.zd"), QStringLiteral("b.zd")}},
                                         TUsageCase{"UnknownOption", {QStringLiteral("--verbose")}},
                                         TUsageCase{"UnknownShortOption",
                                                    {QStringLiteral("-x"), QStringLiteral("a.zd")}}),
                         [](const testing::TestParamInfo<TUsageCase>& info) { return std::string(info.param.name); });

TEST(Information, HelpAndVersionNeedNoDisplay)
{
  const TRun help = run({QStringLiteral("--help")}, false);
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_EQ(help.out.rfind("Upotreba: transport [DATOTEKA]\n", 0), 0u) << help.out;
  const TRun version = run({QStringLiteral("--version")}, false);
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out, "transport " TRANSPORT_VERSION "\n");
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

// A copy of an example in a folder of the test's own, so that a save that the
// window proposes over the opened file never reaches examples/.
QString copyOfExample(const QTemporaryDir& dir, const char* name)
{
  const QString copy = dir.filePath(QString::fromLatin1(name));
  QFile::copy(QStringLiteral(EXAMPLES_DIR "/") + QString::fromLatin1(name), copy);
  return copy;
}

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

class SaveUnderAFileSizeLimit : public testing::TestWithParam<TSaveCase> {};

// The window opens a problem, then saves it through "Snimi ..." and its
// dialog. Past a file size limit the save fails as on a full disk: the error
// box shows it, and the window lives on with every entry until it is closed.
TEST_P(SaveUnderAFileSizeLimit, ShowsTheErrorBoxAndKeepsTheEntries)
{
  const TSaveCase& c = GetParam();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString opened = copyOfExample(dir, "rectangle.zd");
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
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.boxes, c.boxes);
  EXPECT_EQ(result.fields, openedTexts(opened));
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

class UncaughtError : public testing::TestWithParam<TThrowCase> {};

// An error that leaves an event handler uncaught, as std::bad_alloc from a
// large file under a memory limit would, is shown in the error box; the
// window and its entries stay.
TEST_P(UncaughtError, ShowsTheErrorBoxAndKeepsTheWindow)
{
  const TThrowCase& c = GetParam();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString opened = copyOfExample(dir, "loop6-ties.zd");
  const TRun result = run({opened}, true, [&](QProcess& p) {
    setEnvironment(p, QStringLiteral("TRANSPORT_PROBE_THROW"), QString::fromLatin1(c.thrown));
  });
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.boxes, QStringList{QString::fromLatin1(c.shown)});
  EXPECT_EQ(result.fields, openedTexts(opened));
}

INSTANTIATE_TEST_SUITE_P(All, UncaughtError,
                         testing::Values(TThrowCase{"OutOfMemory", "bad_alloc", "Out of memory."},
                                         TThrowCase{"OtherError", "Nije uspjelo", "Nije uspjelo."}),
                         [](const testing::TestParamInfo<TThrowCase>& info) { return std::string(info.param.name); });

}  // namespace
