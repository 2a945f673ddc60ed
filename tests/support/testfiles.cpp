// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/testfiles.h"

#include <QFile>
#include <gtest/gtest.h>

// Both helpers move raw bytes, with no line-end translation, and leave closing the file to the
// QFile destructor.
QByteArray readBytes(const QString& path)
{
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
  QFile file(path);
  // A failed ASSERT returns from this void function only, so the caller runs on.
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  ASSERT_EQ(file.write(bytes), bytes.size());
}
