#include "updates/downloadrules.h"
#include <QFile>
#include <QStringList>

namespace VersionChecking {

bool isPlainTargetName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return false;
    if (!name.isValidUtf16()) return false;
    if (name.startsWith(QLatin1Char('.'))) return false;
    // A launcher file on the desktop would run a command when opened.
    if (name.endsWith(QLatin1String(".desktop"), Qt::CaseInsensitive)) return false;
    for (const QChar c : name)
        if (c == QLatin1Char('/') || c.category() == QChar::Other_Control) return false;
    return QFile::encodeName(name).size() <= 255;
}

QUrl downloadUrl(const QString& root, const QString& webFolder, const QString& webFilename)
{
    const QUrl base(root, QUrl::StrictMode);
    if (!base.isValid() || base.scheme().isEmpty() || base.host().isEmpty()) return {};
    QStringList segments = webFolder.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (webFilename.isEmpty()) return {};
    segments << webFilename;
    QByteArray path;
    for (const QString& s : segments) {
        if (s == QLatin1String(".") || s == QLatin1String("..")) return {};
        path += '/' + QUrl::toPercentEncoding(s);
    }
    QString text = base.toString(QUrl::FullyEncoded);
    while (text.endsWith(QLatin1Char('/'))) text.chop(1);
    const QUrl url(text + QString::fromLatin1(path), QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != base.scheme() || url.host() != base.host() || url.port() != base.port()
        || !url.userInfo().isEmpty() || url.hasQuery() || url.hasFragment())
        return {};
    return url;
}

} // namespace VersionChecking
