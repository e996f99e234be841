#include "libraryfuzz.h"
#include "library/globals.h"
#include "library/libraryformat.h"
#include "library/ordering.h"
#include "mainwindow/mainwnd.h"
#include "messages/errorhandler.h"
#include "platform/folders.h"
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QStringDecoder>
#include <algorithm>
#include <cmath>

using namespace Globals;
using namespace qs::library;

namespace qsfuzz {

namespace {

// The open library the merge folds the input into.
void openSmallLibrary()
{
    static const bool sized = [] {
        resetToInitialValues();
        QS2::ResizeArrays(600);
        return true;
    }();
    (void)sized;
    kMaxTypes = 600;
    for (Integer g = 1; g <= 6; ++g) gGroupNameStr(g) = QStringLiteral("Group %1").arg(g);
    const char* const names[] = {"Ellipsoidal 26", "fresnel 6in", "PAR64 MFL"};
    gTypesTotal = 3;
    for (Integer i = 1; i <= 3; ++i) {
        storeType(i, {QString::fromLatin1(names[i - 1]), QString(), i - 1, 10 * i, 20 * i, 1000 * i, 0, 0, 0, 0, 2});
    }
    gDirty = false;
}

// Numbers of this size and above lose digits through the double-precision
// reading, so only smaller ones must come back unchanged.
bool exactNumbers(const Library& lib)
{
    const auto small = [](Integer v) { return v > -(Integer(1) << 53) && v < (Integer(1) << 53); };
    for (const TypeRecord& t : lib.types)
        for (Integer v : {t.cls, t.beam, t.field, t.fc, t.zoom, t.beamWide, t.fieldWide, t.fcWide, t.group})
            if (!small(v)) return false;
    return true;
}

// What a line must read as, worked out apart from the reader: each sequence
// that Qt's own UTF-8 decoder takes as one character is that character, each
// other byte the Latin-1 character it names (so every byte can be
// recovered), and then the text limit, which never splits a character.
QString expectedText(QByteArrayView read)
{
    const auto one = [](QByteArrayView bytes, QString& c) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        c = utf8.decode(bytes);
        if (utf8.hasError()) return false;
        return (c.size() == 1 && !c[0].isSurrogate()) || (c.size() == 2 && c[0].isHighSurrogate() && c[1].isLowSurrogate());
    };
    QString s, c;
    for (qsizetype i = 0; i < read.size() && s.size() <= kMaxTextLength;) {
        const uchar b = uchar(read[i]);
        qsizetype len = 1;
        c = QChar(b);
        if (b >= 0x80) {
            for (qsizetype k = 2; k <= 4 && i + k <= read.size(); ++k)
                if (one(read.sliced(i, k), c)) { len = k; break; }
            if (len == 1) c = QChar(b);
        }
        s += c;
        i += len;
    }
    return qs::cutToTextLength(s);
}

// A text line written back holds what was read, as expectedText has it.
bool keepsItsBytes(QByteArrayView read, const QByteArray& written)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    const QString back = utf8.decode(written);
    return !utf8.hasError() && back == expectedText(read);
}

// The text lines of the input (the group names, and each read type's name
// and other information) against the same lines of what was written.
bool textLinesKept(QByteArrayView input, const QList<QByteArray>& written, size_t types)
{
    LineReader r(input);
    qsizetype at = 0;
    auto skip = [&](int n) {
        for (int k = 0; k < n; ++k) (void)r.readLine();
        at += n;
    };
    auto same = [&] { return keepsItsBytes(r.readLine(), written.value(at++)); };
    skip(2); // the header and "Group Names:"
    for (int g = 0; g < 6; ++g)
        if (!same()) return false;
    skip(3); // "Total Instruments:", the count, "Instrument Info:"
    for (size_t t = 0; t < types; ++t) {
        if (!same() || !same()) return false;
        skip(9);
    }
    return true;
}

// The file's lines, split apart from the reader: how many there are and how
// many of them end with a line end (all but perhaps the last), and whether
// anything but blanks follows line `after`.
struct LineCounts {
    qsizetype lines = 0;
    qsizetype ended = 0;
    bool moreAfter = false;
};

LineCounts countLines(QByteArrayView input, qsizetype after)
{
    LineCounts c;
    bool blank = true;
    for (qsizetype i = 0; i < input.size(); ++i) {
        const char b = input[i];
        if (b == '\r' || b == '\n') {
            if (b == '\r' && i + 1 < input.size() && input[i + 1] == '\n') ++i;
            if (c.lines >= after && !blank) c.moreAfter = true;
            ++c.lines;
            ++c.ended;
            blank = true;
        } else if (b != ' ' && b != '\t' && b != '\v' && b != '\f') {
            blank = false;
        }
    }
    if (!input.isEmpty() && input.back() != '\r' && input.back() != '\n') {
        if (c.lines >= after && !blank) c.moreAfter = true;
        ++c.lines;
    }
    return c;
}

bool fail(QString* whyNot, const QString& why)
{
    if (whyNot) *whyNot = why;
    return false;
}

// The one main window the read types are shown in, made at first use when
// the process has a widget application (the fuzz driver and the corpus test
// both make one).
MainWnd* theWindow()
{
    static QPointer<MainWnd> w;
    if (w.isNull() && qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr) {
        qs::folders::setResources(QStringLiteral(QS_SOURCE_RESOURCES));
        w = new MainWnd;
        gMainWnd.set(w);
    }
    return w.data();
}

// A figure the results show: empty, or one that is not negative.
bool shownFigureSound(const QLabel* l)
{
    return !l->text().startsWith(QLatin1Char('-'));
}

// The first types of the table shown as the user would see them: selected
// in the popup (the selection handler fills the fields and calculates), the
// zoom slider moved across its range, both diagrams painted.
bool throughTheWindow(QString* whyNot)
{
    MainWnd* w = theWindow();
    if (w == nullptr) return true;
    const Integer shown = std::min<Integer>(gTypesTotal, 4);
    for (Integer i = 1; i <= shown; ++i) {
        w->TrimHeightEF->setText(QStringLiteral("20"));
        w->FloorDistanceEF->setText(QStringLiteral("15"));
        w->DesiredWidthEF->setText(QStringLiteral("8"));
        w->DesiredHeightEF->setText(QStringLiteral("6"));
        w->InstrumentNameBtn->removeAllRows();
        w->InstrumentNameBtn->addRow(gTypeNameStr(i));
        w->InstrumentNameBtn->setListIndex(0);
        for (int zoom : {0, 200, 1, 137})
            if (w->ZoomScroll->isEnabled()) w->ZoomScroll->setValue(zoom);
        w->PlanPict->grab();
        w->SectionPict->grab();
        for (const QLabel* l : {w->BeamDiameterEF, w->FieldDiameterEF, w->MessagesEF})
            if (!shownFigureSound(l)) return fail(whyNot, QStringLiteral("a negative figure shown: ") + l->text());
    }
    return true;
}

} // namespace

bool runLibraryInput(const uint8_t* data, size_t size, QString* whyNot)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    qs::reportedFailures().clear();

    // The reader, for the version the header names (or either, for bytes
    // that name none: the readers do not look at the header again).
    Version v = detectVersion(bytes);
    if (v == Version::Unknown) v = (size % 2) ? Version::V1 : Version::V5;
    Library lib;
    const ReadStatus read = parseLibrary(bytes, v, 600, lib);
    if (read == ReadStatus::EndsEarly && Integer(lib.types.size()) >= lib.fileCount)
        return fail(whyNot, QStringLiteral("a file ending early gave its whole count"));
    const bool someKept = read == ReadStatus::Ok || read == ReadStatus::EndsEarly || read == ReadStatus::MoreThanCount;
    if (someKept) {
        // Eleven lines before the records and eleven a record: a file with
        // the lines of its count holds them all, and the counted records
        // must be followed by blank lines only; one with fewer keeps just
        // the records whose every line ends with a line end.
        const Integer n = lib.fileCount;
        const LineCounts c = countLines(bytes, qsizetype(11 + 11 * std::min<Integer>(n, 1 << 20)));
        const bool holdsItsCount = n <= 600 && (c.lines - 11) / 11 >= n;
        const ReadStatus expected = !holdsItsCount ? ReadStatus::EndsEarly
                                    : c.moreAfter  ? ReadStatus::MoreThanCount
                                                   : ReadStatus::Ok;
        if (read != expected) return fail(whyNot, QStringLiteral("the end or what follows the count was misread"));
        const Integer kept = holdsItsCount ? n : std::max<Integer>(0, (c.ended - 11) / 11);
        if (Integer(lib.types.size()) != kept)
            return fail(whyNot, QStringLiteral("a type the end cut through was kept, or a whole one left out"));
    }
    if (someKept) {
        if (lib.types.size() > 600) return fail(whyNot, QStringLiteral("more types than the capacity"));
        // Taken over and written back, the library reads back the same.
        openSmallLibrary();
        commitToTable(lib);
        if (gTypesTotal != Integer(lib.types.size())) return fail(whyNot, QStringLiteral("count not taken over"));
        QByteArray written;
        QList<QByteArray> writtenLines;
        emitTableLines([&](const QString& l) {
            writtenLines << l.toUtf8();
            written += writtenLines.back() + "\r\n";
            return true;
        });
        if (!textLinesKept(bytes, writtenLines, lib.types.size()))
            return fail(whyNot, QStringLiteral("a text line lost bytes after writing"));
        Library again;
        if (parseLibrary(written, Version::V5, 600, again) != ReadStatus::Ok)
            return fail(whyNot, QStringLiteral("a written library does not read back"));
        if (again.groups != lib.groups || again.types.size() != lib.types.size())
            return fail(whyNot, QStringLiteral("group names or count differ after writing"));
        if (exactNumbers(lib) && !(again == lib)) return fail(whyNot, QStringLiteral("a field differs after writing"));
        if (!throughTheWindow(whyNot)) return false;
    }

    // The merge, into a library of three types, then the sort that follows.
    openSmallLibrary();
    MergeCounts counts;
    const MergeStatus status = mergeIntoTable(bytes, &counts);
    if (gTypesTotal < 3 || gTypesTotal > kMaxTypes) return fail(whyNot, QStringLiteral("count out of range"));
    if (gTypesTotal > 3 && !gDirty) return fail(whyNot, QStringLiteral("types appended but not dirty"));
    // The reader and the merge agree on how the file ends and on how many
    // types it holds whole.
    if (status != MergeStatus::Incompatible && someKept) {
        const MergeStatus same = read == ReadStatus::Ok          ? MergeStatus::Complete
                                 : read == ReadStatus::EndsEarly ? MergeStatus::EndsEarly
                                                                 : MergeStatus::MoreThanCount;
        if (status != same) return fail(whyNot, QStringLiteral("the merge and the reader differ on the file's end"));
        if (counts.whole != Integer(lib.types.size()))
            return fail(whyNot, QStringLiteral("the merge and the reader differ on the whole types"));
    }
    if (gTypesTotal - 3 > counts.whole) return fail(whyNot, QStringLiteral("more types appended than the file holds whole"));
    if ((status == MergeStatus::Incompatible || status == MergeStatus::Damaged) && (gDirty || gTypesTotal != 3))
        return fail(whyNot, QStringLiteral("a refused file changed the library"));
    QS1::SortTypesList();

    if (!qs::reportedFailures().empty())
        return fail(whyNot, QStringLiteral("failure reported in ") + qs::reportedFailures().front().location);
    return true;
}

} // namespace qsfuzz
