/*
 * Tests the file helpers in QS2 on real files: existence, readability, temporary names, deletion
 * and copying. Each test starts in a temporary folder from init, with the desktop trash pointed
 * inside it, builds a small tree with mk, calls one helper and compares what is left on disk,
 * often as the sorted list from tree. Locked files are made with the immutable attribute, and a
 * test that cannot set it is skipped. Tests of permission bits lay out their files first and then
 * give up root for the call.
 */
#include <QtTest>
#include "library/fileops.h"
#include "library/filetests.h"
#include "messages/errorhandler.h"
#include "platform/folders.h"
#include "libraryfixture.h"
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

using qs::FolderItem;

namespace {

// The immutable attribute: the Linux form of a locked file. Only root may
// set it, and not every file system keeps it.
bool setImmutable(const QString& path, bool on)
{
    // O_NONBLOCK keeps the open from waiting if the path is something like a pipe. The ioctl calls
    // need no more than a read-only descriptor.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
    if (fd < 0) return false;
    int flags = 0;
    // The present flags are read first because the set call below replaces the whole word; writing
    // the immutable bit alone would drop the file's other attributes.
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
}

// Clears the attribute again however the test ends, so the folder can go.
struct Immutable {
    QString path;
    bool ok;
    // path is declared before ok and so is set first. ok records whether the attribute really
    // took, and tests must look at it before relying on the lock.
    explicit Immutable(const QString& p) : path(p), ok(setImmutable(p, true)) {}
    ~Immutable() { if (ok) setImmutable(path, false); }
};

// Creates a file at a relative path together with the folders above it, and returns its full path.
// The content is one byte by default, because an empty file counts as missing for FNDoesFileExist.
QString mk(const QString& dir, const QString& rel, const QByteArray& content = "x")
{
    const QString path = QDir(dir).filePath(rel);
    QDir().mkpath(QFileInfo(path).absolutePath());
    return libtest::writeFile(QFileInfo(path).absolutePath(), QFileInfo(path).fileName(), content);
}

void setTime(const QString& path, const QDateTime& t)
{
    // ReadWrite keeps the content, where WriteOnly alone would empty the file. The time is set
    // through the open file because setFileTime needs one.
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite) || !f.setFileTime(t, QFileDevice::FileModificationTime)) qFatal("cannot set time");
}

// Every entry below dir, as relative paths, sorted.
QStringList tree(const QString& dir)
{
    QStringList out;
    // Hidden entries are listed so that a stray one shows up in a comparison, and System brings in
    // dangling links. Links to folders are listed but not entered, as FollowSymlinks is not given.
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) out << QDir(dir).relativeFilePath(it.next());
    // The iterator promises no order, so lists are comparable only after sorting; an expected list
    // has to be in the same order.
    out.sort();
    return out;
}

// The permission bits without the file type, or 0 when the path cannot be examined. A link gives
// the mode of its target.
mode_t modeOf(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

} // namespace

class TstFileOps : public QObject {
    Q_OBJECT
    QString dir;
    QString at(const QString& rel) const { return QDir(dir).filePath(rel); }

private slots:
    void init()
    {
        qs::test::resetModel();
        dir = qs::test::tempDir();
        // Points the trash into the test folder, so that the trash rows depend on paths made here
        // and not on the desktop of whoever runs the tests.
        qs::folders::setTrash(at("home/.local/share/Trash"));
    }
    // The folder settings outlive a single test, so they are put back once the last one has run.
    void cleanupTestCase() { qs::folders::resetAll(); }

    void doesFileExist_data()
    {
        QTest::addColumn<QString>("rel");
        QTest::addColumn<bool>("exists");
        QTest::newRow("missing") << "missing" << false;
        // A file of zero bytes counts as missing, while an empty folder counts as existing.
        QTest::newRow("zero bytes") << "empty" << false;
        QTest::newRow("one byte") << "one" << true;
        QTest::newRow("empty folder") << "folder" << true;
        QTest::newRow("in .Trash") << ".Trash/lib.qs5" << false;
        QTest::newRow("in .Trash-0") << ".Trash-0/files/lib.qs5" << false;
        // The text .Trash anywhere in a name is enough to count as trash, even in an ordinary file
        // name.
        QTest::newRow("own name holds .Trash") << "my.Trash.qs5" << false;
        QTest::newRow("in the desktop trash") << "home/.local/share/Trash/files/lib.qs5" << false;
        // The desktop trash is matched as a whole folder name: Trashcan begins with the same
        // letters but is a different folder.
        QTest::newRow("beside the desktop trash") << "home/.local/share/Trashcan/lib.qs5" << true;
        QTest::newRow("dangling link") << "dangling" << false;
        QTest::newRow("link to a folder") << "linkToFolder" << true;
    }
    void doesFileExist()
    {
        QFETCH(QString, rel);
        QFETCH(bool, exists);
        // Every row builds the same set of entries and asks about one of them; "missing" and
        // "nowhere" are deliberately never created.
        mk(dir, "empty", QByteArray());
        mk(dir, "one");
        QDir().mkdir(at("folder"));
        for (const char* p : {".Trash/lib.qs5", ".Trash-0/files/lib.qs5", "my.Trash.qs5",
                              "home/.local/share/Trash/files/lib.qs5", "home/.local/share/Trashcan/lib.qs5"})
            mk(dir, p);
        QFile::link(at("nowhere"), at("dangling"));
        QFile::link(at("folder"), at("linkToFolder"));
        QCOMPARE(QS2::FNDoesFileExist(FolderItem(at(rel))), exists);
    }

    void noneIsNoFile()
    {
        QVERIFY(!QS2::FNDoesFileExist(FolderItem()));
        QVERIFY(!QS2::FileIsReadable(FolderItem()));
        // FNInTrash throws for an empty reference where the two calls above answer false, so
        // callers have to rule that case out first.
        QVERIFY_THROWS_EXCEPTION(NilObjectException, QS2::FNInTrash(FolderItem()));
        QVERIFY(QS2::FNInTrash(FolderItem(at("home/.local/share/Trash"))));
    }

    void fileIsReadable()
    {
        const QString readable = mk(dir, "r");
        const QString unreadable = mk(dir, "w");
        QDir().mkdir(at("closed"));
        // The hex digits stand for owner, user, group and others. 0x7755 lets others list and
        // enter the folder, without which the unprivileged user below could reach nothing in it.
        QFile::setPermissions(dir, QFile::Permissions(0x7755));
        QFile::setPermissions(unreadable, QFile::WriteOwner);
        QFile::setPermissions(at("closed"), QFile::Permissions());
        // Root can read files whatever their bits say, so the user changes here, after the files
        // and permissions are in place.
        libtest::AsOrdinaryUser user;
        QVERIFY(QS2::FileIsReadable(FolderItem(readable)));
        QVERIFY(!QS2::FileIsReadable(FolderItem(unreadable)));
        // A folder counts as readable even with no permission bits at all.
        QVERIFY(QS2::FileIsReadable(FolderItem(at("closed"))));
        QVERIFY(!QS2::FileIsReadable(FolderItem(at("missing"))));
    }

    void tempFileNames()
    {
        // A missing reference and a plain file both give no name, as neither can hold a temporary
        // file.
        QVERIFY(QS2::FNFindTempFileIn(FolderItem()).isNone());
        QVERIFY(QS2::FNFindTempFileIn(FolderItem(mk(dir, "plain"))).isNone());
        QDir().mkdir(at("t"));
        QCOMPARE(QS2::FNFindTempFileIn(FolderItem(at("t"))), FolderItem(at("t/TV6 Temporary 1.tmp")));
        mk(dir, "t/TV6 Temporary 1.tmp");
        mk(dir, "t/TV6 Temporary 3.tmp");
        // With 1 and 3 taken the answer is 2: the lowest free number, not one past the highest.
        const FolderItem free = QS2::FNFindTempFileIn(FolderItem(at("t")));
        QCOMPARE(free, FolderItem(at("t/TV6 Temporary 2.tmp")));
        // The call only finds a name and does not create the file, so asking twice without
        // creating it can give the same name.
        QVERIFY(!free.exists());
    }

    void deleteFileOrFolder()
    {
        QVERIFY(!QS2::FNDeleteFileOrFolder(FolderItem()));
        // Something already gone counts as deleted; only the empty reference above is a failure.
        QVERIFY(QS2::FNDeleteFileOrFolder(FolderItem(at("missing"))));

        mk(dir, "tree/a");
        mk(dir, "tree/.hidden");
        mk(dir, "tree/sub/deeper/b");
        QDir().mkpath(at("tree/empty"));
        mk(dir, "kept/target");
        QFile::link(at("kept"), at("tree/linkToKept"));
        QFile::setPermissions(at("tree/a"), QFile::Permissions());
        // Removing entries takes write permission on their folder, which this takes away. An
        // ordinary owner can delete the tree only if the helper restores it; for root the bits
        // make no difference.
        QFile::setPermissions(at("tree"), QFile::ReadOwner | QFile::ExeOwner);
        QVERIFY(QS2::FNDeleteFileOrFolder(FolderItem(at("tree"))));
        QVERIFY(!QFileInfo::exists(at("tree")));
        QCOMPARE(tree(at("kept")), QStringList{"target"}); // a link goes, not what it points to

        const QString link = at("link");
        QFile::link(at("kept"), link);
        // The same rule when the link itself is the item to delete: its target folder keeps its
        // file.
        QVERIFY(QS2::FNDeleteFileOrFolder(FolderItem(link)));
        QVERIFY(QFileInfo::exists(at("kept/target")));
    }

    void lockedFileStays()
    {
        const QString f = mk(dir, "locked");
        Immutable lock(f);
        if (!lock.ok) QSKIP("the immutable attribute cannot be set here");
        QVERIFY(FolderItem(f).isLocked());
        QVERIFY(!QS2::FNDeleteFileOrFolder(FolderItem(f)));
        QVERIFY(QFile::exists(f));
    }

    void deleteEntireFolder_data()
    {
        QTest::addColumn<bool>("keepGoing");
        QTest::newRow("stop at the first failure") << false;
        QTest::newRow("keep going") << true;
    }
    void deleteEntireFolder()
    {
        QFETCH(bool, keepGoing);
        // A folder that does not exist is nothing to delete and gives 0, the same as success, in
        // both modes.
        QCOMPARE(QS2::DeleteEntireFolder(FolderItem(at("missing")), keepGoing), Integer(0));
        for (const char* f : {"top/f1", "top/f2", "top/f3", "top/f4", "top/sub/g", "top/other/h"}) mk(dir, f);
        // The files in the order the walk meets them; the middle one cannot go.
        QStringList files;
        for (const QFileInfo& fi : QDir(at("top")).entryInfoList(QDir::Files, QDir::Unsorted)) files << fi.fileName();
        // The second of four files, so there is one before it that goes and two after it that show
        // whether the walk went on.
        const QString stuck = files[1];
        Immutable lock(at("top/" + stuck));
        if (!lock.ok) QSKIP("the immutable attribute cannot be set here");

        // The result is 1 in both modes; keepGoing changes what is left on disk, not the fact that
        // a failure is returned.
        QCOMPARE(QS2::DeleteEntireFolder(FolderItem(at("top")), keepGoing), Integer(1));
        QStringList expected = {stuck};
        // Files go before subfolders, so stopping early leaves the later files and both
        // subfolders. If the walk meets f3, f1, f4, f2, then f1 is stuck, f3 is gone, and f4, f2,
        // other and sub remain.
        if (!keepGoing) {
            expected += files.mid(2);
            expected += QStringList{"other", "other/h", "sub", "sub/g"};
        }
        expected.sort();
        QCOMPARE(tree(at("top")), expected);
    }

    void copyGuards()
    {
        mk(dir, "src/lib.qs5");
        QS2::CopyFileOrFolderInto(FolderItem(at("src")), FolderItem(at("missing")), false);
        // Source and destination are the same file here. Replacing it by removing the old one
        // first would lose the only copy, so the call must do nothing.
        QS2::CopyFileOrFolderInto(FolderItem(at("src/lib.qs5")), FolderItem(at("src")), true);
        QS2::CopyFileOrFolderInto(FolderItem(), FolderItem(at("src")), false);
        QS2::CopyFileOrFolderInto(FolderItem(at("src")), FolderItem(), false);
        QCOMPARE(tree(dir), (QStringList{"src", "src/lib.qs5"}));
        QVERIFY(qs::reportedFailures().empty());
    }

    void copyFolderIntoAnother()
    {
        mk(dir, "Libs/Basics.qs5", "basics");
        // Hidden files such as this one are left out of a copy, but a hidden folder is copied
        // along with its visible files.
        mk(dir, "Libs/.DS_Store");
        mk(dir, "Libs/.hiddenFolder/seen.txt");
        mk(dir, "Libs/.hiddenFolder/.unseen");
        mk(dir, "Libs/Sub/Deep.qs5");
        mk(dir, "dest/Libs/Mine.qs5", "mine"); // already there, and kept
        // The source is read-only, so a copy that merely took over its mode would fail the check
        // for 0600 below.
        QFile::setPermissions(at("Libs/Basics.qs5"), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        const QDateTime t = QDateTime::currentDateTime().addDays(-3);
        setTime(at("Libs/Basics.qs5"), t);
        QFile::setPermissions(dir, QFile::Permissions(0x7777));
        // The unprivileged user has to create entries here; the folder was made by the user
        // running the tests.
        QFile::setPermissions(at("dest/Libs"), QFile::Permissions(0x7777));
        {
            libtest::AsOrdinaryUser user; // the copy is owned by whoever copies
            QS2::CopyFileOrFolderInto(FolderItem(at("Libs")), FolderItem(at("dest")), false);
        }
        QCOMPARE(tree(at("dest/Libs")), (QStringList{".hiddenFolder", ".hiddenFolder/seen.txt", "Basics.qs5",
                                                     "Mine.qs5", "Sub", "Sub/Deep.qs5"}));
        QCOMPARE(libtest::readFile(at("dest/Libs/Basics.qs5")), QByteArray("basics"));
        QCOMPARE(libtest::readFile(at("dest/Libs/Mine.qs5")), QByteArray("mine"));
        // The copy is the user's to change, and keeps the source's time.
        QCOMPARE(modeOf(at("dest/Libs/Basics.qs5")) & 0600, mode_t(0600));
        // Compared in whole seconds, since a file system may not keep the finer part of the time.
        QCOMPARE(QFileInfo(at("dest/Libs/Basics.qs5")).lastModified().toSecsSinceEpoch(), t.toSecsSinceEpoch());
        QVERIFY(qs::reportedFailures().empty());
    }

    void hiddenSources()
    {
        mk(dir, ".hidden.qs5");
        mk(dir, ".hiddenDir/file.qs5");
        QDir().mkdir(at("dest"));
        // Naming a hidden file directly does not get it copied either, even with replaceAll, while
        // the hidden folder below is copied.
        QS2::CopyFileOrFolderInto(FolderItem(at(".hidden.qs5")), FolderItem(at("dest")), true);
        QS2::CopyFileOrFolderInto(FolderItem(at(".hiddenDir")), FolderItem(at("dest")), true);
        QCOMPARE(tree(at("dest")), (QStringList{".hiddenDir", ".hiddenDir/file.qs5"}));
    }

    // replaceAll False replaces a file only for a strictly newer source.
    void replaceIfNewer_data()
    {
        QTest::addColumn<bool>("folderCopy");
        QTest::addColumn<int>("sourceAge"); // seconds, relative to the existing copy
        QTest::addColumn<bool>("replaced");
        for (bool folderCopy : {false, true}) {
            const QByteArray f = folderCopy ? "folder copy: " : "file copy: ";
            // A positive age makes the source newer: 60 means it was changed a minute after the
            // existing copy, so it replaces it.
            QTest::newRow(f + "older copy") << folderCopy << 60 << true;
            QTest::newRow(f + "same time") << folderCopy << 0 << false;
            QTest::newRow(f + "newer copy") << folderCopy << -60 << false;
        }
    }
    void replaceIfNewer()
    {
        QFETCH(bool, folderCopy);
        QFETCH(int, sourceAge);
        QFETCH(bool, replaced);
        // Both files get their time from one base, so the row with 0 compares equal times and not
        // two moments of creation.
        const QDateTime base = QDateTime::currentDateTime().addDays(-1);
        setTime(mk(dir, "Libs/Basics.qs5", "new"), base.addSecs(sourceAge));
        setTime(mk(dir, "dest/Libs/Basics.qs5", "old"), base);
        // Both routes end at dest/Libs/Basics.qs5: the folder copy adds Libs to its destination by
        // itself, the file copy has to be given dest/Libs.
        if (folderCopy) QS2::CopyFileOrFolderInto(FolderItem(at("Libs")), FolderItem(at("dest")), false);
        else QS2::CopyFileOrFolderInto(FolderItem(at("Libs/Basics.qs5")), FolderItem(at("dest/Libs")), false);
        QCOMPARE(libtest::readFile(at("dest/Libs/Basics.qs5")), QByteArray(replaced ? "new" : "old"));
        QVERIFY(qs::reportedFailures().empty());
    }

    void replaceAllAndAFolderInTheWay()
    {
        mk(dir, "Libs/Basics.qs5", "new");
        // This makes Basics.qs5 a folder with a file in it, at the very path where the copied file
        // should go.
        mk(dir, "dest/Libs/Basics.qs5/inside", "in the way");
        // The file copy cannot remove a folder that is not empty.
        QS2::CopyFileOrFolderInto(FolderItem(at("Libs/Basics.qs5")), FolderItem(at("dest/Libs")), true);
        QVERIFY(QFileInfo(at("dest/Libs/Basics.qs5")).isDir());
        // The folder copy removes the whole tree and copies the file.
        QS2::CopyFileOrFolderInto(FolderItem(at("Libs")), FolderItem(at("dest")), true);
        QCOMPARE(libtest::readFile(at("dest/Libs/Basics.qs5")), QByteArray("new"));
    }

    void lockedFileInTheWayStays()
    {
        const QDateTime base = QDateTime::currentDateTime().addDays(-1);
        setTime(mk(dir, "Libs/Basics.qs5", "new"), base);
        const QString old = mk(dir, "dest/Libs/Basics.qs5", "old");
        setTime(old, base.addSecs(-60));
        // The lock comes after setTime, because an immutable file refuses a change of its time as
        // well.
        Immutable lock(old);
        if (!lock.ok) QSKIP("the immutable attribute cannot be set here");
        // The source is newer and replaceAll is on, so only the lock can keep the old content. The
        // failed replacement is not reported as a failure.
        QS2::CopyFileOrFolderInto(FolderItem(at("Libs")), FolderItem(at("dest")), true);
        QCOMPARE(libtest::readFile(old), QByteArray("old"));
        QVERIFY(qs::reportedFailures().empty());
    }
};

QTEST_GUILESS_MAIN(TstFileOps)
#include "tst_fileops.moc"
