// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The window driven through its steps with real clicks, key presses and
// answered message boxes.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <cstring>
#include <functional>
#include <memory>

#include "support/exampletexts.h"
#include "support/testfiles.h"
#include "support/windowdriver.h"
#include "ui/qttranslation.h"

namespace {

// Checks what the main window shows, enables and stores at the size entry, the data entry, the
// initial plan and the optimal plan, along with its menus, boxes and focus order. The tests drive
// it through TWindowDriver: button 1 confirms the sizes, button 2 builds the plan, button 3 solves
// it and button 4 restarts, so the first three have to be clicked in that order. Refusals are
// checked by comparing a snapshot taken before the click with one taken after. Controls go by
// number: the cost grid is Edit3 to Edit122 and the solution grid Edit123 to Edit242, both eleven
// fields to a full row.
const QColor SkyBlue(166, 202, 240);
const QColor White(255, 255, 255);
const QColor Red(255, 0, 0);

// In alphabetical order, as visibleControls() is expected to give them; the comparison is of whole
// lists, so the order counts.
const QStringList OpeningControls{"Button1", "Button4", "Button5", "CheckBox1", "Edit1",
                                  "Edit2",   "Image1",  "Label1",  "Label2"};

// Types the costs, capacities and demands of a worked example.
void typeExample(TWindowDriver& window, const TWorkedExample& example)
{
  // The sizes have to be confirmed first: until then the fields of the cost grid are hidden.
  const TProblem& problem = example.problem;
  window.typeProblem(textsOf(problem.costs), textsOf(problem.capacities), textsOf(problem.demands));
}

// Compares the raw bytes, so cells outside the current problem and padding count too. This holds
// only while TModel is plain data; a member that owns memory would be compared by its address.
bool sameModel(const TModel& a, const TModel& b)
{
  return std::memcmp(&a, &b, sizeof(TModel)) == 0;
}

// GoogleTest builds a new fixture for each test, so each one starts on a fresh window in the size
// entry and leaves nothing behind for the next.
class WindowTest : public ::testing::Test {
protected:
  TWindowDriver window;

  // Sizes 3 x 3, the northwest example typed, check box ticked or not.
  void enterNorthwestExample(bool ticked)
  {
    // Ticking has to come before the sizes are confirmed, because the check box is disabled from
    // then on.
    if (ticked)
      window.tick();
    window.enterSizes("3", "3");
    typeExample(window, northwestExample());
  }

  void solveOptimisationExample(bool ticked)
  {
    if (ticked)
      window.tick();
    window.enterSizes("3", "3");
    typeExample(window, loopOfSixExample());
    window.click(2);
    window.click(3);
  }

  // Checks that the capacity edits of all ten rows, hidden ones included, share the left edge of
  // their header label, and returns that edge for the caller to compare. Capacities lie 11 numbers
  // apart, so from Edit13 the next ones are Edit24 and Edit35.
  int capacityColumnLeft(int firstCapacity, int header)
  {
    const int left = window.label(header)->x();
    for (int i = 0; i < 10; ++i)
      EXPECT_EQ(window.edit(firstCapacity + 11 * i)->x(), left) << "capacity edit of row " << i + 1;
    return left;
  }

  // The counterpart of capacityColumnLeft() for the demand row: its ten edits have consecutive
  // numbers, from Edit113 or Edit233, and must share the top of their header label.
  int demandRowTop(int firstDemand, int header)
  {
    const int top = window.label(header)->y();
    for (int j = 0; j < 10; ++j)
      EXPECT_EQ(window.edit(firstDemand + j)->y(), top) << "demand edit of column " << j + 1;
    return top;
  }
};

TEST_F(WindowTest, OpensAtItsPlaceAndSizeWithItsTitle)
{
  TForm1& form = window.form();
  EXPECT_EQ(form.windowTitle(), "Transportni problem");
  // For a top-level widget pos() includes the window frame, as frameGeometry() does, so both
  // checks are about the outer rectangle and not the client area.
  EXPECT_EQ(form.pos(), QPoint(160, 135));
  EXPECT_EQ(form.frameGeometry().size(), QSize(724, 455));
}

TEST_F(WindowTest, OpensInTheSizeEntry)
{
  TForm1& form = window.form();
  EXPECT_EQ(window.visibleControls(), OpeningControls);
  EXPECT_EQ(window.label(1)->text(), "Unesite broj kolona");
  EXPECT_EQ(window.label(2)->text(), "Unesite broj redova");
  EXPECT_EQ(window.label(27)->text(), QString::fromUtf8("Pocetno rješenje"));
  EXPECT_EQ(form.findChild<QCheckBox*>("CheckBox1")->text(), QString::fromUtf8("Prikazi pocetno rješenje"));
  EXPECT_FALSE(form.findChild<QCheckBox*>("CheckBox1")->isChecked());
}

// Scroll bars show only while the window is smaller than its contents.
TEST_F(WindowTest, ScrollsOnlyWhenSmallerThanItsContents)
{
  TForm1& form = window.form();
  window.settle();
  EXPECT_FALSE(window.scrollArea()->horizontalScrollBar()->isVisible());
  EXPECT_FALSE(window.scrollArea()->verticalScrollBar()->isVisible());
  // Smaller than the contents in both directions, so that both scroll bars are needed.
  form.resize(400, 300);
  window.settle();
  EXPECT_TRUE(window.scrollArea()->horizontalScrollBar()->isVisible());
  EXPECT_TRUE(window.scrollArea()->verticalScrollBar()->isVisible());
}

TEST_F(WindowTest, MenusHoldTheirItemsWithoutShortcuts)
{
  TForm1& form = window.form();
  QStringList bar;
  for (const QAction* item : form.menuBar()->actions())
    bar << item->text();
  EXPECT_EQ(bar, QStringList({"Datoteka", "O programu", "Izlaz"}));
  EXPECT_EQ(form.menuBar()->actions()[0]->menu()->objectName(), "Datoteka1");
  QStringList file;
  for (const QAction* item : form.findChild<QMenu*>("Datoteka1")->actions())
    file << item->objectName() + " " + item->text();
  EXPECT_EQ(file, QStringList({"Novo1 Novo", "otvori1 Otvori ...", "Snimi1 Snimi ...", "Izvjestaj1 Izvještaj ...",
                               "Izlaz1 Izlaz"}));
  for (const char* name : {"Novo1", "otvori1", "Snimi1", "Izlaz1", "Oprogramu1", "Izlaz2"})
    EXPECT_TRUE(window.action(name)->shortcut().isEmpty()) << name;
}

// The fields of the capacities and demands are sky blue, the others white;
// only the cost grid takes input.
TEST_F(WindowTest, GridsHaveTheirColoursAndOnlyTheCostGridIsEnabled)
{
  // 3 and 123 are the numbers of the first field of each grid. The corner at row 11, column 11 has
  // no field: in the first grid its number would be 3 + 110 + 10 = 123, which already belongs to
  // the second.
  for (int grid : {3, 123})
    for (int r = 1; r <= 11; ++r)
      for (int c = 1; c <= 11; ++c)
        if (r <= 10 || c <= 10) {
          const QLineEdit* edit = window.edit(grid + 11 * (r - 1) + (c - 1));
          EXPECT_EQ(edit->palette().color(QPalette::Base), r > 10 || c > 10 ? SkyBlue : White)
              << edit->objectName().toStdString();
          EXPECT_EQ(edit->isEnabled(), grid == 3) << edit->objectName().toStdString();
        }
}

// The plan's heading and the objective value are red, the objective line bold
// and larger than the other labels.
TEST_F(WindowTest, ResultLabelsHaveTheirColoursAndFonts)
{
  EXPECT_EQ(window.label(27)->palette().color(QPalette::WindowText), Red);
  EXPECT_EQ(window.label(30)->palette().color(QPalette::WindowText), Red);
  EXPECT_TRUE(window.label(29)->font().bold());
  EXPECT_EQ(window.label(29)->font().pixelSize(), 12);
  EXPECT_EQ(window.label(1)->font().pixelSize(), 11);
}

TEST_F(WindowTest, TabCyclesThroughTheSizeEntry)
{
  QStringList cycle{window.focus()};
  // Six presses pass the six controls that take the focus and end on the first again, which shows
  // that the order is a closed cycle.
  for (int n = 0; n < 6; ++n) {
    window.pressTab();
    cycle << window.focus();
  }
  EXPECT_EQ(cycle, QStringList({"Edit1", "Edit2", "Button1", "CheckBox1", "Button4", "Button5", "Edit1"}));
}

// No button is the default one: Enter in a size field presses nothing.
TEST_F(WindowTest, EnterInASizeFieldPressesNoButton)
{
  window.type(1, "3");
  window.type(2, "3");
  QTest::keyClick(window.edit(2), Qt::Key_Return);
  EXPECT_EQ(window.visibleControls(), OpeningControls);
  for (int n = 1; n <= 5; ++n)
    EXPECT_FALSE(window.button(n)->autoDefault() || window.button(n)->isDefault()) << n;
}

TEST_F(WindowTest, SizesThreeByTwoShowTheirPartOfTheCostGrid)
{
  window.enterSizes("3", "2");
  // Sorted by name, so Edit113 comes before Edit13. Two rows of three columns give the costs Edit3
  // to Edit5 and Edit14 to Edit16, the capacities Edit13 and Edit24, and the demands Edit113 to
  // Edit115.
  EXPECT_EQ(window.visibleControls(),
            QStringList({"Button2", "Button4", "Button5", "CheckBox1", "Edit113", "Edit114", "Edit115",
                         "Edit13",  "Edit14",  "Edit15",  "Edit16",    "Edit24",  "Edit3",   "Edit4",
                         "Edit5",   "Image1",  "Label1",  "Label13",   "Label14", "Label15", "Label16",
                         "Label2",  "Label24", "Label25", "Label26",   "Label3",  "Label4"}));
  EXPECT_EQ(window.label(1)->text(), "3");
  EXPECT_EQ(window.label(2)->text(), "2");
  EXPECT_EQ(window.label(25)->text(), "Broj kolona:");
  EXPECT_EQ(window.label(26)->text(), "Broj redova:");
  EXPECT_EQ(window.label(1)->pos(), QPoint(56, 8));
  EXPECT_FALSE(window.form().findChild<QCheckBox*>("CheckBox1")->isEnabled());
  // Columns are 32 pixels apart from 56 and rows 24 apart from 88, and the capacities and demands
  // close up to the part in use: 56 + 32 * 3 = 152 here, and 88 + 24 * 2 = 136 for the demands
  // below.
  EXPECT_EQ(capacityColumnLeft(13, 24), 152);
  EXPECT_EQ(demandRowTop(113, 13), 136);
  EXPECT_EQ(window.edit(16)->pos(), QPoint(56 + 32 * 2, 112));
  EXPECT_EQ(window.form().model().ColCount, 3);
  EXPECT_EQ(window.form().model().RowCount, 2);

  // The data entry runs in the Tab order row by row, capacity after the costs.
  QTest::mouseClick(window.edit(3), Qt::LeftButton);
  QStringList order{window.focus()};
  for (int n = 0; n < 10; ++n) {
    window.pressTab();
    order << window.focus();
  }
  EXPECT_EQ(order, QStringList({"Edit3", "Edit4", "Edit5", "Edit13", "Edit14", "Edit15", "Edit16", "Edit24", "Edit113",
                                "Edit114", "Edit115"}));
}

TEST_F(WindowTest, TenByTenAfterASmallerProblemUsesTheWholeGrids)
{
  // Going through a smaller problem first shows that the fields and labels it hid come back, and
  // that the capacities and demands move out again.
  window.enterSizes("3", "2");
  window.click(4);
  window.enterSizes("10", "10");
  for (int k = 3; k <= 122; ++k)
    EXPECT_FALSE(window.edit(k)->isHidden()) << k;
  // Labels 3 to 12 head the rows, 13 the demands, 14 to 23 the columns and 24 the capacities.
  for (int n = 3; n <= 24; ++n)
    EXPECT_FALSE(window.label(n)->isHidden()) << n;
  EXPECT_EQ(capacityColumnLeft(13, 24), 376);
  EXPECT_EQ(demandRowTop(113, 13), 328);

  // Ones everywhere keep the problem balanced: ten capacities and ten demands of 1 make 10 on both
  // sides.
  for (int k = 3; k <= 122; ++k)
    window.type(k, "1");
  window.click(2);
  for (int k = 123; k <= 242; ++k)
    EXPECT_FALSE(window.edit(k)->isHidden()) << k;
  // The solution grid begins at 448, so its capacities stand at 448 + 32 * 10 = 768, beyond the
  // opening width of 724.
  EXPECT_EQ(capacityColumnLeft(133, 52), 768);
  EXPECT_EQ(demandRowTop(233, 41), 328);
  // The capacity column reaches past the client area of the opening size.
  window.settle();
  EXPECT_TRUE(window.scrollArea()->horizontalScrollBar()->isVisible());
}

struct TSizeCase {
  const char* name;
  const char* columns;
  const char* rows;
  const char* message;
  // The number of the size field that must have the focus after the refusal: 1 for the columns, 2
  // for the rows.
  int field;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the namespace of the type. Without it a failure would show the bytes of the struct.
void PrintTo(const TSizeCase& size, std::ostream* out)
{
  *out << "columns \"" << size.columns << "\", rows \"" << size.rows << '"';
}

class RefusedSizeTest : public WindowTest, public ::testing::WithParamInterface<TSizeCase> {};

TEST_P(RefusedSizeTest, LeavesTheSizeEntryAsItWas)
{
  const TSizeCase& size = GetParam();
  window.type(1, size.columns);
  window.type(2, size.rows);
  // Taken after the typing, so the refused texts themselves must still be in the fields
  // afterwards.
  const auto before = window.snapshot();
  // Has to exist before the click, since the box comes up while the click is being handled.
  TModalAnswerer answerer;
  window.click(1);

  ASSERT_EQ(answerer.boxes.size(), 1);
  EXPECT_EQ(answerer.boxes[0].text, QString(size.message));
  EXPECT_EQ(answerer.boxes[0].icon, QMessageBox::Critical);
  EXPECT_EQ(answerer.boxes[0].buttonCount, 1);
  EXPECT_EQ(window.snapshot(), before);
  // A fresh window's model has zero sizes. They must stay zero even where one of the two numbers
  // is valid, as in "4" columns by "12" rows.
  EXPECT_EQ(window.form().model().ColCount, 0);
  EXPECT_EQ(window.form().model().RowCount, 0);
  EXPECT_EQ(window.focus(), QString("Edit%1").arg(size.field));
}

// The columns are checked before the rows and the first error ends the check, so "x" by "y" gives
// one box, about the columns. The case names become part of the test names, so they must be unique
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Sizes, RefusedSizeTest,
    ::testing::Values(TSizeCase{"EmptyColumns", "", "3", "'' is not a valid integer value.", 1},
                      TSizeCase{"TrailingBlank", "4 ", "3", "'4 ' is not a valid integer value.", 1},
                      TSizeCase{"BothBadOnlyColumnsReported", "x", "y", "'x' is not a valid integer value.", 1},
                      TSizeCase{"RowsWithALetter", "3", "3a", "'3a' is not a valid integer value.", 2},
                      TSizeCase{"NoColumns", "0", "3", "Broj kolona mora biti od 1 do 10.", 1},
                      TSizeCase{"NegativeColumns", "-1", "3", "Broj kolona mora biti od 1 do 10.", 1},
                      TSizeCase{"TwelveRows", "4", "12", "Broj redova mora biti od 1 do 10.", 2},
                      TSizeCase{"TwelveColumns", "12", "4", "Broj kolona mora biti od 1 do 10.", 1},
                      TSizeCase{"NoRows", "3", "0", "Broj redova mora biti od 1 do 10.", 2}),
    [](const auto& info) { return info.param.name; });

TEST_F(WindowTest, SizesAreShownAsTyped)
{
  // A leading blank is accepted, unlike the trailing one among the refused sizes, and $ marks a
  // hexadecimal number, so "$A" further down means 10. The labels keep the typed text while the
  // model gets the number.
  window.enterSizes(" 4", "$2");
  EXPECT_EQ(window.label(1)->text(), " 4");
  EXPECT_EQ(window.label(2)->text(), "$2");
  EXPECT_EQ(window.form().model().ColCount, 4);
  EXPECT_EQ(window.form().model().RowCount, 2);
  EXPECT_EQ(capacityColumnLeft(13, 24), 184);

  window.click(4);
  window.enterSizes("$A", "1");
  EXPECT_EQ(window.label(1)->text(), "$A");
  EXPECT_EQ(window.form().model().ColCount, 10);
  EXPECT_FALSE(window.edit(costCellNumber(1, 10))->isHidden());
  EXPECT_EQ(capacityColumnLeft(13, 24), 376);
  EXPECT_EQ(demandRowTop(113, 13), 112);
}

// The parameter tells whether the check box is ticked. It decides whether the plan's cells and
// heading are shown; the layout, capacities, demands and buttons must come out the same either
// way.
class InitialPlanTest : public WindowTest, public ::testing::WithParamInterface<bool> {};

TEST_P(InitialPlanTest, LaysOutTheSolutionGrid)
{
  const bool ticked = GetParam();
  enterNorthwestExample(ticked);
  window.click(2);

  // Unticked, the nine cells are there but empty; a null QString compares equal to an empty one.
  EXPECT_EQ(window.solutionCells(3, 3), ticked ? cellTextsOf(northwestExample().initial) : QStringList(9, QString()));
  EXPECT_EQ(window.label(27)->isHidden(), !ticked);
  EXPECT_EQ(window.label(27)->text(), "Pocetno rjesenje");
  EXPECT_EQ(capacityColumnLeft(133, 52), 544);
  EXPECT_EQ(demandRowTop(233, 41), 160);
  // One index serves rows and columns because the example is square. Labels 31 to 33 and 42 to 44
  // are the headers of the solution grid for the part in use.
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(window.edit(solutionCapacityNumber(i))->text(),
              QString::number(northwestExample().problem.capacities[i - 1]));
    EXPECT_EQ(window.edit(solutionDemandNumber(i))->text(), QString::number(northwestExample().problem.demands[i - 1]));
    EXPECT_FALSE(window.label(30 + i)->isHidden());
    EXPECT_FALSE(window.label(41 + i)->isHidden());
  }
  // The first fields just past the 3 x 3 part, one below it and one to its right.
  EXPECT_TRUE(window.edit(solutionCellNumber(4, 1))->isHidden());
  EXPECT_TRUE(window.edit(solutionCellNumber(1, 4))->isHidden());
  // The whole cost grid is locked, hidden fields included, so the data cannot be changed under a
  // plan already built.
  for (int k = 3; k <= 122; ++k)
    EXPECT_FALSE(window.edit(k)->isEnabled()) << k;
  EXPECT_TRUE(window.button(2)->isHidden());
  EXPECT_FALSE(window.button(3)->isHidden());
  EXPECT_TRUE(window.label(30)->isHidden());
}

INSTANTIATE_TEST_SUITE_P(CheckBox, InitialPlanTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Ticked" : "NotTicked"; });

// Runs with the box ticked and not ticked, and expects the same result: showing the initial plan
// must not affect the solve.
class OptimalPlanTest : public WindowTest, public ::testing::WithParamInterface<bool> {};

TEST_P(OptimalPlanTest, ShowsTheFinalPlanItsCostAndThePasses)
{
  solveOptimisationExample(GetParam());
  const TWorkedExample& example = loopOfSixExample();
  EXPECT_EQ(window.solutionCells(3, 3), cellTextsOf(example.plan));
  // The label that headed the initial plan now captions the number of passes, so it has to be
  // visible even when the box was not ticked.
  EXPECT_EQ(window.label(27)->text(), "Broj iteracija : ");
  EXPECT_EQ(window.label(28)->text(), QString::number(example.iterations));
  EXPECT_EQ(window.label(30)->text(), QString::number(example.cost));
  for (int n : {27, 28, 29, 30})
    EXPECT_FALSE(window.label(n)->isHidden()) << n;
  EXPECT_EQ(window.label(29)->text(), "Vrijednost funkcije cilja je:");
  EXPECT_TRUE(window.button(3)->isHidden());
  EXPECT_TRUE(window.button(2)->isHidden());
  EXPECT_EQ(window.label(30)->pos(), QPoint(613, 312));
}

INSTANTIATE_TEST_SUITE_P(CheckBox, OptimalPlanTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Ticked" : "NotTicked"; });

TEST_F(WindowTest, NegativeObjectiveValueIsShownWithItsSign)
{
  // With one source and one destination a single plan is possible, 3 units at a cost of -5, which
  // gives -15. It is optimal from the start and the count is still 1, so the pass that finds
  // nothing to improve is counted.
  window.enterSizes("1", "1");
  window.typeProblem({{"-5"}}, {"3"}, {"3"});
  window.click(2);
  window.click(3);
  EXPECT_EQ(window.label(30)->text(), "-15");
  EXPECT_EQ(window.label(28)->text(), "1");
  EXPECT_EQ(window.solutionCells(1, 1), QStringList({"3"}));
}

struct TEntryCase {
  const char* name;
  // The number of the edit that gets the bad text, and also the one that must have the focus after
  // the refusal.
  int field;
  const char* text;
  const char* message;
};

void PrintTo(const TEntryCase& entry, std::ostream* out)
{
  *out << entry.name;
}

class RefusedEntryTest : public WindowTest, public ::testing::WithParamInterface<TEntryCase> {};

TEST_P(RefusedEntryTest, ChangesNothing)
{
  const TEntryCase& entry = GetParam();
  enterNorthwestExample(true);
  // The field already holds the example's number. Clearing it leaves just the text of the case,
  // and for the empty text leaves the field empty.
  window.edit(entry.field)->clear();
  window.type(entry.field, entry.text);
  const auto before = window.snapshot();
  // A copy, so that the comparison after the click also catches a model that was partly filled in
  // before the error was found.
  const TModel model = window.form().model();
  TModalAnswerer answerer;
  window.click(2);

  ASSERT_EQ(answerer.boxes.size(), 1);
  EXPECT_EQ(answerer.boxes[0].text, QString(entry.message));
  EXPECT_EQ(answerer.boxes[0].icon, QMessageBox::Critical);
  EXPECT_EQ(window.snapshot(), before);
  EXPECT_TRUE(sameModel(window.form().model(), model));
  EXPECT_EQ(window.focus(), QString("Edit%1").arg(entry.field));
  EXPECT_TRUE(window.button(3)->isHidden());

  // The corrected entry is taken.
  window.edit(entry.field)->clear();
  window.type(entry.field, "5");
  window.click(2);
  EXPECT_FALSE(window.button(3)->isHidden());
}

// The fields cover a cost, a capacity and a demand. 2147483647 is the largest 32-bit int, so in
// the last case the entry itself is a valid number and it is the total that is refused.
INSTANTIATE_TEST_SUITE_P(
    Entries, RefusedEntryTest,
    ::testing::Values(
        TEntryCase{"EmptyCost", costCellNumber(2, 2), "", "'' is not a valid integer value."},
        TEntryCase{"CapacityWithALetter", costCapacityNumber(2), "12a", "'12a' is not a valid integer value."},
        TEntryCase{"NegativeDemand", costDemandNumber(3), "-40", "Kapaciteti i potrebe ne smiju biti negativni."},
        TEntryCase{"TooLargeTotal", costCapacityNumber(3), "2147483647", "Ukupni kapacitet je prevelik."}),
    [](const auto& info) { return info.param.name; });

// The steps a restart can interrupt, each ending in the state it leaves.
struct TStepCase {
  const char* name;
  // Brings a freshly opened window to the step. It takes the window as an argument because the
  // restart test drives two of them.
  std::function<void(TWindowDriver&)> reach;
};

// The first of four functions that build on each other: confirmSizes() calls this one,
// buildInitialPlan() calls confirmSizes(), and solve() calls buildInitialPlan(). A change here
// therefore reaches all four steps.
void typeSizes(TWindowDriver& window)
{
  window.tick();
  window.type(1, "3");
  window.type(2, "3");
}

void confirmSizes(TWindowDriver& window)
{
  typeSizes(window);
  window.click(1);
  typeExample(window, loopOfSixExample());
}

void buildInitialPlan(TWindowDriver& window)
{
  confirmSizes(window);
  window.click(2);
}

void solve(TWindowDriver& window)
{
  buildInitialPlan(window);
  window.click(3);
}

void PrintTo(const TStepCase& step, std::ostream* out)
{
  *out << step.name;
}

// Does not derive from WindowTest, since it needs two windows in the same state: one restarted by
// the button, the other by the menu.
class RestartTest : public ::testing::TestWithParam<TStepCase> {};

TEST_P(RestartTest, PocetakAndNovoReturnToTheEmptySizeEntry)
{
  TWindowDriver byButton;
  TWindowDriver byMenu;
  GetParam().reach(byButton);
  GetParam().reach(byMenu);
  // Model and caption are noted before the restart because it must leave both alone. It clears
  // what the user sees, while the model keeps the last problem.
  const TModel model = byButton.form().model();
  const QString planCaption = byButton.label(27)->text();
  byButton.click(4);
  byMenu.trigger("Novo1");

  EXPECT_EQ(byButton.snapshot(), byMenu.snapshot());
  EXPECT_EQ(byButton.visibleControls(), OpeningControls);
  // Hidden fields are checked as well: a number left in one would reappear with the next problem.
  for (int k = 1; k <= 242; ++k)
    EXPECT_TRUE(byButton.edit(k)->text().isEmpty()) << k;
  EXPECT_EQ(byButton.label(1)->text(), "Unesite broj kolona");
  EXPECT_EQ(byButton.label(2)->text(), "Unesite broj redova");
  const auto* checkBox = byButton.form().findChild<QCheckBox*>("CheckBox1");
  EXPECT_TRUE(checkBox->isEnabled());
  EXPECT_TRUE(checkBox->isChecked());
  EXPECT_EQ(byButton.label(27)->text(), planCaption);
  EXPECT_TRUE(sameModel(byButton.form().model(), model));

  // The next problem runs through the steps as on a fresh start.
  solve(byButton);
  // Row by row: 1 0 2, then 5 0 0, then 0 5 0, so the rows ship 3, 5 and 5 and the columns receive
  // 6, 5 and 2. The check box was still ticked when solve() ticked it again, but the optimal plan
  // does not depend on it.
  EXPECT_EQ(byButton.solutionCells(3, 3), QStringList({"1", "0", "2", "5", "0", "0", "0", "5", "0"}));
  EXPECT_EQ(byButton.label(28)->text(), "2");
}

INSTANTIATE_TEST_SUITE_P(Steps, RestartTest,
                         ::testing::Values(TStepCase{"SizeEntry", typeSizes}, TStepCase{"DataEntry", confirmSizes},
                                           TStepCase{"InitialPlan", buildInitialPlan}, TStepCase{"OptimalPlan", solve}),
                         [](const auto& info) { return info.param.name; });

TEST_F(WindowTest, AboutBoxChangesNothing)
{
  buildInitialPlan(window);
  const auto before = window.snapshot();
  TModalAnswerer answerer;
  window.trigger("Oprogramu1");

  ASSERT_EQ(answerer.boxes.size(), 1);
  const QStringList lines = answerer.boxes[0].text.split('\n');
  ASSERT_EQ(lines.size(), 3);
  EXPECT_EQ(lines[0], "Aplikacija za rjesavanje transportnog problema.");
  EXPECT_EQ(answerer.boxes[0].icon, QMessageBox::NoIcon);
  EXPECT_EQ(answerer.boxes[0].buttonCount, 1);
  EXPECT_EQ(window.snapshot(), before);
}

TEST_F(WindowTest, SolutionCellsNeverTakeTheFocus)
{
  buildInitialPlan(window);
  QTest::mouseClick(window.edit(solutionCellNumber(1, 1)), Qt::LeftButton);
  EXPECT_NE(window.focus(), "Edit123");
  // Enough presses to go round the controls that take the focus more than once at this step, where
  // the cost grid is disabled.
  for (int n = 0; n < 40; ++n) {
    window.pressTab();
    // Drops the four letters of "Edit". For names such as "Button4" the rest is not a number and
    // toInt() gives 0, so they pass the check.
    const int number = window.focus().mid(4).toInt();
    EXPECT_FALSE(window.focus().startsWith("Edit") && number >= 123) << window.focus().toStdString();
  }
}

// ---- Modal boxes, the menu bar and the objective line as on a desktop -------

bool popupShown()
{
  for (const QWidget* top : QApplication::topLevelWidgets())
    if (top->windowType() == Qt::Popup && top->isVisible())
      return true;
  return false;
}

TEST_F(WindowTest, OpenByTypingTheNameLeavesNoPopupToEatTheNextClick)
{
  // Beside the test, where the folders on the way have few entries to list.
  QTemporaryDir folder(QDir::current().filePath("typed-XXXXXX"));
  const QString path = folder.filePath("three.zd");
  // Just the two sizes, which is enough for the size entry to be filled in and confirmed.
  writeBytes(path, "3\r\n3\r\n");
  const TCommandResult shown = window.command("otvori1", {{TFileAnswer::Type, path}});
  // Must come before first(), which may not be called on an empty list.
  ASSERT_FALSE(shown.dialogs.isEmpty());
  if (!shown.dialogs.first().completionListed)
    GTEST_SKIP() << "the dialog did not list " << path.toStdString()
                 << " in time on this busy machine, so no completion list came up to be left behind";
  ASSERT_EQ(shown.dialogs.size(), 1);
  EXPECT_EQ(window.edit(1)->text(), "3");
  // A folder listed late must not bring the list back either.
  QTest::qWait(200);
  EXPECT_FALSE(popupShown());
  QTest::mouseClick(window.button(1), Qt::LeftButton);
  // Confirming the sizes hides this button, so its being hidden proves that the click arrived.
  EXPECT_TRUE(window.button(1)->isHidden()) << "the click on Dalje was lost";
}

TEST_F(WindowTest, AboutBoxIsCentredOnTheScreen)
{
  TModalAnswerer answerer;
  window.trigger("Oprogramu1");
  ASSERT_EQ(answerer.boxes.size(), 1);
  const QPoint centre = window.form().screen()->availableGeometry().center();
  const QPoint boxCentre = answerer.boxes[0].frame.center();
  // Allows one pixel on each axis, since centres are rounded to whole pixels.
  EXPECT_LE((boxCentre - centre).manhattanLength(), 2) << boxCentre.x() << "," << boxCentre.y();
}

int area(const QRect& rect)
{
  return rect.width() * rect.height();
}

// The pixels of the menu bar item's rectangle in the highlight colour.
int highlightedPixels(QMenuBar* bar, QAction* item)
{
  // Draws the bar into an image and counts there, so nothing depends on what covers the window on
  // the screen. The rectangle is in the bar's coordinates, which match the image's pixels at a
  // device pixel ratio of 1.
  const QImage image = bar->grab().toImage();
  const QRect area = bar->actionGeometry(item);
  const QRgb highlight = bar->palette().color(QPalette::Highlight).rgb();
  int count = 0;
  // bottom() and right() of a QRect are the last row and column inside it, hence <= in both loops.
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      count += image.pixel(x, y) == highlight;
  return count;
}

TEST_F(WindowTest, MenuBarShowsItsCurrentItemWhileWalkedWithTheKeyboard)
{
  QMenuBar* bar = window.form().menuBar();
  QAction* about = window.action("Oprogramu1");
  EXPECT_EQ(highlightedPixels(bar, about), 0);
  // Alt puts the focus on the bar at its first item, and Right moves on to the second, "O
  // programu".
  window.pressKeys({Qt::Key_Alt, Qt::Key_Right});
  ASSERT_TRUE(bar->hasFocus());
  ASSERT_EQ(bar->activeAction(), about);
  // More than half and not the whole, because the item's text is drawn over the highlight in
  // another colour.
  EXPECT_GT(highlightedPixels(bar, about), area(bar->actionGeometry(about)) / 2);
  EXPECT_EQ(highlightedPixels(bar, window.action("Izlaz2")), 0);
}

class ObjectiveLineTest : public WindowTest, public ::testing::WithParamInterface<int> {};

TEST_P(ObjectiveLineTest, CoversNoFieldOfTheResultGrid)
{
  const int rows = GetParam();
  window.enterSizes("10", QString::number(rows));
  // Fills just the fields in use with ones. Below ten rows the totals differ, for example 3
  // against 10 with three rows, and such a problem must be solved too.
  for (int k = 3; k <= 122; ++k)
    if (!window.edit(k)->isHidden())
      window.type(k, "1");
  window.click(2);
  window.click(3);
  // The demand row of the result stands at 88 + 24 * rows: 280 for eight rows, but 304 for nine,
  // where it would run into a line at 312. From nine rows on the line is therefore lower.
  const int top = rows <= 8 ? 312 : 356;
  EXPECT_EQ(window.label(29)->pos(), QPoint(448, top));
  EXPECT_EQ(window.label(30)->pos(), QPoint(613, top));
  for (int n : {29, 30}) {
    const QRect line = window.label(n)->geometry();
    // Hidden fields are passed over, since they may lie under the line without being covered on
    // the screen.
    for (int k = 123; k <= 242; ++k)
      EXPECT_FALSE(!window.edit(k)->isHidden() && line.intersects(window.edit(k)->geometry()))
          << "Label" << n << " covers Edit" << k;
    for (int b = 1; b <= 5; ++b)
      EXPECT_FALSE(!window.button(b)->isHidden() && line.intersects(window.button(b)->geometry()))
          << "Label" << n << " covers Button" << b;
  }
}

// The end of Range is exclusive, so this runs for 1 to 10 rows.
INSTANTIATE_TEST_SUITE_P(Rows, ObjectiveLineTest, ::testing::Range(1, 11),
                         [](const auto& info) { return std::to_string(info.param) + "Rows"; });

TEST(QtTranslationTest, QtsOwnTextsAreCroatian)
{
  // Declared before the window, so it outlives it. Its destructor takes the translation out of the
  // application again, and the tests that follow get Qt's untranslated texts.
  const std::unique_ptr<QTranslator> translator(installQtTranslation(*qApp));
  ASSERT_NE(translator, nullptr);
  TWindowDriver window;
  TModalAnswerer answerer;
  window.trigger("Oprogramu1");
  window.trigger("Snimi1");
  ASSERT_EQ(answerer.boxes.size(), 1);
  EXPECT_EQ(answerer.boxes[0].buttons, QStringList({"U redu"}));
  ASSERT_EQ(answerer.dialogs.size(), 1);
  EXPECT_EQ(answerer.dialogs[0].title, "Spremi kao");
  EXPECT_TRUE(answerer.dialogs[0].buttons.contains("Odustani")) << answerer.dialogs[0].buttons.join(", ").toStdString();
  // The window's own texts stay as they are.
  EXPECT_EQ(window.button(1)->text(), "Dalje");
  EXPECT_EQ(window.action("Oprogramu1")->text(), "O programu");
}

class ExitTest : public ::testing::TestWithParam<const char*> {};

TEST_P(ExitTest, ClosesTheWindowInTheMiddleOfAProblem)
{
  TWindowDriver window;
  confirmSizes(window);
  // No question is expected on closing. If one came up, it would be answered and recorded here for
  // the check below instead of holding up the test.
  TModalAnswerer answerer;
  // Made a QString so that == compares the text; between two char pointers it would compare
  // addresses.
  const QString command = GetParam();
  if (command == "Button5")
    window.click(5);
  else
    window.trigger(GetParam());
  EXPECT_FALSE(window.form().isVisible());
  EXPECT_TRUE(answerer.boxes.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Commands, ExitTest, ::testing::Values("Button5", "Izlaz1", "Izlaz2"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
