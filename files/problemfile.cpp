#include "files/problemfile.h"

#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/codepage.h"

namespace {

constexpr char endOfFile = 26;  // Ctrl-Z

// The run-time library's code of an operating-system error, by its kind.
int codeOfErrno(int err)
{
  switch (err) {
  case ENOENT:
    return 2;
  case ENOTDIR:
  case ENAMETOOLONG:
    return 3;
  case EMFILE:
  case ENFILE:
    return 4;
  case EACCES:
  case EPERM:
  case EROFS:
  case EISDIR:
    return 5;
  case ENOSPC:
  case EFBIG:
  case EDQUOT:
    return 101;
  default:
    return 0;
  }
}

// The error of a failed system call. An error of a kind the run-time library
// has no code for keeps its own number and reads "I/O error <errno>", so a
// number that happens to equal one of the codes is not shown as that code.
EInOutError systemError(int err)
{
  if (const int code = codeOfErrno(err))
    return EInOutError(code, InOutErrorMessage(code));
  return EInOutError(err, "I/O error " + std::to_string(err));
}

EInOutError ioError(int code)
{
  return EInOutError(code, InOutErrorMessage(code));
}

// The folder that holds the named file.
QByteArray folderOf(const QByteArray& name)
{
  const qsizetype slash = name.lastIndexOf('/');
  if (slash < 0)
    return ".";
  return slash == 0 ? QByteArray("/") : name.left(slash);
}

bool isDirectory(const QByteArray& name)
{
  struct stat info {};
  return ::stat(name.constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The local name of a path; an empty name or one holding a NUL byte is
// refused as an invalid filename.
QByteArray localName(const QString& path)
{
  const QByteArray name = QFile::encodeName(path);
  if (name.isEmpty() || name.contains('\0'))
    throw ioError(3);
  return name;
}

// Opening a file failed with err: a missing or unusable folder is a bad name,
// not a missing file.
EInOutError openError(const QByteArray& name, int err)
{
  if ((err == ENOENT || err == ENOTDIR) && !isDirectory(folderOf(name)))
    return ioError(3);
  return systemError(err);
}

QByteArray readDescriptor(int fd)
{
  QByteArray bytes;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0)
      throw systemError(errno);
    if (n == 0)
      return bytes;
    bytes.append(buffer, n);
  }
}

QByteArray readAll(const QByteArray& name)
{
  const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    throw openError(name, errno);
  try {
    QByteArray bytes = readDescriptor(fd);
    ::close(fd);
    return bytes;
  } catch (...) {
    ::close(fd);
    throw;
  }
}

// Gives up a save: the temporary file goes, the old file stays as it was.
[[noreturn]] void abandon(QSaveFile& file, int err)
{
  file.cancelWriting();
  file.commit();
  throw systemError(err != 0 ? err : EIO);
}

} // namespace

std::string InOutErrorMessage(int code)
{
  switch (code) {
  case 2: return "File not found";
  case 3: return "Invalid filename";
  case 4: return "Too many open files";
  case 5: return "File access denied";
  case 100: return "Read beyond end of file";
  case 101: return "Disk full";
  case 106: return "Invalid numeric input";
  default: return "I/O error " + std::to_string(code);
  }
}

QByteArray EncodeProblemFile(const TProblemTexts& texts)
{
  QByteArray bytes;
  for (const QString& text : texts)
    bytes += toWindows1250(text) + "\r\n";
  return bytes;
}

TProblemTexts DecodeProblemFile(const QByteArray& bytes)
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

void WriteProblemFile(const QString& path, const TProblemTexts& texts)
{
  const QByteArray name = localName(path);
  if (isDirectory(name))
    throw ioError(5);
  const QByteArray bytes = EncodeProblemFile(texts);

  // Unbuffered, so that every failed write shows at once with its errno
  // instead of disappearing in a buffer.
  QSaveFile file(path);
  errno = 0;
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
    const int err = errno;
    // A folder that exists but refuses a new file (as /proc does) reports
    // ENOENT; that is a refused access, not a missing file.
    if (err == ENOENT && isDirectory(folderOf(name)))
      throw ioError(5);
    throw openError(name, err != 0 ? err : EACCES);
  }
  errno = 0;
  if (file.write(bytes) != bytes.size())
    abandon(file, errno);
  errno = 0;
  if (!file.flush())
    abandon(file, errno);
  errno = 0;
  if (!file.commit())
    throw systemError(errno != 0 ? errno : EIO);
}

TProblemTexts ReadProblemFile(const QString& path)
{
  return DecodeProblemFile(readAll(localName(path)));
}

TProblemTexts ReadProblemStream(int fd)
{
  return DecodeProblemFile(readDescriptor(fd));
}
