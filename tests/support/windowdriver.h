// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Drives the real window as a user would: types into edits, clicks buttons,
// triggers menu items, answers the modal message boxes and file dialogs, and
// reads back what is shown.

#include <QElapsedTimer>
#include <QFileDialog>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <memory>
#include <ostream>
#include <vector>

#include "support/textprinter.h"
#include "ui/form1.h"

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;

// How the test answers a file dialog: accept it as a user would, close it as
// accepted past its own checks (Force), or cancel it. An empty path takes the
// name the dialog proposes. Type types the path key by key into the name
// field, waits for the completion list to show the file and presses Enter.
struct TFileAnswer {
  enum TKind { Accept, Force, Cancel, Type } kind = Accept;
  QString path;
};

// A message box as the user saw it; answered by pressing Enter.
struct TShownBox {
  QString text;
  QMessageBox::Icon icon;
  QString title;
  int buttonCount;
  Qt::TextFormat textFormat;
  QStringList buttons;  // the texts of its buttons
  QRect frame;          // its outer rectangle on the screen
};

// A file dialog as it came up, before it was answered.
struct TShownDialog {
  QString name;
  QString title;
  QStringList buttons;  // the texts of its push buttons
  QString proposed;
  QString defaultSuffix;
  QStringList nameFilters;
  QFileDialog::FileMode fileMode;
  QFileDialog::Options options;
  QString folder;  // the folder it lists
  // The columns of its detailed list that are narrower than their heading or
  // their widest entry.
  QStringList cutColumns;
  // Answered by typing: whether the completion list showed the file in time.
  bool completionListed = false;
};

// While alive, answers every message box with OK (or closes it when it has
// no OK), every file dialog with the next queued answer (and cancels one it
// has no answer for), and records what it answered.
class TModalAnswerer : public QObject {
public:
  explicit TModalAnswerer(QList<TFileAnswer> answers = {});
  QList<TShownBox> boxes;
  QList<TShownDialog> dialogs;

private:
  void answer();
  void answerBox(QMessageBox* box);
  void answerFileDialog(QFileDialog* dialog);

  QList<TFileAnswer> pendingAnswers;
  QTimer timer;
  bool answering = false;
  // A dialog answered by typing whose Enter is still to take effect. A timer
  // does not fire while its own slot runs, so Enter is pressed once the slot
  // has returned, which leaves the timer free to answer a box that the
  // dialog's accept() opens; a dialog still open after a bound is cancelled.
  QPointer<QFileDialog> typed;
  QElapsedTimer typedFor;
};

// The modal dialogs one menu command showed.
struct TCommandResult {
  QList<TShownBox> boxes;
  QList<TShownDialog> dialogs;
};

// What a user sees of one control: whether it is shown and usable, its text,
// its place.
struct TControlState {
  QString name;
  bool visible;
  bool enabled;
  QString text;
  bool checked;
  QRect geometry;
  bool operator==(const TControlState&) const = default;
};

void PrintTo(const TControlState& state, std::ostream* out);

class TWindowDriver {
public:
  // Opens a fresh window and waits until it is active.
  TWindowDriver();

  TForm1& form() { return *shownForm; }
  // Makes the window the active one, as a window manager does when a modal
  // box over it closes, and waits until it is.
  void activate();
  QLineEdit* edit(int k) const;
  QLabel* label(int n) const;
  QPushButton* button(int n) const;
  QAction* action(const char* name) const;
  QScrollArea* scrollArea() const;

  // Types text into Edit<k> after the text it holds.
  void type(int k, const QString& text);
  // Puts text into Edit<k> in place of the text it holds, shown or hidden.
  void setText(int k, const QString& text);
  void click(int n);
  void trigger(const char* name);
  void tick();
  void pressTab();
  // Presses the keys one after the other where the keyboard focus is, as a
  // user does (Alt alone enters the menu bar).
  void pressKeys(const QList<Qt::Key>& keys);
  // The name of the control that has the focus in the window (or gets it when
  // the window is activated again).
  QString focus() const;
  // Delivers the pending layout requests, as the event loop would.
  void settle();

  // Runs the menu command of the action name and answers the modal dialogs it
  // shows, the file dialogs in the order of answers; returns what was shown.
  TCommandResult command(const char* name, QList<TFileAnswer> answers = {});
  // "Snimi ..." and "Otvori ..." with one answer to the file dialog.
  TCommandResult save(const QString& path, TFileAnswer::TKind kind = TFileAnswer::Accept);
  TCommandResult open(const QString& path, TFileAnswer::TKind kind = TFileAnswer::Accept);

  // Types the sizes and presses Button1.
  void enterSizes(const QString& columns, const QString& rows);
  // Types a problem of costs.size() rows into the visible CostGrid.
  void typeProblem(const std::vector<std::vector<QString>>& costs, const std::vector<QString>& capacities,
                   const std::vector<QString>& demands);

  // The names of the visible controls of the client area, sorted.
  QStringList visibleControls() const;
  // The state of every control of the client area, in creation order.
  std::vector<TControlState> snapshot() const;
  // The texts of the SolutionGrid cells of a rows x columns problem, row by row.
  QStringList solutionCells(int rows, int columns) const;

private:
  std::unique_ptr<TForm1> shownForm;
};

constexpr int costCellNumber(int i, int j)
{
  return 3 + 11 * (i - 1) + (j - 1);
}
constexpr int solutionCellNumber(int i, int j)
{
  return 123 + 11 * (i - 1) + (j - 1);
}
constexpr int costCapacityNumber(int i)
{
  return 13 + 11 * (i - 1);
}
constexpr int solutionCapacityNumber(int i)
{
  return 133 + 11 * (i - 1);
}
constexpr int costDemandNumber(int j)
{
  return 112 + j;
}
constexpr int solutionDemandNumber(int j)
{
  return 232 + j;
}
