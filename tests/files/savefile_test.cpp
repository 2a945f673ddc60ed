// Save keeps what the replaced file is: its kind, owner, group, permission
// bits, extended attributes and hard links, on real files.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <iostream>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/xattr.h>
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

const QByteArray newContents = EncodeProblemFile(newTexts());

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
    return QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden | QDir::System, QDir::Name);
  }

  // Saves over old.zd and checks the new contents and that no temporary
  // file is left beside it.
  void saveOverOld()
  {
    const QStringList before = entries();
    WriteProblemFile(old, newTexts());
    EXPECT_EQ(readBytes(old), newContents);
    EXPECT_EQ(entries(), before);
  }

  QTemporaryDir dir;
  const QString old = dir.filePath(u"old.zd"_s);
};

TEST_F(SaveTarget, KeepsThePermissionBits)
{
  for (const mode_t mode : {mode_t(0600), mode_t(0640), mode_t(0755), mode_t(02660), mode_t(0444)}) {
    ASSERT_EQ(::chmod(name(u"old.zd"_s).constData(), mode), 0);
    saveOverOld();
    EXPECT_EQ(statusOf(old).st_mode & 07777, mode) << std::oct << mode;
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
    GTEST_SKIP() << "the file system of " << qPrintable(dir.path()) << " keeps no user attributes: "
                 << std::strerror(errno);
  saveOverOld();
  char value[16] = {};
  EXPECT_EQ(::getxattr(name(u"old.zd"_s).constData(), "user.origin", value, sizeof value), 5);
  EXPECT_STREQ(value, "typed");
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
  WriteProblemFile(path(u"link.zd"_s), newTexts());
  EXPECT_TRUE(S_ISLNK(statusOf(path(u"link.zd"_s)).st_mode));
  EXPECT_EQ(readBytes(old), newContents);
  EXPECT_EQ(entries(), (QStringList{u"link.zd"_s, u"old.zd"_s}));
}

// A writable file in a folder that takes no new file from the saver is
// written in place.
TEST_F(SaveTarget, WritesAFileInAFolderTheSaverCannotWrite)
{
  if (getuid() != 0)
    GTEST_SKIP() << "needs root to give the file to an unprivileged user";
  ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
  ASSERT_EQ(::chown(name(u"old.zd"_s).constData(), 65534, 65534), 0);
  EXPECT_EQ(codeInChild(asUnprivilegedUser, [&] { WriteProblemFile(old, newTexts()); }), 0);
  EXPECT_EQ(readBytes(old), newContents);
  EXPECT_EQ(statusOf(old).st_uid, uid_t(65534));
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
      [&] { WriteProblemFile(old, newTexts()); });
  EXPECT_EQ(code, 101);
  EXPECT_EQ(readBytes(old), oldContents);
  EXPECT_EQ(statusOf(old).st_size, oldContents.size());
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
      WriteProblemFile(path(target), newTexts());
      ADD_FAILURE() << "saved over " << qPrintable(target);
    } catch (const EInOutError& e) {
      EXPECT_EQ(e.Code, 5) << qPrintable(target);
      EXPECT_STREQ(e.what(), "File access denied");
    }
    EXPECT_EQ(statusOf(path(target)).st_mode & S_IFMT, kind) << qPrintable(target);
  }
  EXPECT_EQ(entries(), before);
  EXPECT_FALSE(QFile::exists(path(u"nowhere.zd"_s)));
}

} // namespace
