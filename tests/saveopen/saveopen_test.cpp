// Save and Open through the window's real menu commands and file dialogs:
// what reaches the file, what comes back into the fields, and what a failed
// file operation leaves behind.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <sys/resource.h>

#include "form1.h"

// Readable failure messages of GoogleTest.
void PrintTo(const QString& text, std::ostream* out)
{
  *out << '"' << text.toStdString() << '"';
}

void PrintTo(const QByteArray& bytes, std::ostream* out)
{
  *out << '"' << bytes.toPercentEncoding(" ").toStdString() << '"';
}

namespace {

int costField(int i, int j) { return 3 + 11 * (i - 1) + (j - 1); }
int capacityField(int i) { return 13 + 11 * (i - 1); }
int demandField(int j) { return 112 + j; }
int planField(int i, int j) { return 123 + 11 * (i - 1) + (j - 1); }

// ---- Answering the modal dialogs --------------------------------------------

// How the test answers a file dialog: accept it as a user would, close it as
// accepted past its own checks (Force), or cancel it. An empty path takes the
// name the dialog proposes.
struct TFileAnswer {
  enum TKind { Accept, Force, Cancel } kind = Accept;
  QString path;
};

struct TShownBox {
  QString text;
  QMessageBox::Icon icon;
};

// A file dialog as it came up, before it was answered.
struct TShownDialog {
  QString name;
  QString proposed;
  QString defaultSuffix;
  QStringList nameFilters;
  QFileDialog::FileMode fileMode;
  QFileDialog::Options options;
};

// While alive, answers every file dialog with the next queued answer (and
// cancels one it has no answer for) and every message box with OK, and
// records what it answered.
class TModalAnswerer : public QObject {
public:
  explicit TModalAnswerer(QList<TFileAnswer> answers) : m_answers(std::move(answers))
  {
    connect(&m_timer, &QTimer::timeout, this, &TModalAnswerer::answer);
    m_timer.start(5);
  }
  QList<TShownBox> boxes;
  QList<TShownDialog> dialogs;

private:
  void answer()
  {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible())
      return;
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      boxes.append({box->text(), box->icon()});
      if (QAbstractButton* ok = box->button(QMessageBox::Ok))
        ok->click();
      else
        box->reject();
    } else if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
      answerFileDialog(dialog);
    }
  }

  void answerFileDialog(QFileDialog* dialog)
  {
    dialogs.append({dialog->objectName(), dialog->selectedFiles().value(0), dialog->defaultSuffix(),
                    dialog->nameFilters(), dialog->fileMode(), dialog->options()});
    const TFileAnswer answer = m_answers.isEmpty() ? TFileAnswer{TFileAnswer::Cancel, {}} : m_answers.takeFirst();
    // Typed into the name field as a user would, so that the dialog does not
    // list the file's folder first (listing /proc can block on its files).
    if (!answer.path.isEmpty())
      dialog->findChild<QLineEdit*>("fileNameEdit")->setText(answer.path);
    // Through QDialog, whose accept() and done() are public; both still run
    // the file dialog's own overrides.
    QDialog* asDialog = dialog;
    switch (answer.kind) {
    case TFileAnswer::Accept: asDialog->accept(); break;
    case TFileAnswer::Force: asDialog->done(QDialog::Accepted); break;
    case TFileAnswer::Cancel: asDialog->reject(); break;
    }
  }

  QList<TFileAnswer> m_answers;
  QTimer m_timer;
};

struct TCommandResult {
  QList<TShownBox> boxes;
  QList<TShownDialog> dialogs;
};

// ---- The state of the window ------------------------------------------------

// What the user sees of one control.
struct TControlState {
  QString name;
  bool hidden;
  bool enabled;
  QString text;
  bool checked;
  QPoint position;
  bool operator==(const TControlState&) const = default;
};

void PrintTo(const TControlState& state, std::ostream* out)
{
  *out << state.name.toStdString() << (state.hidden ? " hidden" : " shown") << (state.enabled ? "" : " disabled")
       << " \"" << state.text.toStdString() << "\"" << (state.checked ? " checked" : "") << " at "
       << state.position.x() << "," << state.position.y();
}

// ---- The window -------------------------------------------------------------

class TWindow {
public:
  TWindow() { form.show(); }

  QLineEdit* edit(int k) const { return form.field(k); }
  QString text(int k) const { return edit(k)->text(); }
  QString caption(int n) const { return form.findChild<QLabel*>(QString("Label%1").arg(n))->text(); }
  void type(int k, const QString& text) { edit(k)->setText(text); }
  void click(int n) { form.findChild<QPushButton*>(QString("Button%1").arg(n))->click(); }
  void tickCheckBox() { form.findChild<QCheckBox*>("CheckBox1")->setChecked(true); }

  // Runs a menu command and answers the dialogs it shows.
  TCommandResult command(const char* action, QList<TFileAnswer> answers = {})
  {
    TModalAnswerer answerer(std::move(answers));
    form.findChild<QAction*>(action)->trigger();
    return {answerer.boxes, answerer.dialogs};
  }
  TCommandResult save(const QString& path, TFileAnswer::TKind kind = TFileAnswer::Accept)
  {
    return command("Snimi1", {{kind, path}});
  }
  TCommandResult open(const QString& path, TFileAnswer::TKind kind = TFileAnswer::Accept)
  {
    return command("otvori1", {{kind, path}});
  }

  QList<TControlState> state() const
  {
    QList<TControlState> controls;
    for (const QWidget* widget : form.findChildren<QWidget*>()) {
      const QString name = widget->objectName();
      if (!name.startsWith("Edit") && !name.startsWith("Label") && !name.startsWith("Button") && name != "CheckBox1")
        continue;
      TControlState control{name, widget->isHidden(), widget->isEnabled(), {}, false, widget->pos()};
      if (const auto* edit = qobject_cast<const QLineEdit*>(widget))
        control.text = edit->text();
      else if (const auto* label = qobject_cast<const QLabel*>(widget))
        control.text = label->text();
      else if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        control.text = button->text();
        control.checked = button->isChecked();
      }
      controls.append(control);
    }
    std::sort(controls.begin(), controls.end(),
              [](const TControlState& a, const TControlState& b) { return a.name < b.name; });
    return controls;
  }

  // The texts of Edit1 ... Edit122.
  QStringList inputTexts() const
  {
    QStringList texts;
    for (int k = 1; k <= 122; ++k)
      texts.append(text(k));
    return texts;
  }

  // The whole window without the texts of Edit1 ... Edit122.
  QList<TControlState> stateBesidesInput() const
  {
    QList<TControlState> controls = state();
    for (TControlState& control : controls)
      if (control.name.startsWith("Edit") && control.name.mid(4).toInt() <= 122)
        control.text.clear();
    return controls;
  }

  TForm1 form;
};

// ---- Problems and their files -----------------------------------------------

// The 3 x 3 worked example of the optimisation.
const int ExampleCosts[3][3] = {{5, 3, 8}, {1, 7, 4}, {4, 2, 8}};
const int ExampleCapacities[3] = {3, 5, 5};
const int ExampleDemands[3] = {6, 5, 2};

// Types the sizes of the example with the check box ticked, confirms them and
// types its costs, capacities and demands.
void typeExample(TWindow& window)
{
  window.type(1, "3");
  window.type(2, "3");
  window.tickCheckBox();
  window.click(1);
  for (int i = 1; i <= 3; ++i) {
    for (int j = 1; j <= 3; ++j)
      window.type(costField(i, j), QString::number(ExampleCosts[i - 1][j - 1]));
    window.type(capacityField(i), QString::number(ExampleCapacities[i - 1]));
    window.type(demandField(i), QString::number(ExampleDemands[i - 1]));
  }
}

// The file of the example as the window in the data-entry step saves it: its
// texts in the visible fields, "0" in all others.
QStringList exampleLines()
{
  QStringList lines(122, "0");
  lines[0] = "3";
  lines[1] = "3";
  for (int i = 1; i <= 3; ++i) {
    for (int j = 1; j <= 3; ++j)
      lines[costField(i, j) - 1] = QString::number(ExampleCosts[i - 1][j - 1]);
    lines[capacityField(i) - 1] = QString::number(ExampleCapacities[i - 1]);
    lines[demandField(i) - 1] = QString::number(ExampleDemands[i - 1]);
  }
  return lines;
}

// A text distinct for every line.
QStringList distinctLines(const QString& prefix)
{
  QStringList lines;
  for (int k = 1; k <= 122; ++k)
    lines.append(prefix + QString::number(k));
  return lines;
}

QByteArray joined(const QStringList& lines, const char* end = "\r\n")
{
  QByteArray bytes;
  for (const QString& line : lines)
    bytes += line.toLatin1() + end;
  return bytes;
}

QByteArray readBytes(const QString& path)
{
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  ASSERT_EQ(file.write(bytes), bytes.size());
}

// Every file and folder below a folder, with the contents of the files.
QMap<QString, QByteArray> contentsBelow(const QString& folder)
{
  QMap<QString, QByteArray> contents;
  QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    contents[QDir(folder).relativeFilePath(path)] = it.fileInfo().isDir() ? QByteArray("<folder>") : readBytes(path);
  }
  return contents;
}

// The plan, the iteration count and the objective value the window shows.
QStringList shownSolution(const TWindow& window)
{
  QStringList shown;
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j)
      shown.append(window.text(planField(i, j)));
  return shown << window.caption(28) << window.caption(30);
}

void solve(TWindow& window)
{
  window.click(2);
  window.click(3);
}

// ---- Round trip -------------------------------------------------------------

TEST(SaveOpenTest, SavedProblemOpenedAfterRestartSolvesAsTyped)
{
  QTemporaryDir dir;
  TWindow window;
  typeExample(window);
  // Typed without extension: the dialog adds "zd".
  const TCommandResult saved = window.save(dir.filePath("example"));
  ASSERT_TRUE(saved.boxes.isEmpty());
  const QString path = dir.filePath("example.zd");
  EXPECT_EQ(readBytes(path), joined(exampleLines()));
  ASSERT_EQ(saved.dialogs.size(), 1);
  EXPECT_EQ(saved.dialogs[0].name, "SaveDialog1");
  EXPECT_EQ(saved.dialogs[0].defaultSuffix, "zd");
  EXPECT_EQ(saved.dialogs[0].nameFilters, QStringList{"zd (*.zd)"});
  EXPECT_TRUE(saved.dialogs[0].options.testFlag(QFileDialog::DontConfirmOverwrite));
  EXPECT_TRUE(saved.dialogs[0].options.testFlag(QFileDialog::DontUseNativeDialog));
  solve(window);
  const QStringList typedSolution = shownSolution(window);

  window.click(4);
  const TCommandResult opened = window.open(path);
  ASSERT_TRUE(opened.boxes.isEmpty());
  ASSERT_EQ(opened.dialogs.size(), 1);
  EXPECT_EQ(opened.dialogs[0].name, "OpenDialog1");
  EXPECT_EQ(opened.dialogs[0].fileMode, QFileDialog::ExistingFile);
  EXPECT_TRUE(opened.dialogs[0].options.testFlag(QFileDialog::DontUseNativeDialog));
  window.click(1);
  solve(window);
  const QStringList expected{"1", "0", "2", "5", "0", "0", "0", "5", "0", "2", "36"};
  EXPECT_EQ(shownSolution(window), expected);
  EXPECT_EQ(typedSolution, expected);
}

// ---- Open: line rules ---------------------------------------------------------

struct TOpenCase {
  const char* name;
  QByteArray bytes;
  QStringList texts;  // of Edit1 ... Edit122 after Open
};

void PrintTo(const TOpenCase& openCase, std::ostream* out)
{
  *out << openCase.name;
}

// The given first lines, then the text up to line 122.
QStringList padded(QStringList lines, const QString& rest)
{
  while (lines.size() < 122)
    lines.append(rest);
  return lines;
}

class OpenFileTest : public ::testing::TestWithParam<TOpenCase> {};

// The fields hold texts of their own before Open, so that a field Open leaves
// alone shows.
TEST_P(OpenFileTest, EveryFieldTakesItsLine)
{
  QTemporaryDir dir;
  const QString path = dir.filePath("problem.zd");
  writeBytes(path, GetParam().bytes);
  TWindow window;
  for (int k = 1; k <= 122; ++k)
    window.type(k, "old");

  const TCommandResult opened = window.open(path);
  EXPECT_TRUE(opened.boxes.isEmpty());
  EXPECT_EQ(window.inputTexts(), GetParam().texts);
}

const QStringList Lines = distinctLines("v");

INSTANTIATE_TEST_SUITE_P(
    Files, OpenFileTest,
    ::testing::Values(
        TOpenCase{"Empty", "", QStringList(122, "")},
        TOpenCase{"LineFeedsOnly", joined(Lines, "\n"), Lines},
        TOpenCase{"TextsKeptAsTheyAre", joined({" 4", "-", "", "a b ", "$A"}), padded({" 4", "-", "", "a b ", "$A"}, "")},
        TOpenCase{"LoneCarriageReturnLeftOut", "1\r2\r\n3\r\r\n", padded({"12", "3"}, "")},
        TOpenCase{"LinesAfterTheLastIgnored", joined(Lines) + "extra\r\nmore\r\n", Lines},
        TOpenCase{"CtrlZEndsTheFile", "5\r\n6\r\n7\x1a" "8\r\n9\r\n", padded({"5", "6", "7"}, "")},
        TOpenCase{"LastLineWithoutEnd", "5\r\n6", padded({"5", "6"}, "")},
        TOpenCase{"LongLineKeptWhole", QByteArray(40000, '7') + "\r\n", padded({QString(40000, '7')}, "")}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Open and Save in the steps of the window -------------------------------

TEST(SaveOpenTest, OpenWhileProblemConfirmedChangesOnlyTheTexts)
{
  QTemporaryDir dir;
  const QString path = dir.filePath("other.zd");
  QStringList lines = distinctLines("n");
  lines[0] = "4";
  lines[1] = "5";
  writeBytes(path, joined(lines));
  TWindow window;
  window.type(1, "3");
  window.type(2, "2");
  window.click(1);
  const QList<TControlState> before = window.stateBesidesInput();

  ASSERT_TRUE(window.open(path).boxes.isEmpty());
  EXPECT_EQ(window.stateBesidesInput(), before);
  EXPECT_EQ(window.caption(1), "3");
  EXPECT_EQ(window.caption(2), "2");
  EXPECT_EQ(window.inputTexts(), lines);
  EXPECT_FALSE(window.edit(costField(2, 3))->isHidden());
  EXPECT_TRUE(window.edit(costField(2, 4))->isHidden());
}

// A problem opened in the first step lies in hidden fields; saving it at once
// keeps every line.
TEST(SaveOpenTest, SaveRightAfterOpenInFirstStepWritesTheFileWhole)
{
  QTemporaryDir dir;
  const QByteArray bytes = joined(distinctLines("w"));
  writeBytes(dir.filePath("in.zd"), bytes);
  TWindow window;
  ASSERT_TRUE(window.open(dir.filePath("in.zd")).boxes.isEmpty());
  ASSERT_TRUE(window.save(dir.filePath("out.zd")).boxes.isEmpty());
  EXPECT_EQ(readBytes(dir.filePath("out.zd")), bytes);
}

// Visible fields write their texts, empty ones included; a hidden empty field
// writes "0".
TEST(SaveOpenTest, SaveWritesEmptyVisibleFieldsEmptyAndHiddenOnesAsZero)
{
  QTemporaryDir dir;
  TWindow window;
  typeExample(window);
  window.type(costField(2, 2), "");
  window.type(1, "x");
  ASSERT_TRUE(window.save(dir.filePath("gap.zd")).boxes.isEmpty());
  QStringList lines = exampleLines();
  lines[costField(2, 2) - 1] = "";
  lines[0] = "x";
  EXPECT_EQ(readBytes(dir.filePath("gap.zd")), joined(lines));
}

TEST(SaveOpenTest, SaveAfterRestartWritesTwoEmptyLinesThenZeros)
{
  QTemporaryDir dir;
  TWindow window;
  typeExample(window);
  solve(window);
  window.click(4);
  ASSERT_TRUE(window.save(dir.filePath("restart.zd")).boxes.isEmpty());
  EXPECT_EQ(readBytes(dir.filePath("restart.zd")), joined(padded({"", ""}, "0")));
}

TEST(SaveOpenTest, NextSaveProposesThePreviousNameAndReplacesWithoutAQuestion)
{
  QTemporaryDir dir;
  const QString path = dir.filePath("again.zd");
  TWindow window;
  typeExample(window);
  ASSERT_TRUE(window.save(path).boxes.isEmpty());
  // A name typed into a cancelled Save is not one that was chosen.
  ASSERT_TRUE(window.save(dir.filePath("typed.zd"), TFileAnswer::Cancel).boxes.isEmpty());
  window.type(capacityField(1), "30");

  // Accepting what the dialog proposes; any question would be a second modal
  // box left unanswered by the queue and recorded.
  const TCommandResult again = window.save({});
  EXPECT_TRUE(again.boxes.isEmpty());
  ASSERT_EQ(again.dialogs.size(), 1);
  EXPECT_EQ(again.dialogs[0].proposed, path);
  QStringList lines = exampleLines();
  lines[capacityField(1) - 1] = "30";
  EXPECT_EQ(readBytes(path), joined(lines));
  EXPECT_EQ(contentsBelow(dir.path()).keys(), QStringList{"again.zd"});
}

TEST(SaveOpenTest, CancelInEitherDialogChangesNothing)
{
  QTemporaryDir dir;
  const QString path = dir.filePath("kept.zd");
  writeBytes(path, joined(distinctLines("k")));
  TWindow window;
  typeExample(window);
  const QList<TControlState> before = window.state();

  EXPECT_TRUE(window.save(dir.filePath("new.zd"), TFileAnswer::Cancel).boxes.isEmpty());
  EXPECT_TRUE(window.save(path, TFileAnswer::Cancel).boxes.isEmpty());
  EXPECT_TRUE(window.open(path, TFileAnswer::Cancel).boxes.isEmpty());
  EXPECT_EQ(window.state(), before);
  EXPECT_EQ(contentsBelow(dir.path()), (QMap<QString, QByteArray>{{"kept.zd", joined(distinctLines("k"))}}));
}

// ---- Faults with real files -------------------------------------------------

struct TFaultCase {
  const char* name;
  const char* command;
  QString path;  // relative: inside the test's folder
  TFileAnswer::TKind kind;
  QString message;
};

void PrintTo(const TFaultCase& fault, std::ostream* out)
{
  *out << fault.name;
}

class FileFaultTest : public ::testing::TestWithParam<TFaultCase> {};

// The folder holds an old problem file and a sub-folder; the window a typed
// problem. After the fault the error box has shown the message, and the
// window and every file are as they were.
TEST_P(FileFaultTest, ShowsTheMessageAndKeepsWindowAndFiles)
{
  const TFaultCase& fault = GetParam();
  QTemporaryDir dir;
  writeBytes(dir.filePath("old.zd"), joined(distinctLines("o")));
  ASSERT_TRUE(QDir(dir.path()).mkdir("folder.zd"));
  const QMap<QString, QByteArray> filesBefore = contentsBelow(dir.path());
  TWindow window;
  typeExample(window);
  const QList<TControlState> before = window.state();

  const QString path = QDir::isAbsolutePath(fault.path) ? fault.path : dir.filePath(fault.path);
  const TCommandResult result = window.command(fault.command, {{fault.kind, path}});
  ASSERT_EQ(result.boxes.size(), 1);
  EXPECT_EQ(result.boxes[0].text, fault.message);
  EXPECT_EQ(result.boxes[0].icon, QMessageBox::Critical);
  EXPECT_EQ(window.state(), before);
  EXPECT_EQ(contentsBelow(dir.path()), filesBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FileFaultTest,
    ::testing::Values(
        TFaultCase{"OpenMissingFile", "otvori1", "missing.zd", TFileAnswer::Force, "File not found."},
        TFaultCase{"OpenInMissingFolder", "otvori1", "nowhere/old.zd", TFileAnswer::Force, "Invalid filename."},
        TFaultCase{"OpenFolder", "otvori1", "folder.zd", TFileAnswer::Force, "File access denied."},
        TFaultCase{"OpenUnreadable", "otvori1", "/proc/self/mem", TFileAnswer::Force, "I/O error 5."},
        TFaultCase{"SaveInMissingFolder", "Snimi1", "nowhere/new.zd", TFileAnswer::Force, "Invalid filename."},
        TFaultCase{"SaveOverFolder", "Snimi1", "folder.zd", TFileAnswer::Force, "File access denied."},
        TFaultCase{"SaveOverProcFile", "Snimi1", "/proc/version", TFileAnswer::Accept, "File access denied."},
        TFaultCase{"SaveNewFileInProc", "Snimi1", "/proc/new.zd", TFileAnswer::Accept, "File access denied."}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Full disk --------------------------------------------------------------

constexpr char FullDiskOption[] = "--save-on-full-disk";
constexpr rlim_t FullDiskLimit = 100;  // bytes; the example's file is longer

// In a child process whose files cannot grow beyond FullDiskLimit: types the
// example, saves it over the file at path and prints the error boxes' texts,
// then whether the window kept its state.
int saveOnFullDisk(int argc, char** argv)
{
  const rlimit limit{FullDiskLimit, FullDiskLimit};
  if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
    return 2;
  std::signal(SIGXFSZ, SIG_IGN);
  QApplication application(argc, argv);
  TWindow window;
  typeExample(window);
  const QList<TControlState> before = window.state();
  for (const TShownBox& box : window.save(QString::fromLocal8Bit(argv[2])).boxes)
    std::printf("%s\n", qPrintable(box.text));
  std::printf("%s\n", window.state() == before ? "window kept" : "window changed");
  return 0;
}

TEST(SaveOpenTest, SaveOnFullDiskKeepsTheOldFile)
{
  QTemporaryDir dir;
  const QString path = dir.filePath("full.zd");
  const QByteArray old = joined(distinctLines("old"));
  writeBytes(path, old);
  ASSERT_GT(joined(exampleLines()).size(), qsizetype(FullDiskLimit));

  QProcess child;
  child.start(QCoreApplication::applicationFilePath(), {FullDiskOption, path});
  ASSERT_TRUE(child.waitForFinished(60000));
  EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();
  EXPECT_EQ(QString::fromLocal8Bit(child.readAllStandardOutput()), "Disk full.\nwindow kept\n");
  EXPECT_EQ(readBytes(path), old);
  EXPECT_EQ(contentsBelow(dir.path()).keys(), QStringList{"full.zd"});
}

} // namespace

// The file dialogs keep their history in the user's settings; the tests keep
// theirs in a folder of their own.
int main(int argc, char** argv)
{
  QTemporaryDir settings;
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(settings.path()));
  if (argc == 3 && std::strcmp(argv[1], FullDiskOption) == 0)
    return saveOnFullDisk(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  if (::testing::GTEST_FLAG(list_tests))
    return RUN_ALL_TESTS();
  QApplication application(argc, argv);
  return RUN_ALL_TESTS();
}
