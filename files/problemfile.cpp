// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "files/problemfile.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/codepage.h"
#include "files/savefile.h"

namespace {

constexpr char endOfFile = 26;  // Ctrl-Z

// An empty name or one holding a NUL byte is refused as an invalid filename.
const QByteArray& checkedName(const QByteArray& name)
{
  if (name.isEmpty() || name.contains('\0'))
    throw inOutError(TInOutCode::InvalidFilename);
  return name;
}

QByteArray localName(const QString& path)
{
  return checkedName(QFile::encodeName(path));
}

// Reads fd to its end, but never more than one byte past MaxInputSize: that
// byte tells that the input is too large.
QByteArray readBounded(int fd)
{
  QByteArray bytes;
  char buffer[65536];
  while (bytes.size() <= MaxInputSize) {
    const size_t room = size_t(MaxInputSize + 1 - bytes.size());
    const ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, room));
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0)
      throw systemError(errno);
    if (n == 0)
      return bytes;
    bytes.append(buffer, n);
  }
  throw inOutError(TInOutCode::FileTooLarge);
}

bool isRegular(const struct stat& info)
{
  return S_ISREG(info.st_mode);
}

// Opens the named file for reading. For regular files only, the name is
// looked at before it is opened, and opened without waiting, so that a FIFO
// or a device is refused and never blocks or is read.
int openForReading(const QByteArray& name, TReadable kinds)
{
  int flags = O_RDONLY | O_CLOEXEC;
  if (kinds == TReadable::RegularFiles) {
    struct stat info {};
    if (::stat(name.constData(), &info) != 0)
      throw openError(name, errno);
    if (!isRegular(info))
      throw inOutError(TInOutCode::AccessDenied);
    flags |= O_NONBLOCK | O_NOCTTY;
  }
  const int fd = ::open(name.constData(), flags);
  if (fd < 0)
    throw openError(name, errno);
  return fd;
}

QByteArray readAll(const QByteArray& name, TReadable kinds)
{
  const int fd = openForReading(name, kinds);
  try {
    // Checked again on the open file, in case the name has changed hands.
    struct stat info {};
    if (kinds == TReadable::RegularFiles && (::fstat(fd, &info) != 0 || !isRegular(info)))
      throw inOutError(TInOutCode::AccessDenied);
    QByteArray bytes = readBounded(fd);
    ::close(fd);
    return bytes;
  } catch (...) {
    ::close(fd);
    throw;
  }
}

}  // namespace

QByteArray encodeProblemFile(const TProblemTexts& texts)
{
  QByteArray bytes;
  for (const QString& text : texts)
    bytes += toWindows1250(text) + "\r\n";
  return bytes;
}

TProblemTexts decodeProblemFile(const QByteArray& bytes)
{
  TProblemTexts texts;
  QByteArray line;
  int count = 0;
  for (const char byte : bytes) {
    if (byte == endOfFile)
      break;
    if (byte == '\r')  // before LF part of the line end, elsewhere left out
      continue;
    if (byte != '\n') {
      line += byte;
      continue;
    }
    texts[count++] = fromWindows1250(line);
    line.clear();
    if (count == ProblemLineCount)
      return texts;
  }
  texts[count] = fromWindows1250(line);
  return texts;
}

void writeProblemFile(const QString& path, const TProblemTexts& texts)
{
  saveFileBytes(localName(path), encodeProblemFile(texts));
}

TProblemTexts readProblemFile(const QByteArray& name, TReadable kinds)
{
  return decodeProblemFile(readAll(checkedName(name), kinds));
}

TProblemTexts readProblemFile(const QString& path)
{
  return readProblemFile(localName(path), TReadable::RegularFiles);
}

TProblemTexts readProblemStream(int fd)
{
  return decodeProblemFile(readBounded(fd));
}
