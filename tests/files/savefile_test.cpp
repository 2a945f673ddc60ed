// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Save keeps what the replaced file is: its kind, owner, group, permission
// bits, extended attributes and hard links, on real files.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/xattr.h>
#include <tuple>
#include <unistd.h>

#include "childprocess.h"
#include "files/problemfile.h"
#include "support/testfiles.h"
#include "support/textprinter.h"

namespace {

using namespace Qt::Literals::StringLiterals;

const QByteArray oldContents = "old contents\r\n";

TProblemTexts newTexts()
{
  TProblemTexts texts;
  for (int k = 0; k < ProblemLineCount; ++k)
    texts[k] = QString::number(k);
  return texts;
}

const QByteArray newContents = encodeProblemFile(newTexts());

struct stat statusOf(const QString& path)
{
  struct stat info {};
  EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &info), 0) << qPrintable(path);
  return info;
}

// A folder with the file "old.zd".
class SaveTarget : public testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_TRUE(dir.isValid());
    writeBytes(old, oldContents);
  }

  QString path(const QString& name) const { return dir.filePath(name); }
  QByteArray name(const QString& file) const { return QFile::encodeName(path(file)); }

  QStringList entries() const
  {
    return QDir(dir.path())
        .entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden | QDir::System, QDir::Name);
  }

  // Saves over old.zd and checks the new contents and that no temporary
  // file is left beside it.
  void saveOverOld()
  {
    const QStringList before = entries();
    writeProblemFile(old, newTexts());
    EXPECT_EQ(readBytes(old), newContents);
    EXPECT_EQ(entries(), before);
  }

  QTemporaryDir dir;
  const QString old = dir.filePath(u"old.zd"_s);
};

// Modes that let the owner write the file.
TEST_F(SaveTarget, KeepsThePermissionBits)
{
  for (const mode_t mode : {mode_t(0600), mode_t(0640), mode_t(0755), mode_t(02660)}) {
    ASSERT_EQ(::chmod(name(u"old.zd"_s).constData(), mode), 0);
    saveOverOld();
    EXPECT_EQ(statusOf(old).st_mode & 07777, mode) << std::oct << mode;
  }
}

// Root may write any file, a read-only one too, and so replaces it.
TEST_F(SaveTarget, RootSavesOverAReadOnlyFileAndKeepsItReadOnly)
{
  if (getuid() != 0)
    GTEST_SKIP() << "only root writes a read-only file";
  ASSERT_EQ(::chmod(name(u"old.zd"_s).constData(), 0444), 0);
  saveOverOld();
  EXPECT_EQ(statusOf(old).st_mode & 07777, mode_t(0444));
}

// A file its owner made read-only is not replaced, though the folder would
// take the copy that replaces it: the owner's class of the mode decides, even
// where the group and others may write.
TEST_F(SaveTarget, RefusesAReadOnlyFileToItsOwner)
{
  if (getuid() == 0) {
    ASSERT_EQ(::chown(name(u"old.zd"_s).constData(), 65534, 65534), 0);
    ASSERT_EQ(::chown(QFile::encodeName(dir.path()).constData(), 65534, 65534), 0);
  }
  for (const mode_t mode : {mode_t(0444), mode_t(0400), mode_t(0555), mode_t(0466)}) {
    ASSERT_EQ(::chmod(name(u"old.zd"_s).constData(), mode), 0);
    const ino_t inode = statusOf(old).st_ino;
    EXPECT_EQ(codeInChild(asUnprivilegedUser, [&] { writeProblemFile(old, newTexts()); }),
              int(TInOutCode::AccessDenied))
        << std::oct << mode;
    EXPECT_EQ(readBytes(old), oldContents) << std::oct << mode;
    EXPECT_EQ(statusOf(old).st_ino, inode);
    EXPECT_EQ(statusOf(old).st_mode & 07777, mode);
    EXPECT_EQ(entries(), QStringList{u"old.zd"_s});
  }
}

// The group is one the saver belongs to and the set-group-ID bit is set.
TEST_F(SaveTarget, KeepsTheGroupAndItsSetGroupIdBit)
{
  const gid_t group = getuid() == 0 ? 4321 : getegid();
  ASSERT_EQ(::chown(name(u"old.zd"_s).constData(), uid_t(-1), group), 0);
  ASSERT_EQ(::chmod(name(u"old.zd"_s).constData(), 02640), 0);
  saveOverOld();
  EXPECT_EQ(statusOf(old).st_gid, group);
  EXPECT_EQ(statusOf(old).st_mode & 07777, mode_t(02640));
}

TEST_F(SaveTarget, KeepsExtendedAttributes)
{
  if (::setxattr(name(u"old.zd"_s).constData(), "user.origin", "typed", 5, 0) != 0)
    GTEST_SKIP() << "the file system of " << qPrintable(dir.path())
                 << " keeps no user attributes: " << std::strerror(errno);
  saveOverOld();
  char value[16] = {};
  EXPECT_EQ(::getxattr(name(u"old.zd"_s).constData(), "user.origin", value, sizeof value), 5);
  EXPECT_STREQ(value, "typed");
}

// An access control list in the kernel's form: user, group and others from
// the mode, plus user 65534 with the given permissions.
QByteArray accessList(uint16_t extraUserPermissions)
{
  QByteArray list;
  const auto put = [&list](auto value) { list.append(reinterpret_cast<const char*>(&value), sizeof value); };
  put(uint32_t(2));  // version
  const uint16_t userObject = 0x01, user = 0x02, groupObject = 0x04, mask = 0x10, other = 0x20;
  for (const auto& [tag, permissions, id] :
       {std::tuple{userObject, uint16_t(6), uint32_t(-1)}, std::tuple{user, extraUserPermissions, uint32_t(65534)},
        std::tuple{groupObject, uint16_t(4), uint32_t(-1)}, std::tuple{mask, uint16_t(6), uint32_t(-1)},
        std::tuple{other, uint16_t(4), uint32_t(-1)}}) {
    put(tag);
    put(permissions);
    put(id);
  }
  return list;
}

QByteArray attribute(const QByteArray& name, const char* key)
{
  char value[256];
  const ssize_t size = ::getxattr(name.constData(), key, value, sizeof value);
  return size < 0 ? QByteArray() : QByteArray(value, size);
}

// The folder passes a default list to every new file, the copy too: the file
// that had a list of its own keeps it, the file that had none gets none.
TEST_F(SaveTarget, KeepsTheAccessListAndTakesNoInheritedOne)
{
  const QByteArray access = accessList(4);
  const QByteArray inherited = accessList(6);
  writeBytes(path(u"plain.zd"_s), oldContents);
  if (::setxattr(name(u"old.zd"_s).constData(), "system.posix_acl_access", access.constData(), size_t(access.size()),
                 0) != 0 ||
      ::setxattr(QFile::encodeName(dir.path()).constData(), "system.posix_acl_default", inherited.constData(),
                 size_t(inherited.size()), 0) != 0)
    GTEST_SKIP() << "the file system of " << qPrintable(dir.path())
                 << " keeps no access lists: " << std::strerror(errno);
  const mode_t mode = statusOf(old).st_mode & 07777;

  saveOverOld();
  writeProblemFile(path(u"plain.zd"_s), newTexts());
  EXPECT_EQ(attribute(name(u"old.zd"_s), "system.posix_acl_access"), access);
  EXPECT_EQ(statusOf(old).st_mode & 07777, mode);
  EXPECT_EQ(attribute(name(u"plain.zd"_s), "system.posix_acl_access"), QByteArray());
  EXPECT_EQ(readBytes(path(u"plain.zd"_s)), newContents);
}

TEST_F(SaveTarget, KeepsAnotherUsersFileTheirs)
{
  if (getuid() != 0)
    GTEST_SKIP() << "only root can make a file of another user";
  ASSERT_EQ(::chown(name(u"old.zd"_s).constData(), 65534, 65534), 0);
  ASSERT_EQ(::chmod(name(u"old.zd"_s).constData(), 0600), 0);
  saveOverOld();
  EXPECT_EQ(statusOf(old).st_uid, uid_t(65534));
  EXPECT_EQ(statusOf(old).st_gid, gid_t(65534));
  EXPECT_EQ(statusOf(old).st_mode & 07777, mode_t(0600));
}

TEST_F(SaveTarget, KeepsHardLinksTogether)
{
  ASSERT_EQ(::link(name(u"old.zd"_s).constData(), name(u"other.zd"_s).constData()), 0);
  const ino_t inode = statusOf(old).st_ino;
  saveOverOld();
  EXPECT_EQ(readBytes(path(u"other.zd"_s)), newContents);
  EXPECT_EQ(statusOf(old).st_ino, inode);
  EXPECT_EQ(statusOf(old).st_nlink, nlink_t(2));
}

TEST_F(SaveTarget, WritesThroughASymbolicLink)
{
  ASSERT_EQ(::symlink("old.zd", name(u"link.zd"_s).constData()), 0);
  writeProblemFile(path(u"link.zd"_s), newTexts());
  EXPECT_TRUE(S_ISLNK(statusOf(path(u"link.zd"_s)).st_mode));
  EXPECT_EQ(readBytes(old), newContents);
  EXPECT_EQ(entries(), (QStringList{u"link.zd"_s, u"old.zd"_s}));
}

// ---- Symbolic links -----------------------------------------------------------

constexpr uid_t saver = 65534;
constexpr uid_t stranger = 65533;

// A link to the file "files/target.zd" made by one user, saved through by
// the saver (nobody) in a folder everyone may write.
struct LinkCase {
  const char* name;
  uid_t linkOwner;
  uid_t targetOwner;
  mode_t targetMode;
  int code;  // of the save: 0 where it writes the target
};

void PrintTo(const LinkCase& c, std::ostream* os)
{
  *os << c.name;
}

class SaveThroughLink : public SaveTarget, public testing::WithParamInterface<LinkCase> {};

// A link is followed when the saver or root made it, or the user who owns
// the file it leads to: none of them can lead the saver to a file of
// someone else. A stranger's link to the saver's own file (or to any file
// the stranger does not own) is refused and changes nothing.
TEST_P(SaveThroughLink, FollowsOnlyLinksOfTheSaverRootOrTheTargetsOwner)
{
  if (getuid() != 0)
    GTEST_SKIP() << "needs root to make links of other users";
  const LinkCase& c = GetParam();
  const QByteArray folder = QFile::encodeName(dir.path());
  ASSERT_EQ(::chmod(folder.constData(), 0777), 0);
  ASSERT_TRUE(QDir(dir.path()).mkdir(u"files"_s));
  ASSERT_EQ(::chmod(name(u"files"_s).constData(), 0777), 0);
  const QString target = path(u"files/target.zd"_s);
  writeBytes(target, oldContents);
  ASSERT_EQ(::chown(name(u"files/target.zd"_s).constData(), c.targetOwner, c.targetOwner), 0);
  ASSERT_EQ(::chmod(name(u"files/target.zd"_s).constData(), c.targetMode), 0);
  ASSERT_EQ(::symlink("files/target.zd", name(u"p.zd"_s).constData()), 0);
  ASSERT_EQ(::lchown(name(u"p.zd"_s).constData(), c.linkOwner, c.linkOwner), 0);

  EXPECT_EQ(codeInChild(asUnprivilegedUser, [&] { writeProblemFile(path(u"p.zd"_s), newTexts()); }), c.code);
  EXPECT_EQ(readBytes(target), c.code == 0 ? newContents : oldContents);
  EXPECT_EQ(statusOf(target).st_uid, c.targetOwner);
  EXPECT_TRUE(S_ISLNK(statusOf(path(u"p.zd"_s)).st_mode));
  EXPECT_EQ(entries(), (QStringList{u"files"_s, u"old.zd"_s, u"p.zd"_s}));
  EXPECT_EQ(QDir(path(u"files"_s)).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
            QStringList{u"target.zd"_s});
}

INSTANTIATE_TEST_SUITE_P(
    All, SaveThroughLink,
    testing::Values(LinkCase{"SaversLinkToTheirFile", saver, saver, 0644, 0},
                    LinkCase{"RootsLinkToTheSaversFile", 0, saver, 0644, 0},
                    LinkCase{"OwnersLinkToTheirWritableFile", stranger, stranger, 0666, 0},
                    LinkCase{"StrangersLinkToTheSaversFile", stranger, saver, 0644, int(TInOutCode::AccessDenied)},
                    LinkCase{"StrangersLinkToRootsWritableFile", stranger, 0, 0666, int(TInOutCode::AccessDenied)}),
    [](const testing::TestParamInfo<LinkCase>& info) { return info.param.name; });

// A writable file in a folder that takes no new file from the saver is
// written in place.
TEST_F(SaveTarget, WritesAFileInAFolderTheSaverCannotWrite)
{
  if (getuid() != 0)
    GTEST_SKIP() << "needs root to give the file to an unprivileged user";
  ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
  ASSERT_EQ(::chown(name(u"old.zd"_s).constData(), 65534, 65534), 0);
  EXPECT_EQ(codeInChild(asUnprivilegedUser, [&] { writeProblemFile(old, newTexts()); }), 0);
  EXPECT_EQ(readBytes(old), newContents);
  EXPECT_EQ(statusOf(old).st_uid, uid_t(65534));
  EXPECT_EQ(entries(), QStringList{u"old.zd"_s});
}

// A user who may write another user's file but not give a copy its owner
// writes it in place.
TEST_F(SaveTarget, AnotherUsersWritableFileStaysTheirs)
{
  if (getuid() != 0)
    GTEST_SKIP() << "needs root to save as an unprivileged user";
  ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
  ASSERT_EQ(::chmod(name(u"old.zd"_s).constData(), 0666), 0);
  EXPECT_EQ(codeInChild(asUnprivilegedUser, [&] { writeProblemFile(old, newTexts()); }), 0);
  EXPECT_EQ(readBytes(old), newContents);
  EXPECT_EQ(statusOf(old).st_uid, uid_t(0));
  EXPECT_EQ(statusOf(old).st_mode & 07777, mode_t(0666));
  EXPECT_EQ(entries(), QStringList{u"old.zd"_s});
}

// Written in place (two links), where a full disk must fail before the old
// contents change: a file size limit below the new size makes the
// reservation fail.
TEST_F(SaveTarget, FullDiskInPlaceKeepsTheOldFile)
{
  ASSERT_EQ(::link(name(u"old.zd"_s).constData(), name(u"other.zd"_s).constData()), 0);
  ASSERT_LT(oldContents.size(), 100);
  ASSERT_GT(newContents.size(), 100);
  const int code = codeInChild(
      [] {
        signal(SIGXFSZ, SIG_IGN);
        limit(RLIMIT_FSIZE, 100);
      },
      [&] { writeProblemFile(old, newTexts()); });
  EXPECT_EQ(code, int(TInOutCode::DiskFull));
  EXPECT_EQ(readBytes(old), oldContents);
  EXPECT_EQ(statusOf(old).st_size, oldContents.size());
}

// ---- A real full disk ----------------------------------------------------------

constexpr int cannotMount = 77;

// Lines long enough that the new contents need blocks the full disk lacks.
TProblemTexts longTexts()
{
  TProblemTexts texts;
  for (int k = 0; k < ProblemLineCount; ++k)
    texts[k] = QString(200, QChar(u'0' + k % 10));
  return texts;
}

bool writeFile(const QByteArray& name, const QByteArray& bytes)
{
  const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const bool written = fd >= 0 && ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
  return ::close(fd) == 0 && written;
}

// Fills the file system of folder until it has no block left.
void fill(const QByteArray& folder)
{
  const int fd = ::open((folder + "/filler").constData(), O_WRONLY | O_CREAT, 0644);
  const QByteArray block(4096, 'f');
  while (::write(fd, block.constData(), size_t(block.size())) > 0) {
  }
  ::close(fd);
}

// In a child of its own mount namespace: mounts a small file system on
// folder, puts a file of one link and one of two there, fills the disk and
// saves over both. Returns 0 when each save failed as "Disk full" and left
// its file whole, the number of the first failed check otherwise, and
// cannotMount where no file system can be mounted.
int saveOnAFullFileSystem(const QByteArray& folder)
{
  if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
      ::mount("tmpfs", folder.constData(), "tmpfs", 0, "size=64k") != 0)
    return cannotMount;
  const QByteArray single = folder + "/single.zd";
  const QByteArray linked = folder + "/linked.zd";
  if (!writeFile(single, oldContents) || !writeFile(linked, oldContents) ||
      ::link(linked.constData(), (folder + "/twin.zd").constData()) != 0)
    return 1;
  fill(folder);
  int check = 2;
  for (const QByteArray& name : {single, linked}) {
    try {
      writeProblemFile(QFile::decodeName(name), longTexts());
      return check;
    } catch (const EInOutError& e) {
      if (e.code != TInOutCode::DiskFull)
        return check + 1;
    }
    if (readBytes(QFile::decodeName(name)) != oldContents)
      return check + 2;
    check += 3;
  }
  return QDir(QFile::decodeName(folder)).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden).size() == 4
             ? 0
             : check;
}

// Replacing by a copy and writing in place both leave the old file whole.
TEST_F(SaveTarget, RealFullDiskKeepsTheOldFile)
{
  const pid_t pid = fork();
  if (pid == 0)
    _exit(saveOnAFullFileSystem(QFile::encodeName(dir.path())));
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == cannotMount)
    GTEST_SKIP() << "no file system of its own can be mounted here";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the check that failed";
}

// Each stays what it is, and nothing is written beside it.
TEST_F(SaveTarget, RefusesEveryTargetThatIsNotARegularFile)
{
  ASSERT_EQ(::mkfifo(name(u"fifo"_s).constData(), 0644), 0);
  ASSERT_EQ(::symlink("nowhere.zd", name(u"dangling"_s).constData()), 0);
  QStringList targets{u"fifo"_s, u"dangling"_s};
  if (::mknod(name(u"device"_s).constData(), S_IFCHR | 0666, makedev(1, 3)) == 0)
    targets << u"device"_s;
  else
    std::cout << "[ SKIPPED  ] a character device: " << std::strerror(errno) << "\n";
  const QStringList before = entries();

  for (const QString& target : targets) {
    const mode_t kind = statusOf(path(target)).st_mode & S_IFMT;
    try {
      writeProblemFile(path(target), newTexts());
      ADD_FAILURE() << "saved over " << qPrintable(target);
    } catch (const EInOutError& e) {
      EXPECT_EQ(e.code, TInOutCode::AccessDenied) << qPrintable(target);
      EXPECT_STREQ(e.what(), "File access denied");
    }
    EXPECT_EQ(statusOf(path(target)).st_mode & S_IFMT, kind) << qPrintable(target);
  }
  EXPECT_EQ(entries(), before);
  EXPECT_FALSE(QFile::exists(path(u"nowhere.zd"_s)));
}

}  // namespace
