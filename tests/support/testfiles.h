// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The bytes of real files, read and written for the tests' fixtures and checks.

#include <QByteArray>
#include <QString>

// The whole contents of the file at path, or "<unreadable>" when it cannot be
// opened for reading.
QByteArray readBytes(const QString& path);

// Creates or empties the file at path and writes bytes into it; a failure is a
// fatal failure of the running test.
void writeBytes(const QString& path, const QByteArray& bytes);
