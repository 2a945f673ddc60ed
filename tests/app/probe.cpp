// A Qt generic plugin that reports the window of the program that loads it.
// Each time the program has nothing left to do and waits for input, the probe
// looks: an open message box is printed ("box: TEXT") and closed; otherwise the
// texts of Edit1 ... Edit122 are printed ("EditK: TEXT") and the program quits.
// It looks from a posted event of low priority, so that the events that the
// program has posted before, such as the opening of a file, come first; what it
// does to the window it does from queued calls.

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QGenericPlugin>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>

#include <cstdio>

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
      if (m_lookPosted)
        return;
      m_lookPosted = true;
      QCoreApplication::postEvent(this, new QEvent(LookEvent), Qt::LowEventPriority);
    });
  }

  bool event(QEvent* event) override
  {
    if (event->type() != LookEvent)
      return QObject::event(event);
    m_lookPosted = false;
    look();
    return true;
  }

private:
  static constexpr QEvent::Type LookEvent = QEvent::User;

  void look()
  {
    QMainWindow* window = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) {
        if (box != m_closing) {
          print(QStringLiteral("box: ") + box->text());
          m_closing = box;
          QMetaObject::invokeMethod(box, &QMessageBox::accept, Qt::QueuedConnection);
        }
        return;
      }
      if (auto* main = qobject_cast<QMainWindow*>(widget); main && main->isVisible())
        window = main;
    }
    if (!window || m_done)
      return;
    m_done = true;
    for (int k = 1; k <= 122; ++k)
      print(QStringLiteral("Edit%1: %2")
                .arg(k)
                .arg(window->findChild<QLineEdit*>(QStringLiteral("Edit%1").arg(k))->text()));
    QMetaObject::invokeMethod(qApp, &QApplication::quit, Qt::QueuedConnection);
  }

  QMessageBox* m_closing = nullptr;
  bool m_lookPosted = false;
  bool m_done = false;
};

}  // namespace

class TProbePlugin : public QGenericPlugin {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "probe.json")

public:
  QObject* create(const QString&, const QString&) override { return new TProbe; }
};

#include "probe.moc"
