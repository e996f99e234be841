/*
 * Holds the shipped basics library to its generator, its reader and the start-up copy. One test
 * fills the global table, saves it into a temporary folder and compares the bytes with the shipped
 * file; the next reads the shipped file into that table and checks the values there; the last
 * copies the resource folder and reads the library from the copy. The tests share the global
 * table, so init resets it before each one.
 */
#include <QtTest>
#include "basicslibrary.h"
#include "library/fileops.h"
#include "library/filetests.h"
#include "library/globals.h"
#include "library/libraryfiles.h"
#include "messages/errorhandler.h"
#include "libraryfixture.h"

using namespace Globals;
using qs::FolderItem;

static const QString kShipped = QStringLiteral(QS_SOURCE_RESOURCES "/Quellspan Libraries/Quellspan Basics Library.qs5");

class TstBasicsLibrary : public QObject {
    Q_OBJECT
private slots:
    void init() { qs::test::resetModel(); }

    // The shipped file is exactly what Save writes for the generator's table
    // (after a change to the table, rebuild it with the basics_library target).
    void shippedFileIsWhatSaveWrites()
    {
        basics::fillBasicsLibrary();
        const QString path = QDir(qs::test::tempDir()).filePath("Quellspan Basics Library.qs5");
        gDataFile = FolderItem(path);
        qs::test::ScriptedSeams seams;
        seams.saveAnswers = {path};
        QS1::SaveFile();
        QVERIFY(qs::reportedFailures().empty());
        QCOMPARE(libtest::readFile(kShipped), libtest::readFile(path));
    }

    void readsBackAsAUsefulLibrary()
    {
        qs::test::ScriptedSeams seams;
        QVERIFY(QS1::FNGetQSLibrary(FolderItem(kShipped)));
        QVERIFY(seams.messages.empty());
        QVERIFY(gTypesTotal >= 30 && gTypesTotal <= 60);
        QCOMPARE(gGroupNameStr(1), QString("Favorites"));
        QCOMPARE(gGroupNameStr(3), QString("Video & Film"));
        QCOMPARE(gGroupNameStr(6), QString("Other"));

        QSet<QString> names;
        int perClass[5] = {};
        // Groups are numbered 1 to 6, so slot 0 stays unused.
        int perGroup[7] = {};
        for (Integer i = 1; i <= gTypesTotal; ++i) {
            const QString n = gTypeNameStr(i);
            // Case folding makes two names that differ only in case count as duplicates.
            QVERIFY2(!names.contains(n.toCaseFolded()), qPrintable(n));
            names.insert(n.toCaseFolded());
            // The class has to pass before it indexes perClass, which has five slots; a failed
            // QVERIFY leaves the test at this point.
            QVERIFY(isValidClass(gTypeClass(i)));
            ++perClass[gTypeClass(i)];
            QVERIFY2(!gTypeOtherStr(i).isEmpty(), qPrintable(n));
            QVERIFY2(gTypeBeam(i) > 0 && gTypeBeam(i) < gTypeField(i), qPrintable(n));
            QVERIFY2(gTypeFC(i) > 0, qPrintable(n));
            // 0x7E is bits 1 to 6, one bit per group, so a type must be in at least one group and
            // may carry no other bit. A type in groups 1 and 3 holds 2 + 8 = 10.
            QVERIFY2(gTypeGroup(i) > 0 && (gTypeGroup(i) & ~Integer(0x7E)) == 0, qPrintable(n));
            for (int g = 1; g <= 6; ++g)
                if (gTypeGroup(i) & (Integer(1) << g)) ++perGroup[g];
            if (gTypeZoomFlag(i) == kTrue) {
                // Narrow end first: wider and dimmer at the wide end.
                QVERIFY2(gTypeFieldWide(i) > gTypeField(i) && gTypeBeamWide(i) < gTypeFieldWide(i), qPrintable(n));
                QVERIFY2(gTypeFCWide(i) > 0 && gTypeFCWide(i) < gTypeFC(i), qPrintable(n));
            } else {
                QCOMPARE(gTypeZoomFlag(i), kFalse);
                QVERIFY(gTypeBeamWide(i) == 0 && gTypeFieldWide(i) == 0 && gTypeFCWide(i) == 0);
            }
        }
        for (int c = 0; c < 5; ++c) QVERIFY2(perClass[c] > 0, qPrintable(className(c)));
        for (int g = 1; g <= 6; ++g) QVERIFY2(perGroup[g] >= 2, qPrintable(gGroupNameStr(g)));
        // The division is between integers: with 30 types the limit is 10, so at most 9 may be in
        // group 1.
        QVERIFY(perGroup[1] < gTypesTotal / 3); // favourites are a short list
    }

    // Start-up's case: the library folder copied from the resources into the
    // program's own folder holds the basics library, ready to read.
    void copiedLikeStartUp()
    {
        const QString appData = qs::test::tempDir();
        // The folder itself is created inside the destination, not just its contents, so the path
        // of the copy names it again.
        QS2::CopyFileOrFolderInto(FolderItem(QS_SOURCE_RESOURCES "/Quellspan Libraries"), FolderItem(appData), false);
        const FolderItem copy(appData + "/Quellspan Libraries/Quellspan Basics Library.qs5");
        QVERIFY(QS2::FNDoesFileExist(copy));
        QCOMPARE(libtest::readFile(copy.path()), libtest::readFile(kShipped));
        QVERIFY(QS1::FNGetQSLibrary(copy));
        QVERIFY(qs::reportedFailures().empty());
    }
};

QTEST_GUILESS_MAIN(TstBasicsLibrary)
#include "tst_basicslibrary.moc"
