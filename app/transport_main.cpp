// The window program: shows the main window and runs until it is closed.
//
//   transport [DATOTEKA] | --help | --version
//
// With a problem file the window opens it as "Otvori ..." would. Qt's own
// options (-platform, -style, ...) are taken by QApplication first. A second
// file or an unknown option prints the usage and exits with 2; an error
// before the window is up (a lack of memory) is printed and exits with 2 too.
#include <QApplication>
#include <QCommandLineParser>
#include <QMessageBox>
#include <QPointer>

#include <csignal>
#include <cstdio>
#include <exception>
#include <new>
#include <string>
#include <string_view>

#include "solver/conversion.h"
#include "ui/form1.h"
#include "ui/qttranslation.h"

namespace {

constexpr int exitUsage = 2;

const char usage[] = "Upotreba: transport [DATOTEKA]\n"
                     "  DATOTEKA   datoteka zadatka (.zd) koju prozor otvara kao \"Otvori ...\"\n"
                     "  --help     ispisuje ovu pomoc\n"
                     "  --version  ispisuje ime i verziju programa\n";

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
    return ErrorBoxText(error.what());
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

  void setWindow(QWidget* window) { m_window = window; }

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
    if (m_showing)
      return;
    m_showing = true;
    try {
      QMessageBox box(QMessageBox::Critical, QString(), QString::fromStdString(errorText(error)), QMessageBox::Ok,
                      m_window);
      box.setTextFormat(Qt::PlainText);
      box.exec();
    } catch (const std::exception&) {
    }
    m_showing = false;
  }

  QPointer<QWidget> m_window;
  bool m_showing = false;
};

int runWindow(int argc, char* argv[])
{
  TApplication application(argc, argv);
  InstallQtTranslation(application);
  QCommandLineParser parser;
  if (!parser.parse(QApplication::arguments()) || parser.positionalArguments().size() > 1) {
    std::fputs(usage, stderr);
    return exitUsage;
  }
  TForm1 Form1;
  application.setWindow(&Form1);
  Form1.show();
  if (!parser.positionalArguments().isEmpty()) {
    const QString file = parser.positionalArguments().constFirst();
    // Queued, so that the file is opened, and any error box shown, from the
    // running event loop with the window already on the screen.
    QMetaObject::invokeMethod(
        &Form1, [&Form1, file] { Form1.openFile(file); }, Qt::QueuedConnection);
  }
  return application.exec();
}

}  // namespace

int main(int argc, char* argv[])
{
  // A file size limit then fails a save with "Disk full", shown in the error
  // box, instead of ending the program with every entry lost.
  std::signal(SIGXFSZ, SIG_IGN);
  // Answered before Qt starts, so that they need no display.
  for (int k = 1; k < argc; ++k) {
    const std::string_view arg = argv[k];
    if (arg == "--help" || arg == "--version") {
      std::fputs(arg == "--help" ? usage : "transport " TRANSPORT_VERSION "\n", stdout);
      return 0;
    }
  }
  try {
    return runWindow(argc, argv);
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "%s\n", outOfMemory);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", errorText(error).c_str());
  }
  return exitUsage;
}
