#include <QtTest>
#include "library/globals.h"
#include "library/libraryfiles.h"
#include "messages/errorhandler.h"
#include "platform/cursor.h"
#include "libraryfixture.h"

using namespace Globals;
using libtest::crlf;
using libtest::head;
using libtest::record;
using qs::FolderItem;
using qs::MessageSpec;

class TstLibraryMerge : public QObject {
    Q_OBJECT
    std::unique_ptr<libtest::MainWindow> win;
    QString dir;

    FolderItem file(const QStringList& lines, const QString& name = "Other.qs5")
    {
        return FolderItem(libtest::writeFile(dir, name, crlf(lines)));
    }
    QStringList names() const
    {
        QStringList n;
        for (Integer i = 1; i <= gTypesTotal; ++i) n << gTypeNameStr(i);
        return n;
    }

private slots:
    void initTestCase() { win = std::make_unique<libtest::MainWindow>(); }
    void cleanupTestCase() { win.reset(); }
    void init()
    {
        qs::test::resetModel();
        win->freshen();
        dir = qs::test::tempDir();
        for (int g = 1; g <= 6; ++g) gGroupNameStr(g) = QString("Mine %1").arg(g);
        qs::test::addType("Bravo", 1, 10, 20, 300, false, 0, 0, 0, 2, "b");
        qs::test::addType("Alpha", 0, 11, 21, 400, false, 0, 0, 0, 4, "a");
        qs::test::addType("Charlie", 2, 12, 22, 500, false, 0, 0, 0, 8, "c");
    }

    void updatesAndAppends()
    {
        QStringList l = head(libtest::kV5, "2", {"Theirs", "", "", "", "", ""});
        l += record("BRAVO", 3, 7, 9, 111, -1, 15, 30, 55, 64, "theirs");
        l += record("Delta", 0, 5, 6, 7);
        qs::test::ScriptedSeams seams;
        QS1::MergeFile(file(l));
        QCOMPARE(names(), (QStringList{"Alpha", "Delta", "Charlie", "Bravo"})); // by class, then name
        QCOMPARE(gTypeClass(4), Integer(3));
        QCOMPARE(gTypeOtherStr(4), QString("theirs"));
        QCOMPARE(gTypeZoomFlag(4), Integer(-1));
        QCOMPARE(gTypeFCWide(4), Integer(55));
        QCOMPARE(gTypeGroup(4), Integer(64));
        QCOMPARE(gGroupNameStr(1), QString("Mine 1"));
        QCOMPARE(seams.messageTexts(), QStringList{"Merge is complete"});
        QCOMPARE(seams.messages[0].icon, int(MessageSpec::NoIcon));
        QVERIFY(gDirty);
        QVERIFY(gMainWnd->isWindowModified());
        QVERIFY(!qs::appCursor().has_value());
        QVERIFY(gDataFile.isNone());
    }

    void nameTwiceInTheFileAndInTheTable()
    {
        qs::test::addType("alpha", 4, 1, 1, 1); // a second Alpha, at index 4
        QStringList l = head(libtest::kV5, "3");
        l += record("Echo", 1, 1, 1, 1);
        l += record("echo", 1, 2, 2, 2);
        l += record("ALPHA", 0, 9, 9, 9);
        qs::test::ScriptedSeams seams;
        QS1::MergeFile(file(l));
        QCOMPARE(names(), (QStringList{"Alpha", "Bravo", "Echo", "Charlie", "alpha"}));
        QCOMPARE(gTypeFC(1), Integer(9)); // the lower index took the record
        QCOMPARE(gTypeFC(5), Integer(1));
        QCOMPARE(gTypeFC(3), Integer(2)); // the second Echo overwrote the first
    }

    void ownFileAppendsNothing()
    {
        const QString path = QDir(dir).filePath("Mine.qs5");
        gDataFile = FolderItem(path);
        qs::test::ScriptedSeams seams;
        seams.saveAnswers = {path};
        QS1::SaveFile();
        QVERIFY(!gDirty);
        QS1::MergeFile(FolderItem(path));
        QCOMPARE(gTypesTotal, Integer(3));
        QVERIFY(gDirty);
    }

    // Types that find no room are dropped, and the user is told how many
    // before the merge is said to be complete.
    void fullTableDropsTheRest_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<QStringList>("records");
        QTest::addColumn<QStringList>("added");
        QTest::addColumn<QStringList>("messages");
        auto recs = [](const QStringList& names) {
            QStringList l;
            for (const QString& n : names) l += record(n, 0, 1, 1, 99);
            return l;
        };
        const QString complete = "Merge is complete";
        auto sorry = [](const QString& what) {
            return "Sorry!\r\n\r\n" + what + ": a library holds at most 600 types.";
        };
        QStringList ten;
        for (int k = 1; k <= 10; ++k) ten << QString("New %1").arg(k);
        QTest::newRow("one place left, two new types") << 599 << recs({"New 1", "New 2", "Alpha"})
                                                       << QStringList{"New 1"}
                                                       << QStringList{sorry("1 instrument type was not added"), complete};
        QTest::newRow("full, ten new types") << 600 << recs(ten) << QStringList{}
                                             << QStringList{sorry("10 instrument types were not added"), complete};
        QTest::newRow("full, a new name twice is one type")
            << 600 << recs({"New 1", "NEW 1", "New 2"}) << QStringList{}
            << QStringList{sorry("2 instrument types were not added"), complete};
        QTest::newRow("full, only types it has") << 600 << recs({"Alpha", "Bravo"}) << QStringList{}
                                                 << QStringList{complete};
        QTest::newRow("room for all") << 598 << recs({"New 1", "New 2", "Alpha"}) << QStringList{"New 1", "New 2"}
                                      << QStringList{complete};
    }
    void fullTableDropsTheRest()
    {
        QFETCH(int, before);
        QFETCH(QStringList, records);
        QFETCH(QStringList, added);
        QFETCH(QStringList, messages);
        const QStringList had = names();
        while (gTypesTotal < before) qs::test::addType(QString("Filler %1").arg(gTypesTotal), 4, 1, 1, 1);
        qs::test::ScriptedSeams seams;
        QS1::MergeFile(file(head(libtest::kV5, QString::number(records.size() / 11)) + records));
        QCOMPARE(gTypesTotal, Integer(before + added.size()));
        for (int r = 0; r < records.size(); r += 11) {
            const QString& name = records[r];
            const bool there = added.contains(name) || had.contains(name);
            QCOMPARE(names().contains(name, Qt::CaseInsensitive), there);
            // A type the library has still takes the file's values.
            if (had.contains(name)) QCOMPARE(gTypeFC(names().indexOf(name) + 1), Integer(99));
        }
        QCOMPARE(seams.messageTexts(), messages);
        if (messages.size() == 2) QCOMPARE(seams.messages[0].icon, int(MessageSpec::Caution));
        QCOMPARE(seams.messages.back().icon, int(MessageSpec::NoIcon));
    }

    // Nothing stored: the unsaved-changes state of before stays.
    void nothingStored_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("sorted");
        QStringList noGroups = head(libtest::kV5, "1") + record("Zulu", 0, 1, 1, 1);
        noGroups[1] = "Groups";
        QStringList noTotal = head(libtest::kV5, "1") + record("Zulu", 0, 1, 1, 1);
        noTotal[8] = "Total Instruments: ";
        QStringList noInfo = head(libtest::kV5, "1") + record("Zulu", 0, 1, 1, 1);
        noInfo[10] = "Instrument";
        const QString damaged = "Sorry! Other.qs5 is damaged.";
        QTest::newRow("count 0") << head(libtest::kV5, "0") << QStringList{"Merge is complete"} << true;
        // A type beyond the count is not merged, and the user is told.
        const QString moreThanNone = "Sorry! Other.qs5 is damaged: it holds more than the 0 instrument types it announces.";
        QTest::newRow("count 0 before a type") << head(libtest::kV5, "0") + record("Zulu", 0, 1, 1, 1)
                                               << QStringList{moreThanNone, "Merge is complete"} << true;
        QTest::newRow("count of letters before a type") << head(libtest::kV5, "one") + record("Zulu", 0, 1, 1, 1)
                                                        << QStringList{moreThanNone, "Merge is complete"} << true;
        QTest::newRow("negative count") << head(libtest::kV5, "-4") + record("Zulu", 0, 1, 1, 1)
                                        << QStringList{damaged, "Merge is complete"} << true;
        QTest::newRow("no group names line") << noGroups << QStringList{damaged, "Merge is complete"} << true;
        QTest::newRow("no total line") << noTotal << QStringList{damaged, "Merge is complete"} << true;
        QTest::newRow("no info line") << noInfo << QStringList{damaged, "Merge is complete"} << true;
        QTest::newRow("ends right after the info line")
            << head(libtest::kV5, "3")
            << QStringList{"Sorry! Other.qs5 is damaged: it ends after 0 of its 3 instrument types.", "Merge is complete"}
            << true;
        QTest::newRow("ends inside the only record")
            << head(libtest::kV5, "1") + record("Zulu", 0, 1, 1, 1).mid(0, 7)
            << QStringList{"Sorry! Other.qs5 is damaged: it ends after 0 of its 1 instrument type.", "Merge is complete"}
            << true;
        // Far larger than any real library: refused before it is read whole.
        QTest::newRow("larger than any real library")
            << head(libtest::kV5, "1") + record(QString(17 * 1024 * 1024, QChar('Z')), 0, 1, 1, 1)
            << QStringList{damaged, "Merge is complete"} << true;
        QStringList badHeader = head(QString(libtest::kV5) + " ", "1") + record("Zulu", 0, 1, 1, 1);
        QTest::newRow("incompatible") << badHeader << QStringList{"Sorry!\r\n\r\nLibrary file is incompatible."}
                                      << false;
    }
    void nothingStored()
    {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, messages);
        QFETCH(bool, sorted);
        for (bool dirty : {false, true}) {
            init();
            gDirty = dirty;
            win->w->setWindowModified(dirty);
            qs::test::ScriptedSeams seams;
            QS1::MergeFile(file(lines));
            QCOMPARE(seams.messageTexts(), messages);
            if (messages.size() == 2 || !sorted) QCOMPARE(seams.messages[0].icon, int(MessageSpec::Stop));
            const QStringList order = sorted ? QStringList{"Alpha", "Bravo", "Charlie"} : QStringList{"Bravo", "Alpha", "Charlie"};
            QCOMPARE(names(), order);
            QCOMPARE(gDirty, dirty);
            QCOMPARE(gMainWnd->isWindowModified(), dirty);
        }
    }

    void versionOneAndCapitals()
    {
        QStringList l = head(QString(libtest::kV1).toUpper(), "1", {"x", "y", "z", "", "", ""});
        l[2] = "group names are skipped whatever they hold";
        l += record("Foxtrot", 3, 1, 2, 3);
        qs::test::ScriptedSeams seams;
        QS1::MergeFile(file(l, "Old.qs1"));
        QVERIFY(names().contains("Foxtrot"));
        QCOMPARE(gGroupNameStr(1), QString("Mine 1"));
    }

    // The types read whole are merged, the one the end cut short is not
    // (neither added nor written over an existing type), and the user is
    // told before the merge is called complete.
    void fileEndingInsideARecord_data()
    {
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("cutName");
        QTest::newRow("new type cut short") << QString(libtest::kV5) << "Hotel";
        QTest::newRow("existing type cut short") << QString(libtest::kV5) << "alpha";
        QTest::newRow("version 1") << QString(libtest::kV1) << "Hotel";
    }
    void fileEndingInsideARecord()
    {
        QFETCH(QString, header);
        QFETCH(QString, cutName);
        QStringList l = head(header, "5") + record("Golf", 1, 5, 6, 7, -1, 8, 9, 10, 2, "g");
        l += record(cutName, 2, 11, 12, 13, -1, 14, 15, 16, 4).mid(0, 5);
        qs::test::ScriptedSeams seams;
        QS1::MergeFile(file(l));
        QCOMPARE(names(), QStringList({"Alpha", "Bravo", "Golf", "Charlie"}));
        QCOMPARE(gTypeField(1), Integer(21));
        QCOMPARE(gTypeFC(3), Integer(7));
        QCOMPARE(seams.messageTexts(),
                 QStringList({"Sorry! Other.qs5 is damaged: it ends after 1 of its 5 instrument types.", "Merge is complete"}));
        QCOMPARE(seams.messages[0].icon, int(MessageSpec::Stop));
        QVERIFY(gDirty);
    }

    // A file the user chose that holds nothing: told so; nothing merged,
    // nothing sorted, the unsaved changes of before kept.
    void emptyFile()
    {
        for (bool dirty : {false, true}) {
            init();
            gDirty = dirty;
            qs::test::ScriptedSeams seams;
            QS1::MergeFile(FolderItem(libtest::writeFile(dir, "Empty.qs5", QByteArray())));
            QCOMPARE(seams.messageTexts(), QStringList{"Sorry! Empty.qs5 is empty."});
            QCOMPARE(seams.messages[0].icon, int(MessageSpec::Stop));
            QCOMPARE(names(), QStringList({"Bravo", "Alpha", "Charlie"}));
            QCOMPARE(gDirty, dirty);
            QVERIFY(!qs::appCursor().has_value());
        }
    }

    void noFileDoesNothing()
    {
        gDirty = true;
        qs::test::ScriptedSeams seams;
        QS1::MergeFile(FolderItem());
        QVERIFY(seams.messages.empty());
        QVERIFY(gDirty);
        QCOMPARE(gTypesTotal, Integer(3));
    }

    void unreadableFileGoesToTheErrorHandler()
    {
        const FolderItem f = file(head(libtest::kV5, "1") + record("India", 0, 1, 1, 1));
        QFile::setPermissions(dir, QFile::Permissions(0x7755));
        QFile::setPermissions(f.path(), QFile::WriteOwner);
        qs::test::ScriptedSeams seams;
        {
            libtest::AsOrdinaryUser user;
            QS1::MergeFile(f);
        }
        QCOMPARE(qs::reportedFailures().size(), size_t(1));
        QCOMPARE(qs::reportedFailures()[0].location, QString("QS1.MergeFile"));
        QCOMPARE(qs::reportedFailures()[0].marker, 0.0f);
        QVERIFY(seams.messages.empty());
        QCOMPARE(gTypesTotal, Integer(3));
    }
};

QTEST_MAIN(TstLibraryMerge)
#include "tst_librarymerge.moc"
