// The library commands run through the menu dispatch with scripted dialogs
// and message boxes: Open, Merge, Save, Save As, Close Window and Delete.
#include <QtTest>
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include "library/globals.h"
#include "mainwindow/mainwnd.h"
#include "messages/errorhandler.h"
#include "messages/msgbox.h"
#include "platform/failures.h"
#include "platform/folders.h"
#include "shell/menubar.h"
#include "support/testsupport.h"

using namespace Globals;
using qs::MessageButton;
using qs::test::addType;

namespace {

// The values of a library record that the tests vary; libraryText writes fixed text for the rest.
struct Rec {
    const char* name;
    int cls, beam, field, cp;
};

const char* const kV5 = "Quellspan Data File V5 8/28/09";
const char* const kV1 = "Quellspan Data File V1 8/9/95";

QByteArray libraryText(const QList<Rec>& recs, int count = -1, const char* header = kV5)
{
    QStringList lines{header, "Group Names:", "Favorites", "Stock", "Video & Film",
                      "Domestic", "Overseas", "Other", "Total Instruments:",
                      QString::number(count < 0 ? recs.size() : count), "Instrument Info:"};
    for (const Rec& r : recs)
        lines << r.name << "" << QString::number(r.cls) << QString::number(r.beam) << QString::number(r.field)
              << QString::number(r.cp) << "0" << "0" << "0" << "0" << "0";
    return (lines.join("\r\n") + "\r\n").toUtf8();
}

// Returns the path, so a call can stand directly in a list of dialog answers, or an empty string
// if the file cannot be opened. Missing folders are made first, which the trash paths need. The
// file is closed on return, so a command can read it at once.
QString writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return {};
    f.write(bytes);
    return path;
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened gives the same empty array as an empty file, so a check that
    // some text is absent proves little unless another check shows that the file has content.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What the popup shows, which can lag behind the table: after a merge it keeps its old rows until
// the list is refilled.
QStringList rows(const MainWnd* w)
{
    QStringList out;
    for (int i = 0; i < w->InstrumentNameBtn->listCount(); ++i) out << w->InstrumentNameBtn->rowText(i);
    return out;
}

// The names in the table itself, from row 1 to gTypesTotal, regardless of filters and of what the
// popup shows.
QStringList tableNames()
{
    QStringList out;
    for (Integer i = 1; i <= gTypesTotal; ++i) out << gTypeNameStr(i);
    return out;
}

const QString kSaveQuestion = QStringLiteral("You made some changes!\r\nDo you want to save them?");

} // namespace

class TstLibraryCommands : public QObject {
    Q_OBJECT

    QPointer<MainWnd> w;
    // A temporary folder that serves as the documents folder and holds the test's library files
    // and its trash.
    QString dir;
    mnuWorkspace* bar() { return qobject_cast<mnuWorkspace*>(w->menuWidget()); }

    // The open library: three types of class 0 read from a file of its own.
    void openLibrary(const QString& name = "Open.qs5")
    {
        const QString path = writeFile(dir + "/" + name, libraryText({{"Alpha", 0, 10, 20, 1000},
                                                                      {"Beta", 0, 20, 30, 2000},
                                                                      {"Gamma", 0, 30, 40, 3000}}));
        // The script lives only in this helper, so the caller's own script starts with no messages
        // or dialogs recorded.
        qs::test::ScriptedSeams s;
        s.openAnswers = {path};
        // A failed check returns from this helper only, and the calling test goes on. Open asks no
        // save question here as long as gDirty is false, so callers set it afterwards.
        QVERIFY(bar()->dispatch("OpenItem") == false);
        QCOMPARE(tableNames(), QStringList({"Alpha", "Beta", "Gamma"}));
        QVERIFY(!gDirty);
    }

private slots:
    void init()
    {
        qs::test::resetModel();
        dir = qs::test::tempDir();
        // Both standard folders are pointed into the temporary one, so no test touches the user's
        // own files, and Trash/files counts as the trash.
        qs::folders::setDocuments(dir);
        qs::folders::setTrash(dir + "/Trash");
        w = new MainWnd;
        gMainWnd.set(w);
        // Only class 0 is shown, so the types in these tests are of class 0; one of another class
        // would be in the table but not in the popup.
        gCurrentClass = QSArray<Integer>{-1, 0, 0, 0, 0};
        // The flag is up only while the check boxes are brought in line with gCurrentClass from
        // code, and is down again before any command runs.
        gIgnoreAction = true;
        for (int k = 0; k < 5; ++k) w->TypeBtn(k)->setChecked(gCurrentClass(k) == -1);
        gIgnoreAction = false;
        // With both distances filled in, selecting a type can produce results; deleteType expects
        // a beam diameter after the list is rebuilt.
        w->TrimHeightEF->setText("20");
        w->FloorDistanceEF->setText("20");
    }
    void cleanup()
    {
        // The QPointer turns null once the window is destroyed, so this is harmless after
        // closeWindow has already got rid of it.
        delete w.data();
        qs::folders::resetAll();
    }

    // The question before Open and Merge, and what each answer does.
    void saveQuestion_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<MessageButton>("answer");
        QTest::addColumn<bool>("result");
        QTest::addColumn<bool>("dialogShown");
        // Yes saves and ends the command there: no dialog follows, and the user has to choose Open
        // again.
        QTest::newRow("Open, Yes") << "OpenItem" << MessageButton::Action << true << false;
        QTest::newRow("Open, No") << "OpenItem" << MessageButton::Alternate << false << true;
        QTest::newRow("Open, Cancel") << "OpenItem" << MessageButton::Cancel << false << false;
        QTest::newRow("Merge, Yes") << "MergeItem" << MessageButton::Action << true << false;
        QTest::newRow("Merge, No") << "MergeItem" << MessageButton::Alternate << false << true;
        // Cancel is where the two commands differ: Merge returns true, Open returns false. Neither
        // shows the dialog.
        QTest::newRow("Merge, Cancel") << "MergeItem" << MessageButton::Cancel << true << false;
    }
    void saveQuestion()
    {
        QFETCH(QString, command);
        QFETCH(MessageButton, answer);
        QFETCH(bool, result);
        QFETCH(bool, dialogShown);
        openLibrary();
        // Kept to prove that No and Cancel leave the file byte for byte as it was.
        const QByteArray onDisk = readFile(gDataFile.path());
        gTypeOtherStr(2) = "changed";
        // Writing to the table directly does not mark the library as changed, so the flag is
        // raised by hand; without it no question would be asked.
        gDirty = true;
        qs::test::ScriptedSeams s;
        s.messageAnswers = {answer};
        QCOMPARE(bar()->dispatch(command), result);
        QVERIFY(!s.messages.empty());
        QCOMPARE(s.messages[0].text, kSaveQuestion);
        QCOMPARE(s.messages[0].icon, int(qs::MessageSpec::Caution));
        QVERIFY(s.messages[0].alternateVisible && s.messages[0].cancelVisible);
        // Only No leads on to the dialog. No file is scripted for it, so it counts as cancelled
        // and the table must stay as it is.
        QCOMPARE(s.openDialogs.size(), size_t(dialogShown ? 1 : 0));
        if (answer == MessageButton::Action) {
            // Saved with its message, and nothing opened or merged.
            QCOMPARE(s.messages.size(), size_t(2));
            QCOMPARE(s.messages[1].text, QString("Open.qs5 saved"));
            QVERIFY(!gDirty);
            QVERIFY(readFile(gDataFile.path()).contains("changed"));
            // Chosen again, the command goes straight to the dialog.
            qs::test::ScriptedSeams again;
            bar()->dispatch(command);
            QVERIFY(again.messages.empty());
            QCOMPARE(again.openDialogs.size(), size_t(1));
        } else {
            // Answering No does not drop the changes: until a file has really been opened they are
            // still unsaved.
            QVERIFY(gDirty);
            QCOMPARE(readFile(gDataFile.path()), onDisk);
            QCOMPARE(tableNames(), QStringList({"Alpha", "Beta", "Gamma"}));
        }
    }

    // Open with the dialog cancelled: the library stays, the list is reset as
    // by Show All with its first type selected.
    void openCancelled()
    {
        openLibrary();
        gDirty = true;
        // Gamma is selected first, so that the return to Alpha can be seen.
        w->InstrumentNameBtn->setListIndex(2);
        qs::test::ScriptedSeams s;
        s.messageAnswers = {MessageButton::Alternate};
        QCOMPARE(bar()->dispatch("OpenItem"), false);
        QVERIFY(gDirty);
        QCOMPARE(tableNames(), QStringList({"Alpha", "Beta", "Gamma"}));
        QCOMPARE(rows(w), QStringList({"Alpha", "Beta", "Gamma"}));
        QCOMPARE(w->InstrumentNameBtn->text(), QString("Alpha"));
        QCOMPARE(gCurrentInst, Integer(1));
    }

    void openReadsTheFile()
    {
        openLibrary();
        // The title, the current file and the last used file all have to follow the file that was
        // opened.
        QCOMPARE(w->Title(), QString("Quellspan: Open.qs5"));
        QCOMPARE(gDataFile.name(), QString("Open.qs5"));
        QCOMPARE(gLastFileUsed, gDataFile);
        QVERIFY(w->BrowseBtn->isEnabled());
        QCOMPARE(rows(w), QStringList({"Alpha", "Beta", "Gamma"}));
        QCOMPARE(w->InstrumentNameBtn->text(), QString("Alpha"));
        QVERIFY(!w->isWindowModified());
    }

    // Files in the trash and files of another kind are not opened.
    void openRefused_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("messages");
        const QByteArray good = libraryText({{"Trashed", 0, 10, 20, 100}});
        QTest::newRow("desktop trash") << "Trash/files/Old.qs5" << good << QStringList();
        QTest::newRow("volume trash") << ".Trash-0/files/Old.qs5" << good << QStringList();
        QTest::newRow("incompatible")
            << "Other.qs5" << QByteArray("Some Other File\r\n")
            << QStringList({"Sorry!\r\n\r\nLibrary file is incompatible with this version of Quellspan."});
        QTest::newRow("empty") << "Empty.qs5" << QByteArray() << QStringList({"Sorry! Empty.qs5 is empty."});
        QTest::newRow("empty, in the trash") << "Trash/files/Empty.qs5" << QByteArray() << QStringList();
        QTest::newRow("ends before its first type")
            << "Cut.qs5" << libraryText({}, 4)
            << QStringList({"Sorry! Cut.qs5 is damaged: it ends after 0 of its 4 instrument types."});
    }
    void openRefused()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, messages);
        openLibrary();
        const qs::FolderItem before = gDataFile;
        w->InstrumentNameBtn->setListIndex(1);
        qs::test::ScriptedSeams s;
        s.openAnswers = {writeFile(dir + "/" + path, bytes)};
        QCOMPARE(bar()->dispatch("OpenItem"), false);
        QCOMPARE(s.messageTexts(), messages);
        QCOMPARE(tableNames(), QStringList({"Alpha", "Beta", "Gamma"}));
        QCOMPARE(gDataFile, before);
        QCOMPARE(w->Title(), QString("Quellspan: Open.qs5"));
        QCOMPARE(w->InstrumentNameBtn->text(), QString("Alpha")); // reset as by Show All
    }

    void merge()
    {
        openLibrary();
        // Disabled first, because opening the library has already enabled it and the merge could
        // not be seen to do so.
        w->BrowseBtn->setEnabled(false);
        qs::test::ScriptedSeams s;
        // A file in the trash is merged like any other.
        s.openAnswers = {writeFile(dir + "/Trash/files/More.qs5",
                                   libraryText({{"Beta", 0, 25, 35, 2500}, {"Delta", 0, 40, 50, 4000}}))};
        QCOMPARE(bar()->dispatch("MergeItem"), false);
        QCOMPARE(s.messageTexts(), QStringList({"Merge is complete"}));
        // Three types and two more give four: Beta is in both and is replaced, its beam going from
        // 20 to 25, while Delta is new and ends up at its place in name order.
        QCOMPARE(tableNames(), QStringList({"Alpha", "Beta", "Delta", "Gamma"}));
        QCOMPARE(gTypeBeam(2), Integer(25));
        QVERIFY(gDirty);
        QVERIFY(w->BrowseBtn->isEnabled());
        // The list keeps its rows until the next Show All.
        QCOMPARE(rows(w), QStringList({"Alpha", "Beta", "Gamma"}));
        w->DoShowAll();
        QCOMPARE(rows(w), QStringList({"Alpha", "Beta", "Delta", "Gamma"}));
    }

    // A saved library of 35 types cut in half: the types before the cut are
    // the library, the one the cut went through is not (its missing figures
    // would read as 0), the user is told, and Save writes back only whole
    // types. Merged, the same file adds its whole types only.
    void damagedFileOpenedAndMerged()
    {
        for (int i = 1; i <= 35; ++i)
            addType(QString("Type %1").arg(i, 2, 10, QChar('0')), 0, 10 + i, 20 + i, 1000 * i, i % 2 == 0, 5 + i,
                    15 + i, 500 * i, 2, QString("note %1").arg(i));
        const QString path = dir + "/Rig.qs5";
        gDataFile = qs::FolderItem(path);
        {
            qs::test::ScriptedSeams s;
            s.saveAnswers = {path};
            bar()->dispatch("SaveItem");
        }
        const QByteArray whole = readFile(path);
        const QByteArray half = whole.left(whole.size() / 2);
        QVERIFY(!half.endsWith("\r\n"));
        // Lines still there whole: the one the cut went through, which lost
        // its line end, does not count.
        const int lines = int(half.count("\r\n")) + (half.endsWith('\r') ? 1 : 0);
        const int kept = (lines - 11) / 11;
        QVERIFY(kept > 0 && kept < 35);
        const QString cut = writeFile(dir + "/Half.qs5", half);
        const QString told = QString("Sorry! Half.qs5 is damaged: it ends after %1 of its 35 instrument types.").arg(kept);
        QStringList keptNames;
        for (int i = 1; i <= kept; ++i) keptNames << QString("Type %1").arg(i, 2, 10, QChar('0'));

        openLibrary();
        {
            qs::test::ScriptedSeams s;
            s.openAnswers = {cut};
            QCOMPARE(bar()->dispatch("OpenItem"), false);
            QCOMPARE(s.messageTexts(), QStringList{told});
            QCOMPARE(s.messages[0].icon, int(qs::MessageSpec::Stop));
        }
        QCOMPARE(tableNames(), keptNames);
        QCOMPARE(rows(w), keptNames);
        QCOMPARE(w->Title(), QString("Quellspan: Half.qs5"));
        for (Integer i = 1; i <= gTypesTotal; ++i) QVERIFY(gTypeBeam(i) > 0 && gTypeFC(i) > 0 && gTypeGroup(i) == 2);
        {
            qs::test::ScriptedSeams s;
            bar()->dispatch("SaveItem");
        }
        const QByteArray saved = readFile(cut);
        QVERIFY(saved.endsWith("\r\n2\r\n"));
        QCOMPARE(int(saved.count("\r\n")), 11 + 11 * kept);
        QCOMPARE(saved, whole.left(saved.size()).replace("Total Instruments:\r\n35", "Total Instruments:\r\n" + QByteArray::number(kept)));

        openLibrary();
        {
            qs::test::ScriptedSeams s;
            s.openAnswers = {writeFile(dir + "/Half.qs5", half)};
            QCOMPARE(bar()->dispatch("MergeItem"), false);
            QCOMPARE(s.messageTexts(), QStringList({told, "Merge is complete"}));
        }
        QCOMPARE(tableNames(), QStringList({"Alpha", "Beta", "Gamma"}) + keptNames);
        QVERIFY(gDirty);
    }

    // Files that are damaged but hold whole types: the whole ones are kept,
    // the user is told with the counts once the window shows them (title,
    // list, count, first type), and Save then writes only those. A file that
    // keeps none leaves the open library, its file and title as they were.
    // Merge tells the same, and a type the end cut through keeps its figures.
    void partlyDamagedFiles_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("told");
        QTest::addColumn<QStringList>("kept");
        const QList<Rec> four{{"Whole One", 0, 10, 20, 1000}, {"Cut Two", 0, 11, 22, 2000},
                              {"Three", 0, 12, 24, 3000}, {"Four", 0, 13, 26, 4000}};
        // Cut Two's group line "48" lost its "8" and its line end.
        QByteArray lastLine = libraryText(four.mid(0, 2), 3);
        lastLine.replace(lastLine.size() - 3, 3, "4");
        QTest::newRow("ends inside a type's last line") << lastLine
            << "Sorry! Rig.qs5 is damaged: it ends after 1 of its 3 instrument types." << QStringList{"Whole One"};
        const QByteArray whole = libraryText(four);
        QTest::newRow("ends inside the third of four") << whole.left(whole.indexOf("Three\r\n") + 12)
            << "Sorry! Rig.qs5 is damaged: it ends after 2 of its 4 instrument types."
            << QStringList{"Whole One", "Cut Two"};
        QTest::newRow("count 2 before four") << libraryText(four, 2)
            << "Sorry! Rig.qs5 is damaged: it holds more than the 2 instrument types it announces."
            << QStringList{"Whole One", "Cut Two"};
        QByteArray letters = libraryText(four.mid(0, 3));
        letters.replace("Total Instruments:\r\n3", "Total Instruments:\r\nthree");
        QTest::newRow("count of letters") << letters
            << "Sorry! Rig.qs5 is damaged: it holds more than the 0 instrument types it announces." << QStringList{};
        QByteArray wide = libraryText(four.mid(0, 3));
        wide.replace("Total Instruments:\r\n3", "Total Instruments:\r\n\xEF\xBC\x93");
        QTest::newRow("count of a wide digit") << wide
            << "Sorry! Rig.qs5 is damaged: it holds more than the 0 instrument types it announces." << QStringList{};
    }
    void partlyDamagedFiles()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, told);
        QFETCH(QStringList, kept);
        const QString path = writeFile(dir + "/Rig.qs5", file);
        // Listed by name, as Open sorts them.
        kept.sort();
        const QStringList listed = kept.isEmpty() ? QStringList{"Alpha", "Beta", "Gamma"} : kept;
        openLibrary();
        {
            qs::test::ScriptedSeams s;
            s.openAnswers = {path};
            QStringList behind;
            s.onMessage = [&](const qs::MessageSpec&) {
                behind << w->Title() << rows(w).join(",") << w->FoundTxt->text() << w->InstrumentNameBtn->text();
            };
            QCOMPARE(bar()->dispatch("OpenItem"), false);
            QCOMPARE(s.messageTexts(), QStringList{told});
            QCOMPARE(s.messages[0].icon, int(qs::MessageSpec::Stop));
            QCOMPARE(behind, QStringList({kept.isEmpty() ? "Quellspan: Open.qs5" : "Quellspan: Rig.qs5",
                                          listed.join(","), QString("%1 found").arg(listed.size()), listed[0]}));
        }
        QCOMPARE(tableNames(), listed);
        QCOMPARE(gDataFile.name(), kept.isEmpty() ? QString("Open.qs5") : QString("Rig.qs5"));
        QVERIFY(!gDirty);
        if (!kept.isEmpty()) {
            qs::test::ScriptedSeams s;
            bar()->dispatch("SaveItem");
            QCOMPARE(s.messageTexts(), QStringList{"Rig.qs5 saved"});
            const Rec cutTwo{"Cut Two", 0, 11, 22, 2000};
            const Rec wholeOne{"Whole One", 0, 10, 20, 1000};
            QCOMPARE(readFile(path), libraryText(kept.size() == 1 ? QList<Rec>{wholeOne} : QList<Rec>{cutTwo, wholeOne}));
            writeFile(path, file);
        }

        // Merged into a library with a "Cut Two" of its own, which takes the
        // file's figures only from a whole record.
        {
            qs::test::ScriptedSeams s;
            s.openAnswers = {writeFile(dir + "/Own.qs5", libraryText({{"Alpha", 0, 10, 20, 1000}, {"Cut Two", 1, 5, 6, 700}}))};
            bar()->dispatch("OpenItem");
        }
        {
            qs::test::ScriptedSeams s;
            s.openAnswers = {path};
            QCOMPARE(bar()->dispatch("MergeItem"), false);
            QCOMPARE(s.messageTexts(), QStringList({told, "Merge is complete"}));
        }
        QStringList merged = QStringList{"Alpha", "Cut Two"} + kept;
        merged.removeDuplicates();
        QStringList names = tableNames();
        merged.sort();
        names.sort();
        QCOMPARE(names, merged);
        const Integer cut = findType("Cut Two");
        QCOMPARE(gTypeFC(cut), Integer(kept.contains("Cut Two") ? 2000 : 700));
        QCOMPARE(gTypeBeam(cut), Integer(kept.contains("Cut Two") ? 11 : 5));
        QCOMPARE(gDirty, !kept.isEmpty());
    }

    void mergeEmptyFile()
    {
        openLibrary();
        qs::test::ScriptedSeams s;
        s.openAnswers = {writeFile(dir + "/Empty.qs5", QByteArray())};
        QCOMPARE(bar()->dispatch("MergeItem"), false);
        QCOMPARE(s.messageTexts(), QStringList{"Sorry! Empty.qs5 is empty."});
        QCOMPARE(tableNames(), QStringList({"Alpha", "Beta", "Gamma"}));
        QVERIFY(!gDirty);
    }

    void mergeCancelled()
    {
        openLibrary();
        // Without a scripted answer the dialog counts as cancelled.
        qs::test::ScriptedSeams s;
        QCOMPARE(bar()->dispatch("MergeItem"), false);
        QCOMPARE(s.openDialogs.size(), size_t(1));
        QVERIFY(s.messages.empty());
        QCOMPARE(tableNames(), QStringList({"Alpha", "Beta", "Gamma"}));
        QVERIFY(!gDirty);
    }

    // Save writes to the library's file; without one, or with one named
    // "Untitled", it asks as Save As does.
    void saveOrSaveAs_data()
    {
        QTest::addColumn<QString>("fileName"); // empty: no file
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("dialog");
        QTest::newRow("Save with a file") << "Open.qs5" << "SaveItem" << false;
        QTest::newRow("Save without a file") << "" << "SaveItem" << true;
        QTest::newRow("Save of Untitled") << "Untitled" << "SaveItem" << true;
        // The name is compared without regard to case.
        QTest::newRow("Save of UNTITLED") << "UNTITLED" << "SaveItem" << true;
        QTest::newRow("Save As") << "Open.qs5" << "SaveAsItem" << true;
    }
    void saveOrSaveAs()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, command);
        QFETCH(bool, dialog);
        addType("Alpha", 0, 10, 20, 1000);
        gDirty = true;
        // The file starts as a library without types, so finding Alpha in it later proves that the
        // command wrote it. Without a name gDataFile stays as the reset left it.
        if (!fileName.isEmpty()) gDataFile = qs::FolderItem(writeFile(dir + "/" + fileName, libraryText({})));
        qs::test::ScriptedSeams s;
        const QString chosen = dir + "/Chosen.qs5";
        // An answer is scripted in each row, so a dialog that should not appear would be counted
        // and would send the data to the wrong file.
        s.saveAnswers = {chosen};
        QCOMPARE(bar()->dispatch(command), false);
        QCOMPARE(s.saveDialogs.size(), size_t(dialog ? 1 : 0));
        QVERIFY(!gDirty);
        const QString written = dialog ? chosen : dir + "/" + fileName;
        QVERIFY(readFile(written).contains("Alpha"));
        // After a save through the dialog the chosen file becomes the library's file, and the next
        // Save goes there.
        QCOMPARE(gDataFile.path(), written);
    }

    // The title names the open library's file: it follows Save where Save
    // writes the library under another name (a version 1 file given its
    // ".qs5" name, a file gone from disk saved where the user says), and
    // stays as it is where Save keeps the name.
    void saveTitleFollowsTheFile_data()
    {
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QString>("header");
        QTest::addColumn<bool>("gone");      // deleted from disk before Save
        QTest::addColumn<QString>("chosen"); // Save's dialog answer, if it asks
        QTest::addColumn<QString>("saved");
        QTest::newRow("version 1 file") << "Old Lib.qs1" << kV1 << false << "" << "Old Lib.qs5";
        QTest::newRow("version 5 file") << "Lib.qs5" << kV5 << false << "" << "Lib.qs5";
        QTest::newRow("file gone from disk") << "Gone.qs5" << kV5 << true << "Elsewhere.qs5" << "Elsewhere.qs5";
    }
    void saveTitleFollowsTheFile()
    {
        QFETCH(QString, opened);
        QFETCH(QString, header);
        QFETCH(bool, gone);
        QFETCH(QString, chosen);
        QFETCH(QString, saved);
        const QByteArray h = header.toLatin1();
        const QString path = writeFile(dir + "/" + opened, libraryText({{"Alpha", 0, 10, 20, 1000},
                                                                        {"Beta", 0, 20, 30, 2000}}, -1, h.constData()));
        {
            qs::test::ScriptedSeams s;
            s.openAnswers = {path};
            bar()->dispatch("OpenItem");
            QVERIFY(s.messages.empty());
        }
        QCOMPARE(w->Title(), "Quellspan: " + opened);
        if (gone) QVERIFY(QFile::remove(path));

        qs::test::ScriptedSeams s;
        if (!chosen.isEmpty()) s.saveAnswers = {dir + "/" + chosen};
        QCOMPARE(bar()->dispatch("SaveItem"), false);
        QCOMPARE(s.saveDialogs.size(), size_t(chosen.isEmpty() ? 0 : 1));
        QCOMPARE(s.messageTexts(), QStringList{saved + " saved"});
        QCOMPARE(QDir(dir).entryList(QDir::Files), QStringList{saved});
        QVERIFY(readFile(dir + "/" + saved).startsWith(kV5));
        QCOMPARE(gDataFile.path(), dir + "/" + saved);
        QCOMPARE(w->Title(), "Quellspan: " + saved);
        QVERIFY(!w->isWindowModified());
        QVERIFY(!gDirty);
    }

    void saveAsCancelled()
    {
        openLibrary();
        gDirty = true;
        const qs::FolderItem before = gDataFile;
        qs::test::ScriptedSeams s;
        QCOMPARE(bar()->dispatch("SaveAsItem"), false);
        QCOMPARE(s.saveDialogs.size(), size_t(1));
        // A cancelled dialog changes neither the file nor the flag, so the changes still count as
        // unsaved.
        QCOMPARE(gDataFile, before);
        QVERIFY(gDirty);
    }

    // Delete moves the later types up and blanks the old last entry.
    void deleteType_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QStringList>("left");
        QTest::newRow("middle") << "Type 3" << QStringList({"Type 1", "Type 2", "Type 4", "Type 5"});
        QTest::newRow("first") << "Type 1" << QStringList({"Type 2", "Type 3", "Type 4", "Type 5"});
        QTest::newRow("last") << "Type 5" << QStringList({"Type 1", "Type 2", "Type 3", "Type 4"});
    }
    void deleteType()
    {
        QFETCH(QString, shown);
        QFETCH(QStringList, left);
        // Apart from the class, each figure given here is nonzero, so blanking the last entry is a
        // visible change in those fields.
        for (int n = 1; n <= 5; ++n) addType(QString("Type %1").arg(n), 0, 10, 20, 1000, true, 20, 30, 500, 2, "info");
        w->DoShowAll();
        // The last digit of the name gives the popup row: Type 3 is row 2. This holds for
        // one-digit numbers only.
        w->InstrumentNameBtn->setListIndex(shown.right(1).toInt() - 1);
        qs::test::ScriptedSeams s;
        s.messageAnswers = {MessageButton::Action};
        QVERIFY(bar()->choose("DeleteInstrumentItem"));
        QCOMPARE(s.messageTexts(), QStringList({"Okay to DELETE " + shown + " ?"}));
        QCOMPARE(s.messages[0].icon, int(qs::MessageSpec::Question));
        // The default button is the one that keeps the type.
        QCOMPARE(s.messages[0].defaultButton, qs::MessageSpec::AlternateDefault);
        QCOMPARE(tableNames(), left);
        QCOMPARE(gTypesTotal, Integer(4));
        QVERIFY(gDirty);
        // The old last entry is blank in every field.
        QCOMPARE(gTypeNameStr(5), QString());
        QCOMPARE(gTypeOtherStr(5), QString());
        // These thirteen arrays share one type and can be checked in a loop; the two text fields
        // and the floating-point closeness are checked on their own. Row 5 now lies beyond
        // gTypesTotal, so listing the types would not show what is left in it.
        for (auto* a : {&gTypeBeam, &gTypeField, &gTypeFC, &gTypeZoomFlag, &gTypeBeamWide, &gTypeFieldWide,
                        &gTypeFCWide, &gTypeGroup, &gTypeClass, &gTypeSuitable, &gTypeHowBright, &gZoomBeam, &gZoomField})
            QCOMPARE((*a)(5), Integer(0));
        QCOMPARE(gTypeHowClose(5), 0.0f);
        // Row 4 must still hold a full type, whether it was moved up from row 5 or, when the last
        // type was deleted, never moved.
        QCOMPARE(gTypeOtherStr(4), QString("info"));
        // The list is rebuilt and its first type shown, with its results.
        QCOMPARE(rows(w), left);
        QCOMPARE(w->InstrumentNameBtn->listIndex(), 0);
        QCOMPARE(gTypeNameStr(gCurrentInst), left.front());
        QCOMPARE(w->TypeOtherTxt->text(), QString("info"));
        QVERIFY(!w->BeamDiameterEF->text().isEmpty());
        QCOMPARE(w->FoundTxt->text(), QString("4 found"));
        // The menu states are brought up to date on request, so this has to come before reading
        // whether Delete is enabled.
        bar()->refresh();
        QVERIFY(w->DeleteInstrumentItem()->isEnabled());
    }

    void deleteTheOnlyTypeAndSave()
    {
        openLibrary();
        // Removes Alpha and then Beta. Row 0 is right both times, because the list is rebuilt
        // after each delete and the next type has moved to the front.
        for (int k = 0; k < 2; ++k) {
            w->InstrumentNameBtn->setListIndex(0);
            qs::test::ScriptedSeams s;
            s.messageAnswers = {MessageButton::Action};
            QVERIFY(bar()->choose("DeleteInstrumentItem"));
        }
        // Gamma is the last one left, so this delete empties the table and the popup.
        w->InstrumentNameBtn->setListIndex(0);
        {
            qs::test::ScriptedSeams s;
            s.messageAnswers = {MessageButton::Action};
            QVERIFY(bar()->choose("DeleteInstrumentItem"));
        }
        QCOMPARE(gTypesTotal, Integer(0));
        QCOMPARE(w->InstrumentNameBtn->listCount(), 0);
        QCOMPARE(w->MessagesEF->text(), QString("No matches found"));
        // Saving the emptied library writes an empty library, not nothing.
        {
            qs::test::ScriptedSeams s;
            QCOMPARE(bar()->dispatch("SaveItem"), false);
            QCOMPARE(s.messageTexts(), QStringList({"Open.qs5 saved"}));
        }
        QVERIFY(!gDirty);
        const QByteArray saved = readFile(dir + "/Open.qs5");
        QVERIFY(!saved.contains("Alpha"));
        // The total of 0 directly above the record heading shows that the header is written in
        // full even without records.
        QVERIFY(saved.contains("Total Instruments:\r\n0\r\nInstrument Info:\r\n"));
        // Read back: an empty library.
        addType("Leftover", 0, 1, 2, 3);
        // The type just added must vanish: a file with no types replaces the table, and is not
        // taken for nothing to load.
        qs::test::ScriptedSeams s;
        s.openAnswers = {dir + "/Open.qs5"};
        bar()->dispatch("OpenItem");
        QCOMPARE(gTypesTotal, Integer(0));
        QCOMPARE(w->InstrumentNameBtn->listCount(), 0);
    }

    void deleteNotWanted()
    {
        openLibrary();
        w->InstrumentNameBtn->setListIndex(1);
        // Lowered explicitly, so the check after the No concerns this command and nothing that
        // happened before.
        gDirty = false;
        qs::test::ScriptedSeams s;
        s.messageAnswers = {MessageButton::Alternate};
        // The command returns true after a No as well, so the result does not tell whether a type
        // was deleted.
        QCOMPARE(bar()->dispatch("DeleteInstrumentItem"), true);
        QCOMPARE(s.messageTexts(), QStringList({"Okay to DELETE Beta ?"}));
        QCOMPARE(tableNames(), QStringList({"Alpha", "Beta", "Gamma"}));
        QVERIFY(!gDirty);
        QCOMPARE(w->InstrumentNameBtn->text(), QString("Beta"));
    }

    // Delete asks about, and deletes, the type the popup shows, also when the
    // index was left on another one; without a real type it does nothing.
    void deleteFollowsThePopup()
    {
        openLibrary();
        w->InstrumentNameBtn->setListIndex(1); // Beta
        gCurrentInst = 3;                      // as a merge can leave it
        qs::test::ScriptedSeams s;
        s.messageAnswers = {MessageButton::Action};
        // Index 3 is Gamma, but the popup shows Beta: the question and the delete both have to go
        // by the popup.
        QCOMPARE(bar()->dispatch("DeleteInstrumentItem"), true);
        QCOMPARE(s.messageTexts(), QStringList({"Okay to DELETE Beta ?"}));
        QCOMPARE(tableNames(), QStringList({"Alpha", "Gamma"}));

        // The first listed type is shown after the delete: the next Delete
        // asks about it (and, answered No, keeps it).
        qs::test::ScriptedSeams again;
        again.messageAnswers = {MessageButton::Alternate};
        QCOMPARE(bar()->dispatch("DeleteInstrumentItem"), true);
        QCOMPARE(again.messageTexts(), QStringList({"Okay to DELETE Alpha ?"}));
        // Row 0 exists in the arrays but is no type. Giving it a name rules out that an empty name
        // is what stops the command; with the index at 0 no question is asked, and the message
        // count stays at 1.
        gTypeNameStr(0) = "Ghost";
        gCurrentInst = 0;
        QCOMPARE(bar()->dispatch("DeleteInstrumentItem"), true);
        QCOMPARE(again.messages.size(), size_t(1));
        QCOMPARE(tableNames(), QStringList({"Alpha", "Gamma"}));
    }

    void deleteFailureIsReported()
    {
        openLibrary();
        w->InstrumentNameBtn->setListIndex(0);
        // Deleting type 1 moves row 2 up, and the shortened array has no class for row 2.
        gTypeClass.redim(1); // the move of the class field fails
        qs::test::ScriptedSeams s;
        s.messageAnswers = {MessageButton::Action};
        // The handler is called directly. It catches the failure, reports it under its own name
        // and returns false.
        QCOMPARE(w->_DeleteInstrumentItem_Action(), false);
        QCOMPARE(qs::reportedFailures().size(), size_t(1));
        QCOMPARE(qs::reportedFailures()[0].location, QString("MainWnd.DeleteInstrumentItem"));
        QCOMPARE(qs::reportedFailures()[0].marker, 20.0f);
        // The name is moved before the class, so row 1 already reads Beta when the failure comes;
        // the move is not undone.
        QCOMPARE(gTypeNameStr(1), QString("Beta")); // what moved stays moved
    }

    // Close Window goes through the save question; Cancel, and a failure in
    // the question, keep the window open.
    void closeWindow()
    {
        openLibrary();
        gDirty = true;
        {
            qs::test::ScriptedSeams s;
            // Cancel has to stop the closing itself, not merely the saving.
            s.messageAnswers = {MessageButton::Cancel};
            QCOMPARE(bar()->dispatch("CloseWndItem"), true);
            QCOMPARE(s.messageTexts().size(), 1);
            QVERIFY(gMainWnd.get());
        }
        {
            qs::test::ScriptedSeams s;
            // Set after the script object, so it takes the place of the scripted message box. The
            // library is still marked as changed, so the question is asked and this failure is
            // raised.
            qs::seams().messageBox = [](const qs::MessageSpec&) -> MessageButton {
                throw IOException("the question could not be shown");
            };
            QVERIFY(bar()->choose("CloseWnditem"));
            // If the question fails the user has made no choice, so closing would lose the
            // changes; the window stays and the failure is reported.
            QVERIFY(gMainWnd.get());
            QVERIFY(!qs::reportedFailures().empty());
        }
        qs::test::ScriptedSeams s;
        // No closes without saving. This case comes last because the window is gone afterwards.
        s.messageAnswers = {MessageButton::Alternate};
        QCOMPARE(bar()->dispatch("CloseWndItem"), true);
        QVERIFY(!gMainWnd.get());
    }
};

QTEST_MAIN(TstLibraryCommands)
#include "tst_librarycommands.moc"
