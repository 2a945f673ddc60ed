# SPDX-FileCopyrightText: 2026 The Transportni problem developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The window as the scripts that drive it on a display find it
# (scripts/screenshot, scripts/desktop-test): each control by its client-area
# "left top width height", counted from the top left below the menu bar; the
# lattice of the two grids; the window's opening frame on a 1024 x 768 screen.
# The scripts source it; a value of several numbers is an array of them
# (click "${BUTTON1[@]}").

# Client-area coordinates lie below the menu bar, this high (the environment
# may give another height).
MENU_BAR_HEIGHT=${MENU_BAR_HEIGHT:-21}
# "Datoteka", the menu bar's first menu, as a point of the window.
FILE_MENU=(30 10)

EDIT1=(72 24 73 21)          # the number of columns
EDIT2=(224 24 65 21)         # the number of rows
CHECKBOX1=(304 24 137 17)    # "Prikazi pocetno rjesenje"
BUTTON1=(448 24 57 25)       # "Dalje" after the sizes
BUTTON2=(192 352 57 25)      # "Dalje" after the costs
BUTTON3=(256 352 97 25)      # "Optimalno rjesenje"
BUTTON4=(136 352 49 25)      # "Pocetak"
BUTTON5=(360 352 49 25)      # "Izlaz"

# The lattice of both grids: the Left of each grid's first column, the Top of
# the first row, the distances between columns and rows, and a field's size.
COST_GRID_LEFT=56
RESULT_GRID_LEFT=448
GRID_TOP=88
COLUMN_PITCH=32
ROW_PITCH=24
FIELD_WIDTH=25
FIELD_HEIGHT=21
# Edit3, the first cost.
EDIT3=("$COST_GRID_LEFT" "$GRID_TOP" "$FIELD_WIDTH" "$FIELD_HEIGHT")

# Where the result grid of a ten-by-ten problem lies, and where the objective
# value shows beneath the result grid.
RESULT_GRID_AREA=(448 88 345 262)
OBJECTIVE_AREA=(448 300 350 80)

# The outer frame where the window opens on a screen that has room for it,
# "left top width height"; the client size that shows the whole result grid
# of a ten-by-ten problem, "width height".
OPENING_FRAME=(160 135 724 455)
WIDE_CLIENT=(840 430)
