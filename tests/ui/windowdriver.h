#pragma once
// Drives the real window as a user would: types into edits, clicks buttons,
// triggers menu items, answers the modal boxes, and reads back what is shown.

#include <QList>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <memory>
#include <ostream>
#include <vector>

#include "form1.h"

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;

// A message box as the user saw it.
struct TShownBox {
  QString text;
  QMessageBox::Icon icon;
  QString title;
  int buttonCount;
};

// While alive, answers every modal message box with OK and records it.
class TBoxAnswerer : public QObject {
public:
  TBoxAnswerer();
  QList<TShownBox> boxes;

private:
  void answer();
  QTimer m_timer;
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

// Readable failure messages of GoogleTest.
inline void PrintTo(const QString& text, std::ostream* out)
{
  *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const TControlState& state, std::ostream* out)
{
  *out << state.name.toStdString() << (state.visible ? " visible" : " hidden")
       << (state.enabled ? " enabled" : " disabled") << " text \"" << state.text.toStdString() << "\""
       << (state.checked ? " checked" : "") << " at " << state.geometry.x() << "," << state.geometry.y() << " "
       << state.geometry.width() << "x" << state.geometry.height();
}

class TWindowDriver {
public:
  // Opens a fresh window and waits until it is active.
  TWindowDriver();

  TForm1& form() { return *m_form; }
  QLineEdit* edit(int k) const;
  QLabel* label(int n) const;
  QPushButton* button(int n) const;
  QAction* action(const char* name) const;
  QScrollArea* scrollArea() const;

  // Types text into Edit<k> after the text it holds.
  void type(int k, const QString& text);
  void click(int n);
  void trigger(const char* name);
  void tick();
  void pressTab();
  // The name of the control that has the focus in the window (or gets it when
  // the window is activated again).
  QString focus() const;
  // Delivers the pending layout requests, as the event loop would.
  void settle();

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
  std::unique_ptr<TForm1> m_form;
};

constexpr int costCellNumber(int i, int j) { return 3 + 11 * (i - 1) + (j - 1); }
constexpr int solutionCellNumber(int i, int j) { return 123 + 11 * (i - 1) + (j - 1); }
constexpr int costCapacityNumber(int i) { return 13 + 11 * (i - 1); }
constexpr int solutionCapacityNumber(int i) { return 133 + 11 * (i - 1); }
constexpr int costDemandNumber(int j) { return 112 + j; }
constexpr int solutionDemandNumber(int j) { return 232 + j; }
