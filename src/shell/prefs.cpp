#include "shell/prefs.h"
#include "library/filetests.h"
#include "library/globals.h"
#include "platform/folders.h"
#include "platform/numbers.h"
#include "updates/updatesettings.h"
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>
#include <algorithm>

namespace qs::shell {

namespace {
bool gReadFailed = false;

// A damaged stamp count must not make the reader allocate without bound:
// beyond the lines the file still holds it gets at most this many stamps.
constexpr qsizetype kMaxStamps = 1000;

// The file's lines, split at LF, CR LF or CR. Reading past the end gives an
// empty line.
class Lines {
public:
    explicit Lines(const QString& text)
    {
        QString cur;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
                if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) ++i;
                lines_.append(cur);
                cur.clear();
            } else {
                cur.append(c);
            }
        }
        if (!cur.isEmpty()) lines_.append(cur);
    }
    bool atEnd() const { return pos_ >= lines_.size(); }
    qsizetype remaining() const { return lines_.size() - pos_; }
    QString next() { return atEnd() ? QString() : lines_.at(pos_++); }
    Integer nextNumber() { return qs::leadingInteger(next()); }

private:
    QStringList lines_;
    qsizetype pos_ = 0;
};

// A text on its line: a line break in it would shift every later value.
QString oneLine(QString s)
{
    s.replace(QLatin1Char('\r'), QLatin1Char(' '));
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return s;
}

qs::FolderItem decodeReference(const QString& line)
{
    const auto decoded = QByteArray::fromBase64Encoding(line.trimmed().toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) return {};
    const QString path = QString::fromUtf8(*decoded);
    if (path.isEmpty() || !QDir::isAbsolutePath(path)) return {};
    qs::FolderItem item(path);
    return item.exists() ? item : qs::FolderItem();
}

QByteArray encodeReference(const qs::FolderItem& f)
{
    return f.path().toUtf8().toBase64();
}

qs::FolderItem prefsItem()
{
    const QString folder = qs::folders::preferences();
    if (folder.isEmpty()) return {};
    return qs::FolderItem(folder).child(prefsFileName());
}
} // namespace

QString prefsFileName() { return QStringLiteral("Quellspan 5 Preferences.pref"); }
bool prefsReadFailed() { return gReadFailed; }

void setPreferenceDefaults()
{
    using namespace Globals;
    gPicky = 20;
    gViewGroups = 0;
    gUseBeamAngles = 0;
    gUseMetric = 0;
    static const char* const names[] = {"Favorites", "Stock", "Video & Film", "Domestic", "Overseas", "Other"};
    for (Integer k = 1; k <= 6; ++k) gGroupNameStr(k) = QString::fromLatin1(names[k - 1]);
}
void resetPrefsState() { gReadFailed = false; }

} // namespace qs::shell

namespace QS2 {

using namespace Globals;
using qs::shell::gReadFailed;

void GetPrefsWin()
{
    const qs::FolderItem item = qs::shell::prefsItem();
    if (item.isNone()) return;
    gPrefFS = item;
    if (!FNDoesFileExist(gPrefFS)) return;
    // From here on the file holds something: until it has been read, quitting
    // must not replace it.
    gReadFailed = true;
    if (!gPrefFS.isReadable()) return;
    GetPrefsMac();
}

void GetPrefsMac()
{
    using VersionChecking::gMessageStamps;
    if (gPrefFS.isNone()) return;
    QFile file(gPrefFS.path());
    if (!file.open(QIODevice::ReadOnly)) return;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) return;
    file.close();

    QString text = QString::fromUtf8(bytes);
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    qs::shell::Lines r(text);

    if (!r.atEnd()) gUseBeamAngles = r.nextNumber();
    if (!r.atEnd()) gPicky = r.nextNumber();
    if (!r.atEnd()) gUseMetric = r.nextNumber();
    if (!r.atEnd()) gViewGroups = r.nextNumber();
    if (!r.atEnd()) {
        gEmailStr = r.next();
        gPhoneStr = r.next();
        VersionChecking::gLastUpdateCheckDate = r.nextNumber();
        VersionChecking::gUpdateFrequency = r.nextNumber();
    }
    if (!r.atEnd()) {
        const Integer n = r.nextNumber();
        qsizetype count = 0;
        if (n >= 0) {
            const qsizetype bound = std::max(r.remaining(), qs::shell::kMaxStamps);
            count = n >= Integer(bound) ? bound : qsizetype(n) + 1;
        }
        gMessageStamps.redim(-1);
        gMessageStamps.redim(count - 1);
        for (qsizetype i = 0; i < count; ++i) gMessageStamps(i) = r.next();
    }
    for (Integer k = 1; k <= 6; ++k) {
        if (r.atEnd()) break;
        gGroupNameStr(k) = r.next();
    }
    if (!r.atEnd()) {
        const QString line = r.next();
        if (!line.isEmpty()) gLastFileUsed = qs::shell::decodeReference(line);
    }
    gReadFailed = false;
}

void SavePrefs()
{
    using VersionChecking::gMessageStamps;
    gPrefFS = {};
    const QString folder = qs::folders::preferences();
    if (folder.isEmpty()) return;
    // A fresh account may have no preferences folder yet.
    if (!QDir().mkpath(folder)) return;
    gPrefFS = qs::shell::prefsItem();
    if (gPrefFS.isNone()) return;
    if (gReadFailed) return;
    QFileInfo fi(gPrefFS.path());
    if (fi.exists() && (fi.isDir() || !fi.isWritable())) return;

    // Written beside the old file and renamed over it: an interrupted write
    // leaves the old file.
    QSaveFile out(gPrefFS.path());
    if (!out.open(QIODevice::WriteOnly)) return;
    QByteArray data;
    auto line = [&data](const QString& s) {
        data += s.toUtf8();
        data += '\n';
    };
    auto number = [&line](Integer v) { line(QString::number(v)); };
    auto text = [&line](const QString& s) { line(qs::shell::oneLine(s)); };

    number(gUseBeamAngles);
    number(gPicky);
    number(gUseMetric);
    number(gViewGroups);
    text(gEmailStr);
    text(gPhoneStr);
    number(VersionChecking::gLastUpdateCheckDate);
    number(VersionChecking::gUpdateFrequency);
    number(gMessageStamps.ubound());
    for (Integer i = 0; i <= gMessageStamps.ubound(); ++i) text(gMessageStamps(i));
    for (Integer k = 1; k <= 6; ++k) text(gGroupNameStr(k));
    if (!gDataFile.isNone()) gLastFileUsed = gDataFile;
    if (!gLastFileUsed.isNone() && gLastFileUsed.exists())
        line(QString::fromLatin1(qs::shell::encodeReference(gLastFileUsed)));

    if (out.write(data) != data.size()) {
        out.cancelWriting();
        return;
    }
    out.commit();
}

} // namespace QS2
