#include "library/libraryformat.h"
#include "library/globals.h"
#include "messages/errorhandler.h"
#include "platform/numbers.h"
#include <algorithm>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QIODevice>
#include <QSet>

namespace qs::library {

using namespace Globals;

QByteArrayView LineReader::readLine()
{
    const qsizetype n = data_.size();
    if (pos_ >= n) {
        ranOut_ = true;
        unended_ = false;
        return {};
    }
    const char* d = data_.data();
    qsizetype end = pos_;
    while (end < n && d[end] != '\r' && d[end] != '\n') ++end;
    QByteArrayView line(d + pos_, end - pos_);
    unended_ = end == n;
    if (end < n) end += (d[end] == '\r' && end + 1 < n && d[end + 1] == '\n') ? 2 : 1;
    pos_ = end;
    return line;
}

namespace {

bool isAscii(QByteArrayView b)
{
    for (char c : b)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// The length of the well-formed UTF-8 sequence at p (no stray continuation
// byte, no cut-off, overlong or surrogate form, nothing above U+10FFFF) with
// its character in cp; 0 when the byte at p begins none.
int utf8Sequence(const uchar* p, qsizetype avail, char32_t& cp)
{
    const uchar c = p[0];
    int len = 0;
    char32_t min = 0;
    if (c >= 0xC2 && c <= 0xDF) { len = 2; cp = c & 0x1F; min = 0x80; }
    else if (c >= 0xE0 && c <= 0xEF) { len = 3; cp = c & 0x0F; min = 0x800; }
    else if (c >= 0xF0 && c <= 0xF4) { len = 4; cp = c & 0x07; min = 0x10000; }
    else return 0;
    if (len > avail) return 0;
    for (int k = 1; k < len; ++k) {
        if ((p[k] & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (p[k] & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

} // namespace

QString decodeLine(QByteArrayView line, Version)
{
    // One byte gives at most one unit, so the text needs no more room than
    // the line has bytes; decoding stops at the limit, never in a character,
    // and nothing is cut from the bytes before that.
    const auto* p = reinterpret_cast<const uchar*>(line.data());
    const qsizetype n = line.size();
    const qsizetype room = std::min(n, kMaxTextLength);
    qsizetype i = 0;
    while (i < room && p[i] < 0x80) ++i;
    if (i == room) return QString::fromLatin1(line.first(room));

    QString s(room, Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(s.data());
    for (qsizetype k = 0; k < i; ++k) out[k] = p[k];
    qsizetype o = i;
    while (i < n && o < kMaxTextLength) {
        char32_t cp = p[i];
        int len = cp < 0x80 ? 1 : utf8Sequence(p + i, n - i, cp);
        // A byte that begins no UTF-8 character is the Latin-1 one it names
        // (a library from a system of that encoding).
        if (len == 0) { cp = p[i]; len = 1; }
        if (cp >= 0x10000) {
            if (o + 2 > kMaxTextLength) break;
            out[o++] = QChar::highSurrogate(cp);
            out[o++] = QChar::lowSurrogate(cp);
        } else {
            out[o++] = char16_t(cp);
        }
        i += len;
    }
    s.truncate(o);
    return s;
}

QString decodeHeaderLine(QByteArrayView line)
{
    if (line.startsWith("\xEF\xBB\xBF")) line = line.sliced(3);
    return decodeLine(line, Version::V1);
}

bool sameLine(const QString& line, const QString& expected)
{
    return line.size() == expected.size() && QString::compare(line, expected, Qt::CaseInsensitive) == 0;
}

Version versionOfHeader(const QString& line)
{
    if (sameLine(line, kHeaderV1)) return Version::V1;
    if (sameLine(line, kHeaderV5)) return Version::V5;
    return Version::Unknown;
}

Version detectVersion(QByteArrayView data)
{
    LineReader r(data);
    return versionOfHeader(decodeHeaderLine(r.readLine()));
}

Integer numberLine(QByteArrayView line, Version v)
{
    // Number lines are short and plain: read them without building a string.
    if (line.size() <= 64 && isAscii(line)) {
        char16_t buf[64];
        for (qsizetype i = 0; i < line.size(); ++i) buf[i] = char16_t(static_cast<unsigned char>(line[i]));
        return qs::leadingInteger(QStringView(buf, line.size()));
    }
    return qs::leadingInteger(decodeLine(line, v));
}

namespace {

// A text line of the reader: version 1 text is read as ASCII and converted
// to UTF-8 (the group names excepted).
QString readerText(LineReader& r, Version v)
{
    QString s = decodeLine(r.readLine(), v);
    return v == Version::V1 ? QS5::MakeUTF8(s) : s;
}

// The ten lines after a record's name. The merge converts nothing.
void readRecordFields(LineReader& r, Version v, TypeRecord& t, bool convert)
{
    t.other = convert ? readerText(r, v) : decodeLine(r.readLine(), v);
    t.cls = numberLine(r.readLine(), v);
    t.beam = numberLine(r.readLine(), v);
    t.field = numberLine(r.readLine(), v);
    t.fc = numberLine(r.readLine(), v);
    t.zoom = numberLine(r.readLine(), v);
    t.beamWide = numberLine(r.readLine(), v);
    t.fieldWide = numberLine(r.readLine(), v);
    t.fcWide = numberLine(r.readLine(), v);
    t.group = numberLine(r.readLine(), v);
}

// Whether the record k of n just read was cut short by the end of the file.
// Past the end its lost lines would read as 0, figures it never had. And in a
// file that ends before its count, a last line without its line end is where
// the cut went through: "48" may have been cut to "4". Only the last counted
// record may end the file so, as a hand-written file does.
bool recordCut(const LineReader& r, Integer k, Integer n)
{
    return r.ranOut() || (k < n && r.lastLineUnended());
}

// A line of nothing but blanks, as a hand-edited file may end with.
bool isBlankLine(QByteArrayView line)
{
    return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; });
}

// Whether anything but blank lines follows the counted records: types
// beyond the count, or a count that lost its number.
bool moreAfterTheCount(LineReader& r)
{
    while (!r.atEnd())
        if (!isBlankLine(r.readLine())) return true;
    return false;
}

struct MarkerStep {
    float* m;
    void operator()(float value) const { if (m) *m = value; }
};

} // namespace

ReadStatus parseLibrary(QByteArrayView data, Version v, Integer maxTypes, Library& out, float* marker)
{
    const ReadMarkers& mk = v == Version::V1 ? kMarkersV1 : kMarkersV5;
    MarkerStep step{marker};
    out = Library();
    LineReader r(data);

    step(mk.opening);
    (void)r.readLine(); // the header: the caller has told the version by it
    step(mk.opening + 2);
    if (!sameLine(readerText(r, v), kGroupNamesLine)) return ReadStatus::Damaged;
    for (QString& g : out.groups) {
        step(mk.groupName);
        g = decodeLine(r.readLine(), v);
    }
    step(mk.count - 2);
    if (!sameLine(readerText(r, v), kTotalLine)) return ReadStatus::Damaged;
    step(mk.count);
    const Integer n = qs::leadingInteger(readerText(r, v));
    step(mk.tooMany);
    if (n > maxTypes) return ReadStatus::TooMany;
    // A count below 0 would leave the table's count outside its range.
    if (n < 0) return ReadStatus::Damaged;
    step(mk.info);
    if (!sameLine(readerText(r, v), kInfoLine)) return ReadStatus::Damaged;

    out.fileCount = n;
    // Every record takes eleven line ends: no file holds more than that.
    out.types.reserve(size_t(std::min<Integer>(n, data.size() / 11 + 1)));
    for (Integer i = 1; i <= n; ++i) {
        step(mk.typeName);
        TypeRecord t;
        t.name = readerText(r, v);
        readRecordFields(r, v, t, true);
        step(mk.endTest);
        // A type the end of the file cut short is no type, and a save must
        // not write it back as one.
        if (recordCut(r, i, n)) {
            step(mk.closing);
            return ReadStatus::EndsEarly;
        }
        out.types.push_back(std::move(t));
    }
    step(mk.closing);
    return moreAfterTheCount(r) ? ReadStatus::MoreThanCount : ReadStatus::Ok;
}

namespace {

// Puts the stored fields of t at index i under the given name; the
// search-only fields there stay as they are. Raises, touching nothing, when
// the table has no entry i.
void storeFileFields(Integer i, const TypeRecord& t, const QString& name)
{
    const TypeRecord there = readType(i);
    TypeRecord r = t;
    r.name = name;
    r.suitable = there.suitable;
    r.howClose = there.howClose;
    r.howBright = there.howBright;
    r.zoomBeam = there.zoomBeam;
    r.zoomField = there.zoomField;
    storeType(i, r);
}

} // namespace

void commitToTable(const Library& lib, bool ownFile)
{
    const Integer n = Integer(lib.types.size());
    // Raises, touching nothing, unless the table has room for all of them.
    if (n > 0) (void)readType(n);
    for (int g = 0; g < 6; ++g) gGroupNameStr(g + 1) = lib.groups[size_t(g)];
    for (Integer i = 1; i <= n; ++i) {
        const TypeRecord& t = lib.types[size_t(i - 1)];
        storeFileFields(i, t, t.name);
    }
    gTypesTotal = n;
    if (!ownFile) ++gLibraryIdentity;
}

void emitTableLines(const std::function<bool(const QString&)>& put)
{
    auto num = [](Integer v) { return QString::number(v); };
    if (!put(kHeaderV5) || !put(kGroupNamesLine)) return;
    for (Integer g = 1; g <= 6; ++g)
        if (!put(gGroupNameStr(g))) return;
    const Integer n = std::max<Integer>(gTypesTotal, 0);
    if (!put(kTotalLine) || !put(num(n)) || !put(kInfoLine)) return;
    for (Integer i = 1; i <= n; ++i) {
        if (!put(gTypeNameStr(i)) || !put(gTypeOtherStr(i)) || !put(num(gTypeClass(i))) ||
            !put(num(gTypeBeam(i))) || !put(num(gTypeField(i))) || !put(num(gTypeFC(i))) ||
            !put(num(gTypeZoomFlag(i))) || !put(num(gTypeBeamWide(i))) ||
            !put(num(gTypeFieldWide(i))) || !put(num(gTypeFCWide(i))) || !put(num(gTypeGroup(i))))
            return;
    }
}

bool LineWriter::writeLine(const QString& text)
{
    if (failed_ || !device_) return false;
    QByteArray bytes = text.toUtf8();
    bytes += delimiter_;
    if (device_->write(bytes) != bytes.size()) failed_ = true;
    return !failed_;
}

QByteArray readFileBytes(const qs::FolderItem& f, qint64 maxBytes)
{
    if (QFileInfo(f.path()).isDir()) return {};
    QFile file(f.path());
    if (!file.open(QIODevice::ReadOnly))
        throw IOException(QStringLiteral("cannot open %1: %2").arg(f.path(), file.errorString()));
    QByteArray data = maxBytes < 0 ? file.readAll() : file.read(maxBytes);
    if (file.error() != QFileDevice::NoError)
        throw IOException(QStringLiteral("cannot read %1: %2").arg(f.path(), file.errorString()));
    return data;
}

std::optional<QByteArray> readLibraryBytes(const qs::FolderItem& f)
{
    if (QFileInfo(f.path()).size() > kMaxLibraryBytes) return std::nullopt;
    // A file can grow, or report no size, after the look: the read itself
    // stops one byte past the limit.
    QByteArray data = readFileBytes(f, kMaxLibraryBytes + 1);
    if (data.size() > kMaxLibraryBytes) return std::nullopt;
    return data;
}

namespace {
QString instrumentTypes(Integer count)
{
    return QString::number(count) + (count == 1 ? QStringLiteral(" instrument type") : QStringLiteral(" instrument types"));
}
} // namespace

QString endsEarlyText(Integer whole, Integer count)
{
    return QStringLiteral(" is damaged: it ends after %1 of its %2.").arg(whole).arg(instrumentTypes(count));
}

QString moreThanCountText(Integer count)
{
    return QStringLiteral(" is damaged: it holds more than the %1 it announces.").arg(instrumentTypes(count));
}

MergeStatus mergeIntoTable(QByteArrayView data, MergeCounts* counts)
{
    MergeCounts none;
    MergeCounts& c = counts ? *counts : none;
    c = MergeCounts();
    LineReader r(data);
    const Version v = versionOfHeader(decodeHeaderLine(r.readLine()));
    if (v == Version::Unknown) return MergeStatus::Incompatible;
    if (!sameLine(decodeLine(r.readLine(), v), kGroupNamesLine)) return MergeStatus::Damaged;
    for (int g = 0; g < 6; ++g) (void)r.readLine(); // the open library keeps its own names
    if (!sameLine(decodeLine(r.readLine(), v), kTotalLine)) return MergeStatus::Damaged;
    const Integer n = numberLine(r.readLine(), v);
    if (!sameLine(decodeLine(r.readLine(), v), kInfoLine)) return MergeStatus::Damaged;
    // As for the reader: no file of the program counts below 0, and the
    // records after such a count are no count's.
    if (n < 0) return MergeStatus::Damaged;
    c.fileCount = n;

    // Names folded for the case-blind lookup, each to its lowest index.
    QHash<QString, Integer> byName;
    byName.reserve(qsizetype(gTypesTotal + 64));
    for (Integer i = gTypesTotal; i >= 1; --i) byName.insert(gTypeNameStr(i).toCaseFolded(), i);

    QSet<QString> dropped;
    TypeRecord t;
    MergeStatus status = MergeStatus::Complete;
    for (Integer k = 1; k <= n; ++k) {
        t.name = decodeLine(r.readLine(), v);
        readRecordFields(r, v, t, false);
        // A type cut short by the end of the file is not merged.
        if (recordCut(r, k, n)) {
            status = MergeStatus::EndsEarly;
            break;
        }
        ++c.whole;
        const QString key = t.name.toCaseFolded();
        const Integer found = byName.value(key, 0);
        if (found > 0) {
            // The library's own spelling of the name stays.
            storeFileFields(found, t, gTypeNameStr(found));
            gDirty = true;
        } else if (gTypesTotal + 1 <= kMaxTypes) {
            const Integer i = gTypesTotal + 1;
            storeFileFields(i, t, t.name);
            gDirty = true;
            gTypesTotal = i;
            byName.insert(key, i);
        } else {
            // A name the file repeats is still one type that found no room.
            dropped.insert(key);
        }
    }
    c.notAdded = Integer(dropped.size());
    if (status == MergeStatus::Complete && moreAfterTheCount(r)) status = MergeStatus::MoreThanCount;
    return status;
}

} // namespace qs::library
