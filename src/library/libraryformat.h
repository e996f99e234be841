#pragma once
// The library file layout, in one place: the header and section lines, the
// line and number rules, reading a whole file into a separate table, writing
// the shared table line by line, and folding another file into the table.
// Nothing here shows a message or touches a window; the routines of
// libraryfiles.h do that around these.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <vector>
#include "library/globals.h"
#include "platform/folderitem.h"
#include "platform/text.h"
#include "platform/types.h"

class QIODevice;

namespace qs::library {

inline const QString kHeaderV1 = QStringLiteral("Quellspan Data File V1 8/9/95");
inline const QString kHeaderV5 = QStringLiteral("Quellspan Data File V5 8/28/09");
inline const QString kGroupNamesLine = QStringLiteral("Group Names:");
inline const QString kTotalLine = QStringLiteral("Total Instruments:");
inline const QString kInfoLine = QStringLiteral("Instrument Info:");

enum class Version { Unknown = 0, V1 = 1, V5 = 5 };

// No real library comes near this size (at most 600 types of eleven short
// lines each): a larger file is refused as damaged before it is read whole.
inline constexpr qint64 kMaxLibraryBytes = 16 * 1024 * 1024;
// A text line of a library keeps at most this much (platform/text.h).
using qs::kMaxTextLength;
// The largest library the program writes fits: 600 types and six group
// names, every text as long as it may be in characters of three UTF-8 bytes.
static_assert(kMaxLibraryBytes > (600 * 2 + 6) * (3 * kMaxTextLength + 2) + 600 * 9 * 22 + 100);

// A file's bytes read line by line the way a text input stream reads them: a
// line ends at CR LF, a lone CR or a lone LF, and the line end is not part of
// the line; once the end has been passed every line read is empty.
class LineReader {
public:
    explicit LineReader(QByteArrayView data) : data_(data) {}
    QByteArrayView readLine();
    // True when no byte follows what has been read.
    bool atEnd() const { return pos_ >= data_.size(); }
    // True once a line was asked for past the end: the file holds fewer
    // lines than were read. A last line without a line end is a line.
    bool ranOut() const { return ranOut_; }
    // True when the line read last ran into the end of the bytes without a
    // line end: where a file that was cut short stops.
    bool lastLineUnended() const { return unended_; }

private:
    QByteArrayView data_;
    qsizetype pos_ = 0;
    bool ranOut_ = false;
    bool unended_ = false;
};

// The text of one line, at most kMaxTextLength units. Version 5 is
// written as UTF-8 and version 1 as ASCII; in either, each valid UTF-8
// sequence is read as its character and each byte that belongs to none as
// the Latin-1 character it names, so no byte is ever lost to a replacement
// character and a stray byte garbles nothing around it.
QString decodeLine(QByteArrayView line, Version v);
// Line 1 of a file: a UTF-8 byte-order mark is dropped first.
QString decodeHeaderLine(QByteArrayView line);
// The whole-line comparison of header and section lines: letter case does
// not count, blanks do (nothing is trimmed).
bool sameLine(const QString& line, const QString& expected);
// The version a header line names, Unknown for any other line.
Version versionOfHeader(const QString& line);
// The version named by the first line of a file's bytes.
Version detectVersion(QByteArrayView data);
// A number line: the number at its start truncated toward zero, 0 for none.
Integer numberLine(QByteArrayView line, Version v);

// One instrument type as a record stores it (the search-only fields stay 0).
using TypeRecord = Globals::TypeRecord;

// A library read from a file, held apart from the shared table until the
// whole file has been read.
struct Library {
    std::array<QString, 6> groups; // groups 1 to 6
    std::vector<TypeRecord> types; // types 1 to N, each read whole
    // The count the file gives; more than types holds when it ends early.
    Integer fileCount = 0;
    bool operator==(const Library& o) const { return groups == o.groups && types == o.types; }
};

enum class ReadStatus {
    Ok,        // read to its count
    EndsEarly, // the file ends before its count: types holds the types read whole
    Damaged,   // a section line missing in its place, or a count below 0
    TooMany,   // a count above the capacity
    MoreThanCount, // lines that are not blank follow its count: types holds the counted ones
};

// The words for a file that ends before its count, after "Sorry! NAME".
QString endsEarlyText(Integer whole, Integer count);
// The words for a file with more in it than its count, after "Sorry! NAME".
QString moreThanCountText(Integer count);

// The progress markers of the readers' steps, per version.
struct ReadMarkers {
    float opening, groupName, count, tooMany, info, typeName, endTest, closing;
};
inline constexpr ReadMarkers kMarkersV5{362, 378, 390, 392, 404, 416, 458, 464};
inline constexpr ReadMarkers kMarkersV1{244, 262, 278, 280, 296, 308, 352, 358};

// Reads a whole library file of version v into out (the header line is
// skipped, not compared). maxTypes is the capacity; a larger count is
// refused before any record is read. When marker is given it follows the
// steps, so a failure can be reported with the step reached.
ReadStatus parseLibrary(QByteArrayView data, Version v, Integer maxTypes, Library& out,
                        float* marker = nullptr);

// Makes lib the shared table: the group names, types 1 to N and the count.
// Entries beyond N keep what they held. The library is another one
// (gLibraryIdentity) unless lib was read from the open library's own file.
// Throws OutOfBoundsException, before anything has changed, when the table
// has no room for N types.
void commitToTable(const Library& lib, bool ownFile = false);

// The lines of the version 5 file of the shared table, in order: 11 + 11N of
// them. put returns false to stop early.
void emitTableLines(const std::function<bool(const QString&)>& put);

// Writes each line followed by the delimiter, in UTF-8.
class LineWriter {
public:
    explicit LineWriter(QIODevice* device) : device_(device) {}
    void setDelimiter(const QByteArray& d) { delimiter_ = d; }
    QByteArray delimiter() const { return delimiter_; }
    // False when the device took fewer bytes than given; the writer then
    // stays failed.
    bool writeLine(const QString& text);
    bool failed() const { return failed_; }

private:
    QIODevice* device_;
    QByteArray delimiter_ = QByteArrayLiteral("\r\n");
    bool failed_ = false;
};

// The bytes of a file, or its first maxBytes bytes; a folder reads as no
// bytes. Throws IOException when the file cannot be opened or read.
QByteArray readFileBytes(const qs::FolderItem& f, qint64 maxBytes = -1);
// The bytes of a library file, or none when it is larger than
// kMaxLibraryBytes (then at most that much has been read). Throws as
// readFileBytes does.
std::optional<QByteArray> readLibraryBytes(const qs::FolderItem& f);

enum class MergeStatus {
    Incompatible, // line 1 names no version: nothing read
    Damaged,      // a section line missing: nothing merged
    EndsEarly,    // the file ends before its count: its types read whole are merged
    MoreThanCount, // lines that are not blank follow its count: the counted types are merged
    Complete,
};

struct MergeCounts {
    Integer notAdded = 0; // types (names, letter case aside) that found no room
    Integer whole = 0;    // types of the file read whole
    Integer fileCount = 0; // the count the file gives
};

// Folds the types of a library file into the shared table: a name already
// there (letter case aside; the lowest index wins) takes the record's other
// ten fields, a new name is appended while the table has room, the rest is
// dropped. The file's group names are skipped. A type the end of the file
// cuts short is not stored. gDirty becomes True as soon as one record is
// stored and is left alone otherwise. When counts is given it receives what
// was not added and how many of how many types the file held whole.
MergeStatus mergeIntoTable(QByteArrayView data, MergeCounts* counts = nullptr);

} // namespace qs::library
