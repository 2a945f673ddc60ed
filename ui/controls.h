// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The edit field and the push button of the window, drawn and driven as on
// the desktop the window was laid out for.

#include <QLineEdit>
#include <QPushButton>

// A single-line edit field with a thin frame and narrow margins, so that a
// 25-pixel field of the grids holds four digits of its font whole.
//
// While the field is not being edited it shows the leading characters of its
// text. A text too long for the field is cut at a whole character with an
// ellipsis, and its whole text is the field's tooltip (also when the field is
// disabled); a text that fits has no tooltip. Typing, editing and scrolling
// while the field has the focus are QLineEdit's own.
class TEdit : public QLineEdit {
public:
  explicit TEdit(QWidget* parent = nullptr);

  // The part of the field in which its text is drawn.
  QRect textArea() const;
  // Whether the whole text fits into the text area.
  bool showsWholeText() const;

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

private:
  void updateToolTip();
};

// A push button that Enter and the keypad's Enter press while it has the
// focus, as Space does. A held key presses it once.
class TButton : public QPushButton {
public:
  TButton(const QString& caption, QWidget* parent);

protected:
  void keyPressEvent(QKeyEvent* event) override;
};
