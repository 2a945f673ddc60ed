// Starts the real window program under the offscreen platform. Its probe plugin
// (probe.cpp) reports any message box and the texts of Edit1 ... Edit122 once
// the window waits for the user.

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include <string>

#include "files/problemfile.h"
#include "solver/conversion.h"
#include "support/textprinter.h"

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
TRun run(const QStringList& arguments, bool display = true)
{
  QProcess process;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("QT_PLUGIN_PATH"), QStringLiteral(PROBE_PLUGINS));
  // Without the display variables and a platform choice inherited from the caller, Qt is told of
  // no screen, so the program has to answer before it needs one.
  if (!display) {
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
  }
  process.setProcessEnvironment(environment);
  const QStringList qtOptions{QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("-plugin"),
                              QStringLiteral("transportprobe")};
  process.start(QStringLiteral(TRANSPORT), display ? qtOptions + arguments : arguments);
  // A failed start, a crash or a run of over 60 seconds gives the default result, whose exit code
  // -1 no test expects.
  if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
    return {};
  TRun result{process.exitCode(),
              {},
              {},
              process.readAllStandardOutput().toStdString(),
              process.readAllStandardError().toStdString()};
  // An empty field is printed as "Edit5: ", which is no empty part, so it keeps its place in
  // fields.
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
  // Empty means that the file was read, which the caller must rule out before it compares boxes.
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

struct TUsageCase {
  const char* name;
  QStringList arguments;
};

void PrintTo(const TUsageCase& c, std::ostream* os)
{
  *os << c.arguments.join(u' ').toStdString();
}

class UsageError : public testing::TestWithParam<TUsageCase> {};

// The probe is loaded here too and prints the fields once a window waits for input, so an empty
// standard output shows that no window got that far.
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
  // rfind from position 0 matches at the very start or not at all, so nothing may come before the
  // usage.
  EXPECT_EQ(help.out.rfind("Upotreba: transport [DATOTEKA]\n", 0), 0u) << help.out;
  const TRun version = run({QStringLiteral("--version")}, false);
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out, "transport " TRANSPORT_VERSION "\n");
}

}  // namespace
