// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A Qt generic plugin that reports the window of the program that loads it.
// Each time the program has nothing left to do and waits for input, the probe
// looks: an open message box is printed ("box: TEXT") and closed; otherwise the
// texts of Edit1 ... Edit122 are printed ("EditK: TEXT") and the program quits.
// It looks from a posted event of low priority, so that the events that the
// program has posted before, such as the opening of a file, come first; what it
// does to the window it does from queued calls, but for the answer to a file
// dialog.
//
// Before it prints the texts, the probe can act once on the idle window:
//   TRANSPORT_PROBE_SAVE_AS=PATH  chooses "Snimi ..." and answers the save
//                                 dialog with PATH;
//   TRANSPORT_PROBE_THROW=TEXT    throws from one of its event handlers, as a
//                                 handler of the window could: std::bad_alloc
//                                 for "bad_alloc", std::runtime_error(TEXT)
//                                 otherwise.

#include <QAbstractEventDispatcher>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QGenericPlugin>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>

#include <cstdio>
#include <new>
#include <stdexcept>

namespace {

void print(const QString& line)
{
  std::fputs(qPrintable(line + u'\n'), stdout);
  std::fflush(stdout);
}

class TProbe : public QObject {
public:
  TProbe()
  {
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this, [this] {
      if (lookPosted)
        return;
      lookPosted = true;
      QCoreApplication::postEvent(this, new QEvent(LookEvent), Qt::LowEventPriority);
    });
  }

  bool event(QEvent* event) override
  {
    if (event->type() == ThrowEvent) {
      if (throwWhat == QStringLiteral("bad_alloc"))
        throw std::bad_alloc();
      throw std::runtime_error(throwWhat.toStdString());
    }
    if (event->type() != LookEvent)
      return QObject::event(event);
    lookPosted = false;
    look();
    return true;
  }

private:
  static constexpr QEvent::Type LookEvent = QEvent::User;
  static constexpr QEvent::Type ThrowEvent = QEvent::Type(QEvent::User + 1);

  // The action asked for through the environment, once; false when there is
  // none left to do.
  bool act(QMainWindow* window)
  {
    if (acted)
      return false;
    acted = true;
    if (!saveAs.isEmpty()) {
      QAction* save = window->findChild<QAction*>(QStringLiteral("Snimi1"));
      QMetaObject::invokeMethod(save, &QAction::trigger, Qt::QueuedConnection);
      return true;
    }
    if (!throwWhat.isEmpty()) {
      QCoreApplication::postEvent(this, new QEvent(ThrowEvent));
      return true;
    }
    return false;
  }

  // Answers the dialog at once rather than from a queued call: a look queued
  // behind the call would find the window idle before the save has run.
  void answer(QFileDialog* dialog)
  {
    if (dialog == answered)
      return;
    answered = dialog;
    // Typed into the name field, as a user would: the name takes the place
    // of the file that the dialog proposed and selected in its list.
    for (QAbstractItemView* list : dialog->findChildren<QAbstractItemView*>())
      if (list->selectionModel())
        list->selectionModel()->clearSelection();
    dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(saveAs);
    // Through QDialog, whose accept() and reject() are public; they run the
    // file dialog's own overrides, which check the chosen name as its button
    // does. A dialog that would save elsewhere is cancelled.
    QDialog* asDialog = dialog;
    if (dialog->selectedFiles() == QStringList{saveAs})
      asDialog->accept();
    else
      asDialog->reject();
  }

  void look()
  {
    QMainWindow* window = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) {
        if (box != closing) {
          print(QStringLiteral("box: ") + box->text());
          closing = box;
          QMetaObject::invokeMethod(box, &QMessageBox::accept, Qt::QueuedConnection);
        }
        return;
      }
      if (auto* dialog = qobject_cast<QFileDialog*>(widget); dialog && dialog->isVisible()) {
        answer(dialog);
        return;
      }
      if (auto* main = qobject_cast<QMainWindow*>(widget); main && main->isVisible())
        window = main;
    }
    if (!window || done || act(window))
      return;
    done = true;
    for (int k = 1; k <= 122; ++k)
      print(QStringLiteral("Edit%1: %2")
                .arg(k)
                .arg(window->findChild<QLineEdit*>(QStringLiteral("Edit%1").arg(k))->text()));
    QMetaObject::invokeMethod(qApp, &QApplication::quit, Qt::QueuedConnection);
  }

  const QString saveAs = qEnvironmentVariable("TRANSPORT_PROBE_SAVE_AS");
  const QString throwWhat = qEnvironmentVariable("TRANSPORT_PROBE_THROW");
  QMessageBox* closing = nullptr;
  QFileDialog* answered = nullptr;
  bool acted = false;
  bool lookPosted = false;
  bool done = false;
};

}  // namespace

class TProbePlugin : public QGenericPlugin {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "probe.json")

public:
  QObject* create(const QString&, const QString&) override { return new TProbe; }
};

#include "probe.moc"
