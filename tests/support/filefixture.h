#pragma once
// Small file helpers for tests that look at what lies in a folder.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qs::test {

// The bytes of the file at path, or "<none>" when it cannot be read.
inline QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

// Writes bytes as the whole file at path; false when it cannot be written.
inline bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Every entry of dir by name, hidden ones included.
inline QStringList entriesOf(const QString& dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// How many files in dir this process holds open, those without a name there
// (unnamed, or removed while open) included: the kernel still shows their
// folder. The end of a download must leave none.
inline int openFilesIn(const QString& dir)
{
    const QByteArray prefix = QFile::encodeName(QDir(dir).canonicalPath()) + '/';
    int n = 0;
    for (const QString& fd : QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        char target[4096];
        const ssize_t len = ::readlink(QFile::encodeName("/proc/self/fd/" + fd).constData(), target, sizeof target);
        if (len > 0 && QByteArray(target, len).startsWith(prefix)) ++n;
    }
    return n;
}

// The permission bits of the file at path (links not followed), or -1.
inline int modeOf(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// The mode a file the user makes with mode bits gets under the present umask.
inline int userMode(int bits)
{
    const mode_t mask = ::umask(0077);
    ::umask(mask);
    return bits & ~int(mask);
}

// While it lives, a write that would take a file of this process beyond
// bytes falls short with EFBIG, as on a full disk (the signal that would
// end the process is ignored meanwhile).
struct FileSizeLimit {
    rlimit old{};
    void (*oldHandler)(int) = SIG_DFL;
    explicit FileSizeLimit(rlim_t bytes)
    {
        oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old);
        const rlimit r{bytes, old.rlim_max};
        setrlimit(RLIMIT_FSIZE, &r);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
};

} // namespace qs::test
