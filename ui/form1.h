// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The program's one window. It leads the user through three steps: the sizes
// of the problem (Button1), the costs, capacities and demands with the initial
// plan (Button2), and the optimal plan (Button3); "Pocetak" and "Novo" start
// over. Every control carries its name as its objectName (Edit1 ... Edit242,
// Label1 ... Label52, Button1 ... Button5, CheckBox1, Image1, the menu items).
//
// The two grids of edit fields, CostGrid (input) and SolutionGrid (results),
// are built alike on the lattice of entries.h: lattice columns 1..10 are the
// destinations and column 11 the capacities, lattice rows 1..10 the sources
// and row 11 the demands. The edit at lattice row r, column c is Edit number
// latticeField(E, r, c), with E = 3 for CostGrid and 123 for SolutionGrid.
//
// A modal box or dialog (About, the error box, the file dialogs) gives the
// focus back to the control that had it before, whether it was opened with
// the mouse or from the keyboard through the menu bar.

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "solver/entries.h"
#include "solver/model.h"
#include "ui/solverun.h"

class QAction;
class QAbstractButton;
class QCheckBox;
class QDialog;
class QFileDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QUrl;
class TContentArea;

class TForm1 : public QMainWindow {
  Q_OBJECT

public:
  // Builds the window in its opening state: the size entry with the focus in
  // Edit1, both grids hidden, the model zero.
  TForm1();

  // The edit field Edit<k>, k = 1..242.
  QLineEdit* field(int k) const;

  // The problem the window works on; for inspection by tests.
  const TModel& model() const { return currentModel; }

  // Opens the problem file at path as "Otvori ..." does once its dialog has
  // chosen it: the lines go into Edit1 ... Edit122, or the error box shows why
  // the file could not be read and no field changes.
  void openFile(const QString& path);

  // How "Optimalno rjesenje" solves: OptimisePlan unless a test puts a
  // solver of its own in its place.
  void setSolver(TSolver solver) { modelSolver = std::move(solver); }

  // How "Izvjestaj ..." shows the report it wrote: in the default browser,
  // unless a test records the address instead.
  using TUrlOpener = std::function<bool(const QUrl&)>;
  void setUrlOpener(TUrlOpener opener) { urlOpener = std::move(opener); }

private:
  using THandler = void (TForm1::*)();

  static constexpr int LastEdit = 242;
  static constexpr int LastLabel = 52;

  // One of the two grids: its first edit number, the Left of its first column
  // and the number before its first label.
  struct TGrid {
    int firstEdit;
    int left;
    int labelBase;
  };
  static constexpr TGrid CostGrid{.firstEdit = FirstCostField, .left = 56, .labelBase = 2};
  static constexpr TGrid SolutionGrid{.firstEdit = 123, .left = 448, .labelBase = 30};
  static_assert(latticeField(SolutionGrid.firstEdit, LatticeSize, MaxSize) == LastEdit);

  // Size entry: converts and checks both sizes first; on a refusal nothing
  // changes. Then shows the part of CostGrid the sizes need, with its capacity
  // column and demand row right after the last column and row.
  void Button1Click();
  // Data entry: converts and checks every entry first; on a refusal nothing
  // changes. Then lays out SolutionGrid, freezes CostGrid, stores the problem,
  // builds the northwest-corner plan and shows it when CheckBox1 is ticked.
  void Button2Click();
  // Optimal plan: improves the plan and shows it with its cost and the number
  // of passes, and enables "Izvjestaj ...". A solve that takes longer than a
  // moment shows a progress box whose "Odustani" stops it and leaves the
  // window as it was.
  void Button3Click();
  // "Pocetak" and "Novo": back to the size entry with every field empty.
  void Button4Click();
  void Novo1Click();
  // The three exit commands close the window, which ends the program.
  void Button5Click();
  void Izlaz1Click();
  void Izlaz2Click();
  // Shows the About box.
  void Oprogramu1Click();
  // Save and Open of the texts of Edit1 ... Edit122 through SaveDialog1 and
  // OpenDialog1 (form1_files.cpp).
  void Snimi1Click();
  void otvori1Click();
  void openProblem(const QString& path);
  void rememberFile(const QString& path);
  // The worked solution of the problem solved last, as transport-solve --html
  // writes it, saved through SaveDialog2 and opened in the browser
  // (form1_files.cpp). Enabled from the optimal plan until the restart.
  void Izvjestaj1Click();
  // The name SaveDialog2 proposes: the problem file's with ".html", in the
  // folder of the file last opened or saved, or "izvjestaj.html".
  QString proposedReportFile() const;
  // The report of the problem solved last: solved again from its initial
  // plan, on a thread of its own, with the report as the observer; nothing
  // when the user stopped it.
  std::optional<std::string> writeReportShowingProgress();

  // Runs a handler; a refused number or a failed file operation stops it and
  // is shown in the standard error box, with the cursor put into the refused
  // field. The one place where the window catches errors.
  void run(const std::function<void()>& handler);
  // Runs a modal box or dialog and returns its result. Leaves none of its
  // pop-ups (a file name's completion list) on the screen, and puts the
  // focus back into the control of the window that had it last.
  int execModal(QDialog& dialog);
  void bind(QAbstractButton* button, THandler handler);
  void bind(QAction* action, THandler handler);

  // Construction, in the order that gives the Tab order of the window.
  void createControls();
  void createGrid(const TGrid& grid);
  void createGridLabels(const TGrid& grid);
  void createMenu();
  void createFileDialogs();
  QLineEdit* createEdit(int number, int left, int top, int width, const QColor& base);
  QLabel* createLabel(int number, int left, int top, const QString& caption);
  QPushButton* createButton(int number, int left, int top, int width, const QString& caption);

  // The accessible name of the field at lattice row r, column c of a grid;
  // the captions of the row and column headers of source i and destination j.
  static QString fieldName(const TGrid& grid, int r, int c);
  static QString rowCaption(int i);
  static QString columnCaption(int j);

  // The Left of lattice column c of a grid and the Top of lattice row r.
  static int latticeLeft(const TGrid& grid, int c);
  static int latticeTop(int r);

  // The controls of a grid by row i and column j (1..10).
  QLineEdit* gridCell(const TGrid& grid, int i, int j) const;
  QLineEdit* gridCapacity(const TGrid& grid, int i) const;
  QLineEdit* gridDemand(const TGrid& grid, int j) const;
  QLabel* rowHeader(const TGrid& grid, int i) const;
  QLabel* demandHeader(const TGrid& grid) const;
  QLabel* columnHeader(const TGrid& grid, int j) const;
  QLabel* capacityHeader(const TGrid& grid) const;
  QLineEdit* costCell(int i, int j) const { return gridCell(CostGrid, i, j); }
  QLineEdit* solutionCell(int i, int j) const { return gridCell(SolutionGrid, i, j); }

  // The label Label<n>, n = 1..LastLabel.
  QLabel* label(int n) const { return labels[n]; }
  QPushButton* button(int n) const { return buttons[n]; }
  // The single labels: the captions before the confirmed sizes, the heading
  // above SolutionGrid with the pass count beside it, and the objective line.
  QLabel* columnsCaption() const { return label(25); }
  QLabel* rowsCaption() const { return label(26); }
  QLabel* planHeading() const { return label(27); }
  QLabel* iterationCount() const { return label(28); }
  QLabel* objectiveCaption() const { return label(29); }
  QLabel* objectiveValue() const { return label(30); }

  // Shows the part of a grid for RowCount rows and ColCount columns; hides
  // nothing.
  void showProblemArea(const TGrid& grid);
  // Moves the capacity column next to the last column and the demand row
  // below the last row of the problem.
  void placeCapacityColumn(const TGrid& grid);
  void placeDemandRow(const TGrid& grid);
  // Solves a copy of the model by solver on a thread of its own; after
  // ProgressDelay a modal box shows the passes so far and lets the user stop.
  // Returns the passes with model solved, or nothing when the user stopped
  // the solve.
  std::optional<int64_t> solveShowingProgress(TModel& model, const TSolver& solver);
  // Puts the objective line where no field of SolutionGrid stands.
  void placeObjectiveLine();
  // Writes the plan's amounts into the SolutionGrid cells whose CostGrid cell
  // is visible.
  void showPlan();
  // Sets a label's caption; the label keeps its Left and Top and takes the
  // width and height of the new text.
  static void setCaption(QLabel* label, const QString& caption);
  void restart();

  TModel currentModel;
  TSolver modelSolver = [](TModel& model, TSolveProgress* progress) { return OptimisePlan(model, nullptr, progress); };
  TContentArea* content = nullptr;
  QString lastFile;             // the file last opened or saved, or empty
  QString problemFile;          // the file the input fields hold, or empty once changed
  TModel solvedProblem;         // the initial plan of the problem solved last
  QString solvedFile;           // the file the problem solved last was opened from or saved to, or empty
  bool solvedInFields = false;  // the input fields still hold the problem solved last
  TUrlOpener urlOpener;         // shows a written report
  QPointer<QWidget> lastFocus;  // the control of the client area that had the focus last
  std::array<QLineEdit*, LastEdit + 1> edits{};  // [k] is Edit<k>; [0] unused
  std::array<QLabel*, LastLabel + 1> labels{};   // [n] is Label<n>; [0] unused
  std::array<QPushButton*, 6> buttons{};         // [n] is Button<n>; [0] unused
  QCheckBox* CheckBox1 = nullptr;
  QLabel* Image1 = nullptr;
  QFileDialog* OpenDialog1 = nullptr;
  QFileDialog* SaveDialog1 = nullptr;
  QFileDialog* SaveDialog2 = nullptr;  // the report's
  QAction* Izvjestaj1 = nullptr;
};
