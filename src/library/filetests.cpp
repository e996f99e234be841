#include "library/filetests.h"
#include "platform/failures.h"
#include "platform/folders.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace QS2 {

// Folder tests here follow symlinks: a link to a folder is a usable folder.
bool FNDoesFileExist(const qs::FolderItem& f)
{
    if (f.isNone() || !f.exists() || FNIsEmptyFile(f)) return false;
    return !FNInTrash(f);
}

bool FNIsEmptyFile(const qs::FolderItem& f)
{
    if (f.isNone() || !f.exists()) return false;
    const QFileInfo fi(f.path());
    return !fi.isDir() && fi.size() < 1;
}

bool FNInTrash(const qs::FolderItem& f)
{
    if (f.isNone()) throw NilObjectException(QStringLiteral("FNInTrash: no entry"));
    const QString path = f.path();
    if (path.contains(QLatin1String(".Trash"))) return true;
    const QString trash = QDir::cleanPath(qs::folders::trash());
    // The added slash keeps siblings out: with the trash at /h/Trash, /h/Trash/a matches and
    // /h/Trash2 does not.
    return !trash.isEmpty() && (path == trash || path.startsWith(trash + QLatin1Char('/')));
}

bool FileIsReadable(const qs::FolderItem& f)
{
    if (f.isNone()) return false;
    // QFile cannot open a folder, so folders are answered before the open is tried.
    if (QFileInfo(f.path()).isDir()) return true;
    QFile file(f.path());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return false;
    file.close();
    return true;
}

qs::FolderItem FNFindTempFileIn(const qs::FolderItem& folder)
{
    if (folder.isNone() || !QFileInfo(folder.path()).isDir()) return {};
    for (qint64 n = 1;; ++n) {
        qs::FolderItem child = folder.child(QStringLiteral("TV6 Temporary %1.tmp").arg(n));
        if (child.isNone() || !child.exists()) return child;
    }
}

} // namespace QS2
