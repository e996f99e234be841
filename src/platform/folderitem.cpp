#include "platform/folderitem.h"
#include <QDir>
#include <QFileInfo>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qs {

FolderItem::FolderItem(const QString& path)
    : path_(path.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(path).absoluteFilePath()))
{
}

QString FolderItem::name() const { return QFileInfo(path_).fileName(); }

FolderItem FolderItem::parent() const
{
    if (isNone()) return {};
    QFileInfo fi(path_);
    QString p = fi.absolutePath();
    // The root is its own folder: "/" gives "/" again, so a walk upward ends with none.
    if (p == path_) return {};
    return FolderItem(p);
}

FolderItem FolderItem::child(const QString& name) const
{
    if (isNone()) return {};
    // The constructor cleans the joined text, so child("..") of /a/b gives /a.
    return FolderItem(path_ + QLatin1Char('/') + name);
}

bool FolderItem::exists() const
{
    if (isNone()) return false;
    QFileInfo fi(path_);
    // QFileInfo::exists() follows links, so a dangling one needs the second test.
    return fi.exists() || fi.isSymLink();
}

bool FolderItem::isDirectory() const
{
    QFileInfo fi(path_);
    return !isNone() && !fi.isSymLink() && fi.isDir();
}

bool FolderItem::isSymLink() const { return !isNone() && QFileInfo(path_).isSymLink(); }
bool FolderItem::isReadable() const { return !isNone() && QFileInfo(path_).isReadable(); }
bool FolderItem::isWriteable() const { return !isNone() && QFileInfo(path_).isWritable(); }
bool FolderItem::isLocked() const
{
    if (isNone()) return false;
    const int fd = ::open(QFile::encodeName(path_).constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    const bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    ::close(fd);
    return ok && (flags & (FS_IMMUTABLE_FL | FS_APPEND_FL)) != 0;
}
bool FolderItem::isSameFile(const FolderItem& o) const
{
    if (isNone() || o.isNone()) return false;
    struct stat a {};
    struct stat b {};
    if (::stat(QFile::encodeName(path_).constData(), &a) != 0) return false;
    if (::stat(QFile::encodeName(o.path_).constData(), &b) != 0) return false;
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}
bool FolderItem::isVisible() const { return !name().startsWith(QLatin1Char('.')); }
qint64 FolderItem::length() const { return isNone() ? 0 : QFileInfo(path_).size(); }
QDateTime FolderItem::modificationDate() const
{
    return isNone() ? QDateTime() : QFileInfo(path_).lastModified();
}
QFile::Permissions FolderItem::permissions() const
{
    return isNone() ? QFile::Permissions() : QFileInfo(path_).permissions();
}
bool FolderItem::setPermissions(QFile::Permissions p) const
{
    return !isNone() && QFile::setPermissions(path_, p);
}

} // namespace qs
