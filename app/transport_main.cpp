// The window program: shows the main window and runs until it is closed.
#include <QApplication>

#include "ui/form1.h"
#include "ui/qttranslation.h"

int main(int argc, char* argv[])
{
  QApplication application(argc, argv);
  InstallQtTranslation(application);
  TForm1 Form1;
  Form1.show();
  return application.exec();
}
