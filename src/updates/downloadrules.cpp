#include "updates/downloadrules.h"
#include <QFile>
#include <QStringList>

namespace VersionChecking {

namespace {
// Whether a character can make a name show as another: controls, the
// invisible format characters (direction marks and overrides, zero-width
// characters, the byte order mark, tags) and the line and paragraph
// separators.
bool disguises(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph: return true;
    default: return false;
    }
}

// A dot or a blank at the end of a name cannot be seen, and some file
// systems (a desktop on a share of the Windows kind) drop it on the way:
// "x.desktop." would be taken for, or saved as, "x.desktop".
bool endsUnseen(const QString& name)
{
    const QChar last = name.back();
    return last == QLatin1Char('.') || last.category() == QChar::Separator_Space;
}

// Endings of files that a desktop runs as a command when opened.
bool isLauncher(const QString& name)
{
    return name.endsWith(QLatin1String(".desktop"), Qt::CaseInsensitive)
           || name.endsWith(QLatin1String(".kdelnk"), Qt::CaseInsensitive);
}

// The path the HTTP layer puts in the request line for url: it normalises
// the path on the way and so can change segments that begin with "." and a
// leading empty segment.
QByteArray pathOnTheWire(const QUrl& url)
{
    return url.toEncoded(QUrl::FullyEncoded | QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveUserInfo
                         | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::NormalizePathSegments);
}
} // namespace

bool isPlainTargetName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return false;
    if (!name.isValidUtf16()) return false;
    if (name.startsWith(QLatin1Char('.'))) return false;
    if (isLauncher(name) || endsUnseen(name)) return false;
    if (name.contains(QLatin1Char('/'))) return false;
    for (const char32_t c : name.toUcs4())
        if (disguises(c)) return false;
    return QFile::encodeName(name).size() <= 255;
}

QUrl downloadUrl(const QString& root, const QString& webFolder, const QString& webFilename)
{
    const QUrl base(root, QUrl::StrictMode);
    if (!base.isValid() || base.scheme().isEmpty() || base.host().isEmpty()) return {};
    if (webFilename.isEmpty()) return {};
    // Lists write the folder with or without slashes at its ends: there a
    // slash only separates the folder from the root and from the file. Every
    // segment inside stays as the list gives it, empty ones included; an
    // empty folder is no folder.
    QStringView folder(webFolder);
    if (folder.startsWith(QLatin1Char('/'))) folder = folder.mid(1);
    if (folder.endsWith(QLatin1Char('/'))) folder.chop(1);
    QStringList segments;
    if (!folder.isEmpty())
        for (const QStringView s : folder.split(QLatin1Char('/'))) segments << s.toString();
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
    // A path the request would carry changed names another file: none is
    // asked for then. Percent-encoding cannot protect a "." here, because
    // the address decodes "%2E" back to "." before the request is made.
    if (pathOnTheWire(url) != url.path(QUrl::FullyEncoded).toLatin1()) return {};
    return url;
}

} // namespace VersionChecking
