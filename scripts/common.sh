# SPDX-FileCopyrightText: 2026 The Transportni problem developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Shared by scripts/run, scripts/test and scripts/screenshot: installs missing
# Debian packages and builds a preset. Source it; do not run it.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$ROOT"

# Installs the named Debian packages that are not installed yet.
ensure_packages() {
  local missing=()
  local pkg
  for pkg in "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing Debian packages: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Nimbus Sans (fonts-urw-base35) stands in for the window's MS Sans Serif;
# qt6-translations-l10n holds Qt's Croatian texts for the dialogs and boxes.
BUILD_PACKAGES=(cmake ninja-build g++ qt6-base-dev libgl-dev fonts-dejavu-core fonts-urw-base35 qt6-translations-l10n)
# What scripts/package needs beyond the build packages: diffoscope compares
# its two builds, git clones the commit for them.
PACKAGE_PACKAGES=(dpkg-dev file scdoc lintian appstream desktop-file-utils shared-mime-info diffoscope-minimal git)
# Beside the test libraries: the report's renderers and checkers (tidy,
# html5lib, Chromium, poppler-utils), and for the desktop test a virtual
# display, a window manager, xdotool to drive the window and xwininfo and
# xprop (x11-utils) to measure it, Tesseract to read its fields back, and a
# D-Bus session with the AT-SPI bus and pyatspi to hear it as a screen reader
# does; ImageMagick photographs for both; the checkers of the manual pages
# and the desktop files; reuse, which checks every file's licence.
TEST_PACKAGES=(libgtest-dev libgmock-dev libbenchmark-dev liblemon-dev clang clang-format libclang-rt-14-dev
               tidy python3-html5lib chromium poppler-utils imagemagick
               xvfb openbox x11-utils xdotool tesseract-ocr dbus-daemon dbus-bin at-spi2-core python3-pyatspi
               scdoc man-db appstream desktop-file-utils shared-mime-info reuse)

# The cross compiler for arm64 and qemu's user-mode emulation that runs what
# it builds, for the solver's tests on arm64 from an amd64 machine.
ARM64_PACKAGES=(g++-aarch64-linux-gnu qemu-user)

# Configures and builds one preset of CMakePresets.json.
build_preset() {
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1" -j "$(nproc)"
}
