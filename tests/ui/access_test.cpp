// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The window for every user: numbers shown whole, fields above labels, the
// keyboard, what a screen reader gets, the contrast of the texts, the menu
// and the file dialogs.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <functional>
#include <iostream>
#include <optional>

#include "support/exampletexts.h"
#include "support/testfiles.h"
#include "support/windowdriver.h"
#include "ui/palette.h"

namespace {

// Checks the window through what it paints, where its focus lands, what its accessible interfaces
// answer and which colours and folders it uses. Each window test starts from its own TWindowDriver
// and walks the steps in order: sizes and Button1, entries and Button2, then Button3 for the
// results. Painted text is judged by counting dark pixel columns, with the wide size field as the
// yardstick. EnterTest and FocusTest run one body over tables of cases whose functions prepare the
// window and act on it. Modal dialogs are answered by a TModalAnswerer, which has to be alive
// before the dialog opens.
const QColor SkyBlue(166, 202, 240);
const QColor White(255, 255, 255);

// The columns of a field's picture that hold its text: those between its
// frame's left and right edge in which a pixel of the middle rows is much
// darker than the field's background. {-1, -1} for no text.
std::pair<int, int> inkColumns(QLineEdit* field)
{
  // The grab renders the field as it is painted, so cut digits are missing here although text()
  // still holds them.
  const QImage image = field->grab().toImage();
  const QColor base = field->palette().color(QPalette::Base);
  int first = -1;
  int last = -1;
  // One column at each side and three rows at the top and bottom are left out, so that the frame
  // is not taken for ink.
  for (int x = 1; x < image.width() - 1; ++x)
    for (int y = 3; y < image.height() - 3; ++y)
      if (QColor(image.pixel(x, y)).lightness() < base.lightness() - 60) {
        // Columns run from left to right: the first one with ink sets first for good, and each
        // later one moves last along.
        if (first < 0)
          first = x;
        last = x;
        // One dark pixel is enough for a column, so the remaining rows are skipped.
        break;
      }
  return {first, last};
}

int inkWidth(QLineEdit* field)
{
  const auto [first, last] = inkColumns(field);
  // Both ends count: ink from column 5 to column 24 is 20 wide. A field without ink gives 0 rather
  // than -1 - -1 + 1 = 1.
  return first < 0 ? 0 : last - first + 1;
}

// A 10 x 10 problem typed and its initial plan built, capacities and demands
// in the thousands.
void enterTenByTen(TWindowDriver& window)
{
  // The sizes have to come first, since Button1 brings up the cost grid that the loops type into.
  window.enterSizes("10", "10");
  for (int i = 1; i <= 10; ++i) {
    // The costs stay between 1 and 9; cell (1, 1) gets (7 + 3) % 9 + 1 = 2.
    for (int j = 1; j <= 10; ++j)
      window.type(costCellNumber(i, j), QString::number((i * 7 + j * 3) % 9 + 1));
    window.type(costCapacityNumber(i), QString::number(1000 + 250 * i));
  }
  // The demands are the capacities in reverse, 3500 down to 1250, so both sides add up to 23750
  // and the problem is balanced.
  for (int j = 1; j <= 10; ++j)
    window.type(costDemandNumber(j), QString::number(1000 + 250 * (11 - j)));
  // Stops at the initial plan; callers that need the results press Button3 themselves.
  window.click(2);
}

// ---- Every number readable ---------------------------------------------------

// A field of each kind: input cell and capacity (enabled), result cell and
// demand (disabled).
const int GridFields[] = {costCellNumber(2, 3), costCapacityNumber(4), solutionCellNumber(5, 6),
                          solutionDemandNumber(10)};

TEST(ReadableNumbersTest, FourDigitsShowWholeInBothGrids)
{
  TWindowDriver window;
  window.enterSizes("10", "10");
  QLineEdit* wide = window.edit(1);  // the size field, wide enough for any four digits
  for (int k : GridFields) {
    QLineEdit* field = window.edit(k);
    // Shown directly instead of building a plan, so that a result field can be measured whether or
    // not this step displays it.
    field->show();
    for (const char* number : {"1500", "2500", "1000", "8888", "4096", "-999"}) {
      field->setText(number);
      // The same number in the wide field gives the width of the uncut digits; a smaller width in
      // the grid field means that part of the number is missing.
      wide->setText(number);
      const auto [first, last] = inkColumns(field);
      EXPECT_EQ(inkWidth(field), inkWidth(wide)) << number << " in Edit" << k << " is cut";
      // inkColumns can report columns 1 to width - 2. For a field 50 wide, this check and the next
      // accept ink from column 2 to column 47 only, which leaves a gap at both edges.
      EXPECT_LT(last, field->width() - 2) << number << " in Edit" << k << " touches the frame";
      EXPECT_GT(first, 1) << number << " in Edit" << k << " touches the frame";
      EXPECT_TRUE(field->toolTip().isEmpty()) << number << " in Edit" << k;
    }
  }
}

TEST(ReadableNumbersTest, LongerNumberShowsItsLeadingDigitsCutByAnEllipsisWithItsWholeTextAsTooltip)
{
  TWindowDriver window;
  window.enterSizes("10", "10");
  const QString number = "1234567890";
  QLineEdit* wide = window.edit(1);
  for (int k : GridFields) {
    QLineEdit* field = window.edit(k);
    field->show();
    field->setText(number);
    // Taken before the loop below overwrites the field's text with its candidates.
    const QImage shown = field->grab().toImage();
    // It looks exactly as the field holding its leading digits and an
    // ellipsis, a text that the field shows whole, would.
    QString cut;
    // Tries 1, 12, 123 and so on up to nine digits, each with an ellipsis, and stops at the first
    // match. If none matches, cut stays empty and the check after the loop fails.
    for (int n = 1; n < number.size() && cut.isEmpty(); ++n) {
      const QString candidate = number.left(n) + QChar(0x2026);
      field->setText(candidate);
      wide->setText(candidate);
      // Both conditions are needed. A candidate that is itself too long would be shortened too and
      // could paint the same picture, so it counts only if it has the same ink width as in the
      // wide field.
      if (inkWidth(field) == inkWidth(wide) && field->grab().toImage() == shown)
        cut = candidate;
    }
    EXPECT_FALSE(cut.isEmpty()) << "Edit" << k << " shows no ellipsis after whole leading digits";
    std::cout << "Edit" << k << " shows " << number.toStdString() << " as " << cut.toStdString() << "\n";
    // The loop left a candidate in the field; the tooltip and text checks need the full number
    // again.
    field->setText(number);
    EXPECT_EQ(field->toolTip(), number) << "Edit" << k;
    // The shortening may touch the painting only: reading the field still has to give all ten
    // digits.
    EXPECT_EQ(field->text(), number);

    // A help event sent straight to the field stands for the mouse resting on it. It needs no
    // waiting for the hover delay and also reaches the disabled fields among GridFields.
    QHelpEvent help(QEvent::ToolTip, field->rect().center(), field->mapToGlobal(field->rect().center()));
    QApplication::sendEvent(field, &help);
    EXPECT_TRUE(QToolTip::isVisible()) << "Edit" << k << (field->isEnabled() ? "" : ", disabled");
    EXPECT_EQ(QToolTip::text(), number);
    QToolTip::hideText();
  }
}

TEST(ReadableNumbersTest, EditingALongNumberKeepsItsOrdinaryBehaviour)
{
  TWindowDriver window;
  window.enterSizes("2", "2");
  QLineEdit* field = window.edit(costCellNumber(1, 1));
  // The click gives the field the focus, so that it is painted as a field being edited and not as
  // one at rest.
  QTest::mouseClick(field, Qt::LeftButton);
  window.type(costCellNumber(1, 1), "1234567890");
  // While typed into, the field scrolls with the cursor: the last digit shows.
  EXPECT_GT(inkColumns(field).second, field->width() / 2);
  // Backspace removes the last digit and Home with Delete the first, so 1234567890 becomes
  // 123456789 and then 23456789. Both keys work on the full text, not on a shortened one.
  QTest::keyClick(field, Qt::Key_Backspace);
  QTest::keyClick(field, Qt::Key_Home);
  QTest::keyClick(field, Qt::Key_Delete);
  EXPECT_EQ(field->text(), "23456789");
}

TEST(ReadableNumbersTest, ResultLabelsAreNotClipped)
{
  TWindowDriver window;
  enterTenByTen(window);
  // Button3 fills in the results, so the labels are measured with real values in them.
  window.click(3);
  for (int n : {27, 28, 29, 30}) {
    const QLabel* label = window.label(n);
    // The size hint is the room that the label's text asks for; a narrower label would cut it.
    EXPECT_GE(label->width(), label->sizeHint().width()) << "Label" << n;
  }
  // The count stands clear of its heading.
  EXPECT_LE(window.label(27)->geometry().right(), window.label(28)->x());
}

// ---- Fields above labels -------------------------------------------------------

TEST(StackingTest, EveryFieldStandsAboveTheLabelsItOverlaps)
{
  TWindowDriver window;
  enterTenByTen(window);
  window.click(3);
  // Fields and labels are compared as children of this one widget, so their geometries share its
  // coordinates and can be intersected directly.
  QWidget* area = window.edit(3)->parentWidget();
  int overlaps = 0;
  for (QLineEdit* field : area->findChildren<QLineEdit*>()) {
    if (field->isHidden())
      continue;
    for (const QLabel* label : area->findChildren<QLabel*>()) {
      const QRect common = field->geometry() & label->geometry();
      if (label->isHidden() || common.isEmpty())
        continue;
      // Counted so that the test cannot pass by finding nothing to compare.
      ++overlaps;
      // childAt gives the topmost visible child at a point. Two opposite corners and the centre of
      // the common area are probed, and the field has to win at each.
      for (const QPoint& point : {common.topLeft(), common.center(), common.bottomRight()})
        EXPECT_EQ(area->childAt(point), field)
            << label->objectName().toStdString() << " covers " << field->objectName().toStdString();
    }
  }
  // The row headers and the demand header of the result grid reach into the
  // capacity column of the cost grid.
  EXPECT_GE(overlaps, 10);
  // Stacking alone does not prove that the number can be read, so each capacity, 1250 to 3500, is
  // also measured against the same text in Edit1.
  for (int i = 1; i <= 10; ++i)
    EXPECT_EQ(inkWidth(window.edit(costCapacityNumber(i))),
              [&] {
                window.edit(1)->setText(window.edit(costCapacityNumber(i))->text());
                return inkWidth(window.edit(1));
              }())
        << "capacity of row " << i;
}

// ---- The keyboard -------------------------------------------------------------

// Presses a key on the control that has the focus.
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
  // The key goes to the application's focus widget, as a real key would. That widget exists only
  // while a window of the application is active, so tests activate the window before they press
  // keys.
  QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

void typeKeys(const QString& text)
{
  QTest::keyClicks(QApplication::focusWidget(), text);
}

bool focusUsable(TWindowDriver& window)
{
  // TWindowDriver::focus() also names a control that would get the focus later. This asks for the
  // one that has it now, and it must be shown, enabled and in this window rather than in a dialog.
  const QWidget* focused = QApplication::focusWidget();
  return focused && !focused->isHidden() && focused->isEnabled() && focused->window() == window.form().window();
}

TEST(KeyboardTest, AProblemSolvedByKeyboardAlone)
{
  TWindowDriver window;
  window.activate();
  // An assertion that stops the test, because the keys that follow go to whatever has the focus
  // and would otherwise fail in confusing places.
  ASSERT_EQ(window.focus(), "Edit1");
  typeKeys("3");
  press(Qt::Key_Tab);
  typeKeys("3");
  press(Qt::Key_Tab);
  ASSERT_EQ(window.focus(), "Button1");
  press(Qt::Key_Return);
  // The sizes' "Dalje" leads into the first cost.
  EXPECT_EQ(window.focus(), "Edit3");
  // Each row holds its three costs and then its capacity, in the order in which Tab visits the
  // fields; the demands follow after the last row. These are the numbers of loopOfSixExample().
  const QStringList rows[] = {{"5", "3", "8", "3"}, {"1", "7", "4", "5"}, {"4", "2", "8", "5"}};
  for (const QStringList& row : rows)
    for (const QString& text : row) {
      typeKeys(text);
      press(Qt::Key_Tab);
    }
  for (const char* demand : {"6", "5", "2"}) {
    typeKeys(demand);
    press(Qt::Key_Tab);
  }
  ASSERT_EQ(window.focus(), "Button2");
  // The Enter key of the number pad is a key of its own, Qt::Key_Enter, and arrives with the
  // keypad modifier; the other buttons here are pressed with Return.
  press(Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(window.focus(), "Button3");
  press(Qt::Key_Return);
  // The plan row by row. Its cost is 1*5 + 2*8 + 5*1 + 5*2 = 36, the value that the label shows.
  EXPECT_EQ(window.solutionCells(3, 3), QStringList({"1", "0", "2", "5", "0", "0", "0", "5", "0"}));
  EXPECT_EQ(window.label(30)->text(), "36");
  // Nothing that a second Enter would press ends the problem.
  const QWidget* focused = QApplication::focusWidget();
  // Once the results are shown the focus may be nowhere, on the form itself or on a usable
  // control; a hidden or disabled control would fail.
  EXPECT_TRUE(!focused || focused == &window.form() || focusUsable(window));
  // Sent to the form, because there may be no focus widget to send it to. The result has to be
  // still there afterwards.
  QTest::keyClick(&window.form(), Qt::Key_Return);
  EXPECT_EQ(window.label(30)->text(), "36");
  EXPECT_FALSE(window.label(30)->isHidden());
}

// One button for EnterTest: prepare takes a fresh window to the step where the button can be used,
// without pressing it, and pressed tells from a visible effect whether the button did its work.
struct TEnterCase {
  const char* name;
  int button;
  std::function<void(TWindowDriver&)> prepare;
  std::function<bool(TWindowDriver&)> pressed;
};

// GoogleTest finds this through the argument's type and names the case in failure messages; the
// functions inside it have no readable form.
void PrintTo(const TEnterCase& enter, std::ostream* out)
{
  *out << enter.name;
}

// Two columns and one row, with Button1 left for the caller to press.
void sizesTyped(TWindowDriver& window)
{
  window.type(1, "2");
  window.type(2, "1");
}

// The smallest grid with a choice of columns: capacity 5 against demands 2 + 3, so it is balanced.
// Button2 is left unpressed.
void entriesTyped(TWindowDriver& window)
{
  window.enterSizes("2", "1");
  window.typeProblem({{"1", "2"}}, {"5"}, {"2", "3"});
}

// One step further than entriesTyped: Button2 has been pressed and Button3 has not.
void planBuilt(TWindowDriver& window)
{
  entriesTyped(window);
  window.click(2);
}

// The pair comes from Combine, which runs each button with both Enter keys.
class EnterTest : public ::testing::TestWithParam<std::tuple<TEnterCase, Qt::Key>> {};

TEST_P(EnterTest, PressesTheFocusedButton)
{
  const auto& [enter, key] = GetParam();
  TWindowDriver window;
  enter.prepare(window);
  // Comes before the key press, which needs a focus widget and so an active window.
  window.activate();
  window.button(enter.button)->setFocus();
  press(key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
  EXPECT_TRUE(enter.pressed(window));
}

// Five buttons with two keys make ten tests. Each condition looks at something that the button
// shows, hides or closes, and that was in the opposite state after prepare.
INSTANTIATE_TEST_SUITE_P(
    Buttons, EnterTest,
    ::testing::Combine(
        ::testing::Values(
            TEnterCase{"Dalje", 1, sizesTyped, [](TWindowDriver& w) { return !w.edit(3)->isHidden(); }},
            TEnterCase{"DaljeOnTheData", 2, entriesTyped, [](TWindowDriver& w) { return !w.button(3)->isHidden(); }},
            TEnterCase{"OptimalnoRjesenje", 3, planBuilt, [](TWindowDriver& w) { return !w.label(30)->isHidden(); }},
            TEnterCase{"Pocetak", 4, entriesTyped, [](TWindowDriver& w) { return w.edit(3)->isHidden(); }},
            TEnterCase{"Izlaz", 5, sizesTyped, [](TWindowDriver& w) { return !w.form().isVisible(); }}),
        ::testing::Values(Qt::Key_Return, Qt::Key_Enter)),
    [](const auto& info) {
      // Test names have to be unique within the suite, so the number pad's variant gets a suffix:
      // Dalje and DaljeKeypad.
      return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) == Qt::Key_Enter ? "Keypad" : "");
    });

// Where the focus lands after steps of the window, taken on a fresh window,
// and after a modal box opened then, one way or another, and answered.
struct TFocusCase {
  const char* name;
  // Runs first, on the fresh window, and leaves the focus to be judged.
  std::function<void(TWindowDriver&)> act;
  // The object name of the control that must have the focus at the end.
  QString focus;
  std::function<void(TWindowDriver&)> openBox = {};  // with act leaving the focus where it is expected back
};

void PrintTo(const TFocusCase& step, std::ostream* out)
{
  *out << step.name;
}

// Shared by two tables: Steps leaves openBox empty and checks the focus after act alone, while
// Boxes also opens a dialog and checks that the focus comes back.
class FocusTest : public ::testing::TestWithParam<TFocusCase> {};

TEST_P(FocusTest, LandsWhereTheNextKeyIsWanted)
{
  const TFocusCase& c = GetParam();
  TWindowDriver window;
  c.act(window);
  // Optional, because only the cases with a box need an answerer. It is created after act, so what
  // it records belongs to openBox.
  std::optional<TModalAnswerer> answerer;
  if (c.openBox) {
    // Without queued answers, message boxes are confirmed or closed and file dialogs are
    // cancelled.
    answerer.emplace();
    c.openBox(window);
    // Exactly one dialog of either kind: none would mean that the keys missed their target, and
    // the focus checks would then prove nothing.
    ASSERT_EQ(answerer->boxes.size() + answerer->dialogs.size(), 1);
    // Checked before the window is activated again: the window must already remember the right
    // control while the box's closing is all that has happened.
    EXPECT_EQ(window.focus(), c.focus);
  }
  window.activate();
  EXPECT_EQ(window.focus(), c.focus);
  EXPECT_TRUE(focusUsable(window));
  // Stops here on null, since the next line dereferences the focus widget.
  ASSERT_NE(QApplication::focusWidget(), nullptr) << "no control has the focus";
  EXPECT_EQ(QApplication::focusWidget()->objectName(), c.focus);
  // What the user types next lands there.
  const auto* typed = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  // A focus on a button, as in the DataDalje case, has no text to type into and ends the test
  // here.
  if (typed) {
    const QString before = typed->text();
    window.pressKeys({Qt::Key_7});
    // The key has to be appended, not to replace what the field holds: the x typed by
    // focusFirstCost becomes x7.
    EXPECT_EQ(typed->text(), before + "7");
  }
}

INSTANTIATE_TEST_SUITE_P(Steps, FocusTest,
                         ::testing::Values(TFocusCase{"PocetakFromIzlaz",
                                                      [](TWindowDriver& w) {
                                                        entriesTyped(w);
                                                        // The focus starts on another button, so that ending
                                                        // in Edit1 shows that the step moved it.
                                                        w.button(5)->setFocus();
                                                        w.click(4);
                                                      },
                                                      "Edit1"},
                                           TFocusCase{"NovoAfterThePlan",
                                                      [](TWindowDriver& w) {
                                                        planBuilt(w);
                                                        w.trigger("Novo1");
                                                      },
                                                      "Edit1"},
                                           TFocusCase{"NovoByKeyboard",
                                                      [](TWindowDriver& w) {
                                                        entriesTyped(w);
                                                        w.activate();
                                                        // Alt enters the menu bar, the first Return opens
                                                        // the first menu and the second runs its first item.
                                                        w.pressKeys({Qt::Key_Alt, Qt::Key_Return, Qt::Key_Return});
                                                      },
                                                      "Edit1"},
                                           TFocusCase{"SizesDalje", [](TWindowDriver& w) { w.enterSizes("4", "2"); },
                                                      "Edit3"},
                                           TFocusCase{"DataDalje", planBuilt, "Button3"}),
                         [](const auto& info) { return info.param.name; });

void focusEdit2(TWindowDriver& window)
{
  QTest::mouseClick(window.edit(2), Qt::LeftButton);
}

// The x is no number, so pressing Button2 later brings up an error box, and the focus is expected
// back in this field.
void focusFirstCost(TWindowDriver& window)
{
  window.enterSizes("2", "2");
  QTest::mouseClick(window.edit(3), Qt::LeftButton);
  window.type(3, "x");
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, FocusTest,
    ::testing::Values(TFocusCase{"AboutFromTheKeyboard", focusEdit2, "Edit2",
                                 [](TWindowDriver& w) {
                                   // Right moves from the first menu to the second before Return.
                                   w.pressKeys({Qt::Key_Alt, Qt::Key_Right, Qt::Key_Return});
                                 }},
                      TFocusCase{"AboutFromTheMenu", focusEdit2, "Edit2",
                                 [](TWindowDriver& w) { w.trigger("Oprogramu1"); }},
                      TFocusCase{"OpenFromTheKeyboard", focusEdit2, "Edit2",
                                 [](TWindowDriver& w) {
                                   // As in NovoByKeyboard, but Down goes on to the second item,
                                   // which opens a file dialog.
                                   w.pressKeys({Qt::Key_Alt, Qt::Key_Return, Qt::Key_Down, Qt::Key_Return});
                                 }},
                      TFocusCase{"SaveFromTheMenu", focusEdit2, "Edit2", [](TWindowDriver& w) { w.trigger("Snimi1"); }},
                      TFocusCase{"ErrorFromTheKeyboard", focusFirstCost, "Edit3",
                                 [](TWindowDriver& w) {
                                   // Eight Tabs lead from Edit3 through Edit4, 13, 14, 15, 24, 113
                                   // and 114 to Button2, which Space presses. Another grid size in
                                   // focusFirstCost would need another number of Tabs.
                                   w.pressKeys({Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab,
                                                Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Space});
                                 }}),
    [](const auto& info) { return info.param.name; });

TEST(KeyboardTest, UpAndDownWalkAColumnOfTheCostGridWithItsDemand)
{
  TWindowDriver window;
  window.enterSizes("3", "3");
  window.activate();
  // Returns the starting field and the focus after each key, so 4 steps give 5 names. A name
  // repeated at the end shows that the key no longer moves the focus.
  const auto walk = [&](int from, Qt::Key key, int steps) {
    window.edit(from)->setFocus();
    QStringList path{window.focus()};
    for (int n = 0; n < steps; ++n) {
      press(key);
      path << window.focus();
    }
    return path;
  };
  // Past the last row the hidden rows are skipped to the demand row; the
  // column ends there and at the first row.
  EXPECT_EQ(walk(costCellNumber(1, 2), Qt::Key_Down, 4),
            QStringList({"Edit4", "Edit15", "Edit26", "Edit114", "Edit114"}));
  // The way back skips the same hidden rows: from demand field 114 straight to 26, the third row,
  // and then up by 11 for each row.
  EXPECT_EQ(walk(costDemandNumber(2), Qt::Key_Up, 4), QStringList({"Edit114", "Edit26", "Edit15", "Edit4", "Edit4"}));
  // The capacity column ends at the last source: its corner holds no field.
  EXPECT_EQ(walk(costCapacityNumber(1), Qt::Key_Down, 3), QStringList({"Edit13", "Edit24", "Edit35", "Edit35"}));
}

// ---- What a screen reader gets ---------------------------------------------------

QString accessibleName(QWidget* widget)
{
  // A widget without an accessible interface yields an empty name, which unnamedOrAlike reports
  // like any other missing name.
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
  return accessible ? accessible->text(QAccessible::Name) : QString();
}

QString accessibleValue(QWidget* widget)
{
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
  return accessible ? accessible->text(QAccessible::Value) : QString();
}

// The visible edits whose accessible name is empty or the same as another's.
QStringList unnamedOrAlike(TWindowDriver& window)
{
  QStringList faults;
  QSet<QString> seen;
  // The edits run without gaps: 1 and 2 for the sizes, 3 to 122 for the cost grid with its
  // capacities and demands, 123 to 242 for the result grid.
  for (int k = 1; k <= 242; ++k) {
    QLineEdit* field = window.edit(k);
    if (field->isHidden())
      continue;
    const QString name = accessibleName(field);
    // Of two fields with the same name the later one is reported, with the name, so that the
    // failure shows what clashes.
    if (name.isEmpty() || seen.contains(name))
      faults << field->objectName() + " \"" + name + "\"";
    seen.insert(name);
  }
  return faults;
}

TEST(ScreenReaderTest, EveryVisibleFieldHasADistinctNameInEachStep)
{
  TWindowDriver window;
  EXPECT_EQ(unnamedOrAlike(window), QStringList());
  window.enterSizes("10", "10");
  // Fills all costs, capacities and demands of the 10 x 10 grid. Ten capacities of 1 meet ten
  // demands of 1, so the problem is balanced and Button2 can go on to the plan.
  for (int k = 3; k <= 122; ++k)
    window.type(k, "1");
  EXPECT_EQ(unnamedOrAlike(window), QStringList());
  window.click(2);
  EXPECT_EQ(unnamedOrAlike(window), QStringList());
  window.click(3);
  EXPECT_EQ(unnamedOrAlike(window), QStringList());
}

TEST(ScreenReaderTest, FieldsSayWhatAndWhereTheyAre)
{
  TWindowDriver window;
  // The window is fresh and no sizes are entered, so the names have to be in place before the
  // grids are used. Cell (10, 10) stands for the far end of the numbering.
  const std::pair<int, const char*> names[] = {
      {1, "Broj kolona"},
      {2, "Broj redova"},
      {costCellNumber(2, 3), "Trošak, Izvoriste 2, Odr.3"},
      {costCapacityNumber(2), "Kapacitet, Izvoriste 2"},
      {costDemandNumber(3), "Potreba, Odr.3"},
      {costCellNumber(10, 10), "Trošak, Izvoriste 10, Odr.10"},
      {solutionCellNumber(2, 3), "Plan, Izvoriste 2, Odr.3"},
      {solutionCapacityNumber(2), "Plan, Kapacitet, Izvoriste 2"},
      {solutionDemandNumber(3), "Plan, Potreba, Odr.3"},
  };
  for (const auto& [k, name] : names)
    EXPECT_EQ(accessibleName(window.edit(k)), QString::fromUtf8(name)) << k;
}

TEST(ScreenReaderTest, ResultsAreHeardWithTheirCaptions)
{
  TWindowDriver window;
  window.enterSizes("3", "3");
  // Uses the shared example, whose two passes and cost of 36 are the values expected in the labels
  // below.
  const TProblem& problem = loopOfSixExample().problem;
  window.typeProblem(textsOf(problem.costs), textsOf(problem.capacities), textsOf(problem.demands));
  window.click(2);
  window.click(3);
  // The label's name carries its caption as well, because the bare number would tell a listener
  // nothing.
  EXPECT_EQ(accessibleName(window.label(28)), "Broj iteracija: 2");
  EXPECT_EQ(accessibleName(window.label(30)), "Vrijednost funkcije cilja je: 36");
  EXPECT_EQ(accessibleValue(window.edit(solutionCellNumber(2, 1))), "5");
  EXPECT_EQ(accessibleValue(window.edit(costCellNumber(1, 3))), "8");
}

// ---- Contrast ------------------------------------------------------------------

TEST(ContrastTest, RatioFollowsTheLuminanceFormula)
{
  // The two ends of the scale: black on white gives (1 + 0.05) / (0 + 0.05) = 21 and a colour on
  // itself gives 1. The greys below check values in between, with wider tolerances for their
  // rounded figures.
  EXPECT_NEAR(contrastRatio(Qt::black, Qt::white), 21.0, 1e-9);
  EXPECT_NEAR(contrastRatio(Qt::white, Qt::white), 1.0, 1e-9);
  EXPECT_NEAR(contrastRatio(QColor(109, 109, 109), SkyBlue), 3.0, 0.05);
  EXPECT_NEAR(contrastRatio(QColor(118, 118, 118), Qt::white), 4.54, 0.01);
}

// A text role and the background role it is drawn on. The colour group is left out, since each
// pair is checked in all three groups.
struct TTextOn {
  const char* name;
  QPalette::ColorRole text;
  QPalette::ColorRole background;
};

TEST(ContrastTest, EveryTextOfThePaletteHasAtLeastFourAndAHalfToOne)
{
  TWindowDriver window;
  const TTextOn pairs[] = {{"text", QPalette::Text, QPalette::Base},
                           {"window text", QPalette::WindowText, QPalette::Window},
                           {"button text", QPalette::ButtonText, QPalette::Button},
                           {"selected text", QPalette::HighlightedText, QPalette::Highlight},
                           {"tooltip", QPalette::ToolTipText, QPalette::ToolTipBase}};
  const std::pair<QPalette::ColorGroup, const char*> groups[] = {{QPalette::Active, "active"},
                                                                 {QPalette::Inactive, "inactive"},
                                                                 {QPalette::Disabled, "disabled"}};
  std::vector<std::pair<QString, QPalette>> palettes{{"window", window.form().palette()},
                                                     {"menu", window.form().findChild<QMenu*>()->palette()},
                                                     {"check box", window.form().findChild<QCheckBox*>()->palette()}};
  // Adds a size field and one field of each kind from the grids. With the three palettes above
  // that makes 8 palettes, 3 groups and 5 pairs, or 120 ratios.
  for (int k : {1, costCellNumber(1, 1), costCapacityNumber(1), solutionCellNumber(1, 1), solutionDemandNumber(1)})
    palettes.emplace_back(window.edit(k)->objectName(), window.edit(k)->palette());
  for (const auto& [owner, palette] : palettes)
    for (const auto& [group, groupName] : groups)
      for (const TTextOn& pair : pairs)
        EXPECT_GE(contrastRatio(palette.color(group, pair.text), palette.color(group, pair.background)), 4.5)
            << owner.toStdString() << ", " << groupName << " " << pair.name;
  // The colours the layout names stay.
  EXPECT_EQ(window.edit(costCapacityNumber(1))->palette().color(QPalette::Disabled, QPalette::Base), SkyBlue);
  EXPECT_EQ(window.edit(solutionCellNumber(1, 1))->palette().color(QPalette::Disabled, QPalette::Base), White);
}

// ---- The menu and the file dialogs -------------------------------------------------

TEST(DialogTest, DropDownMenuUsesTheWindowFont)
{
  TWindowDriver window;
  const QFont bar = window.form().menuBar()->font();
  const QFont menu = window.form().findChild<QMenu*>("Datoteka1")->font();
  EXPECT_EQ(menu.family(), bar.family());
  EXPECT_EQ(menu.pixelSize(), bar.pixelSize());
  // Ties both menus to the text of the window: the drop-down menu equals the bar, and the bar has
  // the size of a label.
  EXPECT_EQ(bar.pixelSize(), window.label(1)->font().pixelSize());
}

TEST(DialogTest, DialogsOpenInTheFolderOfTheLastFileWithWholeColumns)
{
  // Two separate folders, so that the folder of a dialog tells whether it followed the save or the
  // open.
  QTemporaryDir saved;
  QTemporaryDir opened;
  TWindowDriver window;
  // A cancelled dialog serves as a probe: the answerer records its folder and columns before it
  // answers, and no file is read.
  TCommandResult first = window.open({}, TFileAnswer::Cancel);
  ASSERT_EQ(first.dialogs.size(), 1);
  EXPECT_EQ(first.dialogs[0].folder, QDir::homePath());
  EXPECT_EQ(first.dialogs[0].cutColumns, QStringList());

  window.type(1, "3");
  // No message box means that the file was saved without an error; only then is the next folder
  // worth checking.
  ASSERT_TRUE(window.save(saved.filePath("a.zd")).boxes.isEmpty());
  TCommandResult afterSave = window.open({}, TFileAnswer::Cancel);
  ASSERT_EQ(afterSave.dialogs.size(), 1);
  // Both sides are absolute paths made by QDir, so a difference in notation does not count as
  // another folder.
  EXPECT_EQ(afterSave.dialogs[0].folder, QDir(saved.path()).absolutePath());

  // A file with just the two sizes, one to a line.
  writeBytes(opened.filePath("b.zd"), "2\r\n2\r\n");
  ASSERT_TRUE(window.open(opened.filePath("b.zd")).boxes.isEmpty());
  // The probe is now the save dialog, after an open; above it was the open dialog, after a save.
  // Together they show that both commands share the remembered folder.
  TCommandResult afterOpen = window.save({}, TFileAnswer::Cancel);
  ASSERT_EQ(afterOpen.dialogs.size(), 1);
  EXPECT_EQ(afterOpen.dialogs[0].folder, QDir(opened.path()).absolutePath());
  EXPECT_EQ(afterOpen.dialogs[0].proposed, QDir(opened.path()).absoluteFilePath("b.zd"));
  EXPECT_EQ(afterOpen.dialogs[0].cutColumns, QStringList());
}

}  // namespace
