// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Save and Open of the window's input fields, and the report of the problem
// solved.
#include "ui/form1.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QTreeView>
#include <QUrl>

#include <sstream>

#include "files/problemfile.h"
#include "files/savefile.h"
#include "report/htmlreport.h"
#include "report/pageframe.h"

namespace {

// Widens the columns of a file dialog's detailed list to their texts, the
// name column to what is left.
void fitColumns(QFileDialog& dialog)
{
  for (QTreeView* list : dialog.findChildren<QTreeView*>()) {
    QHeaderView* header = list->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
  }
}

// How a report names a problem that no file holds.
constexpr char unsavedProblem[] = "nesnimljeni zadatak";

QFileDialog* createSaveDialog(QWidget* parent, const char* name)
{
  auto* dialog = new QFileDialog(parent);
  dialog->setObjectName(name);
  dialog->setModal(true);
  dialog->setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  dialog->setFileMode(QFileDialog::AnyFile);
  return dialog;
}

}  // namespace

// The dialogs are Qt's own, so that they look and behave alike everywhere.
// The open dialog takes only an existing file; the save dialogs, of the
// problem and of its report, replace an existing file without asking. The
// file that the input fields hold is forgotten once the user edits one.
void TForm1::createFileDialogs()
{
  OpenDialog1 = new QFileDialog(this);
  OpenDialog1->setObjectName("OpenDialog1");
  OpenDialog1->setModal(true);
  OpenDialog1->setOption(QFileDialog::DontUseNativeDialog);
  OpenDialog1->setFileMode(QFileDialog::ExistingFile);

  SaveDialog1 = createSaveDialog(this, "SaveDialog1");
  SaveDialog2 = createSaveDialog(this, "SaveDialog2");
  SaveDialog2->setDefaultSuffix("html");
  SaveDialog2->setNameFilter("html (*.html)");

  for (QFileDialog* dialog : {OpenDialog1, SaveDialog1, SaveDialog2}) {
    dialog->setDirectory(QDir::home());
    fitColumns(*dialog);
  }
  for (int k = 1; k <= ProblemLineCount; ++k)
    connect(field(k), &QLineEdit::textEdited, this, [this] { problemFile.clear(); });
}

// The file last opened or saved: both dialogs start in its folder, and Save
// proposes it.
void TForm1::rememberFile(const QString& path)
{
  lastFile = QFileInfo(path).absoluteFilePath();
}

// Writes the texts of Edit1 ... Edit122 to the file chosen in SaveDialog1.
// A hidden field of the grid is written as "0" when it is empty and as its
// text otherwise, so that a problem opened and saved again comes out whole.
void TForm1::Snimi1Click()
{
  SaveDialog1->setDefaultSuffix("zd");
  SaveDialog1->setNameFilter("zd (*.zd)");
  if (!lastFile.isEmpty())
    SaveDialog1->selectFile(lastFile);
  if (execModal(*SaveDialog1) != QDialog::Accepted)
    return;
  const QString path = SaveDialog1->selectedFiles().value(0);
  rememberFile(path);

  TProblemTexts texts;
  for (int k = 1; k <= ProblemLineCount; ++k) {
    const QLineEdit* edit = field(k);
    const bool placeholder = k > 2 && edit->isHidden() && edit->text().isEmpty();
    texts[k - 1] = placeholder ? QStringLiteral("0") : edit->text();
  }
  writeProblemFile(path, texts);
  problemFile = lastFile;
  if (solvedInFields)
    solvedFile = problemFile;
}

void TForm1::otvori1Click()
{
  if (!lastFile.isEmpty())
    OpenDialog1->setDirectory(QFileInfo(lastFile).absolutePath());
  if (execModal(*OpenDialog1) != QDialog::Accepted)
    return;
  const QString path = OpenDialog1->selectedFiles().value(0);
  rememberFile(path);
  openProblem(path);
}

void TForm1::openFile(const QString& path)
{
  rememberFile(path);
  run([this, path] { openProblem(path); });
}

// Reads the whole file and only then puts its lines into Edit1 ... Edit122, so
// that a failed read changes no field.
void TForm1::openProblem(const QString& path)
{
  const TProblemTexts texts = readProblemFile(path);
  for (int k = 1; k <= ProblemLineCount; ++k)
    field(k)->setText(texts[k - 1]);
  problemFile = QFileInfo(path).absoluteFilePath();
  // The fields now hold another problem; the report stays that of the one
  // solved, under its own name.
  solvedInFields = false;
}

// The report is written only once its file is chosen, and saved as Save saves
// a problem: a failed or killed write leaves the old file whole.
void TForm1::Izvjestaj1Click()
{
  SaveDialog2->selectFile(proposedReportFile());
  if (execModal(*SaveDialog2) != QDialog::Accepted)
    return;
  const QString path = SaveDialog2->selectedFiles().value(0);
  const std::optional<std::string> html = writeReportShowingProgress();
  if (!html)
    return;
  saveFileBytes(QFile::encodeName(path), QByteArray::fromStdString(*html));
  // Without a browser to show it the report is still written: say where.
  if (!urlOpener(QUrl::fromLocalFile(path))) {
    QMessageBox box(QMessageBox::Information, QString(),
                    QString::fromUtf8(
                        "Izvještaj je snimljen u datoteku\n%1\nali ga nijedan preglednik ne može otvoriti.")
                        .arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath())),
                    QMessageBox::Ok, this);
    box.setTextFormat(Qt::PlainText);
    execModal(box);
  }
}

QString TForm1::proposedReportFile() const
{
  const QString name =
      solvedFile.isEmpty() ? QStringLiteral("izvjestaj.html") : QFileInfo(solvedFile).completeBaseName() + ".html";
  return lastFile.isEmpty() ? name : QFileInfo(lastFile).absoluteDir().filePath(name);
}

// The report solves the problem again, from the initial plan, as
// transport-solve does from the problem's file.
std::optional<std::string> TForm1::writeReportShowingProgress()
{
  const TReportName name{solvedFile.isEmpty() ? unsavedProblem : QFileInfo(solvedFile).fileName().toStdString(),
                         reportDate()};
  std::ostringstream html;
  const TSolver writer = [&](TModel& model, TSolveProgress* progress) {
    return writeHtmlReport(html, model, false, progress, name);
  };
  TModel model = solvedProblem;
  if (!solveShowingProgress(model, writer))
    return std::nullopt;
  return std::move(html).str();
}
