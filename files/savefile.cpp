// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "files/savefile.h"

#include <QByteArrayList>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "files/ioerror.h"

namespace {

// Ctrl-Z: a problem file's reader takes it as the end of the file.
constexpr char endOfFile = 26;

// The kernel's own bound on the links followed for one name.
constexpr int maxLinks = 40;

// How old a copy left behind must be before a save removes it: older than
// any save that is still running could have left it.
constexpr time_t staleAfterSeconds = 60;

// An open descriptor, closed at the end of its scope unless close() has
// closed it and checked the result.
class TDescriptor {
public:
  explicit TDescriptor(int fd) : descriptor(fd) {}
  TDescriptor(TDescriptor&& other) noexcept : descriptor(std::exchange(other.descriptor, -1)) {}
  TDescriptor(const TDescriptor&) = delete;
  TDescriptor& operator=(const TDescriptor&) = delete;
  ~TDescriptor()
  {
    if (descriptor >= 0)
      ::close(descriptor);
  }
  int get() const { return descriptor; }
  void close()
  {
    if (::close(std::exchange(descriptor, -1)) != 0)
      throw systemError(errno);
  }

private:
  int descriptor;
};

bool sameFile(const struct stat& a, const struct stat& b)
{
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The refusal of a name that led to one file when it was looked at and to
// another, or to nothing, when it was opened: nothing has been written.
EInOutError changedHands()
{
  return inOutError(TInOutCode::AccessDenied);
}

// The folder that holds the file to save, opened once: every later step
// takes the file by its name within this very folder, so that a folder or
// link swapped in on the way to it meanwhile leads nowhere else.
class TFolder {
public:
  explicit TFolder(const QByteArray& file)
      : filePath(file), fileName(file.mid(file.lastIndexOf('/') + 1)),
        folderDescriptor(openFolder(folderOf(file), isListable))
  {
    if (folderDescriptor.get() < 0)
      throw openError(file, errno);
  }

  int fd() const { return folderDescriptor.get(); }
  // The file's name in the folder.
  const QByteArray& name() const { return fileName; }
  // The file's name as the save was given it after its links, for messages.
  const QByteArray& file() const { return filePath; }
  // Whether the folder was opened for reading: its entries can be listed and
  // it can be synced. A folder the saver may search and write but not read
  // is opened for its names alone.
  bool listable() const { return isListable; }

  // Syncs the folder, so that the name just put in it outlasts a power
  // failure. A file system that cannot sync a folder says so with EINVAL.
  void sync() const
  {
    if (isListable && ::fsync(fd()) != 0 && errno != EINVAL && errno != EROFS && errno != EOPNOTSUPP)
      throw systemError(errno);
  }

private:
  static int openFolder(const QByteArray& path, bool& listable)
  {
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    listable = fd >= 0;
    if (fd >= 0 || errno != EACCES)
      return fd;
    return ::open(path.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  }

  QByteArray filePath;
  QByteArray fileName;
  bool isListable = false;
  TDescriptor folderDescriptor;
};

// ---- The copy beside the file --------------------------------------------------

// A copy is named ".NAME.<ten base-36 digits>.saving": hidden, telling what
// it is a copy of, and unlike a name a person or another program would give.
const QByteArray copySuffix = ".saving";
constexpr int copyDigits = 10;

QByteArray copyNameOf(const QByteArray& name)
{
  constexpr quint64 range = 3656158440062976;  // 36 ** copyDigits
  const quint64 random = QRandomGenerator::global()->generate64() % range;
  return "." + name.left(200) + "." + QByteArray::number(random, 36).rightJustified(copyDigits, '0') + copySuffix;
}

bool isCopyName(const QByteArray& entry)
{
  const qsizetype dot = entry.size() - copySuffix.size() - copyDigits - 1;
  if (dot < 2 || !entry.startsWith('.') || !entry.endsWith(copySuffix) || entry[dot] != '.')
    return false;
  return std::all_of(entry.begin() + dot + 1, entry.begin() + dot + 1 + copyDigits,
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'); });
}

// A new file in the folder that is to take the place of the file there;
// removed at the end of its scope unless it has taken it. It is locked while
// open, so that the save of another process can tell it is being written.
class TCopy {
public:
  TCopy(const TFolder& folder, QByteArray name, int fd)
      : targetFolder(folder), copyName(std::move(name)), copyDescriptor(fd)
  {
    ::flock(fd, LOCK_EX | LOCK_NB);
  }
  TCopy(const TCopy&) = delete;
  TCopy& operator=(const TCopy&) = delete;
  ~TCopy()
  {
    if (!copyName.isEmpty())
      ::unlinkat(targetFolder.fd(), copyName.constData(), 0);
  }
  int fd() const { return copyDescriptor.get(); }

  // Syncs and closes the copy and renames it to the file's name, which must
  // still lead to the file old describes (to nothing for a new file); then
  // syncs the folder.
  void replace(const struct stat* old)
  {
    if (::fsync(fd()) != 0)
      throw systemError(errno);
    struct stat now {};
    const bool exists = ::fstatat(targetFolder.fd(), targetFolder.name().constData(), &now, AT_SYMLINK_NOFOLLOW) == 0;
    if (!exists && errno != ENOENT)
      throw systemError(errno);
    if (old ? !exists || !sameFile(now, *old) : exists)
      throw changedHands();
    copyDescriptor.close();
    if (::renameat(targetFolder.fd(), copyName.constData(), targetFolder.fd(), targetFolder.name().constData()) != 0)
      throw systemError(errno);
    copyName.clear();
    targetFolder.sync();
  }

private:
  const TFolder& targetFolder;
  QByteArray copyName;
  TDescriptor copyDescriptor;
};

void writeAll(int fd, const QByteArray& bytes, off_t at)
{
  qsizetype done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::pwrite(fd, bytes.constData() + done, size_t(bytes.size() - done), at + off_t(done));
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      throw systemError(n < 0 ? errno : EIO);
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

// Creates a copy of a fresh name in the folder with the given mode less the
// umask. Returns it, or sets err and returns none.
std::unique_ptr<TCopy> createCopy(const TFolder& folder, mode_t mode, int& err)
{
  err = EEXIST;
  for (int attempt = 0; attempt < 100 && err == EEXIST; ++attempt) {
    const QByteArray name = copyNameOf(folder.name());
    const int fd = ::openat(folder.fd(), name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0)
      return std::make_unique<TCopy>(folder, name, fd);
    err = errno;
  }
  return nullptr;
}

// The error of a copy the folder refused for another reason than the user's.
// The folder is open, so it exists: a folder that still reports ENOENT (as
// /proc does) refuses the access.
EInOutError copyError(int err)
{
  return err == ENOENT ? inOutError(TInOutCode::AccessDenied) : systemError(err);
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

// Gives the file fd exactly the extended attributes of the open file from
// (its access control list among them): false where that cannot be done.
bool copyAttributes(int from, int fd)
{
  const auto wanted = attributeNames([&](char* list, size_t size) { return ::flistxattr(from, list, size); });
  const auto present = attributeNames([&](char* list, size_t size) { return ::flistxattr(fd, list, size); });
  if (!wanted || !present)
    return false;
  for (const QByteArray& name : *present)
    if (std::find(wanted->begin(), wanted->end(), name) == wanted->end() && ::fremovexattr(fd, name.constData()) != 0)
      return false;
  for (const QByteArray& name : *wanted) {
    const ssize_t size = ::fgetxattr(from, name.constData(), nullptr, 0);
    if (size < 0)
      return false;
    QByteArray value(size, '\0');
    const ssize_t got = ::fgetxattr(from, name.constData(), value.data(), size_t(size));
    if (got < 0 || ::fsetxattr(fd, name.constData(), value.constData(), size_t(got), 0) != 0)
      return false;
  }
  return true;
}

// Gives the file fd the owner, group, permission bits and extended attributes
// of the open file from, which old describes: false where any of them is
// refused.
bool takeIdentity(int fd, int from, const struct stat& old)
{
  struct stat now {};
  if (::fstat(fd, &now) != 0)
    throw systemError(errno);
  if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) && ::fchown(fd, old.st_uid, old.st_gid) != 0)
    return false;
  // After the owner, which clears the set-user-ID and set-group-ID bits.
  if (::fchmod(fd, old.st_mode & 07777) != 0 || !copyAttributes(from, fd))
    return false;
  if (::fstat(fd, &now) != 0)
    throw systemError(errno);
  return (now.st_mode & 07777) == (old.st_mode & 07777);
}

// Writes bytes to a copy in the folder and puts it in the place of the file
// open as file, which old describes, so that a failure leaves the file
// untouched. The copy first takes the file's identity; where it cannot, or
// the folder takes no new file, nothing changes and false is returned.
bool replaceWithCopy(const TFolder& folder, const TDescriptor& file, const QByteArray& bytes, const struct stat& old)
{
  int err = 0;
  // The copy is the saver's alone until it has the old file's permissions.
  const std::unique_ptr<TCopy> copy = createCopy(folder, 0600, err);
  if (!copy) {
    if (refusesNewFile(err))
      return false;
    throw copyError(err);
  }
  writeAll(copy->fd(), bytes, 0);
  if (!takeIdentity(copy->fd(), file.get(), old))
    return false;
  copy->replace(&old);
  return true;
}

// Writes bytes to a new file of the folder's name, by a copy renamed to it.
void createFile(const TFolder& folder, const QByteArray& bytes)
{
  int err = 0;
  const std::unique_ptr<TCopy> copy = createCopy(folder, 0666, err);
  if (!copy)
    throw copyError(err);
  writeAll(copy->fd(), bytes, 0);
  copy->replace(nullptr);
}

// ---- In place -------------------------------------------------------------------

// The first size bytes of the open file, or none where they cannot be read.
std::optional<QByteArray> readStart(int fd, qsizetype size)
{
  QByteArray bytes(size, '\0');
  qsizetype done = 0;
  while (done < size) {
    const ssize_t n = ::pread(fd, bytes.data() + done, size_t(size - done), off_t(done));
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      return std::nullopt;
    done += n;
  }
  return bytes;
}

// Fails as a full disk does when the file size limit is below size, before
// anything is written: a write beyond the limit would be cut short.
void checkSizeLimit(qsizetype size)
{
  rlimit limit{};
  if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && rlim_t(size) > limit.rlim_cur)
    throw systemError(EFBIG);
}

// Reserves the disk space of the first size bytes of the file without
// changing its size, so that a full disk is found before a byte of the old
// contents changes. Skipped where the file system cannot reserve space so.
void reserve(int fd, qsizetype size)
{
  while (::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, off_t(size)) != 0) {
    if (errno == EOPNOTSUPP || errno == ENOSYS)
      return;
    if (errno != EINTR)
      throw systemError(errno);
  }
}

// Writes bytes over the open file in place, so that a kill at any point
// leaves it with its old contents or its new ones (docs/saving.md):
//
// - Space is reserved first, without changing the size.
// - One write puts the new contents over the old ones. Where the new are not
//   shorter, that write alone makes the file new; there is no cut.
// - Where they are shorter, the same write covers the rest of the old
//   contents with Ctrl-Z, and a cut to the new size follows. Between the two
//   the file is the new contents followed by Ctrl-Z, which a problem file's
//   reader stops at: it reads as the new problem, never as a mix.
//
// Where a write fails, the old contents (of at most MaxInputSize bytes, when
// the file can be read) are written back. The file is synced at the end.
void writeInPlace(TDescriptor& file, const QByteArray& bytes, bool readable)
{
  struct stat now {};
  if (::fstat(file.get(), &now) != 0)
    throw systemError(errno);
  const qsizetype oldSize = qsizetype(now.st_size);
  const qsizetype newSize = bytes.size();
  checkSizeLimit(std::max(oldSize, newSize));
  if (newSize > 0)
    reserve(file.get(), newSize);
  const std::optional<QByteArray> old =
      readable && oldSize <= MaxInputSize ? readStart(file.get(), oldSize) : std::nullopt;
  constexpr qsizetype chunk = 65536;
  const qsizetype tail = std::max<qsizetype>(0, oldSize - newSize);
  try {
    writeAll(file.get(), bytes + QByteArray(std::min(tail, chunk), endOfFile), 0);
    for (qsizetype at = newSize + chunk; at < oldSize; at += chunk)
      writeAll(file.get(), QByteArray(std::min(chunk, oldSize - at), endOfFile), off_t(at));
    if (tail > 0 && ::ftruncate(file.get(), off_t(newSize)) != 0)
      throw systemError(errno);
  } catch (const EInOutError&) {
    if (old) {
      try {
        writeAll(file.get(), *old, 0);
        if (::ftruncate(file.get(), off_t(oldSize)) == 0)
          ::fsync(file.get());
      } catch (const EInOutError&) {
      }
    }
    throw;
  }
  if (::fsync(file.get()) != 0)
    throw systemError(errno);
  file.close();
}

// ---- The name given --------------------------------------------------------------

QByteArray readLink(const QByteArray& name)
{
  QByteArray target(4096, '\0');
  for (;;) {
    const ssize_t size = ::readlink(name.constData(), target.data(), size_t(target.size()));
    if (size < 0)
      throw openError(name, errno);
    if (size < target.size())
      return target.left(size);
    target.resize(target.size() * 2);
  }
}

// Follows the symbolic links that name is, one after the other, to the name
// of the file itself; the file there is owned by owner. A link is followed
// only when the saver made it, or root, or the owner of that file: none of
// them can lead the saver to a file of someone else's. A link another user
// made to a file of the saver's (put in the place of a file in a folder that
// user may write, say) is refused, so is one to a third user's file.
QByteArray followLinks(const QByteArray& name, uid_t owner)
{
  QByteArray current = name;
  for (int followed = 0;; ++followed) {
    struct stat link {};
    if (::lstat(current.constData(), &link) != 0)
      throw openError(current, errno);
    if (!S_ISLNK(link.st_mode))
      return current;
    if (followed == maxLinks)
      throw systemError(ELOOP);
    if (link.st_uid != ::geteuid() && link.st_uid != 0 && link.st_uid != owner)
      throw inOutError(TInOutCode::AccessDenied);
    const QByteArray to = readLink(current);
    current = to.startsWith('/') ? to : folderOf(current) + "/" + to;
  }
}

// Opens the folder's file, which old describes, for writing, and for reading
// too where it may be read. The open asks the system itself whether this user
// may write the file, whatever its folder allows: a file its owner made
// read-only is refused here, before a copy could replace it. It never follows
// a link, and the file opened must be the one old describes.
TDescriptor openToWrite(const TFolder& folder, const struct stat& old, bool& readable)
{
  // Non-blocking, so that a FIFO put there meanwhile cannot hold the open.
  const int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  int fd = ::openat(folder.fd(), folder.name().constData(), O_RDWR | flags);
  readable = fd >= 0;
  if (fd < 0 && errno == EACCES)
    fd = ::openat(folder.fd(), folder.name().constData(), O_WRONLY | flags);
  if (fd < 0) {
    // A link (ELOOP) or a FIFO (ENXIO) now in the file's place, or no file.
    if (errno == ELOOP || errno == ENXIO || errno == ENOENT)
      throw changedHands();
    throw openError(folder.file(), errno);
  }
  TDescriptor file(fd);
  struct stat now {};
  if (::fstat(fd, &now) != 0)
    throw systemError(errno);
  if (!S_ISREG(now.st_mode) || !sameFile(now, old))
    throw changedHands();
  return file;
}

// ---- Copies left behind ----------------------------------------------------------

// Removes the named entry of the folder when it is a copy that a killed save
// left behind: a regular file of a single link, the saver's own, last written
// before the given time, and locked by no one. A save still writing its copy
// holds it locked, and has written it a moment ago. Anything else stays.
void removeIfStale(const TFolder& folder, const QByteArray& name, time_t before)
{
  const auto stale = [&](const struct stat& info) {
    return S_ISREG(info.st_mode) && info.st_uid == ::geteuid() && info.st_nlink == 1 && info.st_mtim.tv_sec < before;
  };
  // Looked at before it is opened, so that no device or FIFO is opened.
  struct stat named {};
  if (::fstatat(folder.fd(), name.constData(), &named, AT_SYMLINK_NOFOLLOW) != 0 || !stale(named))
    return;
  const TDescriptor copy(
      ::openat(folder.fd(), name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  struct stat opened {};
  if (copy.get() < 0 || ::fstat(copy.get(), &opened) != 0 || !sameFile(opened, named) || !stale(opened) ||
      ::flock(copy.get(), LOCK_EX | LOCK_NB) != 0)
    return;
  struct stat still {};
  if (::fstatat(folder.fd(), name.constData(), &still, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(still, opened))
    ::unlinkat(folder.fd(), name.constData(), 0);
}

// Removes the copies that killed saves left in the folder, of any file there,
// once they are older than staleAfterSeconds before started. Where the folder
// cannot be listed, or anything fails, they stay: this never fails a save.
void removeLeftovers(const TFolder& folder, const timespec& started)
{
  if (!folder.listable())
    return;
  const int fd = ::openat(folder.fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0)
    return;
  DIR* list = ::fdopendir(fd);
  if (!list) {
    ::close(fd);
    return;
  }
  std::vector<QByteArray> copies;
  while (const dirent* entry = ::readdir(list))
    if (isCopyName(entry->d_name))
      copies.emplace_back(entry->d_name);
  ::closedir(list);
  for (const QByteArray& copy : copies)
    removeIfStale(folder, copy, started.tv_sec - staleAfterSeconds);
}

}  // namespace

void saveFileBytes(const QByteArray& name, const QByteArray& bytes)
{
  timespec started{};
  ::clock_gettime(CLOCK_REALTIME, &started);
  struct stat seen {};
  const bool exists = ::stat(name.constData(), &seen) == 0;
  if (!exists) {
    if (errno != ENOENT)
      throw openError(name, errno);
    // A symbolic link to nothing is not replaced by a file.
    struct stat link {};
    if (::lstat(name.constData(), &link) == 0)
      throw inOutError(TInOutCode::AccessDenied);
  } else if (!S_ISREG(seen.st_mode)) {
    throw inOutError(TInOutCode::AccessDenied);
  }
  // The links are followed once, here; from now on the file is taken by its
  // name in its folder, and it must be the file seen through the name given.
  const TFolder folder(exists ? followLinks(name, seen.st_uid) : name);
  if (folder.name().isEmpty())  // a name ending in a slash names a folder
    throw inOutError(TInOutCode::InvalidFilename);
  struct stat old {};
  if (::fstatat(folder.fd(), folder.name().constData(), &old, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno != ENOENT)
      throw openError(folder.file(), errno);
    if (exists)
      throw changedHands();
    createFile(folder, bytes);
  } else {
    if (!exists || !S_ISREG(old.st_mode) || !sameFile(old, seen))
      throw changedHands();
    bool readable = false;
    TDescriptor file = openToWrite(folder, old, readable);
    if (old.st_nlink != 1 || !replaceWithCopy(folder, file, bytes, old))
      writeInPlace(file, bytes, readable);
  }
  removeLeftovers(folder, started);
}
