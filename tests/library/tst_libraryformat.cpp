#include <QtTest>
#include "library/globals.h"
#include "library/libraryformat.h"
#include "libraryfixture.h"
#include "support/libraryroundtrip.h"

using namespace Globals;
using namespace qs::library;
using libtest::crlf;
using libtest::head;
using libtest::record;

Q_DECLARE_METATYPE(qs::library::ReadStatus)
Q_DECLARE_METATYPE(qs::library::MergeStatus)

class TstLibraryFormat : public QObject {
    Q_OBJECT
private slots:
    void init() { qs::test::resetModel(); }

    void lineReader_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QStringList>("lines");
        // A final line end closes the last line and does not begin another, so the result is two
        // lines and not three.
        QTest::newRow("crlf") << QByteArray("a\r\nb\r\n") << QStringList{"a", "b"};
        QTest::newRow("no final line end") << QByteArray("a\r\nb") << QStringList{"a", "b"};
        QTest::newRow("lone lf") << QByteArray("a\nb\n") << QStringList{"a", "b"};
        QTest::newRow("lone cr") << QByteArray("a\rb\r") << QStringList{"a", "b"};
        // A CR directly before a CR LF is an end of its own: it closes "a", and the pair then
        // closes an empty line.
        QTest::newRow("cr then crlf") << QByteArray("a\r\r\nb") << QStringList{"a", "", "b"};
        // Only CR followed by LF is taken as one end. In the reverse order each byte ends a line,
        // which leaves an empty one between them.
        QTest::newRow("lf cr is two ends") << QByteArray("a\n\rb") << QStringList{"a", "", "b"};
        QTest::newRow("empty lines") << QByteArray("\r\n\r\n") << QStringList{"", ""};
        QTest::newRow("blanks kept") << QByteArray(" a \r\n") << QStringList{" a "};
        // With no lines expected the loop does not run, so the check after it shows that an empty
        // file is at its end from the start.
        QTest::newRow("empty file") << QByteArray() << QStringList{};
    }
    void lineReader()
    {
        QFETCH(QByteArray, data);
        QFETCH(QStringList, lines);
        LineReader r(data);
        for (const QString& expected : lines) {
            QVERIFY(!r.atEnd());
            QCOMPARE(QString::fromUtf8(r.readLine()), expected);
        }
        // The end must be reached exactly after the last expected line; an extra empty line would
        // be caught here.
        QVERIFY(r.atEnd());
        // Past the end every line is empty.
        QVERIFY(r.readLine().isEmpty());
        QVERIFY(r.atEnd());
    }

    void numberLines_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<qint64>("value");
        QTest::newRow("-1") << QByteArray("-1") << qint64(-1);
        QTest::newRow("0") << QByteArray("0") << qint64(0);
        QTest::newRow("575") << QByteArray("575") << qint64(575);
        QTest::newRow("leading zeros") << QByteArray("007") << qint64(7);
        // A line with no number at its start reads as 0 and is not an error, which is why a count
        // written in letters gives an empty library further down.
        QTest::newRow("letters") << QByteArray("abc") << qint64(0);
        QTest::newRow("empty") << QByteArray("") << qint64(0);
        // The fraction is dropped, not rounded: 5.9 gives 5, and -5.9 gives -5, towards zero.
        QTest::newRow("fraction") << QByteArray("5.9") << qint64(5);
        QTest::newRow("negative fraction") << QByteArray("-5.9") << qint64(-5);
        QTest::newRow("text after") << QByteArray("12 lamps") << qint64(12);
        QTest::newRow("2^53 - 1") << QByteArray("9007199254740991") << qint64(9007199254740991LL);
        // 400 nines are far beyond 64 bits and give the largest value instead of wrapping round to
        // some small or negative one.
        QTest::newRow("saturates") << QByteArray(400, '9') << std::numeric_limits<qint64>::max();
        QTest::newRow("non-ascii after") << QByteArray("26\xC2\xB0") << qint64(26);
    }
    void numberLines()
    {
        QFETCH(QByteArray, line);
        QFETCH(qint64, value);
        // Both versions are asked with the same line, as numbers do not depend on the version.
        QCOMPARE(numberLine(line, Version::V5), value);
        QCOMPARE(numberLine(line, Version::V1), value);
    }

    void headerLines_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("version");
        QTest::newRow("v5") << QByteArray(libtest::kV5) << 5;
        QTest::newRow("v1") << QByteArray(libtest::kV1) << 1;
        QTest::newRow("v5 capitals") << QByteArray(libtest::kV5).toUpper() << 5;
        QTest::newRow("v1 small letters") << QByteArray(libtest::kV1).toLower() << 1;
        // Letter case is ignored but blanks count, so one extra blank at either end makes the
        // header unknown, which is 0 here.
        QTest::newRow("blank at end") << QByteArray(libtest::kV5) + ' ' << 0;
        QTest::newRow("blank at start") << ' ' + QByteArray(libtest::kV5) << 0;
        // Some editors put this mark at the start of a UTF-8 file; it is passed over before the
        // header is compared.
        QTest::newRow("byte-order mark") << "\xEF\xBB\xBF" + QByteArray(libtest::kV5) << 5;
        QTest::newRow("other version") << QByteArray("Quellspan Data File V4 8/28/09") << 0;
        QTest::newRow("empty") << QByteArray() << 0;
    }
    void headerLines()
    {
        QFETCH(QByteArray, line);
        QFETCH(int, version);
        // A further line follows the header so that the check has to cut out the first line by
        // itself.
        QCOMPARE(int(detectVersion(line + "\r\nGroup Names:\r\n")), version);
    }

    void sectionLinesIgnoreCaseNotBlanks()
    {
        QVERIFY(sameLine("group names:", kGroupNamesLine));
        QVERIFY(sameLine("TOTAL INSTRUMENTS:", kTotalLine));
        // One extra blank or a missing colon is enough to fail, as the whole line is compared.
        QVERIFY(!sameLine("Group Names: ", kGroupNamesLine));
        QVERIFY(!sameLine("Group Names", kGroupNamesLine));
    }

    void refusedAndShortFiles_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<ReadStatus>("status");
        QTest::addColumn<int>("types");
        const QStringList rec = record("A", 0, 10, 20, 100, -1, 15, 30, 50, 6, "x");
        QStringList noGroups = head(libtest::kV5, "1");
        noGroups[1] = "Groups:";
        QStringList noTotal = head(libtest::kV5, "1");
        noTotal[8] = "Total Instruments: ";
        QStringList noInfo = head(libtest::kV5, "1");
        noInfo[10] = "Instrument Data:";
        QTest::newRow("no group names line") << crlf(noGroups + rec) << ReadStatus::Damaged << 0;
        QTest::newRow("no total line") << crlf(noTotal + rec) << ReadStatus::Damaged << 0;
        QTest::newRow("no info line") << crlf(noInfo + rec) << ReadStatus::Damaged << 0;
        QTest::newRow("negative count") << crlf(head(libtest::kV5, "-3") + rec) << ReadStatus::Damaged << 0;
        QTest::newRow("huge negative count") << crlf(head(libtest::kV5, "-" + QString(40, '9')) + rec)
                                             << ReadStatus::Damaged << 0;
        QTest::newRow("601") << crlf(head(libtest::kV5, "601") + rec) << ReadStatus::TooMany << 0;
        QTest::newRow("huge count") << crlf(head(libtest::kV5, QString(40, '9'))) << ReadStatus::TooMany << 0;
        QTest::newRow("ends after header") << crlf({libtest::kV5}) << ReadStatus::Damaged << 0;
        QTest::newRow("count of letters") << crlf(head(libtest::kV5, "many") + rec) << ReadStatus::MoreThanCount << 0;
        QTest::newRow("count of wide digits") << crlf(head(libtest::kV5, "\uFF13") + rec) << ReadStatus::MoreThanCount << 0;
        QTest::newRow("count of letters, nothing after") << crlf(head(libtest::kV5, "three")) << ReadStatus::Ok << 0;
        QTest::newRow("count 0") << crlf(head(libtest::kV5, "0")) << ReadStatus::Ok << 0;
        QTest::newRow("count 0, blank lines after") << crlf(head(libtest::kV5, "0") + QStringList{"", " ", "\t"})
                                                    << ReadStatus::Ok << 0;
        QTest::newRow("ends right after info") << crlf(head(libtest::kV5, "4")) << ReadStatus::EndsEarly << 0;
        QTest::newRow("more records than count") << crlf(head(libtest::kV5, "1") + rec + record("B", 1, 1, 1, 1))
                                                 << ReadStatus::MoreThanCount << 1;
        QTest::newRow("one line more than count") << crlf(head(libtest::kV5, "1") + rec + QStringList{"B"})
                                                  << ReadStatus::MoreThanCount << 1;
        QByteArray unended = crlf(head(libtest::kV5, "1") + rec) + "x";
        QTest::newRow("an unended line more than count") << unended << ReadStatus::MoreThanCount << 1;
        QTest::newRow("blank lines after the count")
            << crlf(head(libtest::kV5, "1") + rec + QStringList{"", "  ", ""}) << ReadStatus::Ok << 1;
        QByteArray blankUnended = crlf(head(libtest::kV5, "1") + rec) + "\r\n ";
        QTest::newRow("blank unended line after the count") << blankUnended << ReadStatus::Ok << 1;
        QTest::newRow("ends after second of five")
            << crlf(head(libtest::kV5, "5") + rec + record("B", 1, 1, 1, 1)) << ReadStatus::EndsEarly << 2;
        // A last line without its line end is still a line.
        QByteArray noLastEnd = crlf(head(libtest::kV5, "2") + rec + record("B", 1, 1, 1, 1, 0, 0, 0, 0, 6));
        noLastEnd.chop(2);
        QTest::newRow("whole, last line without a line end") << noLastEnd << ReadStatus::Ok << 2;
        QByteArray lfOnly = noLastEnd;
        lfOnly.replace("\r\n", "\n");
        QTest::newRow("whole, LF line ends, last without one") << lfOnly << ReadStatus::Ok << 2;
        QByteArray lastLineMissing = crlf(head(libtest::kV5, "2") + rec + record("B", 1, 1, 1, 1).mid(0, 10));
        QTest::newRow("last record without its last line") << lastLineMissing << ReadStatus::EndsEarly << 1;
        lastLineMissing.chop(2);
        QTest::newRow("last record without its last line end and line")
            << lastLineMissing << ReadStatus::EndsEarly << 1;
        // The end of a file that ends before its count went through its last
        // line: "48" may have lost its "8".
        QByteArray cutInLastLine = crlf(head(libtest::kV5, "3") + rec + record("B", 1, 1, 1, 1, 0, 0, 0, 0, 48));
        cutInLastLine.chop(3);
        QTest::newRow("ends inside the last line of the second of three") << cutInLastLine << ReadStatus::EndsEarly << 1;
        QByteArray lfCut = cutInLastLine;
        lfCut.replace("\r\n", "\n");
        QTest::newRow("LF line ends, ends inside the last line of the second of three")
            << lfCut << ReadStatus::EndsEarly << 1;
        QByteArray crCut = crlf(head(libtest::kV5, "3") + rec + record("B", 1, 1, 1, 1, 0, 0, 0, 0, 48));
        crCut.chop(1);
        QTest::newRow("ends between CR and LF of the second of three") << crCut << ReadStatus::EndsEarly << 2;
        QByteArray firstCut = crlf(head(libtest::kV5, "2") + rec);
        firstCut.chop(2);
        QTest::newRow("ends inside the last line of the first of two") << firstCut << ReadStatus::EndsEarly << 0;
    }
    void refusedAndShortFiles()
    {
        QFETCH(QByteArray, data);
        QFETCH(ReadStatus, status);
        QFETCH(int, types);
        for (Version v : {Version::V1, Version::V5}) {
            Library lib;
            QCOMPARE(parseLibrary(data, v, 600, lib), status);
            if (status != ReadStatus::Damaged && status != ReadStatus::TooMany) QCOMPARE(int(lib.types.size()), types);
        }
        // The merge tells the same of the file, and merges what the reader
        // keeps.
        if (status == ReadStatus::TooMany) return;
        QByteArray asV1 = data;
        asV1.replace(QByteArray(libtest::kV5), QByteArray(libtest::kV1));
        for (const QByteArray& file : {data, asV1}) {
            qs::test::resetModel();
            MergeCounts counts;
            const MergeStatus merged = mergeIntoTable(file, &counts);
            const MergeStatus expected = status == ReadStatus::Ok              ? MergeStatus::Complete
                                         : status == ReadStatus::EndsEarly     ? MergeStatus::EndsEarly
                                         : status == ReadStatus::MoreThanCount ? MergeStatus::MoreThanCount
                                                                               : MergeStatus::Damaged;
            QCOMPARE(merged, expected);
            if (merged == MergeStatus::Damaged) continue;
            QCOMPARE(counts.whole, Integer(types));
            QCOMPARE(gTypesTotal, Integer(types));
        }
    }

    void countOf600IsAccepted()
    {
        Library lib;
        // Exactly at the limit, the partner of the refused 601 above. The last name shows that the
        // records were read through to the end.
        QCOMPARE(parseLibrary(crlf(libtest::library(libtest::kV5, 600)), Version::V5, 600, lib), ReadStatus::Ok);
        QCOMPARE(lib.types.size(), size_t(600));
        QCOMPARE(lib.types.back().name, QString("Type 600"));
    }

    // The file ends after the fifth line of the third of five records: the
    // third type would read with figures of 0 it never had, so it is left out.
    void recordCutShort()
    {
        QStringList lines = head(libtest::kV5, "5") + record("A", 0, 1, 2, 3) + record("B", 1, 1, 1, 1);
        lines += record("C", 2, 11, 22, 333, -1, 44, 55, 66, 8, "other").mid(0, 5);
        for (Version v : {Version::V1, Version::V5}) {
            Library lib;
            QCOMPARE(parseLibrary(crlf(lines), v, 600, lib), ReadStatus::EndsEarly);
            QCOMPARE(lib.types.size(), size_t(2));
            QCOMPARE(lib.types[1].name, QString("B"));
            QCOMPARE(lib.fileCount, Integer(5));
        }
        QCOMPARE(QString("Sorry! X.qs5") + endsEarlyText(2, 5), QString("Sorry! X.qs5 is damaged: it ends after 2 of its 5 instrument types."));
        QCOMPARE(endsEarlyText(0, 1), QString(" is damaged: it ends after 0 of its 1 instrument type."));
        QCOMPARE(moreThanCountText(2), QString(" is damaged: it holds more than the 2 instrument types it announces."));
        QCOMPARE(moreThanCountText(1), QString(" is damaged: it holds more than the 1 instrument type it announces."));
    }

    // A type whose last line the end of the file cut through is left out
    // (its group mask "48" would read as 4), and the merge leaves the
    // figures of an existing type of that name as they were. The whole
    // count with only its last line end missing still reads whole.
    void cutInsideATypesLastLine()
    {
        const QStringList whole = record("Whole One", 0, 10, 20, 100, 0, 0, 0, 0, 2);
        const QStringList cut = record("Cut Two", 1, 11, 22, 200, -1, 30, 40, 50, 48);
        QByteArray file = crlf(head(libtest::kV5, "3") + whole + cut);
        file.chop(3); // "8" and the line end
        QVERIFY(file.endsWith("\r\n4"));
        for (Version v : {Version::V1, Version::V5}) {
            Library lib;
            QCOMPARE(parseLibrary(file, v, 600, lib), ReadStatus::EndsEarly);
            QCOMPARE(lib.types.size(), size_t(1));
            QCOMPARE(lib.types[0].name, QString("Whole One"));
        }
        qs::test::resetModel();
        qs::test::addType("Cut Two", 1, 11, 22, 200, true, 30, 40, 50, 16);
        MergeCounts counts;
        QCOMPARE(mergeIntoTable(file, &counts), MergeStatus::EndsEarly);
        QCOMPARE(counts.whole, Integer(1));
        QCOMPARE(counts.fileCount, Integer(3));
        QCOMPARE(gTypesTotal, Integer(2));
        QCOMPARE(gTypeGroup(1), Integer(16));
        QCOMPARE(gTypeNameStr(2), QString("Whole One"));

        QByteArray handWritten = crlf(head(libtest::kV5, "2") + whole + cut);
        handWritten.chop(2);
        Library lib;
        QCOMPARE(parseLibrary(handWritten, Version::V5, 600, lib), ReadStatus::Ok);
        QCOMPARE(lib.types.size(), size_t(2));
        QCOMPARE(lib.types[1].group, Integer(48));
    }

    // Plain ASCII reads the same in both versions; other bytes are kept as
    // UTF-8 when they are UTF-8, else as Latin-1, so a save writes back what
    // the user had, never a replacement character. A line longer than any
    // real text is cut, between characters.
    void lineText_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("version");
        QTest::addColumn<QString>("text");
        const QString e = QString::fromUtf8("\xC3\xA9");
        for (int v : {1, 5}) {
            const QByteArray tag = v == 1 ? ", version 1" : ", version 5";
            QTest::newRow("ASCII" + tag) << QByteArray("Leko 6x9") << v << QString("Leko 6x9");
            QTest::newRow("UTF-8" + tag) << QByteArray("36\xC2\xB0") << v << QString::fromUtf8("36\xC2\xB0");
            QTest::newRow("Latin-1" + tag) << QByteArray("Caf\xE9") << v << QString::fromLatin1("Caf\xE9");
            QTest::newRow("cut-off UTF-8" + tag) << QByteArray("Caf\xC3") << v << QString::fromLatin1("Caf\xC3");
            QTest::newRow("longer than any text" + tag) << QByteArray(5000, 'a') << v << QString(4096, 'a');
            QTest::newRow("long UTF-8 stays UTF-8" + tag) << e.repeated(9000).toUtf8() << v << e.repeated(4096);
            QTest::newRow("no half character at the cut" + tag)
                << QByteArray(4095, 'a') + "\xF0\x9F\x98\x80" << v << QString(4095, 'a');
        }
    }

    // Lines whose bytes are not all UTF-8: each valid UTF-8 sequence is its
    // character and each other byte the Latin-1 character it names, so no
    // byte is lost before the text limit and valid characters stay whole.
    void mixedLines_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        const QString copyright = QString::fromLatin1("\xA9");
        const QString cafe = QString::fromUtf8("Caf\xC3\xA9");
        QTest::newRow("long Latin-1 after a word")
            << QByteArray("Long ") + QByteArray(16385, '\xA9') << "Long " + copyright.repeated(4091);
        QTest::newRow("long Latin-1 alone") << QByteArray(16385, '\xA9') << copyright.repeated(4096);
        QTest::newRow("long run of continuation bytes")
            << QByteArray("1") + QByteArray(16384, '\x80') << "1" + QString(QChar(0x80)).repeated(4095);
        QTest::newRow("clean Latin-1") << QByteArray("Vid\xE9o \xA9") << QString::fromLatin1("Vid\xE9o \xA9");
        QTest::newRow("UTF-8 and a stray byte") << QByteArray("Caf\xC3\xA9 \xFF") << cafe + QString::fromLatin1(" \xFF");
        QTest::newRow("stray byte first") << QByteArray("\xFF" "Caf\xC3\xA9") << QString::fromLatin1("\xFF") + cafe;
        QTest::newRow("UTF-8 around Latin-1")
            << QByteArray("36\xC2\xB0 \xE9 \xE2\x82\xAC")
            << QString::fromUtf8("36\xC2\xB0 ") + QString::fromLatin1("\xE9") + QString::fromUtf8(" \xE2\x82\xAC");
        QTest::newRow("stray continuation byte") << QByteArray("a\x80" "b") << "a" + QString(QChar(0x80)) + "b";
        QTest::newRow("overlong form") << QByteArray("\xC0\xAF" "x") << QString::fromLatin1("\xC0\xAF" "x");
        QTest::newRow("encoded surrogate") << QByteArray("\xED\xA0\x80" "\xC3\xA9")
                                           << QString::fromLatin1("\xED\xA0\x80") + QString::fromUtf8("\xC3\xA9");
        QTest::newRow("sequence cut short by a letter")
            << QByteArray("\xE2\x82" "x\xE2\x82\xAC") << QString::fromLatin1("\xE2\x82" "x") + QString::fromUtf8("\xE2\x82\xAC");
        QTest::newRow("above U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << QString::fromLatin1("\xF4\x90\x80\x80");
        QTest::newRow("zero-width no-break space kept") << QByteArray("\xEF\xBB\xBF" "a\xFF")
                                                        << QChar(0xFEFF) + QString::fromLatin1("a\xFF");
        // The limit falls inside a four-byte character: it is left out whole.
        QTest::newRow("cut inside a character of a mixed line")
            << QByteArray("\xFF") + QByteArray(4094, 'a') + "\xF0\x9F\x98\x80"
            << QString::fromLatin1("\xFF") + QString(4094, 'a');
        QTest::newRow("cut after a character of a mixed line")
            << QByteArray("\xFF") + QByteArray(4093, 'a') + "\xF0\x9F\x98\x80\xFF"
            << QString::fromLatin1("\xFF") + QString(4093, 'a') + QString::fromUtf8("\xF0\x9F\x98\x80");
    }
    void mixedLines()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        for (Version v : {Version::V1, Version::V5}) QCOMPARE(decodeLine(bytes, v), text);
    }

    // The same lines as a group name, a type's name and its other
    // information, read and merged, in both versions; and after them
    // number lines, which keep their leading number whatever follows.
    void mixedLinesInAFile_data() { mixedLines_data(); }
    void mixedLinesInAFile()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        for (const char* header : {libtest::kV1, libtest::kV5}) {
            QByteArray file = crlf(head(header, "2", {"@", "", "", "", "", ""}) + record("@", 0, 1, 2, 3, 0, 0, 0, 0, 0, "@")
                                   + record("Second", 1, 1, 1, 1));
            file.replace("@", bytes);
            const Version v = detectVersion(file);
            QVERIFY(v != Version::Unknown);
            Library lib;
            QCOMPARE(parseLibrary(file, v, 600, lib), ReadStatus::Ok);
            QCOMPARE(lib.groups[0], text);
            QCOMPARE(int(lib.types.size()), 2);
            QCOMPARE(lib.types[0].name, text);
            QCOMPARE(lib.types[0].other, text);
            QCOMPARE(lib.types[0].beam, Integer(1));

            qs::test::resetModel();
            qs::test::addType("Open", 0, 1, 1, 1);
            QCOMPARE(mergeIntoTable(file), MergeStatus::Complete);
            QCOMPARE(gTypesTotal, Integer(3));
            QCOMPARE(gTypeNameStr(2), text);
            QCOMPARE(gTypeOtherStr(2), text);
            QCOMPARE(gTypeField(2), Integer(2));
        }
    }

    void numbersBeforeOtherBytes_data()
    {
        QTest::addColumn<QByteArray>("tail");
        QTest::newRow("continuation bytes") << QByteArray(16384, '\x80');
        QTest::newRow("Latin-1") << QByteArray(16385, '\xA9');
        QTest::newRow("UTF-8 then a stray byte") << QString::fromUtf8("\xC2\xB0").repeated(9000).toUtf8() + '\xFF';
        QTest::newRow("short stray byte") << QByteArray("\xFF");
    }
    void numbersBeforeOtherBytes()
    {
        QFETCH(QByteArray, tail);
        for (Version v : {Version::V1, Version::V5}) {
            QCOMPARE(numberLine("600" + tail, v), Integer(600));
            QCOMPARE(numberLine("-1" + tail, v), Integer(-1));
        }
        for (const char* header : {libtest::kV1, libtest::kV5}) {
            QStringList l = head(header, "@") + record("Only", 0, 10, 20, 30, -1, 15, 25, 35, 6, "o");
            l[11 + 5] = "@";
            QByteArray file = crlf(l);
            file.replace("@", "1" + tail);
            Library lib;
            QCOMPARE(parseLibrary(file, detectVersion(file), 600, lib), ReadStatus::Ok);
            QCOMPARE(int(lib.types.size()), 1);
            QCOMPARE(lib.types[0].fc, Integer(1));
            QCOMPARE(lib.types[0].beamWide, Integer(15));

            qs::test::resetModel();
            qs::test::addType("Open", 0, 1, 1, 1);
            QCOMPARE(mergeIntoTable(file), MergeStatus::Complete);
            QCOMPARE(gTypesTotal, Integer(2));
            QCOMPARE(gTypeFC(2), Integer(1));
        }
    }
    void lineText()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, version);
        QFETCH(QString, text);
        QCOMPARE(decodeLine(bytes, Version(version)), text);
    }

    void versionOneText()
    {

        const QStringList lines = head(libtest::kV1, "2") + record("Fresnel 6in", 1, 11, 16, 92500, -1, 49, 70, 8800, 8, "spot/flood") +
                                  record("PAR64 MFL", 2, 12, 21, 125000);
        // The two files differ in their header line alone, so any difference in the result would
        // come from the version.
        QStringList v5Lines = lines;
        v5Lines[0] = libtest::kV5;
        Library v1, v5;
        QCOMPARE(parseLibrary(crlf(lines), Version::V1, 600, v1), ReadStatus::Ok);
        QCOMPARE(parseLibrary(crlf(v5Lines), Version::V5, 600, v5), ReadStatus::Ok);
        // Compares the libraries as wholes, groups and types together.
        QCOMPARE(v1, v5);
    }

    // Writing the table and reading it back gives every stored field again,
    // and the bytes follow the layout: header, CR LF on every line, 11 + 11N.
    void roundTrip()
    {
        gGroupNameStr(1) = "Favorites";
        // An empty name and one with blanks at both ends: the reader must neither skip the first
        // nor trim the second.
        gGroupNameStr(2) = "";
        gGroupNameStr(3) = "  spaced  ";
        gGroupNameStr(4) = QString::fromUtf8("Vid\xC3\xA9o & Film");
        gGroupNameStr(5) = "Overseas";
        gGroupNameStr(6) = "Other";
        // The zoom flag is off but the wide values are set, so a writer that left them out for
        // types without zoom would be caught.
        qs::test::addType(" Leading and trailing ", 0, 13, 19, 288000, false, 7, 8, 9, 6, "  other info ");
        // Class 9 and a negative beam are stored and read back as they are, since the format does
        // not judge values. The other text begins with the same character as a byte-order mark,
        // which must be dropped only at the start of a file.
        qs::test::addType("", 9, -5, 0, 9007199254740991LL, true, 22, 31, 101074, 126,
                          QChar(0xFEFF) + QString("starts with a zero-width no-break space"));
        qs::test::addType(QString::fromUtf8("Fresnel 6\" 750W 16\xC2\xB0"), 1, 11, 16, 92500, true, 49, 70, 8800, 8,
                          "estimate");
        QByteArray bytes;
        int lines = 0;
        emitTableLines([&](const QString& l) {
            bytes += l.toUtf8() + "\r\n";
            ++lines;
            return true;
        });
        // Eleven lines come before the records and each of the three types adds eleven, so 44 in
        // all.
        QCOMPARE(lines, 11 + 11 * 3);
        // The empty second group name appears as a line end directly after another.
        QVERIFY(bytes.startsWith(QByteArray(libtest::kV5) + "\r\nGroup Names:\r\nFavorites\r\n\r\n  spaced  \r\n"));
        // Pairs, LFs and CRs each number the same as the lines, so no end is half a pair and no
        // text brings one of its own.
        QCOMPARE(bytes.count("\r\n"), qsizetype(lines));
        QCOMPARE(bytes.count('\n'), qsizetype(lines));
        QCOMPARE(bytes.count('\r'), qsizetype(lines));
        // The group value is the last line of a record, and the last type has 8.
        QVERIFY(bytes.endsWith("\r\n8\r\n"));

        Library lib;
        QCOMPARE(parseLibrary(bytes, Version::V5, 600, lib), ReadStatus::Ok);
        for (int g = 1; g <= 6; ++g) QCOMPARE(lib.groups[size_t(g - 1)], gGroupNameStr(g));
        QCOMPARE(Integer(lib.types.size()), gTypesTotal);
        for (Integer i = 1; i <= gTypesTotal; ++i) {
            // The table counts from 1 and the vector from 0, so type i is found at i - 1.
            const TypeRecord& t = lib.types[size_t(i - 1)];
            QCOMPARE(t.name, gTypeNameStr(i));
            QCOMPARE(t.other, gTypeOtherStr(i));
            QCOMPARE(t.cls, gTypeClass(i));
            QCOMPARE(t.beam, gTypeBeam(i));
            QCOMPARE(t.field, gTypeField(i));
            QCOMPARE(t.fc, gTypeFC(i));
            QCOMPARE(t.zoom, gTypeZoomFlag(i));
            QCOMPARE(t.beamWide, gTypeBeamWide(i));
            QCOMPARE(t.fieldWide, gTypeFieldWide(i));
            QCOMPARE(t.fcWide, gTypeFCWide(i));
            QCOMPARE(t.group, gTypeGroup(i));
        }
    }

    // What the reader lets in from a file, however long its lines and in
    // whichever form their bytes come, a save writes back to be read the same.
    void longLinesOfAFileComeBackAsRead_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("kept");
        QTest::newRow("ASCII") << QByteArray(9000, 'a') << 4096;
        // The limit counts characters and not bytes: the 4096 letters kept here take 8192 bytes.
        QTest::newRow("two-byte UTF-8") << QString::fromUtf8("\xC3\xA9").repeated(9000).toUtf8() << 4096;
        QTest::newRow("three-byte UTF-8") << QString::fromUtf8("\xE2\x82\xAC").repeated(9000).toUtf8() << 4096;
        // After the single "a" each letter fills two QChars, starting at an odd position. The
        // limit of 4096 falls inside the one at 4095 and 4096, so that letter is dropped and 4095
        // remain.
        QTest::newRow("four-byte UTF-8, a letter cut in two")
            << (QByteArray("a") + QString::fromUtf8("\xF0\x9F\x98\x80").repeated(3000).toUtf8()) << 4095;
        QTest::newRow("Latin-1") << QByteArray(9000, '\xE9') << 4096;
    }
    void longLinesOfAFileComeBackAsRead()
    {
        QFETCH(QByteArray, line);
        QFETCH(int, kept);
        // For the Latin-1 row this yields replacement characters, which serve as a marker: once
        // the file is built, their bytes are exchanged for the original ones. In the other rows
        // that exchange changes nothing.
        const QString text = QString::fromUtf8(line);
        // The long text stands in the first and the last group and in both kinds of record text,
        // so the reader has to find the next line correctly after each cut.
        QStringList l = head(libtest::kV5, "2", {text, "", "", "", "", text});
        l += record(text, 0, 1, 2, 3, 0, 0, 0, 0, 0, text);
        l += record("short", 0, 1, 2, 3, 0, 0, 0, 0, 0, text);
        QByteArray bytes = crlf(l);
        // The record lines as bytes of their own (Latin-1 is no UTF-8).
        bytes.replace(text.toUtf8(), line);
        Library lib;
        QCOMPARE(parseLibrary(bytes, Version::V5, 600, lib), ReadStatus::Ok);
        commitToTable(lib);
        QCOMPARE(gGroupNameStr(1).size(), qsizetype(kept));
        QCOMPARE(gTypeNameStr(1).size(), qsizetype(kept));
        QCOMPARE(gTypeOtherStr(2).size(), qsizetype(kept));
        // Compares the table as read with the same table after a save and another read: the first
        // read may cut a text, the second must change nothing more.
        QCOMPARE(qs::test::savedAndReadBack(), qs::test::storedTable());
    }

    // A full library whose every text is as long as a library keeps, in
    // letters of three bytes: its file is no larger than a library may be,
    // and it reads back whole.
    void fullLibraryOfLongestTexts()
    {
        const QString longest = QString::fromUtf8("\xE2\x82\xAC").repeated(kMaxTextLength);
        for (int g = 1; g <= 6; ++g) gGroupNameStr(g) = longest;
        // The names end in 1001 to 1600, four digits each, so they differ and still have exactly
        // the greatest length. The numbers have 16 digits and a sign, 17 characters a line.
        for (int i = 1; i <= 600; ++i)
            qs::test::addType(longest.left(kMaxTextLength - 4) + QString::number(1000 + i), 4,
                              -9007199254740991LL, -9007199254740991LL, -9007199254740991LL, true,
                              -9007199254740991LL, -9007199254740991LL, -9007199254740991LL,
                              -9007199254740991LL, longest);
        qsizetype size = 0;
        // Adds up the bytes of the file without building it; the 2 is the CR LF after each line.
        emitTableLines([&](const QString& line) {
            size += line.toUtf8().size() + 2;
            return true;
        });
        // If this failed, a library that the table can hold would be saved as a file over the size
        // limit.
        QVERIFY(size <= kMaxLibraryBytes);
        QCOMPARE(qs::test::savedAndReadBack(), qs::test::storedTable());
    }

    void emptyTableHasElevenLines()
    {
        int lines = 0;
        emitTableLines([&](const QString&) { ++lines; return true; });
        // The header, the group heading, six names, the total heading, the count and the info
        // heading are written even with no types: 1 + 1 + 6 + 1 + 1 + 1.
        QCOMPARE(lines, 11);
    }

    // Taking a library over keeps the entries past its count and refuses,
    // before changing anything, a table that has no room for it.
    void commit()
    {
        for (int i = 1; i <= 5; ++i) qs::test::addType(QString("Old %1").arg(i), 0, 1, 2, 3);
        Library lib;
        lib.groups = {"a", "b", "c", "d", "e", "f"};
        // The values follow the order of the fields in TypeRecord: name, other text, class, beam,
        // field, fc, zoom, the three wide values and group.
        lib.types.push_back({"New", "o", 1, 2, 3, 4, -1, 5, 6, 7, 2});
        commitToTable(lib);
        QCOMPARE(gTypesTotal, Integer(1));
        QCOMPARE(gTypeNameStr(1), QString("New"));
        // The total fell from 5 to 1, but entry 2 still holds its old text; it is the total that
        // marks where the valid entries end.
        QCOMPARE(gTypeNameStr(2), QString("Old 2"));
        QCOMPARE(gGroupNameStr(6), QString("f"));

        // Leaves the table without room for even the one type in lib, so the next call has to
        // refuse.
        QS2::ResizeArrays(0);
        QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, commitToTable(lib));
        // The total from the first commit still stands after the exception.
        QCOMPARE(gTypesTotal, Integer(1));
    }
};

QTEST_GUILESS_MAIN(TstLibraryFormat)
#include "tst_libraryformat.moc"
