#include "platform/downloadfile.h"
#include "platform/folderitem.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qs {

namespace {
QByteArray encoded(const QString& path) { return QFile::encodeName(path); }

// The start of a hidden file's name in the target's folder, short enough for
// any target name: the target's own name is never on a file that is not
// complete.
constexpr char kHidden[] = "/.quellspan-download-";

// path made absolute, as text: QFileInfo and QDir would take a relative
// path that begins with ":" for a resource path and leave it relative.
QString absolute(const QString& path)
{
    if (path.isEmpty()) return {};
    return QFileInfo(path.startsWith(QLatin1Char('/')) ? path : QDir::currentPath() + QLatin1Char('/') + path)
        .absoluteFilePath();
}

// The permission bits the user's umask clears. Read from the kernel, so that
// the process's umask never changes, not even for a moment while another
// thread makes a file; where the kernel does not tell, it is set and put
// back, with the most restrictive mask in between.
mode_t userUmask()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
            if (!line.startsWith("Umask:")) continue;
            bool ok = false;
            const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
            if (ok && mask <= 0777) return mode_t(mask);
        }
    }
    const mode_t mask = ::umask(0777);
    ::umask(mask);
    return mask & 0777;
}

// The folder part of path, as given (no link resolved).
QString folderOf(const QString& path) { return QFileInfo(path).absolutePath(); }

// What lies at path, without following a link: 0 nothing, 1 a plain file,
// -1 anything else (link, folder, device, socket, or not knowable).
int entryAt(const QString& path)
{
    struct stat st {};
    if (::lstat(encoded(path).constData(), &st) != 0) return errno == ENOENT ? 0 : -1;
    return S_ISREG(st.st_mode) ? 1 : -1;
}

// The name under which the kernel shows the open file fd; linking it names
// an unnamed file.
QByteArray procPath(int fd) { return "/proc/self/fd/" + QByteArray::number(fd); }

// Whether the unnamed file fd can be given a name later: only through its
// entry in /proc, which may not be mounted.
bool canBeNamed(int fd)
{
    struct stat viaProc {}, own {};
    return ::stat(procPath(fd).constData(), &viaProc) == 0 && ::fstat(fd, &own) == 0 && viaProc.st_dev == own.st_dev
           && viaProc.st_ino == own.st_ino;
}

// A hidden name in folder, for no file yet.
QByteArray hiddenName(const QByteArray& folder)
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray name = folder + kHidden;
    for (int i = 0; i < 6; ++i) name += letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)];
    return name;
}

// Gives the unnamed file fd the name target, replacing a plain file of that
// name in one step. linkat never replaces anything, so over an earlier file
// the new one is linked under a hidden name first and renamed over it (a
// kill in the moment between the two leaves that hidden file, complete).
bool nameUnnamed(int fd, const QString& target)
{
    const QByteArray to = encoded(target);
    if (::linkat(AT_FDCWD, procPath(fd).constData(), AT_FDCWD, to.constData(), AT_SYMLINK_FOLLOW) == 0) return true;
    if (errno != EEXIST) return false;
    const QByteArray folder = encoded(folderOf(target));
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray hidden = hiddenName(folder);
        if (::linkat(AT_FDCWD, procPath(fd).constData(), AT_FDCWD, hidden.constData(), AT_SYMLINK_FOLLOW) != 0) {
            if (errno == EEXIST) continue;
            return false;
        }
        // What bears the name may have changed since the first link: only a
        // plain file is replaced.
        if (entryAt(target) >= 0 && ::rename(hidden.constData(), to.constData()) == 0) return true;
        ::unlink(hidden.constData());
        return false;
    }
    return false;
}
} // namespace

DownloadFile::DownloadFile(const QString& target) { setTarget(target); }

DownloadFile::~DownloadFile() { discard(); }

void DownloadFile::setTarget(const QString& target)
{
    discard();
    target_ = absolute(target);
}

bool DownloadFile::canSaveAt(const QString& path)
{
    if (path.isEmpty()) return false;
    const QString abs = absolute(path);
    const QString folder = folderOf(abs);
    struct stat st {};
    if (::stat(encoded(folder).constData(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    if (::access(encoded(folder).constData(), W_OK | X_OK) != 0) return false;
    switch (entryAt(abs)) {
    case 0: return true;
    case 1: return !FolderItem(abs).isLocked();
    default: return false;
    }
}

bool DownloadFile::open()
{
    discard();
    if (!canSaveAt(target_)) return false;
    const QByteArray folder = encoded(folderOf(target_));
    // An unnamed file in the target's folder: it is named only once it is
    // whole, and until then the kernel removes it with its last descriptor,
    // however the program ends (a crash, a logout, kill -9).
    int fd = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd >= 0 && !canBeNamed(fd)) {
        ::close(fd);
        fd = -1;
    }
    if (fd >= 0) {
        fd_ = fd;
        size_ = 0;
        return true;
    }
    // A file system without unnamed files (or a failure of its own, which
    // the named file will meet as well): a hidden file beside the target,
    // removed at every end of the download the program lives to see.
    QByteArray pattern = folder + kHidden + "XXXXXX";
    fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) return false;
    fd_ = fd;
    temp_ = QFile::decodeName(pattern);
    size_ = 0;
    return true;
}

bool DownloadFile::write(const char* data, qint64 n)
{
    if (fd_ < 0 || n < 0) return false;
    while (n > 0) {
        const ssize_t w = ::write(fd_, data, size_t(n));
        if (w < 0) {
            if (errno == EINTR) continue;
            discard();
            return false;
        }
        data += w;
        n -= w;
        size_ += w;
    }
    return true;
}

bool DownloadFile::commit()
{
    if (fd_ < 0) return false;
    // No flush to the disk first: it would hold up the program for as long
    // as the disk takes to write the whole file, and the name is given only
    // to a complete file either way.
    // Readable by everyone and executable by no one, less what the user
    // keeps from others, as for any file the user makes.
    bool ok = ::fchmod(fd_, 0644 & ~userUmask()) == 0;
    // The target may have changed while the bytes arrived: only nothing or
    // a plain file is replaced.
    if (temp_.isEmpty()) {
        // Named while it is still open: the name passes through the
        // descriptor.
        ok = ok && entryAt(target_) >= 0 && nameUnnamed(fd_, target_);
        // Once named it is the target: a close that failed now could not
        // give the earlier copy back.
        ::close(fd_);
        fd_ = -1;
    } else {
        ok = ::close(fd_) == 0 && ok;
        fd_ = -1;
        ok = ok && entryAt(target_) >= 0;
        ok = ok && ::rename(encoded(temp_).constData(), encoded(target_).constData()) == 0;
    }
    if (!ok) {
        discard();
        return false;
    }
    temp_.clear();
    return true;
}

void DownloadFile::discard()
{
    // An unnamed file goes with its descriptor.
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temp_.isEmpty()) {
        ::unlink(encoded(temp_).constData());
        temp_.clear();
    }
    size_ = 0;
}

} // namespace qs
