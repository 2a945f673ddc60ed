#include "files/savefile.h"

#include <QByteArrayList>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "files/ioerror.h"

namespace {

// An open descriptor, closed at the end of its scope unless close() has
// closed it and checked the result.
class TDescriptor {
public:
  explicit TDescriptor(int fd) : m_fd(fd) {}
  TDescriptor(const TDescriptor&) = delete;
  TDescriptor& operator=(const TDescriptor&) = delete;
  ~TDescriptor()
  {
    if (m_fd >= 0)
      ::close(m_fd);
  }
  int get() const { return m_fd; }
  void close()
  {
    if (::close(std::exchange(m_fd, -1)) != 0)
      throw SystemError(errno);
  }

private:
  int m_fd;
};

// A new file beside the file it is to replace; removed at the end of its
// scope unless it has taken that file's place.
class TTemporaryFile {
public:
  TTemporaryFile(QByteArray name, int fd) : m_name(std::move(name)), m_fd(fd) {}
  TTemporaryFile(const TTemporaryFile&) = delete;
  TTemporaryFile& operator=(const TTemporaryFile&) = delete;
  ~TTemporaryFile()
  {
    if (!m_name.isEmpty())
      ::unlink(m_name.constData());
  }
  int fd() const { return m_fd.get(); }
  // Syncs and closes the file and renames it to target.
  void replace(const QByteArray& target)
  {
    if (::fsync(fd()) != 0)
      throw SystemError(errno);
    m_fd.close();
    if (::rename(m_name.constData(), target.constData()) != 0)
      throw SystemError(errno);
    m_name.clear();
  }

private:
  QByteArray m_name;
  TDescriptor m_fd;
};

void writeAll(int fd, const QByteArray& bytes)
{
  qsizetype done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::pwrite(fd, bytes.constData() + done, size_t(bytes.size() - done), off_t(done));
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      throw SystemError(n < 0 ? errno : EIO);
    done += n;
  }
}

// The errors of creating a file in a folder that takes no new file from this
// user, where a file already there may still be written. A folder that takes
// no new file from anyone (as /proc) is not one of them: its files are not
// ordinary files either.
bool refusesNewFile(int err)
{
  return err == EACCES || err == EPERM || err == ENAMETOOLONG || err == EEXIST;
}

// Creates a file of a fresh name beside target, ".<name>.<random>", with the
// given mode less the umask. Returns the file, or sets err and returns none.
std::unique_ptr<TTemporaryFile> createBeside(const QByteArray& target, mode_t mode, int& err)
{
  const QByteArray folder = FolderOf(target);
  const QByteArray prefix = folder + "/." + target.mid(target.lastIndexOf('/') + 1).left(200) + ".";
  err = EEXIST;
  for (int attempt = 0; attempt < 100 && err == EEXIST; ++attempt) {
    const QByteArray name = prefix + QByteArray::number(QRandomGenerator::global()->generate(), 36);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0)
      return std::make_unique<TTemporaryFile>(name, fd);
    err = errno;
  }
  return nullptr;
}

// The names in a list of extended attributes that list(buffer, size) fills as
// listxattr does; an empty list where the file system keeps none, no value
// when it cannot be read.
template <typename List> std::optional<std::vector<QByteArray>> attributeNames(List list)
{
  for (;;) {
    const ssize_t size = list(nullptr, 0);
    if (size < 0)
      return errno == ENOTSUP ? std::optional(std::vector<QByteArray>{}) : std::nullopt;
    QByteArray names(size, '\0');
    const ssize_t got = list(names.data(), size_t(size));
    if (got < 0 && errno == ERANGE)  // grew in between
      continue;
    if (got < 0)
      return std::nullopt;
    std::vector<QByteArray> result;
    for (const QByteArray& name : names.left(got).split('\0'))
      if (!name.isEmpty())
        result.push_back(name);
    return result;
  }
}

// Gives the file fd exactly the extended attributes of the file from (its
// access control list among them): false where that cannot be done.
bool copyAttributes(const QByteArray& from, int fd)
{
  const auto wanted =
      attributeNames([&](char* list, size_t size) { return ::listxattr(from.constData(), list, size); });
  const auto present = attributeNames([&](char* list, size_t size) { return ::flistxattr(fd, list, size); });
  if (!wanted || !present)
    return false;
  for (const QByteArray& name : *present)
    if (std::find(wanted->begin(), wanted->end(), name) == wanted->end() && ::fremovexattr(fd, name.constData()) != 0)
      return false;
  for (const QByteArray& name : *wanted) {
    const ssize_t size = ::getxattr(from.constData(), name.constData(), nullptr, 0);
    if (size < 0)
      return false;
    QByteArray value(size, '\0');
    const ssize_t got = ::getxattr(from.constData(), name.constData(), value.data(), size_t(size));
    if (got < 0 || ::fsetxattr(fd, name.constData(), value.constData(), size_t(got), 0) != 0)
      return false;
  }
  return true;
}

// Gives the file fd the owner, group, permission bits and extended attributes
// of the file old describes, at target: false where any of them is refused.
bool takeIdentity(int fd, const QByteArray& target, const struct stat& old)
{
  struct stat now {};
  if (::fstat(fd, &now) != 0)
    throw SystemError(errno);
  if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) && ::fchown(fd, old.st_uid, old.st_gid) != 0)
    return false;
  // After the owner, which clears the set-user-ID and set-group-ID bits.
  if (::fchmod(fd, old.st_mode & 07777) != 0 || !copyAttributes(target, fd))
    return false;
  if (::fstat(fd, &now) != 0)
    throw SystemError(errno);
  return (now.st_mode & 07777) == (old.st_mode & 07777);
}

// Writes bytes to a new file beside target and puts it in target's place, so
// that a failure leaves target untouched. Given the status of the existing
// target, the new file first takes its identity; where it cannot, or the
// folder takes no new file, nothing changes and false is returned.
bool replaceWithCopy(const QByteArray& target, const QByteArray& bytes, const struct stat* old)
{
  int err = 0;
  // An existing file's copy is the saver's alone until it has the old file's
  // permissions.
  const std::unique_ptr<TTemporaryFile> copy = createBeside(target, old ? 0600 : 0666, err);
  if (!copy) {
    if (old && refusesNewFile(err))
      return false;
    // A folder that exists but refuses a new file (as /proc does) reports
    // ENOENT; that is a refused access, not a missing file.
    if (err == ENOENT && IsFolder(FolderOf(target)))
      throw InOutError(5);
    throw OpenError(target, err);
  }
  writeAll(copy->fd(), bytes);
  if (old && !takeIdentity(copy->fd(), target, *old))
    return false;
  copy->replace(target);
  return true;
}

// Writes bytes over the file target in place, after reserving their size, so
// that a full disk fails before the old contents change; then cuts the file
// to their size and syncs it. The file must still be the one old describes.
void writeInPlace(const QByteArray& target, const QByteArray& bytes, const struct stat& old)
{
  // Non-blocking, so that a FIFO put there meanwhile cannot hold the open.
  TDescriptor file(::open(target.constData(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
  if (file.get() < 0)
    throw OpenError(target, errno);
  struct stat now {};
  if (::fstat(file.get(), &now) != 0)
    throw SystemError(errno);
  if (!S_ISREG(now.st_mode) || now.st_dev != old.st_dev || now.st_ino != old.st_ino)
    throw InOutError(5);
  if (!bytes.isEmpty())
    if (const int err = ::posix_fallocate(file.get(), 0, off_t(bytes.size())))
      throw SystemError(err);
  writeAll(file.get(), bytes);
  if (::ftruncate(file.get(), off_t(bytes.size())) != 0 || ::fsync(file.get()) != 0)
    throw SystemError(errno);
  file.close();
}

// The name of the file that name leads to, through every symbolic link.
QByteArray resolved(const QByteArray& name)
{
  const std::unique_ptr<char, decltype(&std::free)> path(::realpath(name.constData(), nullptr), &std::free);
  if (!path)
    throw SystemError(errno);
  return QByteArray(path.get());
}

}  // namespace

void SaveFileBytes(const QByteArray& name, const QByteArray& bytes)
{
  struct stat old {};
  if (::stat(name.constData(), &old) != 0) {
    if (errno != ENOENT)
      throw OpenError(name, errno);
    // A symbolic link to nothing is not replaced by a file.
    struct stat link {};
    if (::lstat(name.constData(), &link) == 0)
      throw InOutError(5);
    replaceWithCopy(name, bytes, nullptr);
    return;
  }
  if (!S_ISREG(old.st_mode))
    throw InOutError(5);
  const QByteArray target = resolved(name);
  if (old.st_nlink == 1 && replaceWithCopy(target, bytes, &old))
    return;
  writeInPlace(target, bytes, old);
}
