#include "platform/downloadfile.h"
#include "platform/folderitem.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qs {

namespace {
QByteArray encoded(const QString& path) { return QFile::encodeName(path); }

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
    // Hidden, and short enough for any target name: the target's own name
    // is never on a file that is not complete.
    QByteArray pattern = encoded(folderOf(target_)) + "/.quellspan-download-XXXXXX";
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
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
    // as the disk takes to write the whole file, and the rename already
    // keeps every half-written file away from the target's name.
    // Readable by everyone and executable by no one, less what the user
    // keeps from others, as for any file the user makes.
    bool ok = ::fchmod(fd_, 0644 & ~userUmask()) == 0;
    ok = ::close(fd_) == 0 && ok;
    fd_ = -1;
    // The target may have changed while the bytes arrived: only nothing or
    // a plain file is replaced.
    ok = ok && entryAt(target_) >= 0;
    ok = ok && ::rename(encoded(temp_).constData(), encoded(target_).constData()) == 0;
    if (!ok) {
        discard();
        return false;
    }
    temp_.clear();
    return true;
}

void DownloadFile::discard()
{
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
