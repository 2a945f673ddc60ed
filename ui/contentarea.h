// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The client area of the window: a widget whose children stand at absolute
// positions. Its minimum size follows the bounding box of its visible
// children, so that the scroll area around it shows scroll bars exactly when
// visible controls reach past the viewport.

#include <QWidget>

class TContentArea : public QWidget {
public:
  explicit TContentArea(QWidget* parent = nullptr);

  // Makes the area follow the showing, hiding, moving and resizing of child.
  void track(QWidget* child);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void fitToVisibleChildren();
};
