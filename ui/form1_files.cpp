// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Save and Open of the window's input fields.
#include "ui/form1.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QTreeView>

#include "files/problemfile.h"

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

}  // namespace

// Both dialogs are Qt's own, so that they look and behave alike everywhere.
// The open dialog takes only an existing file; the save dialog replaces an
// existing file without asking.
void TForm1::createFileDialogs()
{
  OpenDialog1 = new QFileDialog(this);
  OpenDialog1->setObjectName("OpenDialog1");
  OpenDialog1->setModal(true);
  OpenDialog1->setOption(QFileDialog::DontUseNativeDialog);
  OpenDialog1->setFileMode(QFileDialog::ExistingFile);

  SaveDialog1 = new QFileDialog(this);
  SaveDialog1->setObjectName("SaveDialog1");
  SaveDialog1->setModal(true);
  SaveDialog1->setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
  SaveDialog1->setAcceptMode(QFileDialog::AcceptSave);
  SaveDialog1->setFileMode(QFileDialog::AnyFile);

  for (QFileDialog* dialog : {OpenDialog1, SaveDialog1}) {
    dialog->setDirectory(QDir::home());
    fitColumns(*dialog);
  }
}

// The file last opened or saved: both dialogs start in its folder, and Save
// proposes it.
void TForm1::rememberFile(const QString& path)
{
  m_lastFile = QFileInfo(path).absoluteFilePath();
}

// Writes the texts of Edit1 ... Edit122 to the file chosen in SaveDialog1.
// A hidden field of the grid is written as "0" when it is empty and as its
// text otherwise, so that a problem opened and saved again comes out whole.
void TForm1::Snimi1Click()
{
  SaveDialog1->setDefaultSuffix("zd");
  SaveDialog1->setNameFilter("zd (*.zd)");
  if (!m_lastFile.isEmpty())
    SaveDialog1->selectFile(m_lastFile);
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
  WriteProblemFile(path, texts);
}

void TForm1::otvori1Click()
{
  if (!m_lastFile.isEmpty())
    OpenDialog1->setDirectory(QFileInfo(m_lastFile).absolutePath());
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
  const TProblemTexts texts = ReadProblemFile(path);
  for (int k = 1; k <= ProblemLineCount; ++k)
    field(k)->setText(texts[k - 1]);
}
