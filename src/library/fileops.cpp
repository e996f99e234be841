#include "library/fileops.h"
#include "platform/failures.h"
#include "platform/guard.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>
#include <vector>

namespace QS2 {

namespace {

QByteArray native(const qs::FolderItem& f) { return QFile::encodeName(f.path()); }

// The one single removal: a file or symlink, or an empty folder.
bool removeOne(const qs::FolderItem& f)
{
    if (f.isDirectory()) return QDir().rmdir(f.path());
    return QFile::remove(f.path());
}

// The entries directly inside folder, hidden ones included, in the file
// system's order.
QFileInfoList entriesOf(const qs::FolderItem& folder)
{
    return QDir(folder.path()).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                             QDir::Unsorted);
}

bool sameLocation(const qs::FolderItem& a, const qs::FolderItem& b)
{
    if (a.isNone() || b.isNone()) return false;
    return a == b || a.isSameFile(b);
}

// QFile::copy refuses to overwrite, which the replace rules rely on. The copy
// keeps the source's modification time, so the next run's "strictly newer"
// test compares the shipped file with the one it was copied from, and is
// made writable by its owner (installed sources may be read-only).
bool copyInto(const qs::FolderItem& file, const qs::FolderItem& folder)
{
    const qs::FolderItem target = folder.child(file.name());
    if (!QFile::copy(file.path(), target.path())) return false;
    SetPermissions(target);
    QFile copy(target.path());
    if (copy.open(QIODevice::ReadWrite))
        copy.setFileTime(file.modificationDate(), QFileDevice::FileModificationTime);
    return true;
}

void copyFolder(const qs::FolderItem& source, const qs::FolderItem& destination, bool replaceAll, float& marker)
{
    marker = 12;
    const qs::FolderItem newFolder = destination.child(source.name());
    marker = 14;
    if (!newFolder.exists()) {
        marker = 16;
        QDir().mkdir(newFolder.path());
        marker = 18;
        SetPermissions(newFolder);
    }
    marker = 20;
    const QFileInfoList entries = entriesOf(source);
    try {
        for (const QFileInfo& fi : entries) {
            const qs::FolderItem entry(fi.absoluteFilePath());
            if (entry.isDirectory()) {
                marker = 24;
                CopyFileOrFolderInto(entry, newFolder, replaceAll);
                continue;
            }
            if (!entry.isVisible()) continue;
            marker = 26;
            const qs::FolderItem target = newFolder.child(entry.name());
            if (target.isNone()) continue;
            marker = 30;
            if (target.exists()) {
                if (replaceAll) {
                    marker = 32;
                    (void)FNDeleteFileOrFolder(target);
                } else if (!target.isDirectory() && entry.modificationDate() > target.modificationDate()) {
                    marker = 40;
                    (void)FNDeleteFileOrFolder(target);
                }
            }
            marker = 42;
            if (copyInto(entry, newFolder)) {
                marker = 44;
                SetPermissions(newFolder);
            }
        }
    } catch (const EndException&) {
        throw;
    } catch (const ThreadEndException&) {
        throw;
    } catch (...) {
        // The first failure ends this folder's copy, without a word.
    }
}

void copyFile(const qs::FolderItem& source, const qs::FolderItem& destination, bool replaceAll, float& marker)
{
    if (!source.isVisible()) return;
    marker = 46;
    const qs::FolderItem target = destination.child(source.name());
    // Making room is a plain removal whose failure is not looked at: an entry
    // still in the way makes the copy below fail and stays as it was (a
    // folder that is not empty, say).
    if (!target.isNone() && target.exists()) {
        if (replaceAll) {
            marker = 52;
            (void)removeOne(target);
        } else if (!target.isDirectory() && source.modificationDate() > target.modificationDate()) {
            marker = 60;
            (void)removeOne(target);
        }
    }
    marker = 64;
    (void)copyInto(source, destination);
    marker = 66;
    SetPermissions(destination);
}

} // namespace

bool FNDeleteFileOrFolder(const qs::FolderItem& f)
{
    if (f.isNone()) return false;
    try {
        if (!f.exists()) return true;
        if (f.isLocked()) return false;
        SetPermissions(f);
        try {
            if (f.isDirectory()) return DeleteEntireFolder(f, false) == 0;
        } catch (const RuntimeException&) {
            // The tree walk failed: try the single removal below.
        }
        if (removeOne(f)) return true;
        return !f.exists();
    } catch (...) {
        return false;
    }
}

void SetPermissions(const qs::FolderItem& f)
{
    if (f.isNone() || !f.exists()) return;
    // chmod follows links: a link has no permissions of its own to open.
    if (f.isSymLink()) return;
    struct stat st {};
    const QByteArray path = native(f);
    if (::stat(path.constData(), &st) != 0) return;
    mode_t mode = st.st_mode & 07777;
    mode |= S_IRUSR | S_IWUSR;
    if (S_ISDIR(st.st_mode)) mode |= S_IXUSR;
    if (mode != (st.st_mode & 07777)) (void)::chmod(path.constData(), mode);
}

Integer DeleteEntireFolder(const qs::FolderItem& folder, bool keepGoing)
{
    if (folder.isNone() || !folder.exists()) return 0;
    std::vector<qs::FolderItem> folders, files;
    for (const QFileInfo& fi : entriesOf(folder)) {
        qs::FolderItem e(fi.absoluteFilePath());
        (e.isDirectory() ? folders : files).push_back(e);
    }
    bool failed = false;
    for (const qs::FolderItem& f : files) {
        if (!removeOne(f)) {
            if (!keepGoing) return 1;
            failed = true;
        }
    }
    files.clear();
    for (const qs::FolderItem& sub : folders) {
        if (DeleteEntireFolder(sub, keepGoing) != 0) {
            if (!keepGoing) return 1;
            failed = true;
        }
    }
    if (failed) return 1;
    return removeOne(folder) ? 0 : 1;
}

void CopyFileOrFolderInto(const qs::FolderItem& source, const qs::FolderItem& destination, bool replaceAll)
{
    float marker = 0;
    qs::guarded("QS2.CopyFileOrFolderInto", marker, [&] {
        marker = 4;
        if (source.isNone() || source.parent().isNone() || destination.isNone()) return;
        marker = 6;
        if (sameLocation(source.parent(), destination)) return;
        marker = 8;
        if (!destination.exists()) return;
        marker = 10;
        if (QFileInfo(source.path()).isDir()) copyFolder(source, destination, replaceAll, marker);
        else copyFile(source, destination, replaceAll, marker);
    });
}

} // namespace QS2
