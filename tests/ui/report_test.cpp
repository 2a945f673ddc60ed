// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// "Izvjestaj ..." of the Datoteka menu: offered once the optimal plan is
// shown and until the restart, it saves the report of the problem solved, as
// transport-solve --html writes it of the same problem's file, and opens it.

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include "support/exampletexts.h"
#include "support/testfiles.h"
#include "support/windowdriver.h"
#include "support/workedexamples.h"

namespace {

// The day every report of these tests is made on: 1. 1. 2027.
constexpr char sourceDate[] = "1798761600";

class ReportTest : public ::testing::Test {
protected:
  ReportTest()
  {
    qputenv("SOURCE_DATE_EPOCH", sourceDate);
    window.form().setUrlOpener([this](const QUrl& url) {
      opened << url;
      return browserOpens;
    });
  }
  ~ReportTest() override { qunsetenv("SOURCE_DATE_EPOCH"); }

  QAction* item() { return window.action("Izvjestaj1"); }

  // Sizes, the worked example of the loop of six, and its optimal plan.
  void typeAndSolve()
  {
    const TProblem& problem = loopOfSixExample().problem;
    window.enterSizes("3", "3");
    window.typeProblem(textsOf(problem.costs), textsOf(problem.capacities), textsOf(problem.demands));
    window.click(2);
    window.click(3);
  }

  // A copy of the example under the name in the test's folder, opened in the
  // window and solved there; returns the copy's path.
  QString openAndSolve(const char* example, const QString& name)
  {
    const QString problem = folder.filePath(name);
    writeBytes(problem, readBytes(QStringLiteral(EXAMPLES_DIR "/") + example));
    window.open(problem);
    window.click(1);
    window.click(2);
    window.click(3);
    return problem;
  }

  TWindowDriver window;
  QList<QUrl> opened;
  bool browserOpens = true;  // what the opener answers
  QTemporaryDir folder;
};

// What transport-solve --html writes of the file, run in the file's folder
// on its name alone, so that the report names the file as the window's does.
QByteArray solverReport(const QString& file)
{
  QProcess process;
  process.setWorkingDirectory(QFileInfo(file).absolutePath());
  process.start(TRANSPORT_SOLVE, {"--html", QFileInfo(file).fileName()});
  EXPECT_TRUE(process.waitForFinished(60000));
  EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
  return process.readAllStandardOutput();
}

TEST_F(ReportTest, IsOfferedFromTheOptimalPlanUntilTheRestart)
{
  EXPECT_FALSE(item()->isEnabled());
  const TProblem& problem = loopOfSixExample().problem;
  window.enterSizes("3", "3");
  window.typeProblem(textsOf(problem.costs), textsOf(problem.capacities), textsOf(problem.demands));
  EXPECT_FALSE(item()->isEnabled());
  window.click(2);
  EXPECT_FALSE(item()->isEnabled());
  window.click(3);
  EXPECT_TRUE(item()->isEnabled());
  window.trigger("Novo1");
  EXPECT_FALSE(item()->isEnabled());
  typeAndSolve();
  EXPECT_TRUE(item()->isEnabled());
  window.click(4);  // Pocetak
  EXPECT_FALSE(item()->isEnabled());
}

// The problem saved first and solved in the window: the report in the folder
// of the file under its name, byte for byte transport-solve's of the file,
// opened in the browser.
TEST_F(ReportTest, WritesWhatTransportSolveWritesOfTheSameFileAndOpensIt)
{
  typeAndSolve();
  const QString problem = folder.filePath("zadatak.zd");
  window.save(problem);
  const TCommandResult shown = window.command("Izvjestaj1", {{TFileAnswer::Accept, QString()}});
  ASSERT_EQ(shown.dialogs.size(), 1);
  EXPECT_TRUE(shown.boxes.isEmpty()) << shown.boxes.value(0).text.toStdString();
  const TShownDialog& dialog = shown.dialogs[0];
  EXPECT_EQ(dialog.name, "SaveDialog2");
  EXPECT_EQ(QFileInfo(dialog.proposed).absoluteFilePath(),
            QFileInfo(folder.filePath("zadatak.html")).absoluteFilePath());
  EXPECT_EQ(dialog.defaultSuffix, "html");
  EXPECT_EQ(dialog.options, QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
  const QString report = folder.filePath("zadatak.html");
  const QByteArray written = readBytes(report);
  EXPECT_EQ(written, solverReport(problem));
  EXPECT_TRUE(written.contains("<title>Transportni problem – zadatak.zd (3 × 3) – 1. 1. 2027.</title>"));
  EXPECT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile(QFileInfo(report).absoluteFilePath())});
}

// A problem opened from a file is named by it too; one typed and never saved
// is named as such and proposed as "izvjestaj.html".
TEST_F(ReportTest, NamesTheProblemByItsFile)
{
  const QString problem = openAndSolve("loop6-ties.zd", "otvoreni.zd");
  const QString report = folder.filePath("izvjestaj-otvorenog.html");
  const TCommandResult shown = window.command("Izvjestaj1", {{TFileAnswer::Accept, report}});
  ASSERT_EQ(shown.dialogs.size(), 1);
  EXPECT_EQ(QFileInfo(shown.dialogs[0].proposed).fileName(), "otvoreni.html");
  EXPECT_EQ(readBytes(report), solverReport(problem));

  window.trigger("Novo1");
  typeAndSolve();
  const QString typed = folder.filePath("typed.html");
  const TCommandResult again = window.command("Izvjestaj1", {{TFileAnswer::Accept, typed}});
  ASSERT_EQ(again.dialogs.size(), 1);
  EXPECT_EQ(QFileInfo(again.dialogs[0].proposed).fileName(), "izvjestaj.html");
  EXPECT_TRUE(readBytes(typed).contains("<title>Transportni problem – nesnimljeni zadatak (3 × 3) – 1. 1. 2027."));
}

// A problem opened after the solve changes the fields, not the problem
// solved: the report is still that of the solved one, under its name.
TEST_F(ReportTest, KeepsTheNameOfTheProblemSolved)
{
  const QString solvedFile = openAndSolve("loop6-ties.zd", "rijeseni.zd");
  const QString other = folder.filePath("drugi.zd");
  writeBytes(other, readBytes(QStringLiteral(EXAMPLES_DIR "/rectangle.zd")));
  window.open(other);
  const QString report = folder.filePath("poslije-otvaranja.html");
  const TCommandResult shown = window.command("Izvjestaj1", {{TFileAnswer::Accept, report}});
  ASSERT_EQ(shown.dialogs.size(), 1);
  EXPECT_EQ(QFileInfo(shown.dialogs[0].proposed).fileName(), "rijeseni.html");
  EXPECT_EQ(readBytes(report), solverReport(solvedFile));
}

// A write that fails is shown as a failed save is, and nothing is opened.
TEST_F(ReportTest, FailedWriteShowsTheErrorBox)
{
  typeAndSolve();
  const QString notAFile = folder.filePath("mapa");
  ASSERT_TRUE(QDir(folder.path()).mkdir("mapa"));
  const TCommandResult shown = window.command("Izvjestaj1", {{TFileAnswer::Force, notAFile}});
  ASSERT_EQ(shown.boxes.size(), 1);
  EXPECT_EQ(shown.boxes[0].icon, QMessageBox::Critical);
  EXPECT_EQ(shown.boxes[0].text, "File access denied.");
  EXPECT_TRUE(opened.isEmpty());
  EXPECT_TRUE(item()->isEnabled());
}

// Where no browser can show it, the report is written all the same and the
// user is told where it is.
TEST_F(ReportTest, WithoutABrowserSaysWhereTheReportIs)
{
  browserOpens = false;
  typeAndSolve();
  const QString report = folder.filePath("bez-preglednika.html");
  const TCommandResult shown = window.command("Izvjestaj1", {{TFileAnswer::Accept, report}});
  ASSERT_EQ(shown.boxes.size(), 1);
  EXPECT_EQ(shown.boxes[0].icon, QMessageBox::Information);
  EXPECT_TRUE(shown.boxes[0].text.contains(QFileInfo(report).absoluteFilePath())) << shown.boxes[0].text.toStdString();
  EXPECT_TRUE(readBytes(report).startsWith("<!DOCTYPE html>"));
  EXPECT_EQ(opened.size(), 1);
}

// Cancelling the dialog writes and opens nothing.
TEST_F(ReportTest, CancelWritesNothing)
{
  typeAndSolve();
  const TCommandResult shown = window.command("Izvjestaj1", {{TFileAnswer::Cancel, QString()}});
  EXPECT_EQ(shown.dialogs.size(), 1);
  EXPECT_TRUE(QDir(folder.path()).isEmpty());
  EXPECT_TRUE(opened.isEmpty());
}

}  // namespace
