// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/windowframe.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <utility>

namespace {

// Places top-level windows by their outer rectangle, frame included. Where the frame is not known
// yet, centring starts from an estimate; an event filter then checks the margins at show, move and
// resize events, and once they are non-null runs the callback that centres again by the real ones.
bool frameKnown(const QWidget* window)
{
  const QWindow* handle = window->windowHandle();
  return handle && !handle->frameMargins().isNull();
}

// Watches its window until the frame is known, then calls fit and goes.
class TFrameWatch : public QObject {
public:
  TFrameWatch(QWidget* window, std::function<void()> fit) : QObject(window), watched(window), fitWindow(std::move(fit))
  {
    window->installEventFilter(this);
  }

  void check()
  {
    if (done || !frameKnown(watched))
      return;
    done = true;
    watched->removeEventFilter(this);
    // Not a plain delete, as check() may be running inside this object's own eventFilter(), and
    // fitWindow is still to be called.
    deleteLater();
    fitWindow();
  }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override
  {
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Move:
    case QEvent::Resize: check(); break;
    default: break;
    }
    return QObject::eventFilter(watched, event);
  }

private:
  QWidget* watched;
  std::function<void()> fitWindow;
  bool done = false;
};

}  // namespace

void whenFrameKnown(QWidget* window, std::function<void()> fit)
{
  (new TFrameWatch(window, std::move(fit)))->check();
}

void centreOnScreen(QWidget* window, const QMargins& frame)
{
  QRect outer(QPoint(), window->size().grownBy(frame));
  outer.moveCenter(window->screen()->availableGeometry().center());
  // A top-level window's position is that of its frame.
  window->move(outer.topLeft());
}

void keepCentredOnScreen(QWidget* window, const QMargins& estimate)
{
  window->adjustSize();
  centreOnScreen(window, estimate);
  whenFrameKnown(window, [window] { centreOnScreen(window, window->windowHandle()->frameMargins()); });
}

QRect fitIntoArea(const QRect& outer, const QRect& area)
{
  const QSize size = outer.size().boundedTo(area.size());
  // With an area 1000 wide from 0 and an outer 300 wide at 900, the upper bound is 0 + 1000 - 300
  // = 700, so left becomes 700. The size is cut first, which keeps that bound from falling below
  // area.left(), as std::clamp requires.
  const int left = std::clamp(outer.left(), area.left(), area.left() + area.width() - size.width());
  const int top = std::clamp(outer.top(), area.top(), area.top() + area.height() - size.height());
  return {QPoint(left, top), size};
}

void placeOnScreen(QWidget* window, const QRect& wanted, const QMargins& frame)
{
  const QRect outer = fitIntoArea(wanted, window->screen()->availableGeometry());
  window->move(outer.topLeft());
  // resize() takes the size without the frame, so the margins come off here.
  window->resize(outer.size().shrunkBy(frame));
}
