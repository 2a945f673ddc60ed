// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Save and Open through the window's real menu commands and file dialogs:
// what reaches the file, what comes back into the fields, and what a failed
// file operation leaves behind.

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <sys/resource.h>
#include <sys/stat.h>

#include "files/ioerror.h"
#include "support/exampletexts.h"
#include "support/testfiles.h"
#include "support/windowdriver.h"

namespace {

// ---- Problems and their files -----------------------------------------------

// The 3 x 3 worked example of the optimisation.
const TProblem& example()
{
  return loopOfSixExample().problem;
}

// Types the sizes of the example with the check box ticked, confirms them and
// types its costs, capacities and demands.
void typeExample(TWindowDriver& window)
{
  window.setText(1, "3");
  window.setText(2, "3");
  window.tick();
  window.click(1);
  for (int i = 1; i <= 3; ++i) {
    for (int j = 1; j <= 3; ++j)
      window.setText(costCellNumber(i, j), QString::number(example().costs[i - 1][j - 1]));
    window.setText(costCapacityNumber(i), QString::number(example().capacities[i - 1]));
    window.setText(costDemandNumber(i), QString::number(example().demands[i - 1]));
  }
}

// The file of the example as the window in the data-entry step saves it: its
// texts in the visible fields, "0" in all others.
QStringList exampleLines()
{
  QStringList lines(122, "0");
  lines[0] = "3";
  lines[1] = "3";
  for (int i = 1; i <= 3; ++i) {
    for (int j = 1; j <= 3; ++j)
      lines[costCellNumber(i, j) - 1] = QString::number(example().costs[i - 1][j - 1]);
    lines[costCapacityNumber(i) - 1] = QString::number(example().capacities[i - 1]);
    lines[costDemandNumber(i) - 1] = QString::number(example().demands[i - 1]);
  }
  return lines;
}

// A text distinct for every line.
QStringList distinctLines(const QString& prefix)
{
  QStringList lines;
  for (int k = 1; k <= 122; ++k)
    lines.append(prefix + QString::number(k));
  return lines;
}

QByteArray joined(const QStringList& lines, const char* end = "\r\n")
{
  QByteArray bytes;
  for (const QString& line : lines)
    bytes += line.toLatin1() + end;
  return bytes;
}

// Every file and folder below a folder, with the contents of the regular
// files; a FIFO is only named, since reading it would wait for a writer.
QMap<QString, QByteArray> contentsBelow(const QString& folder)
{
  QMap<QString, QByteArray> contents;
  QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    const QFileInfo info = it.fileInfo();
    contents[QDir(folder).relativeFilePath(path)] = info.isDir()    ? QByteArray("<folder>")
                                                    : info.isFile() ? readBytes(path)
                                                                    : QByteArray("<special>");
  }
  return contents;
}

// The texts of Edit1 ... Edit122.
QStringList inputTexts(const TWindowDriver& window)
{
  QStringList texts;
  for (int k = 1; k <= 122; ++k)
    texts.append(window.edit(k)->text());
  return texts;
}

// The whole window without the texts of Edit1 ... Edit122.
std::vector<TControlState> snapshotBesidesInput(const TWindowDriver& window)
{
  std::vector<TControlState> controls = window.snapshot();
  for (TControlState& control : controls)
    if (control.name.startsWith("Edit") && control.name.mid(4).toInt() <= 122)
      control.text.clear();
  return controls;
}

// The plan, the iteration count and the objective value the window shows.
QStringList shownSolution(const TWindowDriver& window)
{
  QStringList shown;
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j)
      shown.append(window.edit(solutionCellNumber(i, j))->text());
  return shown << window.label(28)->text() << window.label(30)->text();
}

void solve(TWindowDriver& window)
{
  window.click(2);
  window.click(3);
}

// ---- Round trip -------------------------------------------------------------

TEST(SaveOpenTest, SavedProblemOpenedAfterRestartSolvesAsTyped)
{
  QTemporaryDir dir;
  TWindowDriver window;
  typeExample(window);
  // Typed without extension: the dialog adds "zd".
  const TCommandResult saved = window.save(dir.filePath("example"));
  ASSERT_TRUE(saved.boxes.isEmpty());
  const QString path = dir.filePath("example.zd");
  EXPECT_EQ(readBytes(path), joined(exampleLines()));
  ASSERT_EQ(saved.dialogs.size(), 1);
  EXPECT_EQ(saved.dialogs[0].name, "SaveDialog1");
  EXPECT_EQ(saved.dialogs[0].defaultSuffix, "zd");
  EXPECT_EQ(saved.dialogs[0].nameFilters, QStringList{"zd (*.zd)"});
  EXPECT_TRUE(saved.dialogs[0].options.testFlag(QFileDialog::DontConfirmOverwrite));
  EXPECT_TRUE(saved.dialogs[0].options.testFlag(QFileDialog::DontUseNativeDialog));
  solve(window);
  const QStringList typedSolution = shownSolution(window);

  window.click(4);
  const TCommandResult opened = window.open(path);
  ASSERT_TRUE(opened.boxes.isEmpty());
  ASSERT_EQ(opened.dialogs.size(), 1);
  EXPECT_EQ(opened.dialogs[0].name, "OpenDialog1");
  EXPECT_EQ(opened.dialogs[0].fileMode, QFileDialog::ExistingFile);
  EXPECT_TRUE(opened.dialogs[0].options.testFlag(QFileDialog::DontUseNativeDialog));
  window.click(1);
  solve(window);
  const TWorkedExample& solved = loopOfSixExample();
  const QStringList expected = cellTextsOf(solved.plan)
                               << QString::number(solved.iterations) << QString::number(solved.cost);
  EXPECT_EQ(shownSolution(window), expected);
  EXPECT_EQ(typedSolution, expected);
}

// Forty million passes, opened and solved through the window as a user would:
// "Optimalno rjesenje" answers at once with the count of the passes one by one.
TEST(SaveOpenTest, ManyPassesProblemIsSolvedAtOnce)
{
  TWindowDriver window;
  ASSERT_TRUE(window.open(QStringLiteral(EXAMPLES_DIR "/many-passes.zd")).boxes.isEmpty());
  window.click(1);
  solve(window);
  EXPECT_EQ(window.label(28)->text(), "40491017");
  EXPECT_EQ(window.label(30)->text(), "-1256585065077");
}

// ---- Open: line rules ---------------------------------------------------------

struct TOpenCase {
  const char* name;
  QByteArray bytes;
  QStringList texts;  // of Edit1 ... Edit122 after Open
};

void PrintTo(const TOpenCase& openCase, std::ostream* out)
{
  *out << openCase.name;
}

// The given first lines, then the text up to line 122.
QStringList padded(QStringList lines, const QString& rest)
{
  while (lines.size() < 122)
    lines.append(rest);
  return lines;
}

class OpenFileTest : public ::testing::TestWithParam<TOpenCase> {};

// The fields hold texts of their own before Open, so that a field Open leaves
// alone shows.
TEST_P(OpenFileTest, EveryFieldTakesItsLine)
{
  QTemporaryDir dir;
  const QString path = dir.filePath("problem.zd");
  writeBytes(path, GetParam().bytes);
  TWindowDriver window;
  for (int k = 1; k <= 122; ++k)
    window.setText(k, "old");

  const TCommandResult opened = window.open(path);
  EXPECT_TRUE(opened.boxes.isEmpty());
  EXPECT_EQ(inputTexts(window), GetParam().texts);
}

const QStringList Lines = distinctLines("v");

INSTANTIATE_TEST_SUITE_P(
    Files, OpenFileTest,
    ::testing::Values(TOpenCase{"Empty", "", QStringList(122, "")},
                      TOpenCase{"LineFeedsOnly", joined(Lines, "\n"), Lines},
                      TOpenCase{"TextsKeptAsTheyAre", joined({" 4", "-", "", "a b ", "$A"}),
                                padded({" 4", "-", "", "a b ", "$A"}, "")},
                      TOpenCase{"LoneCarriageReturnLeftOut", "1\r2\r\n3\r\r\n", padded({"12", "3"}, "")},
                      TOpenCase{"LinesAfterTheLastIgnored", joined(Lines) + "extra\r\nmore\r\n", Lines},
                      TOpenCase{"CtrlZEndsTheFile",
                                "5\r\n6\r\n7\x1a"
                                "8\r\n9\r\n",
                                padded({"5", "6", "7"}, "")},
                      TOpenCase{"LastLineWithoutEnd", "5\r\n6", padded({"5", "6"}, "")},
                      TOpenCase{"LongLineKeptWhole", QByteArray(40000, '7') + "\r\n",
                                padded({QString(40000, '7')}, "")}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Open and Save in the steps of the window -------------------------------

TEST(SaveOpenTest, OpenWhileProblemConfirmedChangesOnlyTheTexts)
{
  QTemporaryDir dir;
  const QString path = dir.filePath("other.zd");
  QStringList lines = distinctLines("n");
  lines[0] = "4";
  lines[1] = "5";
  writeBytes(path, joined(lines));
  TWindowDriver window;
  window.setText(1, "3");
  window.setText(2, "2");
  window.click(1);
  const std::vector<TControlState> before = snapshotBesidesInput(window);

  ASSERT_TRUE(window.open(path).boxes.isEmpty());
  EXPECT_EQ(snapshotBesidesInput(window), before);
  EXPECT_EQ(window.label(1)->text(), "3");
  EXPECT_EQ(window.label(2)->text(), "2");
  EXPECT_EQ(inputTexts(window), lines);
  EXPECT_FALSE(window.edit(costCellNumber(2, 3))->isHidden());
  EXPECT_TRUE(window.edit(costCellNumber(2, 4))->isHidden());
}

// A problem opened in the first step lies in hidden fields; saving it at once
// keeps every line.
TEST(SaveOpenTest, SaveRightAfterOpenInFirstStepWritesTheFileWhole)
{
  QTemporaryDir dir;
  const QByteArray bytes = joined(distinctLines("w"));
  writeBytes(dir.filePath("in.zd"), bytes);
  TWindowDriver window;
  ASSERT_TRUE(window.open(dir.filePath("in.zd")).boxes.isEmpty());
  ASSERT_TRUE(window.save(dir.filePath("out.zd")).boxes.isEmpty());
  EXPECT_EQ(readBytes(dir.filePath("out.zd")), bytes);
}

// Visible fields write their texts, empty ones included; a hidden empty field
// writes "0".
TEST(SaveOpenTest, SaveWritesEmptyVisibleFieldsEmptyAndHiddenOnesAsZero)
{
  QTemporaryDir dir;
  TWindowDriver window;
  typeExample(window);
  window.setText(costCellNumber(2, 2), "");
  window.setText(1, "x");
  ASSERT_TRUE(window.save(dir.filePath("gap.zd")).boxes.isEmpty());
  QStringList lines = exampleLines();
  lines[costCellNumber(2, 2) - 1] = "";
  lines[0] = "x";
  EXPECT_EQ(readBytes(dir.filePath("gap.zd")), joined(lines));
}

TEST(SaveOpenTest, SaveAfterRestartWritesTwoEmptyLinesThenZeros)
{
  QTemporaryDir dir;
  TWindowDriver window;
  typeExample(window);
  solve(window);
  window.click(4);
  ASSERT_TRUE(window.save(dir.filePath("restart.zd")).boxes.isEmpty());
  EXPECT_EQ(readBytes(dir.filePath("restart.zd")), joined(padded({"", ""}, "0")));
}

TEST(SaveOpenTest, NextSaveProposesThePreviousNameAndReplacesWithoutAQuestion)
{
  QTemporaryDir dir;
  const QString path = dir.filePath("again.zd");
  TWindowDriver window;
  typeExample(window);
  ASSERT_TRUE(window.save(path).boxes.isEmpty());
  // A name typed into a cancelled Save is not one that was chosen.
  ASSERT_TRUE(window.save(dir.filePath("typed.zd"), TFileAnswer::Cancel).boxes.isEmpty());
  window.setText(costCapacityNumber(1), "30");

  // Accepting what the dialog proposes; any question would be a second modal
  // box left unanswered by the queue and recorded.
  const TCommandResult again = window.save({});
  EXPECT_TRUE(again.boxes.isEmpty());
  ASSERT_EQ(again.dialogs.size(), 1);
  EXPECT_EQ(again.dialogs[0].proposed, path);
  QStringList lines = exampleLines();
  lines[costCapacityNumber(1) - 1] = "30";
  EXPECT_EQ(readBytes(path), joined(lines));
  EXPECT_EQ(contentsBelow(dir.path()).keys(), QStringList{"again.zd"});
}

TEST(SaveOpenTest, CancelInEitherDialogChangesNothing)
{
  QTemporaryDir dir;
  const QString path = dir.filePath("kept.zd");
  writeBytes(path, joined(distinctLines("k")));
  TWindowDriver window;
  typeExample(window);
  const std::vector<TControlState> before = window.snapshot();

  EXPECT_TRUE(window.save(dir.filePath("new.zd"), TFileAnswer::Cancel).boxes.isEmpty());
  EXPECT_TRUE(window.save(path, TFileAnswer::Cancel).boxes.isEmpty());
  EXPECT_TRUE(window.open(path, TFileAnswer::Cancel).boxes.isEmpty());
  EXPECT_EQ(window.snapshot(), before);
  EXPECT_EQ(contentsBelow(dir.path()), (QMap<QString, QByteArray>{{"kept.zd", joined(distinctLines("k"))}}));
}

// ---- Faults with real files -------------------------------------------------

struct TFaultCase {
  const char* name;
  const char* command;
  QString path;  // relative: inside the test's folder
  TFileAnswer::TKind kind;
  QString message;
};

void PrintTo(const TFaultCase& fault, std::ostream* out)
{
  *out << fault.name;
}

class FileFaultTest : public ::testing::TestWithParam<TFaultCase> {};

// The folder holds an old problem file and a sub-folder; the window a typed
// problem. After the fault the error box has shown the message, and the
// window and every file are as they were.
TEST_P(FileFaultTest, ShowsTheMessageAndKeepsWindowAndFiles)
{
  const TFaultCase& fault = GetParam();
  QTemporaryDir dir;
  writeBytes(dir.filePath("old.zd"), joined(distinctLines("o")));
  ASSERT_TRUE(QDir(dir.path()).mkdir("folder.zd"));
  ASSERT_EQ(mkfifo(QFile::encodeName(dir.filePath("fifo.zd")).constData(), 0644), 0);
  writeBytes(dir.filePath("big.zd"), joined(distinctLines("b")) + QByteArray(MaxInputSize, 'b'));
  const QMap<QString, QByteArray> filesBefore = contentsBelow(dir.path());
  TWindowDriver window;
  typeExample(window);
  const std::vector<TControlState> before = window.snapshot();

  const QString path = QDir::isAbsolutePath(fault.path) ? fault.path : dir.filePath(fault.path);
  const TCommandResult result = window.command(fault.command, {{fault.kind, path}});
  ASSERT_EQ(result.boxes.size(), 1);
  EXPECT_EQ(result.boxes[0].text, fault.message);
  EXPECT_EQ(result.boxes[0].icon, QMessageBox::Critical);
  EXPECT_EQ(window.snapshot(), before);
  EXPECT_EQ(contentsBelow(dir.path()), filesBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FileFaultTest,
    ::testing::Values(
        TFaultCase{"OpenMissingFile", "otvori1", "missing.zd", TFileAnswer::Force, "File not found."},
        TFaultCase{"OpenInMissingFolder", "otvori1", "nowhere/old.zd", TFileAnswer::Force, "Invalid filename."},
        TFaultCase{"OpenFolder", "otvori1", "folder.zd", TFileAnswer::Force, "File access denied."},
        TFaultCase{"OpenUnreadable", "otvori1", "/proc/self/mem", TFileAnswer::Force, "Input/output error."},
        // Refused before they are opened: nothing waits for a writer or reads without end.
        TFaultCase{"OpenFifo", "otvori1", "fifo.zd", TFileAnswer::Force, "File access denied."},
        TFaultCase{"OpenDevZero", "otvori1", "/dev/zero", TFileAnswer::Force, "File access denied."},
        TFaultCase{"OpenOversized", "otvori1", "big.zd", TFileAnswer::Force, "File too large: more than 1 MiB."},
        TFaultCase{"SaveOverFifo", "Snimi1", "fifo.zd", TFileAnswer::Force, "File access denied."},
        TFaultCase{"SaveInMissingFolder", "Snimi1", "nowhere/new.zd", TFileAnswer::Force, "Invalid filename."},
        TFaultCase{"SaveOverFolder", "Snimi1", "folder.zd", TFileAnswer::Force, "File access denied."},
        TFaultCase{"SaveOverProcFile", "Snimi1", "/proc/version", TFileAnswer::Accept, "File access denied."},
        TFaultCase{"SaveNewFileInProc", "Snimi1", "/proc/new.zd", TFileAnswer::Accept, "File access denied."}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Messages of refused texts -------------------------------------------------

struct TQuotedCase {
  const char* name;
  QByteArray line;  // the first line of the file, the number of columns
  QString shown;
};

void PrintTo(const TQuotedCase& quoted, std::ostream* out)
{
  *out << quoted.name;
}

class QuotedTextTest : public ::testing::TestWithParam<TQuotedCase> {};

// A refused text opened from a file reaches the error box whole up to 64
// characters, with its control characters visible, and as plain text.
TEST_P(QuotedTextTest, ErrorBoxShowsTheTextAsItIs)
{
  QTemporaryDir dir;
  QStringList lines(121, "0");
  writeBytes(dir.filePath("text.zd"), GetParam().line + "\r\n" + joined(lines));
  TWindowDriver window;
  ASSERT_TRUE(window.open(dir.filePath("text.zd")).boxes.isEmpty());

  TModalAnswerer answerer;
  window.click(1);
  ASSERT_EQ(answerer.boxes.size(), 1);
  EXPECT_EQ(answerer.boxes[0].text, GetParam().shown);
  EXPECT_EQ(answerer.boxes[0].textFormat, Qt::PlainText);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, QuotedTextTest,
    ::testing::Values(TQuotedCase{"Nul",
                                  QByteArray("3\0"
                                             "4",
                                             3),
                                  "'3\\x004' is not a valid integer value."},
                      TQuotedCase{"Markup", "<b>3</b>", "'<b>3</b>' is not a valid integer value."},
                      TQuotedCase{"LongLine", QByteArray(40000, '7') + "x",
                                  "'" + QString(64, '7') + QChar(0x2026) + "' is not a valid integer value."}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Full disk --------------------------------------------------------------

constexpr char FullDiskOption[] = "--save-on-full-disk";
constexpr rlim_t FullDiskLimit = 100;  // bytes; the example's file is longer

// In a child process whose files cannot grow beyond FullDiskLimit: types the
// example, saves it over the file at path and prints the error boxes' texts,
// then whether the window kept its state.
int saveOnFullDisk(int argc, char** argv)
{
  const rlimit limit{FullDiskLimit, FullDiskLimit};
  if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
    return 2;
  std::signal(SIGXFSZ, SIG_IGN);
  QApplication application(argc, argv);
  TWindowDriver window;
  typeExample(window);
  const std::vector<TControlState> before = window.snapshot();
  for (const TShownBox& box : window.save(QString::fromLocal8Bit(argv[2])).boxes)
    std::printf("%s\n", qPrintable(box.text));
  std::printf("%s\n", window.snapshot() == before ? "window kept" : "window changed");
  return 0;
}

TEST(SaveOpenTest, SaveOnFullDiskKeepsTheOldFile)
{
  QTemporaryDir dir;
  const QString path = dir.filePath("full.zd");
  const QByteArray old = joined(distinctLines("old"));
  writeBytes(path, old);
  ASSERT_GT(joined(exampleLines()).size(), qsizetype(FullDiskLimit));

  QProcess child;
  child.start(QCoreApplication::applicationFilePath(), {FullDiskOption, path});
  ASSERT_TRUE(child.waitForFinished(60000));
  EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();
  EXPECT_EQ(QString::fromLocal8Bit(child.readAllStandardOutput()), "Disk full.\nwindow kept\n");
  EXPECT_EQ(readBytes(path), old);
  EXPECT_EQ(contentsBelow(dir.path()).keys(), QStringList{"full.zd"});
}

}  // namespace

// The file dialogs keep their history in the user's settings; the tests keep
// theirs in a folder of their own.
int main(int argc, char** argv)
{
  QTemporaryDir settings;
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(settings.path()));
  if (argc == 3 && std::strcmp(argv[1], FullDiskOption) == 0)
    return saveOnFullDisk(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  if (::testing::GTEST_FLAG(list_tests))
    return RUN_ALL_TESTS();
  QApplication application(argc, argv);
  return RUN_ALL_TESTS();
}
