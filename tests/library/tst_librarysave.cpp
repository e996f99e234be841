#include <QtTest>
#include "library/globals.h"
#include "library/libraryfiles.h"
#include "library/libraryformat.h"
#include "messages/errorhandler.h"
#include "platform/cursor.h"
#include "libraryfixture.h"
#include "support/filefixture.h"
#include <sys/stat.h>

using namespace Globals;
using libtest::crlf;
using qs::FolderItem;
using qs::MessageButton;
using qs::MessageSpec;
using qs::test::FileSizeLimit;

namespace {

// Builds the expected file from the table as it stands in memory at the time of the call, so it
// has to run while the globals still hold what was saved. The callback returns true to ask for the
// next line and adds the CR LF itself.
QByteArray tableBytes()
{
    QByteArray b;
    qs::library::emitTableLines([&](const QString& l) { b += l.toUtf8() + "\r\n"; return true; });
    return b;
}

// Gives 0 when stat fails, so a missing file shows up as a wrong mode in the comparison. The mask
// 07777 keeps the set-group-ID bit, which the folder check in setPermissions needs.
mode_t modeOf(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// Hidden files are listed too, so a temporary file left behind by an unfinished save makes the
// exact list comparisons fail.
QStringList entriesOf(const QString& dir) { return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot); }

const QString kCouldNotSave = "Could not save Quellspan library";

} // namespace

class TstLibrarySave : public QObject {
    Q_OBJECT
    std::unique_ptr<libtest::MainWindow> win;
    // Folder of the current test, set again in init; file names in the tests are relative to it.
    QString dir;

    // A library of n types read from a file of the given name (unsaved
    // changes on top when dirty).
    QString openLibrary(const QString& name, int n, bool dirty = true, const char* header = libtest::kV5)
    {
        // The file is written with CR LF line ends, and header picks the format version that the
        // reader finds on the first line.
        const QString path = libtest::writeFile(dir, name, crlf(libtest::library(header, n)));
        // QVERIFY cannot be used here because it returns without a value and this method returns a
        // QString, so a library that does not open ends the whole run.
        if (!QS1::FNGetQSLibrary(FolderItem(path))) qFatal("cannot open %s", qPrintable(path));
        if (dirty) {
            // The first name now differs from the file, so a file equal to tableBytes() afterwards
            // proves that a write took place. This needs n to be at least 1.
            gTypeNameStr(1) = "Changed";
            gDirty = true;
            QS5::SetWindowModified(gMainWnd.get(), true);
        }
        return path;
    }
    QString at(const QString& name) const { return QDir(dir).filePath(name); }

private slots:
    // One main window serves the whole run; init only freshens it between tests.
    void initTestCase() { win = std::make_unique<libtest::MainWindow>(); }
    void cleanupTestCase() { win.reset(); }
    void init()
    {
        qs::test::resetModel();
        win->freshen();
        // Several tests compare the complete list of entries in dir, so a test must not find files
        // of an earlier one there.
        dir = qs::test::tempDir();
    }

    // One question about unsaved changes; its callers give the style.
    void saveQuestion_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("icon");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("result");
        // The rows pair each answer with the number returned for it: Yes gives 6, No gives 7 and
        // Cancel gives 2. The style only selects the icon, 19 for Stop and 51 for Caution.
        QTest::newRow("before closing, Yes") << 19 << int(MessageSpec::Stop) << int(MessageButton::Action) << 6;
        QTest::newRow("before open or merge, No") << 51 << int(MessageSpec::Caution) << int(MessageButton::Alternate)
                                                  << 7;
        QTest::newRow("before open or merge, Cancel") << 51 << int(MessageSpec::Caution)
                                                      << int(MessageButton::Cancel) << 2;
    }
    void saveQuestion()
    {
        QFETCH(int, style);
        QFETCH(int, icon);
        QFETCH(int, answer);
        QFETCH(int, result);
        qs::test::ScriptedSeams seams;
        // The scripted box answers with this button and records the message, so both the result
        // and what the user would have seen can be checked.
        seams.messageAnswers = {MessageButton(answer)};
        QCOMPARE(QS1::AskToSaveChanges(style), Integer(result));
        QCOMPARE(seams.messageTexts(), QStringList{"You made some changes!\r\nDo you want to save them?"});
        QCOMPARE(seams.messages[0].icon, icon);
        QVERIFY(seams.messages[0].cancelVisible && seams.messages[0].alternateVisible);
    }

    void untitled_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("untitled");
        QTest::newRow("Untitled") << "Untitled" << true;
        QTest::newRow("letter case aside") << "UNTITLED" << true;
        // Only the bare name counts as untitled. With an extension the same word is an ordinary
        // library name, so Save may write to it without asking.
        QTest::newRow("with an extension") << "Untitled.qs5" << false;
        QTest::newRow("a named library") << "Basics.qs5" << false;
    }
    void untitled()
    {
        QFETCH(QString, name);
        QFETCH(bool, untitled);
        // Nothing of that name exists in dir, so the answer has to come from the name alone and
        // not from the disk.
        QCOMPARE(QS1::IsUntitled(FolderItem(QDir(dir).filePath(name))), untitled);
    }

    void fixFileExt_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("result");
        QTest::newRow("qs1") << "Basics.qs1" << "Basics.qs5";
        QTest::newRow("qs5") << "Basics.qs5" << "Basics.qs5";
        QTest::newRow("none") << "Basics" << "Basics.qs5";
        // Only the part after the last dot is replaced, so "My.Lib.txt" keeps "My.Lib".
        QTest::newRow("two dots") << "My.Lib.txt" << "My.Lib.qs5";
        // A dot in first or last place does not begin an extension. Nothing is cut off in these
        // two rows and ".qs5" is appended, which gives two dots in a row for "Lib.".
        QTest::newRow("dot first") << ".hidden" << ".hidden.qs5";
        QTest::newRow("dot last") << "Lib." << "Lib..qs5";
        // A colon after the last dot means that the dot belongs to an earlier part of the name, so
        // ".qs5" is appended. In the next row the dot follows the colon, and "c" is replaced.
        QTest::newRow("colon after dot") << "a.b:c" << "a.b:c.qs5";
        QTest::newRow("colon before dot") << "a:b.c" << "a:b.qs5";
        QTest::newRow("backslash") << "x\\y.z" << "x\\y.qs5";
        // An empty name stays empty and does not turn into a file called ".qs5".
        QTest::newRow("empty") << "" << "";
    }
    void fixFileExt()
    {
        QFETCH(QString, name);
        QFETCH(QString, result);
        QCOMPARE(QS1::FNFixFileExtStr(name), result);
    }

    void saveWritesTheLayout()
    {
        const QString path = openLibrary("Two.qs5", 2);
        // The file starts as 0600, so the 0644 bits checked below must have been added by the
        // save.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        qs::test::ScriptedSeams seams;
        QS1::SaveFile();
        const QByteArray bytes = libtest::readFile(path);
        QCOMPARE(bytes, tableBytes());
        // The fixed part takes 11 lines and each type another 11, so two types give 11 + 2 × 11 =
        // 33. The equal count of bare line feeds in the next check proves that no line ends
        // without its CR.
        QCOMPARE(bytes.count("\r\n"), qsizetype(33));
        QCOMPARE(bytes.count('\n'), qsizetype(33));
        QVERIFY(bytes.startsWith("Quellspan Data File V5 8/28/09\r\nGroup Names:\r\n"));
        QVERIFY(bytes.endsWith("\r\n"));
        QCOMPARE(seams.messageTexts(), QStringList{"Two.qs5 saved"});
        QCOMPARE(seams.messages[0].icon, int(MessageSpec::Note));
        QVERIFY(seams.saveDialogs.empty());
        QVERIFY(!gDirty);
        QVERIFY(!gMainWnd->isWindowModified());
        // The mask makes this a minimum: the owner can read and write, the others can read, and
        // further bits are not checked.
        QCOMPARE(modeOf(path) & 0644, mode_t(0644));
        QCOMPARE(entriesOf(dir), QStringList{"Two.qs5"});
        // The busy cursor must not outlast the command; the refusal tests check the same after a
        // failed save.
        QVERIFY(!qs::appCursor().has_value());
    }

    // The version 1 file becomes a version 5 file of the same name with
    // ".qs5"; the old file goes only once the new one is written.
    void saveConvertsAVersionOneFile()
    {
        openLibrary("Stock.qs1", 3, true, libtest::kV1);
        qs::test::ScriptedSeams seams;
        QS1::SaveFile();
        QCOMPARE(entriesOf(dir), QStringList{"Stock.qs5"});
        QVERIFY(libtest::readFile(at("Stock.qs5")).startsWith("Quellspan Data File V5 8/28/09\r\n"));
        QCOMPARE(gDataFile, FolderItem(at("Stock.qs5")));
        QCOMPARE(gLastFileUsed, FolderItem(at("Stock.qs5")));
        QCOMPARE(gMainWnd->Title(), QString("Quellspan: Stock.qs5"));
        QCOMPARE(seams.messageTexts(), QStringList{"Stock.qs5 saved"});
        QVERIFY(!gDirty);
    }

    // Another file already has the ".qs5" name: the user chooses in Save As,
    // and nothing is replaced without being asked.
    void saveNeverReplacesTheQs5NameSilently()
    {
        openLibrary("Stock.qs1", 3, true, libtest::kV1);
        const QByteArray other = "someone else's library\r\n";
        libtest::writeFile(dir, "Stock.qs5", other);
        {
            // With no save answers scripted, the dialog counts as cancelled.
            qs::test::ScriptedSeams seams; // Save As cancelled
            QS1::SaveFile();
            QCOMPARE(seams.saveDialogs.size(), size_t(1));
            QCOMPARE(seams.saveDialogs[0].prompt, QString("Enter a filename for the new library"));
            QCOMPARE(libtest::readFile(at("Stock.qs5")), other);
            QVERIFY(QFile::exists(at("Stock.qs1")));
            QVERIFY(gDirty);
            QVERIFY(seams.messages.empty());
        }
        {
            // A new ScriptedSeams starts with empty records, so the dialog and messages of the
            // first attempt do not mix with these.
            qs::test::ScriptedSeams seams; // the user confirms the name in the dialog
            seams.saveAnswers = {at("Stock.qs5")};
            QS1::SaveFile();
            QCOMPARE(libtest::readFile(at("Stock.qs5")), tableBytes());
            // Here the old file stays, since the save went through the dialog. Only a plain Save
            // that converts the file in place removes it.
            QVERIFY(QFile::exists(at("Stock.qs1")));
            QCOMPARE(gDataFile, FolderItem(at("Stock.qs5")));
            QVERIFY(!gDirty);
        }
    }

    void saveWithoutAFile()
    {
        qs::test::addType("A", 0, 1, 2, 3);
        gDirty = true;
        qs::test::ScriptedSeams seams;
        QS1::SaveFile(); // cancelled
        QCOMPARE(seams.saveDialogs.size(), size_t(1));
        // This reference points into the recorded dialogs, so it is only used before the next
        // SaveFile call, which may add another entry and move them.
        const qs::FileDialogSpec& d = seams.saveDialogs[0];
        QCOMPARE(d.caption, QString("Save Quellspan Library"));
        QCOMPARE(d.prompt, QString("Enter a filename for the Quellspan Library"));
        QCOMPARE(d.directory, QString("QS Library"));
        QCOMPARE(d.filter, QString("QS Data File 5 (*.qs5)"));
        QCOMPARE(d.defaultSuffix, QString("qs5"));
        QVERIFY(d.parent == gMainWnd.get());
        QVERIFY(gDataFile.isNone());
        QVERIFY(gDirty);
        QVERIFY(gMainWnd->isWindowModified());
        QVERIFY(seams.messages.empty());

        seams.saveAnswers = {at("Mine")};
        QS1::SaveFile();
        // The name was given without an extension and ".qs5" is added before writing, so gDataFile
        // holds the name that is really on disk.
        QCOMPARE(gDataFile, FolderItem(at("Mine.qs5")));
        QCOMPARE(libtest::readFile(at("Mine.qs5")), tableBytes());
        QCOMPARE(seams.messageTexts(), QStringList{"Mine.qs5 saved"});
        // Naming a new library through Save sets gDataFile but leaves gLastFileUsed alone, whereas
        // Save As sets both.
        QVERIFY(gLastFileUsed.isNone());
    }

    void saveOfADeletedFile()
    {
        const QString path = openLibrary("Gone.qs1", 1);
        QFile::remove(path);
        qs::test::ScriptedSeams seams;
        QS1::SaveFile();
        // The dialog offers the name of the lost file in its ".qs5" form, without a folder. Once
        // gDataFile has been cleared, the next dialog falls back to the default name "QS Library".
        QCOMPARE(seams.saveDialogs.back().directory, QString("Gone.qs5"));
        QVERIFY(gDataFile.isNone());
        QS1::SaveAsDialog();
        QCOMPARE(seams.saveDialogs.back().directory, QString("QS Library"));
        QVERIFY(gDirty);
    }

    // An empty table without changes saves nothing; one emptied since the
    // last save (its last type deleted) is written with a count of 0, so the
    // old types do not stay on disk.
    void emptyTableSavesNothing()
    {
        gDirty = false;
        // The path names a file that does not exist, so a save that went ahead would either open a
        // dialog or create the file. The checks below rule out both.
        gDataFile = FolderItem(at("Empty.qs5"));
        qs::test::ScriptedSeams seams;
        QS1::SaveFile();
        QS1::SaveAsDialog();
        QVERIFY(seams.saveDialogs.empty());
        QVERIFY(seams.messages.empty());
        QVERIFY(entriesOf(dir).isEmpty());
        QVERIFY(!gDirty);
    }

    void emptiedTableIsWritten()
    {
        const QString path = openLibrary("Stock.qs5", 2);
        // Only the count is lowered; the arrays keep their old entries. The file must therefore
        // follow gTypesTotal and not the array bounds.
        gTypesTotal = 0;
        gDirty = true;
        qs::test::ScriptedSeams seams;
        QS1::SaveFile();
        QCOMPARE(seams.messageTexts(), QStringList{"Stock.qs5 saved"});
        QVERIFY(!gDirty);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // These 11 lines are the fixed part of the layout, with no type lines after the last
        // heading.
        QCOMPARE(bytes.count("\r\n"), qsizetype(11));
        QVERIFY(bytes.endsWith("Total Instruments:\r\n0\r\nInstrument Info:\r\n"));
        // The save has just cleared the flag, and an empty table without changes would make Save
        // As return before its dialog.
        gDirty = true;
        seams.saveAnswers = {at("Copy.qs5")};
        QS1::SaveAsDialog();
        QVERIFY(!gDirty);
        QVERIFY(QFile::exists(at("Copy.qs5")));
    }

    void saveAs()
    {
        const QString stock = openLibrary("Stock.qs1", 2, true, libtest::kV1);
        qs::test::ScriptedSeams seams;
        seams.saveAnswers = {at("New Stock.qs5")};
        QS1::SaveAsDialog();
        const qs::FileDialogSpec& d = seams.saveDialogs[0];
        // The suggestion is the present name with "New " in front and the extension changed to
        // ".qs5", in the folder of the opened file.
        QCOMPARE(d.directory, at("New Stock.qs5"));
        QCOMPARE(d.prompt, QString("Enter a filename for the new library"));
        QCOMPARE(d.caption, QString("Save Quellspan Library"));
        QCOMPARE(d.defaultSuffix, QString("qs5"));
        // Save As opens its dialog without a parent window, while Save passes the main window.
        QVERIFY(d.parent == nullptr);
        QCOMPARE(libtest::readFile(at("New Stock.qs5")), tableBytes());
        QVERIFY(QFile::exists(stock));
        QCOMPARE(gDataFile, FolderItem(at("New Stock.qs5")));
        QCOMPARE(gLastFileUsed, gDataFile);
        QCOMPARE(gMainWnd->Title(), QString("Quellspan: New Stock.qs5"));
        QCOMPARE(seams.messageTexts(), QStringList{"New Stock.qs5 saved"});
        QVERIFY(!gDirty);
        QVERIFY(!gMainWnd->isWindowModified());
    }

    void saveAsCancelledChangesNothing()
    {
        const QString path = openLibrary("Lib.qs5", 2);
        const QByteArray before = libtest::readFile(path);
        qs::test::ScriptedSeams seams;
        QS1::SaveAsDialog();
        QCOMPARE(gDataFile, FolderItem(path));
        // The file on disk must still hold the old text although the table in memory has changed.
        QCOMPARE(libtest::readFile(path), before);
        QVERIFY(gDirty);
        QVERIFY(gMainWnd->isWindowModified());
        QVERIFY(seams.messages.empty());
    }

    void saveAsOntoAnExistingFileKeepsItsPermissions()
    {
        openLibrary("Lib.qs5", 2);
        const QString other = libtest::writeFile(dir, "Other.qs5", "old\r\n");
        ::chmod(QFile::encodeName(other).constData(), 0640);
        qs::test::ScriptedSeams seams;
        seams.saveAnswers = {other};
        QS1::SaveAsDialog();
        QCOMPARE(libtest::readFile(other), tableBytes());
        // Replacing a file through Save As keeps its mode exactly. The 0640 must not be widened to
        // the 0644 that a plain Save gives.
        QCOMPARE(modeOf(other), mode_t(0640));
    }

    // A chosen name whose ".qs5" form is another file is asked about again
    // under that name; the user's "Replace" in the dialog then covers it.
    void saveAsAsksAgainForATakenQs5Name()
    {
        openLibrary("Lib.qs5", 2);
        libtest::writeFile(dir, "Show.qs5", "keep me\r\n");
        qs::test::ScriptedSeams seams;
        seams.saveAnswers = {at("Show.txt")};
        QS1::SaveAsDialog();
        // The first answer, Show.txt, becomes Show.qs5, which is taken, so a second dialog opens.
        // No answer is left for it, which counts as Cancel, and the file keeps its text.
        QCOMPARE(seams.saveDialogs.size(), size_t(2));
        QCOMPARE(seams.saveDialogs[1].directory, at("Show.qs5"));
        QCOMPARE(libtest::readFile(at("Show.qs5")), QByteArray("keep me\r\n"));
        QVERIFY(gDirty);

        // The second answer names the taken file itself, so the user has agreed to replace it and
        // the save goes through.
        seams.saveAnswers = {at("Show.txt"), at("Show.qs5")};
        QS1::SaveAsDialog();
        QCOMPARE(libtest::readFile(at("Show.qs5")), tableBytes());
        QVERIFY(!gDirty);
    }

    void refusals_data()
    {
        QTest::addColumn<bool>("saveAs");
        QTest::addColumn<int>("kind"); // 0 no folder, 1 read-only folder, 2 read-only file
        QTest::addColumn<QString>("message");
        // Both commands must refuse in the same way, so each kind of obstacle is listed once for
        // Save and once for Save As.
        for (bool saveAs : {false, true}) {
            const char* cmd = saveAs ? "save as: " : "save: ";
            QTest::newRow(QByteArray(cmd) + "folder is a file") << saveAs << 0 << kCouldNotSave;
            QTest::newRow(QByteArray(cmd) + "folder not writable") << saveAs << 1 << kCouldNotSave;
            QTest::newRow(QByteArray(cmd) + "file not writable")
                << saveAs << 2 << "You do not have permission to write to Lib.qs5";
        }
    }
    // Nothing on disk changes, the user is told, and the changes stay unsaved.
    void refusals()
    {
        QFETCH(bool, saveAs);
        QFETCH(int, kind);
        QFETCH(QString, message);
        const QString path = openLibrary("Lib.qs5", 2);
        const QByteArray before = libtest::readFile(path);
        QString target = path;
        if (kind == 0) target = QDir(path).filePath("Lib.qs5"); // inside the file
        // The hex digits are Qt's flags for owner, user, group and others. 0x7555 leaves write
        // access to the owner alone, which becomes mode 0755, and 0x4444 becomes 0444, so nobody
        // is granted write access.
        QFile::setPermissions(dir, kind == 1 ? QFile::Permissions(0x7555) : QFile::Permissions(0x7777));
        QFile::setPermissions(path, kind == 2 ? QFile::Permissions(0x4444) : QFile::Permissions(0x6666));
        // Save takes its target from gDataFile, Save As from the dialog. The answer below is
        // scripted for both, because Save also asks for a name when its file is not on disk.
        if (kind == 0 && !saveAs) gDataFile = FolderItem(target);
        qs::test::ScriptedSeams seams;
        seams.saveAnswers = {target};
        {
            // The scope covers just the command, so the modes are set up and the results read
            // outside it.
            libtest::AsOrdinaryUser user;
            saveAs ? QS1::SaveAsDialog() : QS1::SaveFile();
        }
        QFile::setPermissions(dir, QFile::Permissions(0x7700));
        QCOMPARE(seams.messageTexts().last(), message);
        QCOMPARE(seams.messages.back().icon, int(MessageSpec::NoIcon));
        QCOMPARE(libtest::readFile(path), before);
        QCOMPARE(entriesOf(dir), QStringList{"Lib.qs5"});
        QVERIFY(gDirty);
        QVERIFY(gMainWnd->isWindowModified());
        QVERIFY(!qs::appCursor().has_value());
        // A refusal is an expected outcome: the user gets a message, but no failure is recorded.
        QVERIFY(qs::reportedFailures().empty());
    }

    // The writer fails half-way through the lines, or only when the file is
    // committed: the original stays byte for byte and nothing says "saved".
    void interruptedSave_data()
    {
        QTest::addColumn<bool>("saveAs");
        QTest::addColumn<int>("types");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("reportedBy");
        // The last column names the method that reports the failure. It is empty for the commit
        // rows, where the user is told but no failure is recorded.
        QTest::newRow("save: fails half-way") << false << 600 << 20000 << "QS1.WriteTheLine";
        QTest::newRow("save: commit fails") << false << 20 << 100 << "";
        QTest::newRow("save as: fails half-way") << true << 600 << 20000 << "QS1.SaveAsDialog";
        QTest::newRow("save as: commit fails") << true << 20 << 100 << "";
    }
    void interruptedSave()
    {
        QFETCH(bool, saveAs);
        QFETCH(int, types);
        QFETCH(int, limit);
        QFETCH(QString, reportedBy);
        const QString path = openLibrary("Big.qs5", types);
        const QByteArray before = libtest::readFile(path);
        // A file of this size cannot be written under the limit. Without this check a shorter
        // library might save normally and the test would not reach the failure.
        QVERIFY(before.size() > limit);
        // Changing each type makes the new text differ from the old, so a partly replaced file
        // cannot pass for the original.
        for (Integer i = 1; i <= gTypesTotal; ++i) gTypeOtherStr(i) = "a longer text than before, for every type";
        qs::test::ScriptedSeams seams;
        seams.saveAnswers = {path};
        {
            // The limit holds for the whole process, so it is lifted before anything else is
            // written or checked.
            FileSizeLimit cap{rlim_t(limit)};
            saveAs ? QS1::SaveAsDialog() : QS1::SaveFile();
        }
        QCOMPARE(libtest::readFile(path), before);
        QCOMPARE(entriesOf(dir), QStringList{"Big.qs5"});
        QVERIFY(gDirty);
        QVERIFY(gMainWnd->isWindowModified());
        QVERIFY(!seams.messageTexts().join("|").contains("saved"));
        if (reportedBy.isEmpty()) {
            QCOMPARE(seams.messageTexts(), QStringList{kCouldNotSave});
            QVERIFY(qs::reportedFailures().empty());
        } else {
            QCOMPARE(qs::reportedFailures().size(), size_t(1));
            QCOMPARE(qs::reportedFailures()[0].location, reportedBy);
            QCOMPARE(qs::reportedFailures()[0].kind, QString("IOException"));
            QCOMPARE(qs::reportedFailures()[0].marker, saveAs ? 1.0f : 2.0f);
        }
        if (!saveAs && !reportedBy.isEmpty()) QCOMPARE(seams.messageTexts(), QStringList{kCouldNotSave});
        QCOMPARE(gMainWnd->Title(), QString("Quellspan: Big.qs5"));
    }

    void writeTheLine()
    {
        // A null writer is accepted and the line is dropped without a reported failure, as the
        // last check of this test confirms.
        QS1::WriteTheLine("nothing happens", nullptr);
        QBuffer buf;
        buf.open(QIODevice::WriteOnly);
        qs::library::LineWriter w(&buf);
        QS1::WriteTheLine(QString::fromUtf8("26\xC2\xB0"), &w);
        // The degree sign goes out as the two UTF-8 bytes C2 B0, and the writer adds CR LF. The
        // writer is still alive here, so the line must reach the buffer without waiting for its
        // destructor.
        QCOMPARE(buf.data(), QByteArray("26\xC2\xB0\r\n"));
        QVERIFY(qs::reportedFailures().empty());
    }

    void setPermissions()
    {
        const QString file = libtest::writeFile(dir, "f.qs5", "x");
        ::chmod(QFile::encodeName(file).constData(), 0600);
        QS1::SetPermissions(FolderItem(file));
        QCOMPARE(modeOf(file), mode_t(0644));
        const QString folder = at("sub");
        QDir().mkdir(folder);
        ::chmod(QFile::encodeName(folder).constData(), 02700);
        QS1::SetPermissions(FolderItem(folder));
        // A folder also gets the execute bits, without which others could not enter it, and the
        // set-group-ID bit that was there before survives.
        QCOMPARE(modeOf(folder), mode_t(02755));
        QS1::SetPermissions(FolderItem());
        QS1::SetPermissions(FolderItem(at("missing")));
        // The last two calls, one without a file and one for a missing path, give a single
        // reported failure between them, and neither throws to its caller.
        QCOMPARE(qs::reportedFailures().size(), size_t(1));
        QCOMPARE(qs::reportedFailures()[0].location, QString("QS1.SetPermissions"));
    }

    // The close question, with scripted answers. kind: 0 a file, 1 no file,
    // 2 a file named "Untitled", 3 a file that cannot be written.
    void quitting_data()
    {
        QTest::addColumn<bool>("dirty");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QList<int>>("answers"); // MessageButton per box
        QTest::addColumn<QString>("saveAnswer");
        QTest::addColumn<bool>("keepOpen");
        QTest::addColumn<int>("boxes");
        QTest::addColumn<bool>("saved");
        // The yes and ok values are the same button. The two names only tell the answer to a
        // question from the click that closes a notice.
        const int yes = int(MessageButton::Action), no = int(MessageButton::Alternate),
                  cancel = int(MessageButton::Cancel), ok = int(MessageButton::Action);
        QTest::newRow("no changes") << false << 0 << QList<int>{} << "" << false << 0 << false;
        QTest::newRow("cancel") << true << 0 << QList<int>{cancel} << "" << true << 1 << false;
        QTest::newRow("no") << true << 0 << QList<int>{no} << "" << false << 1 << false;
        // The second box is the notice that the file was saved, so two boxes appear and the window
        // may close.
        QTest::newRow("yes with a file") << true << 0 << QList<int>{yes, ok} << "" << false << 2 << true;
        // Three boxes appear: the save question, the notice that the file cannot be written, and
        // the question whether to quit without saving.
        QTest::newRow("yes, save fails, quit anyway") << true << 3 << QList<int>{yes, ok, yes} << "" << false << 3 << false;
        QTest::newRow("yes, save fails, stay") << true << 3 << QList<int>{yes, ok, no} << "" << true << 3 << false;
        QTest::newRow("yes without a file, saved") << true << 1 << QList<int>{yes, ok} << "New.qs5" << false << 2 << true;
        // Cancelling the file dialog shows no notice of its own, so the question about quitting
        // follows as the second box.
        QTest::newRow("yes without a file, cancelled, stay") << true << 1 << QList<int>{yes, no} << "" << true << 2 << false;
        QTest::newRow("yes without a file, cancelled, quit") << true << 1 << QList<int>{yes, yes} << "" << false << 2 << false;
        QTest::newRow("untitled goes through save as") << true << 2 << QList<int>{yes, no} << "" << true << 2 << false;
    }
    void quitting()
    {
        QFETCH(bool, dirty);
        QFETCH(int, kind);
        QFETCH(QList<int>, answers);
        QFETCH(QString, saveAnswer);
        QFETCH(bool, keepOpen);
        QFETCH(int, boxes);
        QFETCH(bool, saved);
        const QString path = openLibrary(kind == 2 ? "Untitled" : "Lib.qs5", 2, dirty);
        // The file is taken away only after loading, so the table still has two types to save.
        if (kind == 1) gDataFile = FolderItem();
        QFile::setPermissions(dir, QFile::Permissions(0x7777));
        QFile::setPermissions(path, kind == 3 ? QFile::Permissions(0x4444) : QFile::Permissions(0x6666));
        const QByteArray before = libtest::readFile(path);
        qs::test::ScriptedSeams seams;
        for (int a : answers) seams.messageAnswers.push_back(MessageButton(a));
        if (!saveAnswer.isEmpty()) seams.saveAnswers = {at(saveAnswer)};
        bool result;
        {
            libtest::AsOrdinaryUser user;
            result = QS1::FNQuitting();
        }
        // True means that the window stays open, so a caller must not read the result as
        // permission to quit.
        QCOMPARE(result, keepOpen);
        QCOMPARE(int(seams.messages.size()), boxes);
        if (boxes > 0) {
            QCOMPARE(seams.messages[0].text, QString("You made some changes!\r\nDo you want to save them?"));
            QCOMPARE(seams.messages[0].icon, int(MessageSpec::Stop));
            QVERIFY(seams.messages[0].cancelVisible && seams.messages[0].alternateVisible);
            QCOMPARE(seams.messages[0].defaultButton, MessageSpec::ActionDefault);
        }
        const bool askedToQuit = boxes > 0 && seams.messages.back().text.startsWith("Do you want to quit?");
        // The second question appears exactly when the user wanted to save and the changes are
        // still unsaved. Reading with value(0) also works for the row without answers, where at(0)
        // would fail an assertion.
        QCOMPARE(askedToQuit, !saved && answers.value(0) == int(MessageButton::Action));
        if (askedToQuit) {
            QCOMPARE(seams.messages.back().text, QString("Do you want to quit?\r\nYour changes have NOT been saved!"));
            // The default is the button that keeps the window open, so a hasty confirmation does
            // not lose the changes.
            QCOMPARE(seams.messages.back().defaultButton, MessageSpec::AlternateDefault);
            QVERIFY(!seams.messages.back().cancelVisible);
        }
        // Answering No leaves gDirty set although the window may close; only a completed save
        // clears it.
        QCOMPARE(gDirty, dirty && !saved);
        if (!saved) QCOMPARE(libtest::readFile(path), before);
        if (kind == 1) QCOMPARE(seams.saveDialogs.size(), size_t(1));
        if (kind == 2) QCOMPARE(seams.saveDialogs.size(), size_t(1));
    }

    // Yes on a library whose file has gone from disk: Save asks for a file,
    // the user cancels, and the changes are still unsaved, so the user is
    // asked before the window closes.
    void quittingAfterSavesOwnDialogWasCancelled()
    {
        qs::test::addType("A", 0, 1, 2, 3);
        gDataFile = FolderItem(at("Gone.qs5"));
        gDirty = true;
        qs::test::ScriptedSeams seams;
        // The first answer asks for the save, the second declines to quit. The file dialog in
        // between has no answer and counts as cancelled.
        seams.messageAnswers = {MessageButton::Action, MessageButton::Alternate};
        QVERIFY(QS1::FNQuitting());
        QCOMPARE(seams.saveDialogs.size(), size_t(1));
        QCOMPARE(seams.messageTexts().last(), QString("Do you want to quit?\r\nYour changes have NOT been saved!"));
        QVERIFY(entriesOf(dir).isEmpty());
    }

    void failureInTheQuestionKeepsTheWindowOpen()
    {
        gDirty = true;
        qs::test::ScriptedSeams seams;
        // The throwing box is put in after ScriptedSeams is built, so that it is the one
        // FNQuitting meets. The exception must be caught and reported there, and the result must
        // fall on the side that loses nothing.
        qs::seams().messageBox = [](const MessageSpec&) -> MessageButton { throw RuntimeException("box"); };
        QVERIFY(QS1::FNQuitting());
        QCOMPARE(qs::reportedFailures().size(), size_t(1));
        QCOMPARE(qs::reportedFailures()[0].location, QString("QS1.FNQuitting"));
    }
};

QTEST_MAIN(TstLibrarySave)
#include "tst_librarysave.moc"
