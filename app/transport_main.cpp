// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The window program: shows the main window and runs until it is closed.
//
//   transport [DATOTEKA] | --help | --version
//
// With a problem file the window opens it as "Otvori ..." would. The command
// line is read as GNU programs read theirs (cmdline/commandline.h) before Qt
// starts, so that --help, --version and a misuse need no display; Qt's own
// options (-platform, -style, ...) and their values are passed over there and
// taken by QApplication. A second file or an unknown option is reported with
// a pointer to --help and exits with 2; an error before the window is up (a
// lack of memory) is printed and exits with 2 too.
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QPointer>

#include <csignal>
#include <cstdio>
#include <exception>
#include <new>
#include <optional>
#include <string>

#include "cmdline/commandline.h"
#include "cmdline/qtoptions.h"
#include "solver/conversion.h"
#include "solver/optimise.h"
#include "ui/form1.h"
#include "ui/qttranslation.h"

namespace {

constexpr int exitUsage = 2;

constexpr char program[] = "transport";

const char usage[] = "Upotreba: transport [DATOTEKA]\n"
                     "  DATOTEKA   datoteka zadatka (.zd) koju prozor otvara kao \"Otvori ...\"\n"
                     "  --help     ispisuje ovu pomoc\n"
                     "  --version  ispisuje ime i verziju programa\n"
                     "  --         iza njega je DATOTEKA i kad pocinje s \"-\"\n";

enum TOptionId { optHelp, optVersion };

constexpr TLongOption longOptions[] = {{"help", optHelp}, {"version", optVersion}};

// The message of an exhausted memory, as the error box shows it.
const char outOfMemory[] = "Out of memory.";

// What the error box shows for an error: the fixed message for a lack of
// memory, which also stands in when the memory to format a message is
// lacking.
std::string errorText(const std::exception& error)
{
  if (dynamic_cast<const std::bad_alloc*>(&error))
    return outOfMemory;
  try {
    return errorBoxText(error.what());
  } catch (const std::bad_alloc&) {
    return outOfMemory;
  }
}

// An error that no handler of the window has caught ends in the standard
// error box over the window, which stays with every entry, instead of ending
// the program: above all a lack of memory while a large file is read.
class TApplication : public QApplication {
public:
  using QApplication::QApplication;

  void setWindow(QWidget* window) { mainWindow = window; }

  bool notify(QObject* receiver, QEvent* event) override
  {
    try {
      return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
      showError(error);
    }
    return false;
  }

private:
  // One box at a time: an error while a box is open, or while it is made,
  // is dropped rather than stacked on it.
  void showError(const std::exception& error)
  {
    if (showing)
      return;
    showing = true;
    try {
      QMessageBox box(QMessageBox::Critical, QString(), QString::fromStdString(errorText(error)), QMessageBox::Ok,
                      mainWindow);
      box.setTextFormat(Qt::PlainText);
      box.exec();
    } catch (const std::exception&) {
    }
    showing = false;
  }

  QPointer<QWidget> mainWindow;
  bool showing = false;
};

// Runs the window, which opens the file when one is given.
int runWindow(int argc, char* argv[], const std::optional<std::string>& file)
{
  TApplication application(argc, argv);
  installQtTranslation(application);
  TForm1 Form1;
  application.setWindow(&Form1);
  Form1.show();
  if (file) {
    // The name's bytes, decoded as Qt decodes the arguments it gives.
    const QString path = QFile::decodeName(QByteArray::fromStdString(*file));
    // Queued, so that the file is opened, and any error box shown, from the
    // running event loop with the window already on the screen.
    QMetaObject::invokeMethod(
        &Form1, [&Form1, path] { Form1.openFile(path); }, Qt::QueuedConnection);
  }
  return application.exec();
}

// What the command line asks for when it asks for no window: the text of
// --help or --version on standard output and 0, or a misuse on standard
// error and 2. No value when the window is to run.
std::optional<int> answerWithoutWindow(const TCommandLine& line)
{
  // --help and --version act where they stand, as getopt_long would return
  // them before a misuse further on.
  for (const int id : line.options) {
    if (id == optHelp || id == optVersion) {
      std::fputs(id == optHelp ? usage : versionText(program, TRANSPORT_VERSION).c_str(), stdout);
      return 0;
    }
  }
  std::string misuse = line.error;
  if (misuse.empty() && line.operands.size() > 1)
    misuse = "extra operand '" + line.operands[1] + "'";
  if (misuse.empty())
    return std::nullopt;
  std::fputs(usageErrorText(program, misuse).c_str(), stderr);
  return exitUsage;
}

}  // namespace

int main(int argc, char* argv[])
{
  choosePassRuleFromEnvironment();
  // A file size limit then fails a save with "Disk full", shown in the error
  // box, instead of ending the program with every entry lost.
  std::signal(SIGXFSZ, SIG_IGN);
  try {
    const TCommandLine line = parseCommandLine(argumentsOf(argc, argv), longOptions, qtOptionArguments);
    if (const std::optional<int> code = answerWithoutWindow(line))
      return *code;
    return runWindow(argc, argv, line.operands.empty() ? std::nullopt : std::optional(line.operands.front()));
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "%s\n", outOfMemory);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", errorText(error).c_str());
  }
  return exitUsage;
}
