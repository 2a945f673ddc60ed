// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/controls.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

namespace {

// QLineEdit keeps this much room between its frame and its text on either
// side, beyond its text margins.
constexpr int LineEditMargin = 2;
// The room wanted between the frame and the text: one pixel, as a classic
// desktop edit field leaves.
constexpr int TextMargin = 1;
// QLineEdit's room above and below its text.
constexpr int LineEditVerticalMargin = 1;

}  // namespace

TEdit::TEdit(QWidget* parent) : QLineEdit(parent)
{
  setTextMargins(TextMargin - LineEditMargin, 0, TextMargin - LineEditMargin, 0);
  connect(this, &QLineEdit::textChanged, this, &TEdit::updateToolTip);
}

QRect TEdit::textArea() const
{
  QStyleOptionFrame panel;
  initStyleOption(&panel);
  const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this);
  const QMargins margins = textMargins();
  return contents.adjusted(margins.left() + LineEditMargin, margins.top() + LineEditVerticalMargin,
                           -margins.right() - LineEditMargin, -margins.bottom() - LineEditVerticalMargin);
}

bool TEdit::showsWholeText() const
{
  return fontMetrics().horizontalAdvance(text()) <= textArea().width();
}

void TEdit::paintEvent(QPaintEvent* event)
{
  if (hasFocus() || showsWholeText()) {
    QLineEdit::paintEvent(event);
    return;
  }
  // The frame and background as QLineEdit draws them, then the leading
  // characters where QLineEdit would put the text.
  QPainter painter(this);
  QStyleOptionFrame panel;
  initStyleOption(&panel);
  style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
  const QRect area = textArea();
  const QFontMetrics metrics = fontMetrics();
  const int top = area.y() + (area.height() - metrics.height() + 1) / 2;
  painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
  painter.drawText(QRect(area.x(), top, area.width(), metrics.height()), Qt::AlignLeft | Qt::AlignTop,
                   metrics.elidedText(text(), Qt::ElideRight, area.width()));
}

void TEdit::resizeEvent(QResizeEvent* event)
{
  QLineEdit::resizeEvent(event);
  updateToolTip();
}

void TEdit::changeEvent(QEvent* event)
{
  QLineEdit::changeEvent(event);
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
    updateToolTip();
}

void TEdit::updateToolTip()
{
  setToolTip(showsWholeText() ? QString() : text());
}

TButton::TButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {}

void TButton::keyPressEvent(QKeyEvent* event)
{
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (!enter || (event->modifiers() & ~Qt::KeypadModifier)) {
    QPushButton::keyPressEvent(event);
    return;
  }
  event->accept();
  if (!event->isAutoRepeat())
    click();
}
