#include "shell/prefs.h"
#include "library/filetests.h"
#include "library/globals.h"
#include "library/libraryformat.h"
#include "platform/folders.h"
#include "platform/numbers.h"
#include "platform/safesave.h"
#include "platform/text.h"
#include "platform/seams.h"
#include "updates/updatesettings.h"
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>

namespace qs::shell {

namespace {
bool gReadFailed = false;

// A damaged stamp count must not make the reader allocate without bound:
// it keeps at most this many stamps (the newest), and never reads more lines
// than the file still has.
constexpr qsizetype kMaxStamps = 1000;

// The tolerance slider's range, which every search reads gPicky within.
constexpr Integer kPickyMin = 0;
constexpr Integer kPickyMax = 100;

// The view filter's known bits: the six groups (bits 1 to 6) and "in no
// group" (bit 7).
constexpr Integer kViewGroupBits = 0xFE;
static_assert(kViewGroupBits == ((Integer(1) << (Globals::kNoGroupBit + 1)) - 2));

// The file's lines, split at LF, CR LF or CR, each read as UTF-8. Reading
// past the end gives an empty line.
class Lines {
public:
    explicit Lines(QByteArrayView bytes) : reader_(bytes) {}
    bool atEnd() const { return reader_.atEnd(); }
    QString next() { return QString::fromUtf8(reader_.readLine()); }
    Integer nextNumber() { return qs::leadingInteger(next()); }

private:
    qs::library::LineReader reader_;
};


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

    QByteArrayView text(bytes);
    if (text.startsWith("\xEF\xBB\xBF")) text = text.sliced(3);
    qs::shell::Lines r(text);

    if (!r.atEnd()) gUseBeamAngles = r.nextNumber();
    // Each value is brought into the range the program works in, so the
    // slider and the Groups menu show what the searches and the list use.
    if (!r.atEnd()) gPicky = std::clamp(r.nextNumber(), qs::shell::kPickyMin, qs::shell::kPickyMax);
    // Only -1 means metres; the Preferences dialog converts the entries when
    // the setting changes between exactly 0 and -1, so anything else is feet.
    if (!r.atEnd()) gUseMetric = r.nextNumber() == kTrue ? kTrue : kFalse;
    if (!r.atEnd()) gViewGroups = r.nextNumber() & qs::shell::kViewGroupBits;
    if (!r.atEnd()) {
        gEmailStr = r.next();
        gPhoneStr = r.next();
        VersionChecking::gLastUpdateCheckDate =
            VersionChecking::checkDateFromPreferences(r.nextNumber(), qs::seams().now().date());
        VersionChecking::gUpdateFrequency = r.nextNumber();
    }
    if (!r.atEnd()) {
        const Integer n = r.nextNumber();
        // Only the stamp lines the file really holds: a count beyond them
        // reads no empty stamps, and a save writes back no more than these.
        // Every stamp line is read past, so the lines after them stay in
        // step; the oldest beyond the limit are let go.
        QStringList read;
        for (Integer k = 0; k <= n && !r.atEnd(); ++k) {
            read << r.next();
            if (read.size() > qs::shell::kMaxStamps) read.removeFirst();
        }
        gMessageStamps.redim(-1);
        gMessageStamps.redim(Integer(read.size()) - 1);
        for (qsizetype i = 0; i < read.size(); ++i) gMessageStamps(i) = read[i];
    }
    for (Integer k = 1; k <= 6; ++k) {
        if (r.atEnd()) break;
        // A group name reaches the library: it keeps no more than a library does.
        gGroupNameStr(k) = qs::libraryText(r.next());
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

    // Written beside the old file and renamed over it only once complete: a
    // write that falls short, as on a full disk, leaves the old file.
    qs::SafeSave out(gPrefFS.path());
    if (!out.open(QIODevice::WriteOnly)) return;
    QByteArray data;
    auto line = [&data](const QString& s) {
        data += s.toUtf8();
        data += '\n';
    };
    auto number = [&line](Integer v) { line(QString::number(v)); };
    auto text = [&line](const QString& s) { line(qs::oneLine(s)); };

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

    // Silently, as every refusal here: a short write makes the commit fail.
    out.write(data);
    out.commit();
}

} // namespace QS2
