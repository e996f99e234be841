/*
 * Checks the application's menu bar from its entry table to the handlers behind it, and the list
 * of help documents. A key press or an opening menu first refreshes the entries, automatic
 * enabling before the window's hook; a chosen entry is then matched by name, ignoring letter case,
 * to the window's handler and, if that returns false, to the application's. Handlers and hook are
 * bound through static functions and so are shared by all bars, which is why the model is reset
 * before each case and window bindings carry an owner object. The shared bar belongs to the window
 * it is set on and goes with it.
 */
#include <QtTest>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include "library/globals.h"
#include "messages/errorhandler.h"
#include "platform/failures.h"
#include "platform/folders.h"
#include "shell/helpmenu.h"
#include "shell/menubar.h"
#include "support/testsupport.h"

using Cls = mnuWorkspace::EntryClass;
// Lets the enum travel as a test column, which QTest handles through the meta-type system.
Q_DECLARE_METATYPE(mnuWorkspace::EntryClass)

namespace {

// Makes a small file, replacing one of that name; the QFile destructor flushes and closes it, so
// the content is on disk on return. A failing QVERIFY in here marks the case as failed but leaves
// this helper alone, and the caller goes on.
void touch(const QString& path, const QByteArray& content = "x")
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}

// A field that claims every key, as a themed field does for Ctrl+E.
struct GreedyField : QLineEdit {
    using QLineEdit::QLineEdit;
    // Before it tries shortcuts, Qt offers the key to the focused widget as a ShortcutOverride.
    // Accepting it asks for the key as ordinary input, which would normally keep a menu shortcut
    // from firing.
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::ShortcutOverride) {
            e->accept();
            return true;
        }
        return QLineEdit::event(e);
    }
};

// A window holding the shared bar, as the main window does.
struct BarWindow {
    // setMenuBar makes the window the bar's owner, so deleting w deletes the bar as well; bar must
    // not be deleted on its own or used after that.
    QMainWindow* w = new QMainWindow;
    mnuWorkspace* bar = QS5::mnuWorkspace();
    BarWindow() { w->setMenuBar(bar); }
    ~BarWindow() { delete w; }
};

} // namespace

class TstMenuBar : public QObject {
    Q_OBJECT
private slots:
    // QTest calls init before each case and again before each data row, so handler counts and
    // reported failures start afresh.
    void init() { qs::test::resetModel(); }

    // The bar entry by entry, in bar order.
    void table_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("index");
        QTest::addColumn<Cls>("cls");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("shortcut");
        QTest::addColumn<bool>("autoEnabled");
        QTest::addColumn<int>("pos");
        // Counts the rows as they are added and serves as each row's expected place in entries(),
        // so the order of the row() calls below is itself under test.
        int pos = 0;
        auto row = [&pos](const char* menu, const char* name, int index, Cls cls, const char* caption,
                          const char* shortcut, bool autoEnabled) {
            // The position keeps the row names unique, as six entries share the name GroupItem:
            // the fifth row is called "04 PrintItem -1".
            QTest::addRow("%02d %s %d", pos, name, index)
                << QString(menu) << QString(name) << index << cls << QString(caption) << QString(shortcut)
                << autoEnabled << pos;
            ++pos;
        };
        // An empty menu name marks a title on the bar itself. Index -1 means the entry is not one
        // of a numbered set.
        row("", "FileMenu", -1, Cls::MenuTitle, "&File", "", true);
        row("FileMenu", "OpenItem", -1, Cls::Plain, "Open...", "Ctrl+O", true);
        row("FileMenu", "MergeItem", -1, Cls::Plain, "Merge...", "Ctrl+M", true);
        row("FileMenu", "UntitledSeparator1", -1, Cls::Separator, "-", "", true);
        row("FileMenu", "PrintItem", -1, Cls::Plain, "Print...", "Ctrl+P", true);
        row("FileMenu", "UntitledSeparator", -1, Cls::Separator, "-", "", true);
        row("FileMenu", "SaveItem", -1, Cls::Plain, "Save", "Ctrl+S", true);
        row("FileMenu", "SaveAsItem", -1, Cls::Plain, "Save As...", "", true);
        row("FileMenu", "UntitledSeparator2", -1, Cls::Separator, "-", "", true);
        // The lower-case i in this name is checked as it stands; handlers bound as CloseWndItem
        // still reach it because names are matched without regard to case.
        row("FileMenu", "CloseWnditem", -1, Cls::Plain, "Close Window", "Ctrl+W", true);
        row("FileMenu", "UntitledSeparator0", -1, Cls::Separator, "-", "", true);
        row("FileMenu", "QuitItem", -1, Cls::QuitItem, "Quit", "Ctrl+Q", true);
        row("", "EditMenu", -1, Cls::MenuTitle, "&Edit", "", true);
        row("EditMenu", "NewInstrumentItem", -1, Cls::Plain, "New Instrument Type...", "Ctrl+N", true);
        row("EditMenu", "InstrumentInfoItem", -1, Cls::Plain, "Instrument Info...", "Ctrl+I", true);
        row("EditMenu", "DeleteInstrumentItem", -1, Cls::Plain, "Delete Instrument...", "Ctrl+D", true);
        row("EditMenu", "UntitledSeparator3", -1, Cls::Separator, "-", "", true);
        row("EditMenu", "PrefsItem", -1, Cls::PrefsItem, "Preferences...", "Ctrl+,", true);
        row("", "GroupsMenu", -1, Cls::MenuTitle, "&Groups", "", true);
        // Entries with false here stay disabled after the automatic step of a refresh, until the
        // window's hook enables them.
        row("GroupsMenu", "GroupsAllItem", -1, Cls::Plain, "All", "Ctrl+A", false);
        row("GroupsMenu", "UntitledSeparator4", -1, Cls::Separator, "-", "", true);
        row("GroupsMenu", "GroupsNoneItem", -1, Cls::Plain, "None", "", false);
        row("GroupsMenu", "UntitledSeparator5", -1, Cls::Separator, "-", "", true);
        // The six group entries share one name and are told apart by index 0 to 5, which is also
        // what their handler receives.
        row("GroupsMenu", "GroupItem", 0, Cls::Plain, "Favorites", "", false);
        row("GroupsMenu", "GroupItem", 1, Cls::Plain, "Stock", "", false);
        // Qt takes a single ampersand as the mark of an access key, so a literal one has to be
        // doubled.
        row("GroupsMenu", "GroupItem", 2, Cls::Plain, "Video && Film", "", false);
        row("GroupsMenu", "GroupItem", 3, Cls::Plain, "Domestic", "", false);
        row("GroupsMenu", "GroupItem", 4, Cls::Plain, "Overseas", "", false);
        row("GroupsMenu", "GroupItem", 5, Cls::Plain, "Other", "", false);
        row("GroupsMenu", "UntitledSeparator6", -1, Cls::Separator, "-", "", true);
        row("GroupsMenu", "GroupsEditItem", -1, Cls::Plain, "Edit...", "Ctrl+E", true);
        row("", "HelpMenu", -1, Cls::MenuTitle, "&Help", "", true);
        row("HelpMenu", "AboutQuellspanItem", -1, Cls::AppleMenuItem, "About Quellspan...", "", true);
        row("HelpMenu", "QSHelpItem", -1, Cls::Plain, "Quellspan Help", "", true);
        row("HelpMenu", "UpdatesItem", -1, Cls::AppleMenuItem, "Software Updates...", "", true);
    }
    void table()
    {
        QFETCH(QString, menu);
        QFETCH(QString, name);
        QFETCH(int, index);
        QFETCH(Cls, cls);
        QFETCH(QString, caption);
        QFETCH(QString, shortcut);
        QFETCH(bool, autoEnabled);
        QFETCH(int, pos);
        mnuWorkspace bar;
        const auto& entries = bar.entries();
        // Checked before the table is indexed: a failing QCOMPARE returns, so a shorter table ends
        // the row here instead of being read past its end.
        QCOMPARE(entries.size(), size_t(35));
        QCOMPARE(entries[size_t(pos)].name, name);
        QCOMPARE(entries[size_t(pos)].index, index);
        const auto& e = entries[size_t(pos)];
        QCOMPARE(e.menuName, menu);
        QCOMPARE(e.cls, cls);
        QCOMPARE(e.caption, caption);
        QCOMPARE(e.autoEnabled, autoEnabled);
        QAction* a = e.action;
        QVERIFY(a);
        QVERIFY(a->isVisible());
        // The "-" of a separator is compared in the entry alone; its action is recognised by
        // isSeparator() and its text is not looked at.
        if (cls == Cls::Separator) {
            QVERIFY(a->isSeparator());
        } else {
            QCOMPARE(a->text(), caption);
        }
        // PortableText reads "Ctrl+O" the same way on every platform and in every language. An
        // empty text gives an empty sequence, so entries without a shortcut are held to having
        // none.
        QCOMPARE(a->shortcut(), QKeySequence::fromString(shortcut, QKeySequence::PortableText));
        // Found by name (any letter case) and index; inside its own menu, in order.
        QCOMPARE(bar.item(name.toUpper(), index), a);
        if (!menu.isEmpty()) {
            QMenu* m = bar.menuOf(menu);
            QVERIFY(m);
            QVERIFY(m->actions().contains(a));
            // The expected place within the menu is the number of earlier entries with the same
            // menu name. SaveItem is at position 6 and five FileMenu entries come before it, so
            // its action must be at index 5; the title at position 0 has an empty menu name and
            // doesn't count.
            const auto before = std::count_if(entries.begin(), entries.begin() + pos,
                                              [&](const auto& o) { return o.menuName == menu; });
            QCOMPARE(m->actions().indexOf(a), int(before));
        } else {
            // The same count over the titles gives the place on the bar: three titles precede
            // HelpMenu, so it must be at index 3.
            const auto before = std::count_if(entries.begin(), entries.begin() + pos,
                                              [](const auto& o) { return o.menuName.isEmpty(); });
            QCOMPARE(bar.actions().indexOf(a), int(before));
        }
        // Before any refresh the entries without auto-enable are disabled.
        QCOMPARE(a->isEnabled(), autoEnabled);
    }

    void editMenuHasNoClipboardCommands()
    {
        mnuWorkspace bar;
        // The five are New Instrument Type, Instrument Info, Delete Instrument, one separator and
        // Preferences. An added Cut or Paste would raise the count.
        QCOMPARE(bar.menuOf("EditMenu")->actions().size(), 5);
        // Quellspan Help is a submenu, although its class in the table is Plain; in a newly made
        // bar it has no entries yet.
        QVERIFY(bar.menuOf("QSHelpItem"));
        QVERIFY(bar.menuOf("QSHelpItem")->actions().isEmpty());
        // The caption of a group entry shows one ampersand and no access key.
        QCOMPARE(bar.item("GroupItem", 2)->iconText(), QString("Video & Film"));
    }

    // The refresh: auto-enable first, then the window's hook, which prevails.
    void refreshOrder()
    {
        BarWindow bw;
        QObject owner;
        QAction* del = bw.bar->item("DeleteInstrumentItem");
        QAction* all = bw.bar->item("GroupsAllItem");
        // Both entries are first set to the opposite of what automatic enabling gives, so the
        // checks after refresh() can't pass by leaving them alone.
        del->setEnabled(false);
        all->setEnabled(true);
        bw.bar->refresh();
        QVERIFY(del->isEnabled());
        QVERIFY(!all->isEnabled());
        int hooks = 0;
        mnuWorkspace::setEnableMenuItemsHook(&owner, [&] {
            ++hooks;
            QVERIFY(del->isEnabled()); // the automatic enabling ran first
            del->setEnabled(false);
            all->setEnabled(true);
        });
        bw.bar->refresh();
        QCOMPARE(hooks, 1);
        QVERIFY(!del->isEnabled());
        QVERIFY(all->isEnabled());
        // Opening any top-level menu refreshes.
        for (const char* m : {"FileMenu", "EditMenu", "GroupsMenu", "HelpMenu"}) {
            // Emitting the signal stands in for opening the menu, so nothing has to be shown. Four
            // menus on top of the one explicit refresh make the five hook calls expected below.
            emit bw.bar->menuOf(m)->aboutToShow();
        }
        QCOMPARE(hooks, 5);
    }

    void dispatchByName()
    {
        BarWindow bw;
        // Kept on the heap so that it can be deleted halfway through, as happens when a window
        // goes away while its handlers are still bound.
        auto* owner = new QObject;
        QStringList ran;
        mnuWorkspace::bindWindowHandler(owner, "CloseWndItem", [&](int) { ran << "window close"; return true; });
        // The int is the entry's index. The return value says whether the choice was dealt with:
        // false passes it on to the application's handler, if there is one.
        mnuWorkspace::bindWindowHandler(owner, "GroupItem", [&](int i) { ran << QString("group %1").arg(i); return false; });
        mnuWorkspace::bindAppHandler("QSHelpItemTest", [&](int) { ran << "app"; return true; });
        mnuWorkspace::bindWindowHandler(owner, "QSHelpItemTest", [&](int) { ran << "window unhandled"; return false; });

        // The entry CloseWnditem runs the handler bound as CloseWndItem.
        QVERIFY(bw.bar->choose("CloseWnditem"));
        // dispatch() goes by the handler's name and needs no entry for it, as the QSHelpItemTest
        // calls below show; choose() goes through the entry and refuses a disabled one.
        QVERIFY(bw.bar->dispatch("closewnditem"));
        QCOMPARE(ran, QStringList({"window close", "window close"}));
        ran.clear();
        // A group entry hands its index; a disabled one does not run.
        bw.bar->refresh();
        QVERIFY(!bw.bar->choose("GroupItem", 3));
        bw.bar->item("GroupItem", 3)->setEnabled(true);
        bw.bar->item("GroupItem", 3)->trigger();
        QCOMPARE(ran, QStringList({"group 3"}));
        // A check mark is the program's: choosing the entry does not toggle it.
        QVERIFY(!bw.bar->item("GroupItem", 3)->isChecked());
        ran.clear();
        // The window's handler first; the application's when it did not handle it.
        QVERIFY(bw.bar->dispatch("QSHelpItemTest"));
        // Both run, in this order, because the window's handler returned false. Had it returned
        // true, "app" would be absent.
        QCOMPARE(ran, QStringList({"window unhandled", "app"}));
        ran.clear();
        // A window that has gone no longer answers.
        delete owner;
        QVERIFY(!bw.bar->dispatch("CloseWndItem"));
        QVERIFY(ran.isEmpty());
        // The application's handler has no owner and outlives the window's, so this name still has
        // one.
        QVERIFY(mnuWorkspace::hasHandler("qshelpitemtest"));
        // Binding an empty function removes the handler. The bindings are static, so without this
        // it would outlast the bar and the case, along with its reference to the local list ran.
        mnuWorkspace::bindAppHandler("QSHelpItemTest", {});
        QVERIFY(!mnuWorkspace::hasHandler("QSHelpItemTest"));
    }

    void failingHandlerIsReported()
    {
        BarWindow bw;
        QObject owner;
        // The return type is spelled out because a body that does nothing but throw would be
        // deduced as void, which doesn't fit a handler returning bool.
        mnuWorkspace::bindWindowHandler(&owner, "PrintItem", [](int) -> bool {
            throw NilObjectException("printing without a printer");
        });
        // The exception is caught on the way and the entry still counts as chosen. The report
        // names the place as the class, a dot and the entry's name.
        QVERIFY(bw.bar->choose("PrintItem"));
        QCOMPARE(qs::reportedFailures().size(), size_t(1));
        QCOMPARE(qs::reportedFailures()[0].kind, QString("NilObjectException"));
        QCOMPARE(qs::reportedFailures()[0].location, QString("mnuWorkspace.PrintItem"));
    }

    // Qt has no menu update before a shortcut: the bar refreshes on
    // ShortcutOverride, so Ctrl+A reaches Groups > All, which only the
    // window's update enables; a focused entry field keeps Ctrl+A.
    void shortcutsRefreshFirst()
    {
        BarWindow bw;
        auto* edit = new QLineEdit("20'", bw.w);
        bw.w->setCentralWidget(edit);
        int hooks = 0, all = 0;
        mnuWorkspace::setEnableMenuItemsHook(bw.w, [&] {
            ++hooks;
            bw.bar->item("GroupsAllItem")->setEnabled(true);
        });
        mnuWorkspace::bindWindowHandler(bw.w, "GroupsAllItem", [&](int) { ++all; return false; });
        bw.w->show();
        bw.w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(bw.w));
        // The entry starts out disabled, so the key press below can reach it only if a refresh
        // runs before the shortcut is matched.
        QVERIFY(!bw.bar->item("GroupsAllItem")->isEnabled());

        edit->clearFocus();
        bw.w->setFocus();
        QTest::keyClick(bw.w, Qt::Key_A, Qt::ControlModifier);
        // At least one, not exactly one: how many refreshes a single key press causes is left
        // open, while the handler must run exactly once.
        QVERIFY(hooks >= 1);
        QCOMPARE(all, 1);

        edit->setFocus();
        // With nothing selected beforehand, the selection found below must come from Ctrl+A in the
        // field; the handler count staying at 1 shows that the menu didn't get the key too.
        edit->deselect();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(all, 1);
        QCOMPARE(edit->selectedText(), QString("20'"));
    }

    // Desktop themes give a focused field keys such as Ctrl+E (line end): the
    // bar's shortcuts other than Ctrl+A still reach the menu.
    void shortcutsWinOverAFieldsOwnKeys()
    {
        BarWindow bw;
        auto* edit = new GreedyField("20'", bw.w);
        bw.w->setCentralWidget(edit);
        int edits = 0;
        mnuWorkspace::bindWindowHandler(bw.w, "GroupsEditItem", [&](int) { ++edits; return true; });
        bw.w->show();
        bw.w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(bw.w));
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_E, Qt::ControlModifier);
        QCOMPARE(edits, 1);

        QKeyEvent all(QEvent::ShortcutOverride, Qt::Key_A, Qt::ControlModifier, QStringLiteral("a"));
        // Cleared first, so that an accepted event afterwards can only be the result of delivering
        // it.
        all.ignore();
        QCoreApplication::sendEvent(edit, &all);
        QVERIFY(all.isAccepted()); // the field keeps Ctrl+A
    }

    // The bar is the application's: its shortcuts act from every other window
    // of the program too (the editor, Preferences), over what a field there
    // would make of the key, except the editing keys the field uses itself.
    // Close Window stays with the main window.
    void shortcutsFromAnotherWindow_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("inField"); // else the focus is on a button
        QTest::addColumn<bool>("acts");
        // The key is held as an int, and Ctrl is added when it is pressed. The entry column is the
        // name under which the handler is bound, which for Close Window differs in case from the
        // table's name.
        QTest::newRow("Save") << int(Qt::Key_S) << "SaveItem" << true << true;
        QTest::newRow("Open") << int(Qt::Key_O) << "OpenItem" << true << true;
        QTest::newRow("New Instrument Type") << int(Qt::Key_N) << "NewInstrumentItem" << true << true;
        QTest::newRow("Instrument Info") << int(Qt::Key_I) << "InstrumentInfoItem" << true << true;
        QTest::newRow("Preferences") << int(Qt::Key_Comma) << "PrefsItem" << true << true;
        QTest::newRow("Delete, a field's own key") << int(Qt::Key_D) << "DeleteInstrumentItem" << true << true;
        QTest::newRow("Groups Edit, a field's own key") << int(Qt::Key_E) << "GroupsEditItem" << true << true;
        QTest::newRow("All from a button") << int(Qt::Key_A) << "GroupsAllItem" << false << true;
        QTest::newRow("Ctrl+A selects in a field") << int(Qt::Key_A) << "GroupsAllItem" << true << false;
        QTest::newRow("Close Window stays") << int(Qt::Key_W) << "CloseWndItem" << true << false;
        QTest::newRow("Close Window from a button") << int(Qt::Key_W) << "CloseWndItem" << false << false;
    }
    void shortcutsFromAnotherWindow()
    {
        QFETCH(int, key);
        QFETCH(QString, entry);
        QFETCH(bool, inField);
        QFETCH(bool, acts);
        BarWindow bw;
        // Groups > All is enabled in every row, so when Ctrl+A in a field doesn't run it, the
        // reason is the field and not a disabled entry.
        mnuWorkspace::setEnableMenuItemsHook(bw.w, [&] { bw.bar->item("GroupsAllItem")->setEnabled(true); });
        int runs = 0;
        mnuWorkspace::bindWindowHandler(bw.w, entry, [&](int) { ++runs; return true; });
        bw.w->show();
        QVERIFY(QTest::qWaitForWindowExposed(bw.w));

        QWidget other;
        // This field claims each key offered to it, so the rows that expect an action from inside
        // it show the bar overruling the claim, beyond what Qt does by itself.
        auto* field = new GreedyField("20'", &other);
        auto* button = new QPushButton("OK", &other);
        button->move(0, 40);
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        // The two branches have different pointer types; casting one to QWidget* gives the
        // expression a common type.
        QWidget* target = inField ? static_cast<QWidget*>(field) : button;
        target->setFocus();
        field->deselect();
        QTest::keyClick(target, Qt::Key(key), Qt::ControlModifier);
        QCOMPARE(runs, acts ? 1 : 0);
        // No run of the handler would also fit a key that got lost; the selected text proves that
        // the field received it.
        if (key == Qt::Key_A && inField) QCOMPARE(field->selectedText(), QString("20'"));
    }

    // A modal window keeps the bar's shortcuts from acting, also while one of
    // its popups is open (Qt lets a popup's keys reach application shortcuts).
    void shortcutsBlockedByAModalWindow()
    {
        BarWindow bw;
        int saves = 0;
        mnuWorkspace::bindWindowHandler(bw.w, "SaveItem", [&](int) { ++saves; return true; });
        bw.w->show();
        QVERIFY(QTest::qWaitForWindowExposed(bw.w));

        QWidget modal;
        // Set before show(), because Qt does not apply a change of modality to a window that is
        // already visible.
        modal.setWindowModality(Qt::ApplicationModal);
        auto* field = new QLineEdit(&modal);
        modal.show();
        modal.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&modal));
        field->setFocus();
        QTest::keyClick(field, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(saves, 0);

        QMenu popup(&modal);
        popup.addAction("Paste");
        // popup() returns at once, where exec() would block until the menu closed and the key
        // press below would not be reached.
        popup.popup(modal.mapToGlobal(QPoint(5, 5)));
        QVERIFY(QTest::qWaitForWindowExposed(&popup));
        // The next check is about keys sent while a popup is open, so it would prove nothing if
        // this one were not the active popup.
        QCOMPARE(QApplication::activePopupWidget(), &popup);
        QTest::keyClick(&popup, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(saves, 0);
        popup.close();

        // Once the modal window is gone the shortcut acts again.
        modal.close();
        bw.w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(bw.w));
        QTest::keyClick(bw.w, Qt::Key_S, Qt::ControlModifier);
        // A total of one also shows that the two blocked key presses were dropped, not held back
        // and run once the modal window had closed.
        QCOMPARE(saves, 1);
    }

    void helpList()
    {
        const QString res = qs::test::tempDir();
        qs::folders::setResources(res);
        // No Help folder, and a Help that is a file: empty lists.
        QS5::GetHelpList();
        QVERIFY(Globals::gHelpList.isEmpty());
        touch(res + "/Help");
        QS5::GetHelpList();
        QVERIFY(Globals::gHelpList.isEmpty());
        // The plain file has to go first: a folder of the same name can't be made while it exists.
        QFile::remove(res + "/Help");

        // The files are made out of alphabetical order, with a subfolder and a name starting with
        // a dot among them. The list must sort them, keep the folder and leave out the dotted
        // name.
        QDir(res).mkpath("Help/Pictures");
        touch(res + "/Help/Units.html");
        touch(res + "/Help/.DS_Store");
        touch(res + "/Help/Basics.html");
        touch(res + "/Help/Library.html");
        // Only the last extension is dropped: this is listed as "Release 6.2 notes", where cutting
        // at the first dot would leave "Release 6".
        touch(res + "/Help/Release 6.2 notes.txt");
        // A relative "Help" in the current directory is never what is listed.
        const QString cwd = qs::test::tempDir();
        QDir(cwd).mkpath("Help");
        touch(cwd + "/Help/Stray.html");
        const QString oldCwd = QDir::currentPath();
        QDir::setCurrent(cwd);
        QS5::GetHelpList();
        // The current directory belongs to the whole process, so it is put back before the
        // comparisons, which return early when they fail.
        QDir::setCurrent(oldCwd);

        // Listed by name without the extension, as a desktop lists documents.
        QCOMPARE(QStringList(Globals::gHelpList.begin(), Globals::gHelpList.end()),
                 QStringList({"Basics", "Library", "Pictures", "Release 6.2 notes", "Units"}));
        const QStringList files{"Basics.html", "Library.html", "Pictures", "Release 6.2 notes.txt", "Units.html"};
        // gHelpSpecs runs parallel to gHelpList: the document at index i has its shown name in one
        // and its full path, extension included, in the other.
        QCOMPARE(Globals::gHelpSpecs.size(), qsizetype(files.size()));
        for (qsizetype i = 0; i < files.size(); ++i)
            QCOMPARE(Globals::gHelpSpecs[i].path(), QDir(res).filePath("Help/" + files[i]));
        qs::folders::resetAll();
    }

    void helpDocumentOpens()
    {
        // While this object is in place, opened addresses and messages are recorded in it, so no
        // browser or message box appears.
        qs::test::ScriptedSeams s;
        const QString dir = qs::test::tempDir();
        touch(dir + "/Guide.html");
        HelpDocMenuItem none;
        // An item with no document set answers false and records no opened address: the count
        // after the next trigger is 1.
        QCOMPARE(none.Event_Action(), false);
        HelpDocMenuItem doc;
        doc.Fspec = qs::FolderItem(dir + "/Guide.html");
        doc.trigger();
        QCOMPARE(s.openedUrls.size(), size_t(1));
        QCOMPARE(s.openedUrls[0], QUrl::fromLocalFile(dir + "/Guide.html"));
        // Gone since the menu was built: nothing happens, no message.
        QFile::remove(dir + "/Guide.html");
        QCOMPARE(doc.Event_Action(), false);
        QCOMPARE(s.openedUrls.size(), size_t(1));
        QVERIFY(s.messages.empty());
        QVERIFY(qs::reportedFailures().empty());
    }

    // The system has no program for it: the user is told, by the file's name.
    void helpDocumentWithoutAnOpener()
    {
        qs::test::ScriptedSeams s;
        // The opener now reports failure. The attempt is still recorded, so the case expects one
        // address and one message.
        s.openUrlResult = false;
        const QString dir = qs::test::tempDir();
        touch(dir + "/Guide.html");
        HelpDocMenuItem doc;
        doc.Fspec = qs::FolderItem(dir + "/Guide.html");
        doc.trigger();
        QCOMPARE(s.openedUrls.size(), size_t(1));
        QCOMPARE(s.messageTexts(),
                 QStringList{"Sorry! No program on this computer could open the help document \"Guide.html\"."});
        // The user has been told, so the refusal must not also be entered as a program failure.
        QVERIFY(qs::reportedFailures().empty());
    }

    void shippedHelpDocuments()
    {
        qs::folders::setResources(QS_SOURCE_RESOURCES);
        QS5::GetHelpList();
        // The resource folder can be reset straight away, because the specs filled in by
        // GetHelpList carry the paths used in the loop below.
        qs::folders::resetAll();
        QStringList names(Globals::gHelpList.begin(), Globals::gHelpList.end());
        QVERIFY2(names.size() >= 5, qPrintable(names.join(", ")));
        QStringList sorted = names;
        // QString's own ordering goes by character code, so capitals come before small letters;
        // the shipped names have to be in that order.
        std::sort(sorted.begin(), sorted.end());
        QCOMPARE(names, sorted);
        for (const auto& spec : Globals::gHelpSpecs) {
            QFile f(spec.path());
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QByteArray html = f.readAll();
            // The comparison is byte for byte from the start of the file: a byte order mark, a
            // blank line or a lower-case doctype ahead of the markup fails it.
            QVERIFY2(html.startsWith("<!DOCTYPE html>"), qPrintable(spec.name()));
            QVERIFY(html.contains("</html>"));
        }
    }

    void sharedInstance()
    {
        auto* w = new QMainWindow;
        mnuWorkspace* bar = QS5::mnuWorkspace();
        // As long as the bar lives, asking again returns the same object and doesn't build a
        // second one.
        QCOMPARE(QS5::mnuWorkspace(), bar);
        w->setMenuBar(bar);
        delete w; // the window that held it takes it along
        // After the old bar has been deleted with its window, the next call must supply a complete
        // new one and not the dangling pointer; all 35 entries have to be there again.
        QVERIFY(QS5::mnuWorkspace());
        QCOMPARE(QS5::mnuWorkspace()->entries().size(), size_t(35));
    }
};

QTEST_MAIN(TstMenuBar)
#include "tst_menubar.moc"
