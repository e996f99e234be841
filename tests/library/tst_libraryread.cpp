#include <QtTest>
#include "library/filetypes.h"
#include "library/globals.h"
#include "library/libraryfiles.h"
#include "messages/errorhandler.h"
#include "platform/cursor.h"
#include "platform/folders.h"
#include "libraryfixture.h"

using namespace Globals;
using libtest::crlf;
using libtest::head;
using libtest::record;
using qs::FolderItem;
using qs::MessageSpec;

namespace {

// What a refused file must leave exactly as it was.
struct Snapshot {
    QStringList names, groups;
    Integer total = 0;
    FolderItem dataFile, lastUsed;
    QString title;
    bool dirty = false, mark = false;

    static Snapshot take()
    {
        Snapshot s;
        for (Integer i = 0; i <= gTypeNameStr.ubound(); ++i) s.names << gTypeNameStr(i);
        for (Integer g = 1; g <= 6; ++g) s.groups << gGroupNameStr(g);
        s.total = gTypesTotal;
        s.dataFile = gDataFile;
        s.lastUsed = gLastFileUsed;
        s.title = gMainWnd->Title();
        s.dirty = gDirty;
        s.mark = gMainWnd->isWindowModified();
        return s;
    }
    bool operator==(const Snapshot&) const = default;
};

} // namespace

class TstLibraryRead : public QObject {
    Q_OBJECT
    std::unique_ptr<libtest::MainWindow> win;
    QString dir;

    // An open library of ten types with unsaved changes, from a file.
    void openTenTypes()
    {
        const QString path = libtest::writeFile(dir, "Ten.qs5", crlf(libtest::library(libtest::kV5, 10, "Ten ")));
        QVERIFY(QS1::FNGetQSLibrary(FolderItem(path)));
        gDirty = true;
        QS5::SetWindowModified(gMainWnd.get(), true);
    }

private slots:
    void initTestCase() { win = std::make_unique<libtest::MainWindow>(); }
    void cleanupTestCase() { win.reset(); }
    void init()
    {
        qs::test::resetModel();
        win->freshen();
        dir = qs::test::tempDir();
        qs::folders::setTrash(QDir(dir).filePath("Trash"));
    }

    void readReplacesOpenLibrary()
    {
        openTenTypes();
        qs::test::ScriptedSeams seams;
        QStringList lines = head(libtest::kV5, "3", {"Favorites", "", "  Video  ", "D", "O", "Other"});
        lines += record("Ellipsoidal 26", 0, 18, 26, 159000, 0, 0, 0, 0, 6, "575 W");
        lines += record("Fresnel 6in", 1, 11, 16, 92500, -1, 49, 70, 8800, 8);
        lines += record("PAR64 MFL", 2, 12, 21, 125000);
        const QString path = libtest::writeFile(dir, "Three.qs5", crlf(lines));
        QVERIFY(QS1::FNGetQSLibrary(FolderItem(path)));
        QCOMPARE(gTypesTotal, Integer(3));
        QCOMPARE(gTypeNameStr(1), QString("Ellipsoidal 26"));
        QCOMPARE(gTypeOtherStr(1), QString("575 W"));
        QCOMPARE(gTypeGroup(1), Integer(6));
        QCOMPARE(gTypeZoomFlag(2), Integer(-1));
        QCOMPARE(gTypeFCWide(2), Integer(8800));
        QCOMPARE(gTypeNameStr(4), QString("Ten 4")); // entries past the count stay
        QCOMPARE(gGroupNameStr(2), QString(""));
        QCOMPARE(gGroupNameStr(3), QString("  Video  "));
        QCOMPARE(gDataFile, FolderItem(path));
        QCOMPARE(gLastFileUsed, FolderItem(path));
        QCOMPARE(gMainWnd->Title(), QString("Quellspan: Three.qs5"));
        QVERIFY(!gDirty);
        QVERIFY(!gMainWnd->isWindowModified());
        QVERIFY(!qs::appCursor().has_value());
        QVERIFY(seams.messages.empty());
    }

    void headerInCapitalsAndVersionOne()
    {
        qs::test::ScriptedSeams seams;
        QStringList v5 = head(QString(libtest::kV5).toUpper(), "1") + record("A", 0, 10, 20, 30);
        QVERIFY(QS1::FNGetQSLibrary(FolderItem(libtest::writeFile(dir, "caps.qs5", crlf(v5)))));
        QCOMPARE(gTypeNameStr(1), QString("A"));

        QStringList v1 = head(libtest::kV1, "2", {"Stock", "", "", "", "", ""}) +
                         record("Old Leko", 0, 10, 20, 30000, 0, 0, 0, 0, 4, "from 1995") +
                         record(QString::fromLatin1("Projecteur \xE0 lentille"), 4, 5, 6, 7);
        QByteArray bytes = crlf(v1);
        bytes.replace(QString::fromLatin1("Projecteur \xE0 lentille").toUtf8(), QByteArray("Projecteur \xE0 lentille"));
        QVERIFY(QS1::FNGetQSLibrary(FolderItem(libtest::writeFile(dir, "Old.qs1", bytes))));
        QCOMPARE(gTypesTotal, Integer(2));
        QCOMPARE(gGroupNameStr(1), QString("Stock"));
        QCOMPARE(gTypeNameStr(1), QString("Old Leko"));
        QCOMPARE(gTypeOtherStr(1), QString("from 1995"));
        QCOMPARE(gTypeNameStr(2), QString::fromLatin1("Projecteur \xE0 lentille"));
        QCOMPARE(gMainWnd->Title(), QString("Quellspan: Old.qs1"));
        QVERIFY(seams.messages.empty());
    }

    // No message, and the open library stays as it was.
    void silentRefusals_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("none") << QString();
        QTest::newRow("missing") << "missing.qs5";
        QTest::newRow("zero bytes") << "empty.qs5";
        QTest::newRow(".Trash") << ".Trash/Lib.qs5";
        QTest::newRow(".Trash-1000") << ".Trash-1000/files/Lib.qs5";
        QTest::newRow("desktop trash") << "Trash/files/Lib.qs5";
    }
    void silentRefusals()
    {
        QFETCH(QString, path);
        openTenTypes();
        const QByteArray good = crlf(libtest::library(libtest::kV5, 2));
        for (const QString& sub : {QString(".Trash"), QString(".Trash-1000/files"), QString("Trash/files")}) {
            QDir(dir).mkpath(sub);
            libtest::writeFile(QDir(dir).filePath(sub), "Lib.qs5", good);
        }
        libtest::writeFile(dir, "empty.qs5", QByteArray());
        const Snapshot before = Snapshot::take();
        qs::test::ScriptedSeams seams;
        const FolderItem f = path.isEmpty() ? FolderItem() : FolderItem(QDir(dir).filePath(path));
        QVERIFY(!QS1::FNGetQSLibrary(f));
        QVERIFY(seams.messages.empty());
        QVERIFY(Snapshot::take() == before);
    }

    // Every refused file shows its own message and leaves the open library,
    // its file, the title and the unsaved-changes state as they were.
    void refusedFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        const QStringList rec = record("Intruder", 0, 10, 20, 30);
        const QString damaged = "Sorry! Bad.qs5 is damaged.";
        auto with = [&](int line, const QString& text) {
            QStringList l = head(libtest::kV5, "1") + rec;
            l[line] = text;
            return crlf(l);
        };
        QTest::newRow("header with a blank at its end")
            << with(0, QString(libtest::kV5) + " ")
            << "Sorry!\r\n\r\nLibrary file is incompatible with this version of Quellspan.";
        QTest::newRow("binary") << QByteArray("\x00\x01\x02garbage", 10)
                                << "Sorry!\r\n\r\nLibrary file is incompatible with this version of Quellspan.";
        QTest::newRow("no group names line") << with(1, "Group Names") << damaged;
        QTest::newRow("no total line") << with(8, "Total:") << damaged;
        QTest::newRow("no info line") << with(10, " Instrument Info:") << damaged;
        QTest::newRow("negative count") << with(9, "-1") << damaged;
        QTest::newRow("file ends before the count") << crlf(head(libtest::kV5, "1").mid(0, 8)) << damaged;
        // Types follow a count that names none of them.
        QTest::newRow("count of letters before a type") << with(9, "one")
            << "Sorry! Bad.qs5 is damaged: it holds more than the 0 instrument types it announces.";
        QTest::newRow("count 0 before a type") << with(9, "0")
            << "Sorry! Bad.qs5 is damaged: it holds more than the 0 instrument types it announces.";
        QTest::newRow("601 types") << crlf(head(libtest::kV5, "601") + rec)
                                   << "Sorry!\r\n\r\nToo many lights in the file.";
        // Far larger than any real library: a 17 MB name on one line.
        QTest::newRow("larger than any real library")
            << crlf(head(libtest::kV5, "1") + record(QString(17 * 1024 * 1024, QChar('N')), 0, 10, 20, 30))
            << damaged;
    }
    void refusedFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        openTenTypes();
        const Snapshot before = Snapshot::take();
        qs::test::ScriptedSeams seams;
        QVERIFY(!QS1::FNGetQSLibrary(FolderItem(libtest::writeFile(dir, "Bad.qs5", bytes))));
        if (message.isEmpty()) {
            QVERIFY(seams.messages.empty());
        } else {
            QCOMPARE(seams.messageTexts(), QStringList{message});
            QCOMPARE(seams.messages[0].icon, int(MessageSpec::Stop));
            QVERIFY(!seams.messages[0].cancelVisible && !seams.messages[0].alternateVisible);
        }
        QVERIFY(Snapshot::take() == before);
        QVERIFY(!qs::appCursor().has_value());
        QVERIFY(qs::reportedFailures().empty());
    }

    // A library without named types (an emptied library that was saved) is
    // read like any other: it becomes the open library, and the result says
    // that it holds no named type.
    void libraryWithoutNamesIsRead_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("count");
        QTest::newRow("count 0") << crlf(head(libtest::kV5, "0")) << 0;
        QTest::newRow("only unnamed types")
            << crlf(head(libtest::kV5, "2") + record("", 0, 1, 1, 1) + record("", 0, 2, 2, 2)) << 2;
    }
    void libraryWithoutNamesIsRead()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, count);
        openTenTypes();
        gDirty = true;
        qs::test::ScriptedSeams seams;
        const FolderItem f(libtest::writeFile(dir, "Zero.qs5", bytes));
        QVERIFY(!QS1::FNGetQSLibrary(f));
        QVERIFY(seams.messages.empty());
        QCOMPARE(gTypesTotal, Integer(count));
        QCOMPARE(gDataFile, f);
        QCOMPARE(gLastFileUsed, f);
        QVERIFY(!gDirty);
        QVERIFY(!QS2::FNLibraryHasData());
    }

    void countZeroAtStartUp()
    {
        qs::test::ScriptedSeams seams;
        const FolderItem f(libtest::writeFile(dir, "Zero.qs5", crlf(head(libtest::kV5, "0"))));
        QVERIFY(!QS1::FNGetQSLibrary(f));
        QCOMPARE(gTypesTotal, Integer(0));
        QCOMPARE(gDataFile, f);
    }

    // A file that ends before its count opens with the types it holds
    // whole, and the user is told it is damaged; a type the end cut short is
    // not read with figures of 0 it never had. One with no whole type leaves
    // the open library as it was.
    void fileEndingEarly_data()
    {
        QTest::addColumn<QString>("header");
        QTest::addColumn<int>("cutAfter"); // lines of the third record still there
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("message");
        const QString two = "Sorry! Short.qs5 is damaged: it ends after 2 of its 5 instrument types.";
        QTest::newRow("inside the third record") << QString(libtest::kV5) << 5 << QStringList{"A", "B"} << two;
        QTest::newRow("before the third's last line") << QString(libtest::kV5) << 10 << QStringList{"A", "B"} << two;
        QTest::newRow("after the second record") << QString(libtest::kV5) << 0 << QStringList{"A", "B"} << two;
        QTest::newRow("version 1") << QString(libtest::kV1) << 5 << QStringList{"A", "B"} << two;
        QTest::newRow("right after the info line")
            << QString(libtest::kV5) << -1 << QStringList()
            << "Sorry! Short.qs5 is damaged: it ends after 0 of its 5 instrument types.";
    }
    void fileEndingEarly()
    {
        QFETCH(QString, header);
        QFETCH(int, cutAfter);
        QFETCH(QStringList, names);
        QFETCH(QString, message);
        openTenTypes();
        const Snapshot before = Snapshot::take();
        QStringList l = head(header, "5");
        if (cutAfter >= 0) l += record("A", 0, 1, 2, 3) + record("B", 1, 4, 5, 6);
        if (cutAfter > 0) l += record("C", 2, 7, 8, 9, -1, 10, 11, 12, 2).mid(0, cutAfter);
        const FolderItem f(libtest::writeFile(dir, "Short.qs5", crlf(l)));
        qs::test::ScriptedSeams seams;
        QCOMPARE(QS1::FNGetQSLibrary(f), !names.isEmpty());
        // What was kept is said by the caller once it shows it, and once.
        QCOMPARE(seams.messages.empty(), !names.isEmpty());
        QS1::TellKeptPart();
        QS1::TellKeptPart();
        QCOMPARE(seams.messageTexts(), QStringList{message});
        QCOMPARE(seams.messages[0].icon, int(MessageSpec::Stop));
        QVERIFY(!qs::appCursor().has_value());
        QVERIFY(qs::reportedFailures().empty());
        if (names.isEmpty()) {
            QVERIFY(Snapshot::take() == before);
            return;
        }
        QStringList read;
        for (Integer i = 1; i <= gTypesTotal; ++i) read << gTypeNameStr(i);
        QCOMPARE(read, names);
        QCOMPARE(gTypeFC(2), Integer(6));
        QCOMPARE(gDataFile, f);
        QCOMPARE(gMainWnd->Title(), QString("Quellspan: Short.qs5"));
        QVERIFY(!gDirty);
    }

    // A file that the user chose and that holds no byte is named in a
    // message; the reader itself passes over it silently (start-up).
    void emptyFileChosen()
    {
        const FolderItem f(libtest::writeFile(dir, "Empty.qs5", QByteArray()));
        qs::test::ScriptedSeams seams;
        QVERIFY(QS1::TellIfEmpty(f));
        QCOMPARE(seams.messageTexts(), QStringList{"Sorry! Empty.qs5 is empty."});
        QCOMPARE(seams.messages[0].icon, int(MessageSpec::Stop));
        qs::test::ScriptedSeams quiet;
        QVERIFY(!QS1::TellIfEmpty(FolderItem(libtest::writeFile(dir, "One.qs5", "x"))));
        QVERIFY(!QS1::TellIfEmpty(FolderItem(QDir(dir).filePath("missing.qs5"))));
        QVERIFY(!QS1::TellIfEmpty(FolderItem(dir)));
        QVERIFY(!QS1::TellIfEmpty(FolderItem()));
        QVERIFY(quiet.messages.empty());
    }

    // The format allows any class code; it is kept as read.
    void classCodesOutsideTheFiveAreKept()
    {
        const QStringList l = head(libtest::kV5, "2") + record("Nine", 9, 1, 2, 3) + record("Minus", -2, 1, 2, 3);
        QVERIFY(QS1::FNGetQSLibrary(FolderItem(libtest::writeFile(dir, "Odd.qs5", crlf(l)))));
        QCOMPARE(gTypeClass(1), Integer(9));
        QCOMPARE(gTypeClass(2), Integer(-2));
        QVERIFY(!Globals::isValidClass(gTypeClass(1)));
        QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, Globals::className(gTypeClass(1)));
        QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, gCurrentClass(gTypeClass(1)));
    }

    // A failure while the library is taken over goes to the error handler
    // and changes nothing.
    void failureIsReportedAndChangesNothing()
    {
        openTenTypes();
        const QString path = libtest::writeFile(dir, "Big.qs5", crlf(libtest::library(libtest::kV5, 20)));
        kMaxTypes = 600; // the table itself has room for 10 only
        QS2::ResizeArrays(10);
        const Snapshot before = Snapshot::take();
        qs::test::ScriptedSeams seams;
        QVERIFY(!QS1::FNGetQSLibrary(FolderItem(path)));
        QCOMPARE(qs::reportedFailures().size(), size_t(1));
        QCOMPARE(qs::reportedFailures()[0].location, QString("QS1.GetNewFile"));
        QCOMPARE(qs::reportedFailures()[0].kind, QString("OutOfBoundsException"));
        QVERIFY(Snapshot::take() == before);
    }

    void unreadableFile()
    {
        const QString path = libtest::writeFile(dir, "Locked.qs5", crlf(libtest::library(libtest::kV5, 1)));
        QFile::setPermissions(dir, QFile::Permissions(0x7755));
        QFile::setPermissions(path, QFile::WriteOwner);
        qs::test::ScriptedSeams seams;
        {
            libtest::AsOrdinaryUser user;
            QVERIFY(!QS1::FNGetQSLibrary(FolderItem(path)));
        }
        QCOMPARE(seams.messageTexts(), QStringList{"Sorry! You do not have permission to read Locked.qs5"});
        QCOMPARE(seams.messages[0].icon, int(MessageSpec::NoIcon));
    }

    void libraryHasDataLooksAtTheCountOnly()
    {
        QVERIFY(!QS2::FNLibraryHasData());
        gTypeNameStr(5) = "beyond the count";
        QVERIFY(!QS2::FNLibraryHasData());
        qs::test::addType("", 0, 1, 1, 1);
        QVERIFY(!QS2::FNLibraryHasData());
        qs::test::addType("Named", 0, 1, 1, 1);
        QVERIFY(QS2::FNLibraryHasData());
    }

    void openDialog()
    {
        qs::test::ScriptedSeams seams;
        qs::folders::setDocuments(dir);
        seams.openAnswers = {QString(), QDir(dir).filePath("Picked.qs1")};
        QVERIFY(QS2::FNDoOpenFileDialog().isNone());
        QCOMPARE(QS2::FNDoOpenFileDialog(), FolderItem(QDir(dir).filePath("Picked.qs1")));
        const qs::FileDialogSpec& d = seams.openDialogs[0];
        QCOMPARE(d.caption, QString("Quellspan"));
        QCOMPARE(d.prompt, QString("Select a Quellspan library file"));
        QCOMPARE(d.directory, QDir(dir).filePath("My Quellspan Library.qs5"));
        QCOMPARE(d.filter, QString("QS Data Files, QS Data File 5 (*.qs1 *.qs5)"));
        QVERIFY(d.parent == nullptr);
        qs::folders::resetAll();
    }

    // A fresh account may have no Documents folder: it is made, so the
    // dialog never starts in the current working folder; where it cannot be
    // made, the dialog starts in the home folder.
    void openDialogWithoutDocumentsFolder_data()
    {
        QTest::addColumn<bool>("canBeMade");
        QTest::newRow("missing") << true;
        QTest::newRow("cannot be made") << false;
    }
    void openDialogWithoutDocumentsFolder()
    {
        QFETCH(bool, canBeMade);
        const QString parent = QDir(dir).filePath(canBeMade ? "fresh home" : "a plain file");
        if (!canBeMade) libtest::writeFile(dir, "a plain file", "x");
        const QString docs = parent + "/Documents";
        qs::folders::setDocuments(docs);
        qs::test::ScriptedSeams seams;
        QVERIFY(QS2::FNDoOpenFileDialog().isNone());
        const QString start = canBeMade ? docs : QDir::homePath();
        QCOMPARE(seams.openDialogs[0].directory, QDir(start).filePath("My Quellspan Library.qs5"));
        QCOMPARE(QFileInfo(docs).isDir(), canBeMade);
        qs::folders::resetAll();
    }

    void fileTypes()
    {
        FileTypes::_Initialize();
        FileTypes::_Initialize();
        QCOMPARE(FileTypes::pAllFileTypes.size(), qsizetype(2));
        const FileTypes::FileType& v1 = FileTypes::pAllFileTypes[0];
        const FileTypes::FileType& v5 = FileTypes::pAllFileTypes[1];
        QCOMPARE(v1.Name, QString("QS Data Files"));
        QCOMPARE(v1.Extensions, QStringList{"qs1"});
        QCOMPARE(v5.Name, QString("QS Data File 5"));
        QCOMPARE(v5.Extensions, QStringList{"qs5"});
        for (const auto* t : {&v1, &v5}) {
            QCOMPARE(t->MacType, QString("QSdt"));
            QCOMPARE(t->MacCreator, QString("QSTV"));
            QVERIFY(t->Imported);
            QVERIFY(t->MimeType.isEmpty() && t->ConformsTo.isEmpty() && t->UTI.isEmpty());
        }
        QCOMPARE(&FileTypes::qsdatafile5(), &v5);
        QCOMPARE(v5.filter(), QString("QS Data File 5 (*.qs5)"));
    }
};

QTEST_MAIN(TstLibraryRead)
#include "tst_libraryread.moc"
