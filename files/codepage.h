// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The Windows-1250 (Central European) code page in which problem files hold
// their texts. Bytes 0x00-0x7F are ASCII; the five bytes the code page leaves
// unassigned (0x81, 0x83, 0x88, 0x90, 0x98) read as the C1 controls of the same
// number, so every byte value reads back to the same byte.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>

// The text of the given bytes; never fails.
QString fromWindows1250(QByteArrayView bytes);

// The bytes of the given text; a character the code page lacks becomes "?"
// (one per character, a surrogate pair included).
QByteArray toWindows1250(QStringView text);
