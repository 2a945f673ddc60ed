// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/form1.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QCompleter>
#include <QDesktopServices>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QTimer>
#include <QWindow>

#include <limits>

#include "files/problemfile.h"
#include "solver/conversion.h"
#include "solver/northwest.h"
#include "solver/optimise.h"
#include "ui/columnkeys.h"
#include "ui/contentarea.h"
#include "ui/controls.h"
#include "ui/menubarstyle.h"
#include "ui/palette.h"
#include "ui/windowframe.h"

namespace {

const QColor SkyBlue(166, 202, 240);
const QColor Red(255, 0, 0);
const QColor White(255, 255, 255);

constexpr QPoint OpeningPosition(160, 135);
constexpr QSize OpeningFrameSize(724, 455);

// The lattice of both grids: the distance between neighbouring columns and
// rows, and the Top of the first row.
constexpr int ColumnPitch = 32;
constexpr int RowPitch = 24;
constexpr int LatticeTop = 88;
constexpr int EditWidth = 25;
constexpr int EditHeight = 21;
// The headers of a grid: the column headers above it, the row headers and the
// demand header this far left of its first column.
constexpr int ColumnHeaderTop = 64;
constexpr int RowHeaderIndent = 56;
constexpr int DemandHeaderIndent = 48;

// The row of push buttons along the bottom.
constexpr int ButtonRowTop = 352;
// The objective line beside SolutionGrid, and its place in the button row for
// problems whose demand row reaches down to it.
constexpr int ObjectiveTop = 312;
constexpr int ObjectiveLowTop = ButtonRowTop + 4;

// How long a solve runs before its progress box appears, and how often the
// box shows the passes.
constexpr std::chrono::milliseconds ProgressDelay(200);
constexpr int ProgressPollInterval = 50;

// "MS Sans Serif" where it is installed, otherwise the installed sans-serif
// face closest to its widths.
QString windowFontFamily()
{
  for (const char* family :
       {"MS Sans Serif", "Microsoft Sans Serif", "Nimbus Sans", "DejaVu Sans Condensed", "Liberation Sans", "Arial"})
    if (QFontDatabase::hasFamily(family))
      return family;
  return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

// A face that runs wider than "MS Sans Serif" gets its letters drawn closer,
// so that a caption keeps the width it has there and neighbouring captions
// do not run into each other.
QFont fitToWidth(QFont font, const QString& caption, int width)
{
  const int natural = QFontMetrics(font).horizontalAdvance(caption);
  if (natural > width)
    font.setLetterSpacing(QFont::AbsoluteSpacing, qreal(width - natural) / caption.size());
  return font;
}

QFont windowFont(int pixelHeight, bool bold = false)
{
  static const QString family = windowFontFamily();
  QFont font(family);
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixelHeight);
  font.setBold(bold);
  return font;
}

QFont captionFont()
{
  return fitToWidth(windowFont(11), "Broj kolona:", 56);
}

// The font of the edit fields: the narrow companion of the window's face
// where one is installed, at the window font's height, drawn closer still
// where four digits would not fit the text area of a grid field.
QFont fieldFont(int textWidth)
{
  QFont font = windowFont(11);
  if (font.family() != "MS Sans Serif")
    for (const char* narrow : {"Nimbus Sans Narrow", "Liberation Sans Narrow", "DejaVu Sans Condensed"})
      if (QFontDatabase::hasFamily(narrow)) {
        font.setFamily(narrow);
        break;
      }
  QString widest(4, '0');
  for (char digit = '1'; digit <= '9'; ++digit)
    if (QFontMetrics(font).horizontalAdvance(QString(4, digit)) > QFontMetrics(font).horizontalAdvance(widest))
      widest = QString(4, digit);
  return fitToWidth(font, widest, textWidth);
}

QFont resultFont()
{
  return fitToWidth(windowFont(12, true), "Vrijednost funkcije cilja je:", 151);
}

QIcon programIcon()
{
  QIcon icon;
  for (int size : {16, 32, 48})
    icon.addFile(QString(":/icons/transport-%1.png").arg(size), QSize(size, size));
  return icon;
}

void setColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour)
{
  QPalette palette = widget->palette();
  palette.setColor(role, colour);
  widget->setPalette(palette);
}

QString str(const std::string& text)
{
  return QString::fromStdString(text);
}

std::string textOf(const QLineEdit* edit)
{
  return edit->text().toStdString();
}

}  // namespace

TForm1::TForm1()
{
  setObjectName("Form1");
  setWindowTitle("Transportni problem");
  setWindowIcon(programIcon());
  setFont(captionFont());
  QApplication::setPalette(accessiblePalette(QApplication::style()->standardPalette()));

  auto* scroll = new QScrollArea(this);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setFocusPolicy(Qt::NoFocus);
  scroll->setWidgetResizable(true);
  content = new TContentArea;
  content->setAutoFillBackground(true);
  setColour(content, QPalette::Window, palette().color(QPalette::Button));
  scroll->setWidget(content);
  setCentralWidget(scroll);

  createControls();
  createMenu();
  createFileDialogs();
  urlOpener = [](const QUrl& url) { return QDesktopServices::openUrl(url); };

  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    if (now && content->isAncestorOf(now))
      lastFocus = now;
  });

  // The outer size includes the frame that the window manager draws; it is
  // known only once the manager has taken the window in. A screen too small
  // for the opening rectangle gets the window moved and cut down into it.
  const QRect opening(OpeningPosition, OpeningFrameSize);
  placeOnScreen(this, opening, QMargins());
  whenFrameKnown(this, [this, opening] { placeOnScreen(this, opening, windowHandle()->frameMargins()); });
  field(1)->setFocus();
}

// ---- Construction -----------------------------------------------------------

void TForm1::createControls()
{
  createLabel(25, 0, 8, "Broj kolona:");
  createLabel(1, 56, 8, "Unesite broj kolona");
  createLabel(26, 152, 8, "Broj redova:");
  createLabel(2, 208, 8, "Unesite broj redova");
  columnsCaption()->hide();
  rowsCaption()->hide();

  Image1 = new QLabel(content);
  Image1->setObjectName("Image1");
  Image1->setGeometry(0, 24, 41, 41);
  Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Image1->setPixmap(QPixmap(":/icons/transport-32.png"));
  Image1->lower();
  content->track(Image1);

  createEdit(1, 72, 24, 73, White)->setAccessibleName("Broj kolona");
  createEdit(2, 224, 24, 65, White)->setAccessibleName("Broj redova");
  createButton(1, 448, 24, 57, "Dalje");
  createGrid(CostGrid);
  createButton(2, 192, ButtonRowTop, 57, "Dalje")->hide();

  CheckBox1 = new QCheckBox(QString::fromUtf8("Prikazi pocetno rješenje"), content);
  CheckBox1->setObjectName("CheckBox1");
  CheckBox1->setGeometry(304, 24, 137, 17);
  content->track(CheckBox1);

  createButton(3, 256, ButtonRowTop, 97, "Optimalno rjesenje")->hide();
  createButton(4, 136, ButtonRowTop, 49, "Pocetak");
  createButton(5, 360, ButtonRowTop, 49, "Izlaz");
  createGrid(SolutionGrid);

  createGridLabels(CostGrid);
  createGridLabels(SolutionGrid);

  createLabel(27, 448, 48, QString::fromUtf8("Pocetno rješenje"));
  createLabel(28, 555, 48, QString());
  createLabel(29, 448, ObjectiveTop, "Vrijednost funkcije cilja je:");
  createLabel(30, 613, ObjectiveTop, QString());
  setColour(planHeading(), QPalette::WindowText, Red);
  for (QLabel* result : {objectiveCaption(), objectiveValue()}) {
    result->setFont(resultFont());
    result->adjustSize();
  }
  setColour(objectiveValue(), QPalette::WindowText, Red);
  for (QLabel* result : {planHeading(), iterationCount(), objectiveCaption(), objectiveValue()})
    result->hide();

  bind(button(1), &TForm1::Button1Click);
  bind(button(2), &TForm1::Button2Click);
  bind(button(3), &TForm1::Button3Click);
  bind(button(4), &TForm1::Button4Click);
  bind(button(5), &TForm1::Button5Click);
}

// The edits of a grid, in ascending number, each at its lattice position. The
// corner of the lattice (demand row, capacity column) holds no edit. Up and
// Down walk the columns of CostGrid.
void TForm1::createGrid(const TGrid& grid)
{
  const bool input = grid.firstEdit == CostGrid.firstEdit;
  TColumnKeys* columnKeys = nullptr;
  if (input)
    columnKeys = new TColumnKeys(
        LatticeSize,
        [this](int r, int c) -> QWidget* {
          return r > MaxSize && c > MaxSize ? nullptr : field(latticeField(CostGrid.firstEdit, r, c));
        },
        this);
  for (int r = 1; r <= LatticeSize; ++r)
    for (int c = 1; c <= LatticeSize; ++c) {
      if (r > MaxSize && c > MaxSize)
        continue;
      const bool quantity = r > MaxSize || c > MaxSize;
      QLineEdit* edit = createEdit(latticeField(grid.firstEdit, r, c), latticeLeft(grid, c), latticeTop(r), EditWidth,
                                   quantity ? SkyBlue : White);
      edit->setAccessibleName(fieldName(grid, r, c));
      edit->hide();
      edit->setEnabled(input);
      if (columnKeys)
        columnKeys->track(edit, r, c);
    }
}

// What a screen reader says of the field at lattice row r, column c of a
// grid: what it holds and where, by the captions of its row and column
// headers.
QString TForm1::fieldName(const TGrid& grid, int r, int c)
{
  const QString source = rowCaption(r);
  const QString destination = columnCaption(c);
  const QString what = r > MaxSize   ? QString("Potreba, %1").arg(destination)
                       : c > MaxSize ? QString("Kapacitet, %1").arg(source)
                       : grid.firstEdit == CostGrid.firstEdit
                           ? QString::fromUtf8("Trošak, %1, %2").arg(source, destination)
                           : QString("%1, %2").arg(source, destination);
  return grid.firstEdit == CostGrid.firstEdit ? what : "Plan, " + what;
}

QString TForm1::rowCaption(int i)
{
  return QString("Izvoriste %1").arg(i);
}

QString TForm1::columnCaption(int j)
{
  return QString("Odr.%1").arg(j);
}

// The labels of a grid in ascending number: the row headers, the demand
// header, the column headers, the capacity header.
void TForm1::createGridLabels(const TGrid& grid)
{
  for (int i = 1; i <= MaxSize; ++i)
    createLabel(grid.labelBase + i, grid.left - RowHeaderIndent, latticeTop(i), rowCaption(i));
  createLabel(grid.labelBase + LatticeSize, grid.left - DemandHeaderIndent, latticeTop(LatticeSize), "Potrebe ");
  for (int j = 1; j <= MaxSize; ++j)
    createLabel(grid.labelBase + LatticeSize + j, latticeLeft(grid, j), ColumnHeaderTop, columnCaption(j));
  createLabel(grid.labelBase + 2 * LatticeSize, latticeLeft(grid, LatticeSize), ColumnHeaderTop, "Kapaciteti");
  for (int n = grid.labelBase + 1; n <= grid.labelBase + 2 * LatticeSize; ++n)
    label(n)->hide();
}

void TForm1::createMenu()
{
  auto* style = new TMenuBarStyle;
  style->setParent(menuBar());
  menuBar()->setStyle(style);
  QMenu* datoteka = menuBar()->addMenu("Datoteka");
  datoteka->setObjectName("Datoteka1");
  // A drop-down menu is a window of its own and takes no font from the bar.
  datoteka->setFont(menuBar()->font());
  const auto addItem = [this](auto* menu, const char* name, const QString& caption, THandler handler) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    bind(action, handler);
    return action;
  };
  addItem(datoteka, "Novo1", "Novo", &TForm1::Novo1Click);
  addItem(datoteka, "otvori1", "Otvori ...", &TForm1::otvori1Click);
  addItem(datoteka, "Snimi1", "Snimi ...", &TForm1::Snimi1Click);
  Izvjestaj1 = addItem(datoteka, "Izvjestaj1", QString::fromUtf8("Izvještaj ..."), &TForm1::Izvjestaj1Click);
  Izvjestaj1->setEnabled(false);
  addItem(datoteka, "Izlaz1", "Izlaz", &TForm1::Izlaz1Click);
  addItem(menuBar(), "Oprogramu1", "O programu", &TForm1::Oprogramu1Click);
  addItem(menuBar(), "Izlaz2", "Izlaz", &TForm1::Izlaz2Click);
}

QLineEdit* TForm1::createEdit(int number, int left, int top, int width, const QColor& base)
{
  auto* edit = new TEdit(content);
  edit->setObjectName(QString("Edit%1").arg(number));
  edit->setGeometry(left, top, width, EditHeight);
  edit->setMaxLength(std::numeric_limits<int>::max());  // a field takes texts of any length
  static const QFont font = [] {
    TEdit gridField;
    gridField.resize(EditWidth, EditHeight);
    return fieldFont(gridField.textArea().width());
  }();
  edit->setFont(font);
  QPalette palette = edit->palette();
  palette.setColor(QPalette::Base, base);
  // Frozen entries and the shown plans must stay readable when disabled.
  palette.setColor(QPalette::Disabled, QPalette::Text, disabledText);
  edit->setPalette(palette);
  content->track(edit);
  edits[number] = edit;
  return edit;
}

QLabel* TForm1::createLabel(int number, int left, int top, const QString& caption)
{
  auto* label = new QLabel(content);
  label->setObjectName(QString("Label%1").arg(number));
  label->move(left, top);
  setCaption(label, caption);
  // Edit fields stand above labels, as the fields of the desktop the window
  // was laid out for do: a header that reaches into a field never covers it.
  label->lower();
  content->track(label);
  labels[number] = label;
  return label;
}

QPushButton* TForm1::createButton(int number, int left, int top, int width, const QString& caption)
{
  auto* button = new TButton(caption, content);
  button->setObjectName(QString("Button%1").arg(number));
  button->setGeometry(left, top, width, 25);
  button->setAutoDefault(false);
  button->setDefault(false);
  content->track(button);
  buttons[number] = button;
  return button;
}

void TForm1::setCaption(QLabel* label, const QString& caption)
{
  label->setText(caption);
  label->adjustSize();
}

// ---- Errors -----------------------------------------------------------------

void TForm1::bind(QAbstractButton* button, THandler handler)
{
  connect(button, &QAbstractButton::clicked, this, [this, handler] { run([this, handler] { (this->*handler)(); }); });
}

void TForm1::bind(QAction* action, THandler handler)
{
  connect(action, &QAction::triggered, this, [this, handler] { run([this, handler] { (this->*handler)(); }); });
}

void TForm1::run(const std::function<void()>& handler)
{
  const auto showError = [this](const std::exception& error) {
    QMessageBox box(QMessageBox::Critical, QString(), str(errorBoxText(error.what())), QMessageBox::Ok, this);
    // A refused text is quoted as typed, so "<b>" in it is no markup.
    box.setTextFormat(Qt::PlainText);
    execModal(box);
  };
  try {
    handler();
  } catch (const EConvertError& error) {
    showError(error);
    if (error.field > 0)
      field(error.field)->setFocus();
  } catch (const EInOutError& error) {
    showError(error);
  }
}

int TForm1::execModal(QDialog& dialog)
{
  const QPointer<QWidget> focus = lastFocus;
  const int result = dialog.exec();
  // A completion list can still be open when Enter accepted the dialog, or
  // open late for a folder listed after it closed; it would eat the next click.
  for (QCompleter* completer : dialog.findChildren<QCompleter*>()) {
    completer->setCompletionPrefix(QString());
    completer->popup()->hide();
  }
  if (focus)
    focus->setFocus(Qt::OtherFocusReason);
  return result;
}

// ---- Controls by row and column ---------------------------------------------

QLineEdit* TForm1::field(int k) const
{
  return edits.at(k);
}

int TForm1::latticeLeft(const TGrid& grid, int c)
{
  return grid.left + ColumnPitch * (c - 1);
}

int TForm1::latticeTop(int r)
{
  return LatticeTop + RowPitch * (r - 1);
}

QLineEdit* TForm1::gridCell(const TGrid& grid, int i, int j) const
{
  return field(latticeField(grid.firstEdit, i, j));
}

QLineEdit* TForm1::gridCapacity(const TGrid& grid, int i) const
{
  return gridCell(grid, i, LatticeSize);
}

QLineEdit* TForm1::gridDemand(const TGrid& grid, int j) const
{
  return gridCell(grid, LatticeSize, j);
}

QLabel* TForm1::rowHeader(const TGrid& grid, int i) const
{
  return label(grid.labelBase + i);
}

QLabel* TForm1::demandHeader(const TGrid& grid) const
{
  return label(grid.labelBase + LatticeSize);
}

QLabel* TForm1::columnHeader(const TGrid& grid, int j) const
{
  return label(grid.labelBase + LatticeSize + j);
}

QLabel* TForm1::capacityHeader(const TGrid& grid) const
{
  return label(grid.labelBase + 2 * LatticeSize);
}

// ---- The steps --------------------------------------------------------------

void TForm1::Button1Click()
{
  const TSizes sizes = readSizes(textOf(field(1)), textOf(field(2)));

  for (int k = SolutionGrid.firstEdit; k <= LastEdit; ++k)
    field(k)->setEnabled(false);
  for (int k = CostGrid.firstEdit; k < SolutionGrid.firstEdit; ++k)
    field(k)->setEnabled(true);
  button(2)->show();
  field(ColumnsField)->hide();
  field(RowsField)->hide();
  columnsCaption()->show();
  rowsCaption()->show();
  setCaption(label(1), field(1)->text());
  setCaption(label(2), field(2)->text());
  button(1)->hide();
  currentModel.ColCount = sizes.ColCount;
  currentModel.RowCount = sizes.RowCount;
  CheckBox1->setEnabled(false);
  demandHeader(CostGrid)->show();
  capacityHeader(CostGrid)->show();
  showProblemArea(CostGrid);
  placeCapacityColumn(CostGrid);
  placeDemandRow(CostGrid);
  costCell(1, 1)->setFocus(Qt::OtherFocusReason);
}

void TForm1::Button2Click()
{
  const TSizes sizes{currentModel.ColCount, currentModel.RowCount};
  const TEntries entries = readEntries(sizes, [this](int k) { return textOf(field(k)); });

  for (int i = 1; i <= MaxSize; ++i)
    gridCapacity(SolutionGrid, i)->setText(gridCapacity(CostGrid, i)->text());
  for (int j = 1; j <= MaxSize; ++j)
    gridDemand(SolutionGrid, j)->setText(gridDemand(CostGrid, j)->text());
  demandHeader(SolutionGrid)->show();
  capacityHeader(SolutionGrid)->show();
  showProblemArea(SolutionGrid);
  placeCapacityColumn(SolutionGrid);
  placeDemandRow(SolutionGrid);
  setCaption(planHeading(), "Pocetno rjesenje");
  for (int k = CostGrid.firstEdit; k < SolutionGrid.firstEdit; ++k)
    field(k)->setEnabled(false);
  button(3)->show();
  button(2)->hide();

  enterProblem(currentModel, entries);
  NorthwestCornerPlan(currentModel);
  if (CheckBox1->isChecked()) {
    planHeading()->show();
    showPlan();
  }
  button(3)->setFocus(Qt::OtherFocusReason);
}

void TForm1::Button3Click()
{
  TModel solved = currentModel;
  const std::optional<int64_t> passes = solveShowingProgress(solved, modelSolver);
  if (!passes)
    return;
  const int64_t iterations = *passes;
  solvedProblem = currentModel;
  solvedFile = problemFile;
  solvedInFields = true;
  currentModel = solved;
  button(3)->hide();
  placeObjectiveLine();
  objectiveCaption()->show();
  objectiveValue()->show();
  setCaption(objectiveValue(), str(intToStr(PlanCost(currentModel))));
  setCaption(planHeading(), "Broj iteracija : ");
  planHeading()->show();
  setCaption(iterationCount(), str(intToStr(iterations)));
  iterationCount()->show();
  showPlan();
  // A screen reader takes each result together with its caption.
  iterationCount()->setAccessibleName("Broj iteracija: " + iterationCount()->text());
  objectiveValue()->setAccessibleName(objectiveCaption()->text() + " " + objectiveValue()->text());
  Izvjestaj1->setEnabled(true);
  // The hidden Button3 had the focus, and only "Pocetak" and "Izlaz" are left
  // to take it, either of which would end the problem at the next Enter. The
  // window keeps it, and Tab leads on from there.
  setFocus(Qt::OtherFocusReason);
}

std::optional<int64_t> TForm1::solveShowingProgress(TModel& model, const TSolver& solver)
{
  TSolveRun run(solver, model);
  if (!run.waitFor(ProgressDelay)) {
    QProgressDialog box(this);
    box.setCancelButtonText("Odustani");
    box.setRange(0, 0);
    box.setMinimumDuration(0);
    box.setAutoReset(false);
    box.setAutoClose(false);
    const auto showPasses = [&] {
      box.setLabelText(QString::fromUtf8("Računam ...\nBroj iteracija: %1").arg(run.passes()));
    };
    showPasses();
    QTimer poll;
    connect(&poll, &QTimer::timeout, &box, [&] {
      showPasses();
      if (run.finished())
        box.accept();
    });
    poll.start(ProgressPollInterval);
    execModal(box);
    // Closed by "Odustani" or Esc: the solve stops when the run goes.
    if (box.wasCanceled() || !run.finished())
      return std::nullopt;
  }
  const int64_t iterations = run.iterations();
  model = run.solved();
  return iterations;
}

void TForm1::showProblemArea(const TGrid& grid)
{
  for (int i = 1; i <= currentModel.RowCount; ++i) {
    rowHeader(grid, i)->show();
    gridCapacity(grid, i)->show();
    for (int j = 1; j <= currentModel.ColCount; ++j) {
      gridCell(grid, i, j)->show();
      if (i == 1) {
        columnHeader(grid, j)->show();
        gridDemand(grid, j)->show();
      }
    }
  }
}

void TForm1::placeCapacityColumn(const TGrid& grid)
{
  const int left = latticeLeft(grid, currentModel.ColCount + 1);
  capacityHeader(grid)->move(left, capacityHeader(grid)->y());
  for (int i = 1; i <= MaxSize; ++i)
    gridCapacity(grid, i)->move(left, gridCapacity(grid, i)->y());
}

void TForm1::placeDemandRow(const TGrid& grid)
{
  const int top = latticeTop(currentModel.RowCount + 1);
  demandHeader(grid)->move(demandHeader(grid)->x(), top);
  for (int j = 1; j <= MaxSize; ++j)
    gridDemand(grid, j)->move(gridDemand(grid, j)->x(), top);
}

// With nine or ten rows the demand row of SolutionGrid reaches down to the
// objective line's place; the line then moves into the button row, where
// Button2 and Button3 are hidden by now.
void TForm1::placeObjectiveLine()
{
  const bool covered = latticeTop(currentModel.RowCount + 1) + EditHeight > ObjectiveTop;
  const int top = covered ? ObjectiveLowTop : ObjectiveTop;
  for (QLabel* result : {objectiveCaption(), objectiveValue()})
    result->move(result->x(), top);
}

void TForm1::showPlan()
{
  for (int i = 1; i <= MaxSize; ++i)
    for (int j = 1; j <= MaxSize; ++j)
      if (!costCell(i, j)->isHidden())
        solutionCell(i, j)->setText(str(intToStr(currentModel.Cells[i][j].Amount)));
}

// ---- Restart, exit and About ------------------------------------------------

void TForm1::Button4Click()
{
  restart();
}

void TForm1::Novo1Click()
{
  restart();
}

// Back to the size entry with every field empty, and no report offered. The
// model, the positions of the controls, the tick of CheckBox1, the enabled
// state of the grids and the captions of the result labels stay as they are.
void TForm1::restart()
{
  button(1)->show();
  button(2)->hide();
  button(3)->hide();
  Izvjestaj1->setEnabled(false);
  problemFile.clear();
  solvedInFields = false;
  setCaption(label(1), "Unesite broj kolona");
  setCaption(label(2), "Unesite broj redova");
  label(1)->show();
  label(2)->show();
  CheckBox1->setEnabled(true);
  for (int n = CostGrid.labelBase + 1; n <= LastLabel; ++n)
    label(n)->hide();
  for (int k = 1; k <= LastEdit; ++k) {
    field(k)->clear();
    field(k)->setHidden(k > RowsField);
  }
  field(ColumnsField)->setFocus(Qt::OtherFocusReason);
}

void TForm1::Button5Click()
{
  close();
}

void TForm1::Izlaz1Click()
{
  close();
}

void TForm1::Izlaz2Click()
{
  close();
}

void TForm1::Oprogramu1Click()
{
  QMessageBox box(QMessageBox::NoIcon, QString(),
                  "Aplikacija za rjesavanje transportnog problema.\n"
                  "Pocetni plan po pravilu sjeverozapadnog ugla,\n"
                  "optimalni plan metodom skakanja s kamena na kamen.",
                  QMessageBox::Ok, this);
  // Qt centres a box on its parent window; this one stands in the middle of
  // the screen. Its frame is taken to be the window's until it is known.
  keepCentredOnScreen(&box, windowHandle() ? windowHandle()->frameMargins() : QMargins());
  execModal(box);
}
