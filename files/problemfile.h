// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Problem files: a plain text file of 122 lines ended by CR LF, line k holding
// the text of input field Edit<k>, in the Windows-1250 code page.
//
// Reading ends a line at LF (a CR just before it belongs to the line end),
// leaves a lone CR out of the text, takes byte 26 (Ctrl-Z) as the end of the
// file, gives missing lines as empty texts and ignores lines after the 122nd.

#include <QByteArray>
#include <QString>
#include <array>

#include "files/ioerror.h"

constexpr int ProblemLineCount = 122;

// Texts[k - 1] is the text of line k, that is of field Edit<k>.
using TProblemTexts = std::array<QString, ProblemLineCount>;

// The bytes of a problem file holding the given texts.
QByteArray encodeProblemFile(const TProblemTexts& texts);

// The texts of the bytes of a problem file; never fails.
TProblemTexts decodeProblemFile(const QByteArray& bytes);

// Writes a problem file as saveFileBytes saves bytes: the file keeps what it
// is, and a failure leaves the old contents whole. Raises EInOutError.
void writeProblemFile(const QString& path, const TProblemTexts& texts);

// Which files a read opens: only regular files (the window's Open, which must
// never block on a FIFO or read a device), or any file that can be read (the
// command line, where a FIFO or /dev/stdin is ordinary input).
enum class TReadable { RegularFiles, AnyFile };

// Reads a whole problem file of the given local name, of at most MaxInputSize
// bytes. Raises EInOutError when it cannot be opened or read, when it is not
// of the kinds given ("File access denied", found before it is opened), or
// when it is longer ("File too large: more than 1 MiB"); then returns nothing.
TProblemTexts readProblemFile(const QByteArray& name, TReadable kinds);

// readProblemFile of the encoded name, regular files only.
TProblemTexts readProblemFile(const QString& path);

// Reads a problem file from an open descriptor (standard input, for one) to
// its end, like readProblemFile; the descriptor stays open.
TProblemTexts readProblemStream(int fd);
