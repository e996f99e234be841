#include <QtTest>
#include <QDir>
#include <QFile>
#include "library/globals.h"
#include "platform/folders.h"
#include "shell/prefs.h"
#include "support/filefixture.h"
#include "support/testsupport.h"
#include "updates/updatesettings.h"

using namespace Globals;
using VersionChecking::gLastUpdateCheckDate;
using VersionChecking::gMessageStamps;
using VersionChecking::gUpdateFrequency;

namespace {
// What group names 1 to 6 hold when the file gives none, in slot order. A row whose file stops
// inside the names expects its own first names followed by the tail of this list.
const QStringList kDefaultNames = {"Favorites", "Stock", "Video & Film", "Domestic", "Overseas", "Other"};

// Copies the stamps into a list that QCOMPARE can print. ubound() is the highest index, not a
// count, so the loop includes it; an array without stamps has -1 there and gives an empty list.
QStringList stamps()
{
    QStringList out;
    for (Integer i = 0; i <= gMessageStamps.ubound(); ++i) out << gMessageStamps(i);
    return out;
}
// Group names are counted from 1, so slot 0 is left out and the list's entry 0 is group 1.
QStringList groupNames()
{
    QStringList out;
    for (Integer k = 1; k <= 6; ++k) out << gGroupNameStr(k);
    return out;
}
// Replaces the file's content. It opens without the Text flag, so the bytes reach the disk
// unaltered on every platform, which the CR and CR LF rows depend on. The QFile closes at the end
// of the scope, so the data is complete before a test calls the reader.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
// Returns the raw bytes, line ends included. A file that can't be opened gives the same empty
// result as an empty file, so callers compare against content that isn't empty.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

class TstPrefs : public QObject {
    Q_OBJECT
    QString prefsDir;
    // Follows prefsDir, which init() sets. A test that points the preferences folder elsewhere has
    // to build its own path, since this one doesn't move with it.
    QString prefsPath() const { return prefsDir + "/" + qs::shell::prefsFileName(); }

private slots:
    // QtTest runs this before every test function and before every data row. The values under test
    // are globals, so without the resets one row's result would show up in the next. Pointing the
    // preferences folder at a temporary one keeps the tests away from the user's own file.
    void init()
    {
        qs::test::resetModel();
        VersionChecking::resetToInitialValues();
        qs::shell::resetPrefsState();
        qs::shell::setPreferenceDefaults();
        prefsDir = qs::test::tempDir();
        qs::folders::setPreferences(prefsDir);
    }
    void cleanupTestCase() { qs::folders::resetAll(); }

    void reads_data()
    {
        QTest::addColumn<bool>("present");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QList<Integer>>("numbers");   // beam, picky, metric, view, last check, frequency
        QTest::addColumn<QStringList>("texts");        // e-mail, phone
        QTest::addColumn<QStringList>("stampList");
        QTest::addColumn<QStringList>("names");

        // The numbers when no line is read, in the column order given above: only the tolerance,
        // the last check and the frequency differ from 0.
        const QList<Integer> defaults = {0, 20, 0, 0, 1, 2};
        const QStringList noTexts = {"", ""};
        // The first eight lines, all valid and all different from the defaults, so a line that is
        // skipped shows. Rows append the stamp index and what follows. The filter 130 is the bits
        // 128 and 2.
        const QByteArray eight = "-1\n35\n-1\n130\nhelp@example.org\n555-0100\n20261201\n1\n";

        QTest::newRow("missing file") << false << QByteArray() << defaults << noTexts << QStringList() << kDefaultNames;
        QTest::newRow("empty file") << true << QByteArray() << defaults << noTexts << QStringList() << kDefaultNames;
        // A file may stop after any line; what it doesn't reach keeps its default, here all but
        // the first number.
        QTest::newRow("ends after line 1") << true << QByteArray("-1\n") << QList<Integer>{-1, 20, 0, 0, 1, 2}
                                           << noTexts << QStringList() << kDefaultNames;
        QTest::newRow("ends after line 4") << true << QByteArray("-1\n35\n-1\n130\n")
                                           << QList<Integer>{-1, 35, -1, 130, 1, 2} << noTexts << QStringList()
                                           << kDefaultNames;
        QTest::newRow("ends after line 5") << true << QByteArray("-1\n35\n-1\n130\nhelp@example.org\n")
                                           << QList<Integer>{-1, 35, -1, 130, 0, 0}
                                           << QStringList{"help@example.org", ""} << QStringList() << kDefaultNames;
        QTest::newRow("ends after line 8") << true << eight << QList<Integer>{-1, 35, -1, 130, 20261201, 1}
                                           << QStringList{"help@example.org", "555-0100"} << QStringList()
                                           << kDefaultNames;
        // The ninth line is the highest stamp index, so -1 means no stamps and the names follow at
        // once.
        QTest::newRow("no stamps, all names")
            << true << eight + "-1\nA\nB\nC\nD\nE\nF\n" << QList<Integer>{-1, 35, -1, 130, 20261201, 1}
            << QStringList{"help@example.org", "555-0100"} << QStringList() << QStringList{"A", "B", "C", "D", "E", "F"};
        // Index 2 stands for three stamps, 0 to 2; the names start on the fourth line after it.
        QTest::newRow("three stamps") << true << eight + "2\ns0\ns1\ns2\nA\nB\nC\nD\nE\nF\n"
                                      << QList<Integer>{-1, 35, -1, 130, 20261201, 1}
                                      << QStringList{"help@example.org", "555-0100"} << QStringList{"s0", "s1", "s2"}
                                      << QStringList{"A", "B", "C", "D", "E", "F"};
        // Index 4 asks for five stamps but two lines are left. The array ends up with those two,
        // not padded with empty ones, and no line remains for the names.
        QTest::newRow("count beyond the stamps") << true << eight + "4\ns0\ns1\n"
                                                 << QList<Integer>{-1, 35, -1, 130, 20261201, 1}
                                                 << QStringList{"help@example.org", "555-0100"}
                                                 << QStringList{"s0", "s1"} << kDefaultNames;
        // An empty line that is really in the file counts as a stamp, unlike the end of the file,
        // so the list has two entries here.
        QTest::newRow("count beyond the stamps, an empty last stamp")
            << true << eight + "4\ns0\n\n" << QList<Integer>{-1, 35, -1, 130, 20261201, 1}
            << QStringList{"help@example.org", "555-0100"} << QStringList{"s0", ""} << kDefaultNames;
        // Values outside the program's ranges: the tolerance into the
        // slider's, the filter to the known group bits.
        QTest::newRow("negative tolerance") << true << QByteArray("0\n-5\n0\n0\n")
                                            << QList<Integer>{0, 0, 0, 0, 1, 2} << noTexts << QStringList()
                                            << kDefaultNames;
        QTest::newRow("tolerance above the slider") << true << QByteArray("0\n250\n0\n0\n")
                                                    << QList<Integer>{0, 100, 0, 0, 1, 2} << noTexts
                                                    << QStringList() << kDefaultNames;
        // 769 is 512 + 256 + 1, none of them a group bit, so the filter becomes 0 and not some
        // nearby value.
        QTest::newRow("filter with unknown bits") << true << QByteArray("0\n20\n0\n769\n")
                                                  << QList<Integer>{0, 20, 0, 0, 1, 2} << noTexts << QStringList()
                                                  << kDefaultNames;
        // The lowest eight bits of -126 are 130 (256 - 126), that is 128 and 2. The higher bits,
        // all set in a negative number, are dropped.
        QTest::newRow("filter with known and unknown bits") << true << QByteArray("0\n20\n0\n-126\n")
                                                            << QList<Integer>{0, 20, 0, 130, 1, 2} << noTexts
                                                            << QStringList() << kDefaultNames;
        // Any unit setting but metres is feet.
        for (const char* metric : {"1", "-2", "2", "9223372036854775807", "-2.9"})
            QTest::newRow(QByteArray("unit setting ") + metric)
                << true << QByteArray("0\n20\n") + metric + "\n0\n" << QList<Integer>{0, 20, 0, 0, 1, 2} << noTexts
                << QStringList() << kDefaultNames;
        QTest::newRow("count below -1") << true << eight + "-7\nA\nB\n" << QList<Integer>{-1, 35, -1, 130, 20261201, 1}
                                        << QStringList{"help@example.org", "555-0100"} << QStringList()
                                        << QStringList{"A", "B", "Video & Film", "Domestic", "Overseas", "Other"};
        QTest::newRow("ends after third name") << true << eight + "-1\nA\nB\nC\n"
                                               << QList<Integer>{-1, 35, -1, 130, 20261201, 1}
                                               << QStringList{"help@example.org", "555-0100"} << QStringList()
                                               << QStringList{"A", "B", "C", "Domestic", "Overseas", "Other"};
        // A number is read from the start of the line as far as it goes: "abc" gives 0, "20%"
        // gives 20, and leading spaces are skipped. Fractions are cut toward zero, so -1.9 becomes
        // -1 and still means metres, while -2.9 above becomes -2 and means feet.
        QTest::newRow("bad numbers") << true << QByteArray("abc\n20%\n-1.9\n  12 groups\n") << QList<Integer>{0, 20, -1, 12, 1, 2}
                                     << noTexts << QStringList() << kDefaultNames;
        // The last line counts even without a line end, so 35 is read.
        QTest::newRow("no line end at the end") << true << QByteArray("-1\n35") << QList<Integer>{-1, 35, 0, 0, 1, 2}
                                                << noTexts << QStringList() << kDefaultNames;
        // CR LF must be one line end. Taken as two, it would add an empty line after each value
        // and shift everything below. The phone line is empty on purpose, to show that a real
        // empty line still keeps its place.
        QTest::newRow("CR LF line ends")
            << true << QByteArray("-1\r\n35\r\n-1\r\n130\r\nmail\r\n\r\n20261201\r\n1\r\n0\r\ns0\r\nA\r\nB\r\n")
            << QList<Integer>{-1, 35, -1, 130, 20261201, 1} << QStringList{"mail", ""} << QStringList{"s0"}
            << QStringList{"A", "B", "Video & Film", "Domestic", "Overseas", "Other"};
        QTest::newRow("CR line ends")
            << true << QByteArray("-1\r35\r-1\r130\rmail\r\r20261201\r1\r0\rs0\rA\rB\r")
            << QList<Integer>{-1, 35, -1, 130, 20261201, 1} << QStringList{"mail", ""} << QStringList{"s0"}
            << QStringList{"A", "B", "Video & Film", "Domestic", "Overseas", "Other"};
        // A group name reaches the library: no longer than a library keeps.
        QTest::newRow("a name longer than a library keeps")
            << true << eight + "-1\n" + QByteArray(5000, 'g') + "\n" + QString::fromUtf8("\xE2\x82\xAC").repeated(5000).toUtf8()
            << QList<Integer>{-1, 35, -1, 130, 20261201, 1} << QStringList{"help@example.org", "555-0100"}
            << QStringList()
            << QStringList{QString(4096, 'g'), QString::fromUtf8("\xE2\x82\xAC").repeated(4096), "Video & Film",
                           "Domestic", "Overseas", "Other"};
        // The bytes are decoded as UTF-8, so the two bytes of the ü become one character.
        QTest::newRow("UTF-8 names") << true << eight + "-1\nFavoriten\nBühne\n"
                                     << QList<Integer>{-1, 35, -1, 130, 20261201, 1}
                                     << QStringList{"help@example.org", "555-0100"} << QStringList()
                                     << QStringList{"Favoriten", "Bühne", "Video & Film", "Domestic", "Overseas", "Other"};
    }
    // Runs one row: writes the file if the row has one, reads it and compares all globals. Running
    // out of lines, or having no file, is a normal read and must not set the failure flag, since
    // that would block later saves. No row holds a library reference, so none may appear.
    void reads()
    {
        QFETCH(bool, present);
        QFETCH(QByteArray, content);
        QFETCH(QList<Integer>, numbers);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, stampList);
        QFETCH(QStringList, names);
        if (present) writeFile(prefsPath(), content);
        QS2::GetPrefsWin();
        QCOMPARE((QList<Integer>{gUseBeamAngles, gPicky, gUseMetric, gViewGroups, gLastUpdateCheckDate, gUpdateFrequency}),
                 numbers);
        QCOMPARE((QStringList{gEmailStr, gPhoneStr}), texts);
        QCOMPARE(stamps(), stampList);
        QCOMPARE(groupNames(), names);
        QVERIFY(gLastFileUsed.isNone());
        QVERIFY(!qs::shell::prefsReadFailed());
    }

    // A large file whose count asks for far more stamps than it has lines:
    // the stamps are the lines it holds, and the save writes back no more.
    void largeFileWithAHugeStampCount()
    {
        // The index is the largest 64-bit signed number, so adding 1 to get a count would
        // overflow, and reserving that many entries can't work. Three lines follow, which gives a
        // highest index of 2.
        QByteArray content = "0\n20\n0\n0\n\n\n1\n2\n9223372036854775807\n";
        content += "s0\ns1\n";
        content += QByteArray(8 * 1024 * 1024, 'x'); // one long last line, no line end
        writeFile(prefsPath(), content);
        QS2::GetPrefsWin();
        QCOMPARE(gMessageStamps.ubound(), Integer(2));
        QCOMPARE(gMessageStamps(1), QString("s1"));
        QCOMPARE(gMessageStamps(2).size(), 8 * 1024 * 1024);
        QCOMPARE(groupNames(), kDefaultNames);
        QS2::SavePrefs();
        const QByteArray saved = readFile(prefsPath());
        // The save adds the six default names, well under 200 bytes, and shortens the index to
        // "2". Writing the requested number of stamps would go far past this limit.
        QVERIFY(saved.size() < content.size() + 200);
        QVERIFY(saved.contains("\n2\ns0\ns1\nxxx"));
    }

    // More stamps than are kept: the newest stay, and the lines after the
    // stamps are still read as what they are.
    void manyStampsKeepTheLinesInStep()
    {
        // Index 1000 means 1001 stamps, s0 to s1000. With 1000 kept, s0 drops out and s1 moves to
        // index 0. The reader must still consume all 1001 lines, or G1 would be taken from a
        // stamp.
        QByteArray content = "0\n20\n0\n0\n\n\n1\n2\n1000\n";
        for (int k = 0; k <= 1000; ++k) content += "s" + QByteArray::number(k) + "\n";
        content += "G1\nG2\nG3\nG4\nG5\nG6\n";
        writeFile(prefsPath(), content);
        QS2::GetPrefsWin();
        QCOMPARE(gMessageStamps.ubound(), Integer(999));
        QCOMPARE(gMessageStamps(0), QString("s1"));
        QCOMPARE(gMessageStamps(999), QString("s1000"));
        QCOMPARE(groupNames(), (QStringList{"G1", "G2", "G3", "G4", "G5", "G6"}));
    }

    // The same huge index with a single line after it. The upper limit is loose: it checks that
    // the array stays small, not its exact size.
    void hugeStampCountIsBounded()
    {
        writeFile(prefsPath(), "0\n20\n0\n0\n\n\n1\n2\n9223372036854775807\nonly\n");
        QS2::GetPrefsWin();
        QVERIFY(gMessageStamps.ubound() >= 0);
        QVERIFY(gMessageStamps.ubound() < 100000);
        QCOMPARE(gMessageStamps(0), QString("only"));
        QCOMPARE(groupNames(), kDefaultNames);
    }

    void libraryReference_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("existing file") << "existing";
        QTest::newRow("empty line keeps the earlier value") << "empty";
        QTest::newRow("deleted file") << "deleted";
        QTest::newRow("not base64") << "garbage";
        QTest::newRow("relative path") << "relative";
    }
    // The reference is the sixteenth line here, the base64 form of the library's UTF-8 path. An
    // empty line leaves gLastFileUsed as it was, while a line that leads to no usable file clears
    // it, even though an earlier value was set.
    void libraryReference()
    {
        QFETCH(QString, kind);
        const QString lib = qs::test::tempDir() + "/Stage Lib.qs5";
        writeFile(lib, "x");
        const qs::FolderItem earlier(qs::test::tempDir() + "/earlier.qs5");
        gLastFileUsed = earlier;
        QByteArray ref;
        if (kind == "existing" || kind == "deleted") ref = lib.toUtf8().toBase64();
        if (kind == "garbage") ref = "!!not*base64!!";
        if (kind == "relative") ref = QByteArray("Stage Lib.qs5").toBase64();
        if (kind == "deleted") QFile::remove(lib);
        writeFile(prefsPath(), "0\n20\n0\n0\n\n\n1\n2\n-1\nA\nB\nC\nD\nE\nF\n" + ref + "\n");
        QS2::GetPrefsWin();
        if (kind == "existing") QCOMPARE(gLastFileUsed.path(), lib);
        else if (kind == "empty") QCOMPARE(gLastFileUsed, earlier);
        else QVERIFY(gLastFileUsed.isNone());
    }

    // Uses values that a line-based format could easily lose: an empty stamp between two others,
    // an empty name, a name with spaces at both ends and text beyond ASCII. Saving also makes the
    // open library the last one used.
    void writeThenReadGivesEveryValueBack()
    {
        const QString lib = qs::test::tempDir() + "/Ünïcode Library.qs5";
        writeFile(lib, "x");
        gUseBeamAngles = -1; gPicky = 73; gUseMetric = -1; gViewGroups = 130;
        gEmailStr = "support@example.org"; gPhoneStr = "+1 555 0100";
        gLastUpdateCheckDate = 20260719; gUpdateFrequency = 3;
        gMessageStamps.redim(2);
        gMessageStamps(0) = "first"; gMessageStamps(1) = ""; gMessageStamps(2) = "third";
        const QStringList names = {"One", "Two & Three", " padded ", "", "Ünïcode", "Six"};
        for (Integer k = 1; k <= 6; ++k) gGroupNameStr(k) = names[int(k - 1)];
        gDataFile = qs::FolderItem(lib);
        QS2::SavePrefs();
        QCOMPARE(gLastFileUsed, gDataFile);

        // Puts the starting values back between save and read. Otherwise the globals would still
        // hold what was set above, and the comparisons would pass even if nothing was read.
        qs::test::resetModel();
        VersionChecking::resetToInitialValues();
        qs::shell::setPreferenceDefaults();
        QS2::GetPrefsWin();
        QCOMPARE((QList<Integer>{gUseBeamAngles, gPicky, gUseMetric, gViewGroups, gLastUpdateCheckDate, gUpdateFrequency}),
                 (QList<Integer>{-1, 73, -1, 130, 20260719, 3}));
        QCOMPARE(gEmailStr, QString("support@example.org"));
        QCOMPARE(gPhoneStr, QString("+1 555 0100"));
        QCOMPARE(stamps(), (QStringList{"first", "", "third"}));
        QCOMPARE(groupNames(), names);
        QCOMPARE(gLastFileUsed.path(), lib);
    }

    void writtenLayout_data()
    {
        QTest::addColumn<QString>("library");   // open, earlier, gone, none
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("reference");
        QTest::newRow("library open") << "open" << 16 << true;
        QTest::newRow("earlier library still there") << "earlier" << 16 << true;
        QTest::newRow("earlier library gone") << "gone" << 15 << false;
        QTest::newRow("no library") << "none" << 15 << false;
    }
    // With the defaults there are 8 fixed lines, the index -1 and 6 names, 15 in all; the
    // reference makes 16. An open library or an existing earlier one is written, but one whose
    // file is gone gets no line at all.
    void writtenLayout()
    {
        QFETCH(QString, library);
        QFETCH(int, lines);
        QFETCH(bool, reference);
        const QString lib = qs::test::tempDir() + "/lib.qs5";
        writeFile(lib, "x");
        if (library == "open") gDataFile = qs::FolderItem(lib);
        if (library == "earlier" || library == "gone") gLastFileUsed = qs::FolderItem(lib);
        if (library == "gone") QFile::remove(lib);
        QS2::SavePrefs();
        const QByteArray bytes = readFile(prefsPath());
        QVERIFY(bytes.endsWith('\n'));
        QVERIFY(!bytes.contains('\r'));
        const QList<QByteArray> got = bytes.split('\n');
        // The text ends with a line end, so split() yields one empty piece after it, which is not
        // counted.
        QCOMPARE(got.size() - 1, lines);
        QCOMPARE(got.mid(0, 15), (QList<QByteArray>{"0", "20", "0", "0", "", "", "1", "2", "-1", "Favorites", "Stock",
                                                    "Video & Film", "Domestic", "Overseas", "Other"}));
        if (reference) QCOMPARE(got[15], lib.toUtf8().toBase64());
    }

    // A line break inside a value would push all later lines out of place when read back. CR LF
    // turns into one space, not two, as "a b" shows. With one stamp the file has 15 + 1 lines: the
    // stamp is at index 9 and the names at 10 to 15.
    void lineBreaksInTextsBecomeSpaces()
    {
        gEmailStr = "a\r\nb";
        gPhoneStr = "line\rbreak";
        gMessageStamps.redim(0);
        gMessageStamps(0) = "st\namp";
        gGroupNameStr(1) = "Two\nLines";
        QS2::SavePrefs();
        const QList<QByteArray> got = readFile(prefsPath()).split('\n');
        QCOMPARE(got.size() - 1, 16);
        QCOMPARE(got[4], QByteArray("a b"));
        QCOMPARE(got[5], QByteArray("line break"));
        QCOMPARE(got[9], QByteArray("st amp"));
        QCOMPARE(got[10], QByteArray("Two Lines"));
        QCOMPARE(got[15], QByteArray("Other"));
    }

    // Two folder levels are absent, so the save has to create the whole path and not just the last
    // folder.
    void missingPreferencesFolderIsCreated()
    {
        const QString nested = qs::test::tempDir() + "/fresh/.config";
        qs::folders::setPreferences(nested);
        QS2::SavePrefs();
        QVERIFY(QFile::exists(nested + "/" + qs::shell::prefsFileName()));
    }

    void unwritablePlaceWritesNothing()
    {
        // A folder path whose parent is a plain file can never be created.
        const QString blocker = qs::test::tempDir() + "/plain";
        writeFile(blocker, "x");
        qs::folders::setPreferences(blocker + "/config");
        QS2::SavePrefs();
        QVERIFY(gPrefFS.isNone());
        QVERIFY(!QFile::exists(blocker + "/config"));
    }

    // The disk is full when the file is written, or fills part-way through
    // it: the earlier file stays byte for byte, nothing is left beside it,
    // and a later save with room again goes through.
    void writeThatFallsShortKeepsTheEarlierFile_data()
    {
        QTest::addColumn<int>("room"); // bytes a file may still take
        QTest::newRow("with a write that falls short") << 0;
        QTest::newRow("with a write that falls short part-way") << 10;
    }
    void writeThatFallsShortKeepsTheEarlierFile()
    {
        QFETCH(int, room);
        const QByteArray earlier = "-1\n35\n-1\n130\nmail\nphone\n40\n1\n0\ns0\nA\nB\nC\nD\nE\nF\n";
        writeFile(prefsPath(), earlier);
        QS2::GetPrefsWin();
        QCOMPARE(gPicky, Integer(35));
        gPicky = 55;
        {
            qs::test::FileSizeLimit cap{rlim_t(room)};
            QS2::SavePrefs();
        }
        QCOMPARE(readFile(prefsPath()), earlier);
        QCOMPARE(qs::test::entriesOf(prefsDir), QStringList{qs::shell::prefsFileName()});
        QS2::SavePrefs();
        QCOMPARE(readFile(prefsPath()).split('\n').value(1), QByteArray("55"));
    }

    // The reader throws partway, so the globals hold a mix of file values and defaults. Saving
    // those would destroy the user's settings, so the failure is remembered and the save leaves
    // the file byte for byte as it was.
    void failedReadIsNotOverwritten()
    {
        const QByteArray original = "-1\n35\n-1\n130\nmail\nphone\n40\n1\n-1\nA\nB\nC\nD\nE\nF\n";
        writeFile(prefsPath(), original);
        // A model whose group names have no room makes the reader fail midway.
        gGroupNameStr.redim(2);
        QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, QS2::GetPrefsWin());
        QVERIFY(qs::shell::prefsReadFailed());
        // Gives the save its six names again, so that it is the failed read that holds it back and
        // not the short array.
        gGroupNameStr.redim(6);
        QS2::SavePrefs();
        QCOMPARE(readFile(prefsPath()), original);
    }

    // Here the reader doesn't throw: it keeps the defaults, such as the tolerance 20, and sets the
    // same flag. The flag therefore has to be checked even when GetPrefsWin returns normally.
    void unopenableFileIsNotOverwritten()
    {
        // A folder where the file should be exists and is not empty, but does
        // not open as a file.
        QVERIFY(QDir().mkpath(prefsPath()));
        writeFile(prefsPath() + "/inside", "x");
        QS2::GetPrefsWin();
        QCOMPARE(gPicky, Integer(20));
        QVERIFY(qs::shell::prefsReadFailed());
        QS2::SavePrefs();
        QVERIFY(QFileInfo(prefsPath()).isDir());
    }
};

QTEST_MAIN(TstPrefs)
#include "tst_prefs.moc"
