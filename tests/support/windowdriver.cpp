// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/windowdriver.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCompleter>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QTreeView>
#include <algorithm>
#include <gtest/gtest.h>
#include <utility>

TModalAnswerer::TModalAnswerer(QList<TFileAnswer> answers) : pendingAnswers(std::move(answers))
{
  QObject::connect(&timer, &QTimer::timeout, this, &TModalAnswerer::answer);
  timer.start(5);
}

namespace {

constexpr int TypedAnswerBoundMs = 20000;

QStringList buttonTexts(const QWidget* dialog)
{
  QStringList texts;
  for (const QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
    if (qobject_cast<const QPushButton*>(button))
      texts << button->text();
  return texts;
}

// Types path into the name field of a file dialog and waits for the
// completion list to show the file, as a user who waits for it does, before
// pressing Enter. Returns whether the list showed it within the bound; on a
// machine too busy for the dialog's listing thread it may not, and Enter is
// pressed all the same.
bool typeAndWaitForTheList(QLineEdit* name, const QString& path)
{
  QTest::keyClicks(name, path);
  const QString file = path.section('/', -1);
  const auto shown = [&] {
    const QAbstractItemView* list = name->completer()->popup();
    return list->isVisible() && list->model()->rowCount() > 0 && list->model()->index(0, 0).data() == file;
  };
  // The folders on the way are listed by a thread of the dialog's, slowly
  // under the sanitizers on a busy machine; the list comes up only on an
  // edit, so a listing that ends after the last key needs the last key again.
  bool listed = false;
  for (int second = 0; second < 20 && !listed; ++second) {
    listed = QTest::qWaitFor(shown, 1000);
    if (!listed) {
      QTest::keyClick(name, Qt::Key_Backspace);
      QTest::keyClicks(name, path.right(1));
    }
  }
  return listed;
}

// The columns of the dialog's detailed list narrower than their heading or
// their widest entry, by their headings.
QStringList cutColumns(QFileDialog* dialog)
{
  QStringList cut;
  for (QTreeView* list : dialog->findChildren<QTreeView*>()) {
    if (!list->isVisible())
      continue;
    const QHeaderView* header = list->header();
    for (int column = 0; column < header->count(); ++column) {
      if (header->isSectionHidden(column))
        continue;
      const int wanted = std::max(header->sectionSizeHint(column),
                                  static_cast<const QAbstractItemView*>(list)->sizeHintForColumn(column));
      if (header->sectionSize(column) < wanted)
        cut << header->model()->headerData(column, Qt::Horizontal).toString();
    }
  }
  return cut;
}

}  // namespace

void TModalAnswerer::answer()
{
  QWidget* modal = QApplication::activeModalWidget();
  if (typed && !typed->isVisible())
    typed = nullptr;
  if (answering || !modal || !modal->isVisible())
    return;
  if (modal == typed) {
    // Enter has been pressed; a dialog still open long after refused the name
    // (its box answered), and would otherwise wait for ever.
    if (typedFor.hasExpired(TypedAnswerBoundMs))
      typed->reject();
    return;
  }
  answering = true;
  if (auto* box = qobject_cast<QMessageBox*>(modal))
    answerBox(box);
  else if (auto* dialog = qobject_cast<QFileDialog*>(modal))
    answerFileDialog(dialog);
  answering = false;
}

void TModalAnswerer::answerBox(QMessageBox* box)
{
  boxes.append({box->text(), box->icon(), box->windowTitle(), int(box->buttons().size()), box->textFormat(),
                buttonTexts(box), box->frameGeometry()});
  if (box->button(QMessageBox::Ok))
    QTest::keyClick(box, Qt::Key_Return);
  else
    box->reject();
}

void TModalAnswerer::answerFileDialog(QFileDialog* dialog)
{
  dialogs.append({dialog->objectName(), dialog->windowTitle(), buttonTexts(dialog), dialog->selectedFiles().value(0),
                  dialog->defaultSuffix(), dialog->nameFilters(), dialog->fileMode(), dialog->options(),
                  dialog->directory().absolutePath(), cutColumns(dialog)});
  const TFileAnswer answer =
      pendingAnswers.isEmpty() ? TFileAnswer{TFileAnswer::Cancel, {}} : pendingAnswers.takeFirst();
  auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
  // Put into the name field at once, so that the dialog does not list the
  // file's folder first (listing /proc can block on its files).
  // A name typed by a user takes the place of the file that the dialog
  // proposed and selected in its list (once the list is loaded).
  if (!answer.path.isEmpty() && answer.kind != TFileAnswer::Type) {
    for (QAbstractItemView* list : dialog->findChildren<QAbstractItemView*>())
      if (list->selectionModel())
        list->selectionModel()->clearSelection();
    name->setText(answer.path);
  }
  // Through QDialog, whose accept() and done() are public; both still run
  // the file dialog's own overrides.
  QDialog* asDialog = dialog;
  switch (answer.kind) {
  case TFileAnswer::Accept: asDialog->accept(); break;
  case TFileAnswer::Force: asDialog->done(QDialog::Accepted); break;
  case TFileAnswer::Cancel: asDialog->reject(); break;
  case TFileAnswer::Type:
    dialogs.last().completionListed = typeAndWaitForTheList(name, answer.path);
    typed = dialog;
    typedFor.start();
    QTimer::singleShot(0, name, [name] { QTest::keyClick(name, Qt::Key_Return); });
    break;
  }
}

void PrintTo(const TControlState& state, std::ostream* out)
{
  *out << state.name.toStdString() << (state.visible ? " visible" : " hidden")
       << (state.enabled ? " enabled" : " disabled") << " text \"" << state.text.toStdString() << "\""
       << (state.checked ? " checked" : "") << " at " << state.geometry.x() << "," << state.geometry.y() << " "
       << state.geometry.width() << "x" << state.geometry.height();
}

TWindowDriver::TWindowDriver() : shownForm(std::make_unique<TForm1>())
{
  shownForm->show();
  activate();
}

void TWindowDriver::activate()
{
  QApplication::setActiveWindow(shownForm.get());
  if (!QTest::qWaitForWindowActive(shownForm.get()))
    qWarning("window did not become active");
}

QLineEdit* TWindowDriver::edit(int k) const
{
  return shownForm->findChild<QLineEdit*>(QString("Edit%1").arg(k));
}

QLabel* TWindowDriver::label(int n) const
{
  return shownForm->findChild<QLabel*>(QString("Label%1").arg(n));
}

QPushButton* TWindowDriver::button(int n) const
{
  return shownForm->findChild<QPushButton*>(QString("Button%1").arg(n));
}

QAction* TWindowDriver::action(const char* name) const
{
  return shownForm->findChild<QAction*>(name);
}

QScrollArea* TWindowDriver::scrollArea() const
{
  return qobject_cast<QScrollArea*>(shownForm->centralWidget());
}

void TWindowDriver::type(int k, const QString& text)
{
  QTest::keyClicks(edit(k), text);
}

void TWindowDriver::setText(int k, const QString& text)
{
  edit(k)->setText(text);
}

void TWindowDriver::click(int n)
{
  QTest::mouseClick(button(n), Qt::LeftButton);
}

void TWindowDriver::trigger(const char* name)
{
  action(name)->trigger();
}

void TWindowDriver::tick()
{
  QTest::mouseClick(shownForm->findChild<QCheckBox*>("CheckBox1"), Qt::LeftButton);
}

void TWindowDriver::pressTab()
{
  QTest::keyClick(shownForm->focusWidget(), Qt::Key_Tab);
}

QString TWindowDriver::focus() const
{
  const QWidget* focused = shownForm->focusWidget();
  return focused ? focused->objectName() : QString();
}

void TWindowDriver::pressKeys(const QList<Qt::Key>& keys)
{
  for (Qt::Key key : keys) {
    QWidget* target = QApplication::activePopupWidget();
    if (!target)
      target = QApplication::focusWidget();
    QTest::keyClick(target ? target : QApplication::activeWindow(), key);
  }
}

void TWindowDriver::settle()
{
  QCoreApplication::sendPostedEvents();
}

TCommandResult TWindowDriver::command(const char* name, QList<TFileAnswer> answers)
{
  TModalAnswerer answerer(std::move(answers));
  trigger(name);
  return {answerer.boxes, answerer.dialogs};
}

TCommandResult TWindowDriver::save(const QString& path, TFileAnswer::TKind kind)
{
  return command("Snimi1", {{kind, path}});
}

TCommandResult TWindowDriver::open(const QString& path, TFileAnswer::TKind kind)
{
  return command("otvori1", {{kind, path}});
}

void TWindowDriver::enterSizes(const QString& columns, const QString& rows)
{
  type(1, columns);
  type(2, rows);
  click(1);
}

void TWindowDriver::typeProblem(const std::vector<std::vector<QString>>& costs, const std::vector<QString>& capacities,
                                const std::vector<QString>& demands)
{
  for (int i = 1; i <= int(costs.size()); ++i) {
    for (int j = 1; j <= int(costs[i - 1].size()); ++j)
      type(costCellNumber(i, j), costs[i - 1][j - 1]);
    type(costCapacityNumber(i), capacities[i - 1]);
  }
  for (int j = 1; j <= int(demands.size()); ++j)
    type(costDemandNumber(j), demands[j - 1]);
}

QStringList TWindowDriver::visibleControls() const
{
  QStringList names;
  for (const QWidget* control : scrollArea()->widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (!control->isHidden())
      names << control->objectName();
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<TControlState> TWindowDriver::snapshot() const
{
  std::vector<TControlState> states;
  for (const QWidget* control : scrollArea()->widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    TControlState state{control->objectName(), !control->isHidden(), control->isEnabled(), {}, false,
                        control->geometry()};
    if (const auto* lineEdit = qobject_cast<const QLineEdit*>(control))
      state.text = lineEdit->text();
    else if (const auto* caption = qobject_cast<const QLabel*>(control))
      state.text = caption->text();
    else if (const auto* pushable = qobject_cast<const QAbstractButton*>(control)) {
      state.text = pushable->text();
      state.checked = pushable->isChecked();
    }
    states.push_back(state);
  }
  return states;
}

QStringList TWindowDriver::solutionCells(int rows, int columns) const
{
  QStringList texts;
  for (int i = 1; i <= rows; ++i)
    for (int j = 1; j <= columns; ++j)
      texts << edit(solutionCellNumber(i, j))->text();
  return texts;
}
