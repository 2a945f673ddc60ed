// The window program: shows the main window and runs until it is closed.
//
//   transport [DATOTEKA] | --help | --version
//
// With a problem file the window opens it as "Otvori ..." would. Qt's own
// options (-platform, -style, ...) are taken by QApplication first. A second
// file or an unknown option prints the usage and exits with 2.
#include <QApplication>
#include <QCommandLineParser>

#include <cstdio>
#include <string_view>

#include "ui/form1.h"
#include "ui/qttranslation.h"

namespace {

constexpr int exitUsage = 2;

const char usage[] = "Upotreba: transport [DATOTEKA]\n"
                     "  DATOTEKA   datoteka zadatka (.zd) koju prozor otvara kao \"Otvori ...\"\n"
                     "  --help     ispisuje ovu pomoc\n"
                     "  --version  ispisuje ime i verziju programa\n";

}  // namespace

int main(int argc, char* argv[])
{
  // Answered before Qt starts, so that they need no display.
  for (int k = 1; k < argc; ++k) {
    const std::string_view arg = argv[k];
    if (arg == "--help" || arg == "--version") {
      std::fputs(arg == "--help" ? usage : "transport " TRANSPORT_VERSION "\n", stdout);
      return 0;
    }
  }
  QApplication application(argc, argv);
  InstallQtTranslation(application);
  QCommandLineParser parser;
  if (!parser.parse(QApplication::arguments()) || parser.positionalArguments().size() > 1) {
    std::fputs(usage, stderr);
    return exitUsage;
  }
  TForm1 Form1;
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
