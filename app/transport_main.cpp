// The window program: shows the main window and runs until it is closed.
#include <QApplication>

#include "ui/form1.h"

int main(int argc, char* argv[])
{
  QApplication application(argc, argv);
  TForm1 Form1;
  Form1.show();
  return application.exec();
}
