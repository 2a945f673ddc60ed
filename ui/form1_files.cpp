// Save and Open of the window's input fields.
#include "form1.h"

#include <QFileDialog>

void TForm1::createFileDialogs()
{
  OpenDialog1 = new QFileDialog(this);
  OpenDialog1->setObjectName("OpenDialog1");
  OpenDialog1->setModal(true);
  OpenDialog1->setFileMode(QFileDialog::ExistingFile);

  SaveDialog1 = new QFileDialog(this);
  SaveDialog1->setObjectName("SaveDialog1");
  SaveDialog1->setModal(true);
  SaveDialog1->setAcceptMode(QFileDialog::AcceptSave);
}

void TForm1::Snimi1Click()
{
}

void TForm1::otvori1Click()
{
}
