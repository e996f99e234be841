#include "shell/menubar.h"
#include "library/globals.h"
#include "mainwindow/mainwnd.h"
#include "platform/failures.h"
#include "platform/guard.h"
#include "platform/windowref.h"
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QSignalBlocker>
#include <algorithm>
#include <map>

namespace {

struct WindowBinding {
    QPointer<QObject> owner;
    QString key;
    mnuWorkspace::Handler handler;
};
struct WindowHook {
    QPointer<QObject> owner;
    std::function<void()> hook;
};

std::vector<WindowBinding>& windowBindings()
{
    static std::vector<WindowBinding> v;
    return v;
}
std::vector<WindowHook>& windowHooks()
{
    static std::vector<WindowHook> v;
    return v;
}
std::map<QString, mnuWorkspace::Handler>& appBindings()
{
    static std::map<QString, mnuWorkspace::Handler> m;
    return m;
}

// Handler names match regardless of letter case.
QString keyOf(const QString& name) { return name.toLower(); }

// A window that has closed no longer answers, even before it is deleted.
bool alive(const QPointer<QObject>& o) { return o && !qs::isWindowClosed(o.data()); }

template <class V>
void pruneDead(V& v)
{
    v.erase(std::remove_if(v.begin(), v.end(), [](const auto& b) { return !b.owner; }), v.end());
}

const mnuWorkspace::Handler* windowHandler(const QString& key)
{
    auto& v = windowBindings();
    for (auto it = v.rbegin(); it != v.rend(); ++it)
        if (alive(it->owner) && it->key == key) return &it->handler;
    return nullptr;
}

QKeySequence keyOfShortcut(const QString& shortcut)
{
    if (shortcut.isEmpty()) return {};
    QString s = shortcut;
    s.replace(QStringLiteral("Cmd+"), QStringLiteral("Ctrl+"));
    return QKeySequence::fromString(s, QKeySequence::PortableText);
}

// Runs a piece of menu work so that no exception leaves the Qt event that
// raised it: the end-of-program kind ends the program, the end-of-thread
// kind is dropped, every other failure goes to the error handler.
template <class Body>
void contained(const QString& location, Body&& body)
{
    try {
        float marker = 0;
        try {
            body();
        } catch (...) {
            qs::reportFailure(location, marker, std::current_exception());
        }
    } catch (const EndException&) {
        QCoreApplication::exit(0);
    } catch (const ThreadEndException&) {
    } catch (...) {
        // The error handler itself failed: nothing sensible is left to do.
    }
}

} // namespace

mnuWorkspace::mnuWorkspace()
{
    setObjectName(QStringLiteral("mnuWorkspace"));
    setNativeMenuBar(false);
    Untitled0();
    Untitled1();
    Untitled2();
    Untitled3();
    if (QCoreApplication::instance()) QCoreApplication::instance()->installEventFilter(this);
}

mnuWorkspace::~mnuWorkspace()
{
    if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(this);
}

QMenu* mnuWorkspace::addTitle(const QString& name, const QString& caption)
{
    auto* m = new QMenu(caption, this);
    m->setObjectName(name);
    m->menuAction()->setObjectName(name);
    m->menuAction()->setProperty("qsName", name);
    addMenu(m);
    // The refresh runs before the menu opens, by mouse or by its access key.
    connect(m, &QMenu::aboutToShow, this, &mnuWorkspace::refresh);
    Entry e;
    e.name = name;
    e.cls = EntryClass::MenuTitle;
    e.caption = caption;
    e.action = m->menuAction();
    entries_.push_back(e);
    return m;
}

void mnuWorkspace::addEntry(const QString& menuName, const QString& name, int index, EntryClass cls,
                            const QString& caption, const QString& shortcut, bool autoEnabled)
{
    QMenu* menu = menuOf(menuName);
    if (!menu) throw NilObjectException(QStringLiteral("no menu named ") + menuName);
    QAction* a = nullptr;
    if (cls == EntryClass::Separator) {
        a = menu->addSeparator();
    } else if (name == QLatin1String("QSHelpItem")) {
        // Holds the help documents: a submenu, filled at every refresh.
        auto* sub = new QMenu(caption, menu);
        sub->setObjectName(name);
        menu->addMenu(sub);
        a = sub->menuAction();
    } else {
        a = new QAction(caption, menu);
        a->setShortcut(keyOfShortcut(shortcut));
        // The bar is the application's: its shortcuts act from every window
        // of the program, the editor and Preferences included. Close Window
        // stays with the main window, whose closing ends the program: pressed
        // in another window it would end the program instead of closing
        // that window.
        a->setShortcutContext(name == QLatin1String("CloseWnditem") ? Qt::WindowShortcut
                                                                    : Qt::ApplicationShortcut);
        switch (cls) {
        case EntryClass::QuitItem: a->setMenuRole(QAction::QuitRole); break;
        case EntryClass::PrefsItem: a->setMenuRole(QAction::PreferencesRole); break;
        case EntryClass::AppleMenuItem:
            a->setMenuRole(name == QLatin1String("AboutQuellspanItem") ? QAction::AboutRole
                                                                        : QAction::ApplicationSpecificRole);
            break;
        default: a->setMenuRole(QAction::NoRole); break;
        }
        menu->addAction(a);
        if (cls == EntryClass::QuitItem) {
            connect(a, &QAction::triggered, this, [this] { contained(QStringLiteral("mnuWorkspace.QuitItem"), [this] { quit(); }); });
        } else {
            connect(a, &QAction::triggered, this, [this, a, name, index](bool checked) {
                // A check mark is the program's to set: undo Qt's own toggle.
                if (a->isCheckable()) {
                    QSignalBlocker b(a);
                    a->setChecked(!checked);
                }
                dispatch(name, index);
            });
        }
    }
    a->setObjectName(name);
    a->setProperty("qsName", name);
    a->setProperty("qsIndex", index);
    a->setVisible(true);
    a->setEnabled(autoEnabled);
    Entry e;
    e.name = name;
    e.index = index;
    e.cls = cls;
    e.caption = caption;
    e.shortcut = shortcut;
    e.autoEnabled = autoEnabled;
    e.menuName = menuName;
    e.action = a;
    entries_.push_back(e);
}

void mnuWorkspace::Untitled0()
{
    const QString m = QStringLiteral("FileMenu");
    addTitle(m, QStringLiteral("&File"));
    addEntry(m, "OpenItem", -1, EntryClass::Plain, "Open...", "Cmd+O", true);
    addEntry(m, "MergeItem", -1, EntryClass::Plain, "Merge...", "Cmd+M", true);
    addEntry(m, "UntitledSeparator1", -1, EntryClass::Separator, "-", "", true);
    addEntry(m, "PrintItem", -1, EntryClass::Plain, "Print...", "Cmd+P", true);
    addEntry(m, "UntitledSeparator", -1, EntryClass::Separator, "-", "", true);
    addEntry(m, "SaveItem", -1, EntryClass::Plain, "Save", "Cmd+S", true);
    addEntry(m, "SaveAsItem", -1, EntryClass::Plain, "Save As...", "", true);
    addEntry(m, "UntitledSeparator2", -1, EntryClass::Separator, "-", "", true);
    addEntry(m, "CloseWnditem", -1, EntryClass::Plain, "Close Window", "Cmd+W", true);
    addEntry(m, "UntitledSeparator0", -1, EntryClass::Separator, "-", "", true);
    addEntry(m, "QuitItem", -1, EntryClass::QuitItem, "Quit", "Cmd+Q", true);
}

void mnuWorkspace::Untitled1()
{
    const QString m = QStringLiteral("EditMenu");
    addTitle(m, QStringLiteral("&Edit"));
    addEntry(m, "NewInstrumentItem", -1, EntryClass::Plain, "New Instrument Type...", "Cmd+N", true);
    addEntry(m, "InstrumentInfoItem", -1, EntryClass::Plain, "Instrument Info...", "Cmd+I", true);
    addEntry(m, "DeleteInstrumentItem", -1, EntryClass::Plain, "Delete Instrument...", "Cmd+D", true);
    addEntry(m, "UntitledSeparator3", -1, EntryClass::Separator, "-", "", true);
    addEntry(m, "PrefsItem", -1, EntryClass::PrefsItem, "Preferences...", "Cmd+,", true);
}

void mnuWorkspace::Untitled2()
{
    const QString m = QStringLiteral("GroupsMenu");
    addTitle(m, QStringLiteral("&Groups"));
    addEntry(m, "GroupsAllItem", -1, EntryClass::Plain, "All", "Cmd+A", false);
    addEntry(m, "UntitledSeparator4", -1, EntryClass::Separator, "-", "", true);
    addEntry(m, "GroupsNoneItem", -1, EntryClass::Plain, "None", "", false);
    addEntry(m, "UntitledSeparator5", -1, EntryClass::Separator, "-", "", true);
    const char* groups[] = {"Favorites", "Stock", "Video && Film", "Domestic", "Overseas", "Other"};
    for (int i = 0; i < 6; ++i)
        addEntry(m, "GroupItem", i, EntryClass::Plain, QString::fromLatin1(groups[i]), "", false);
    addEntry(m, "UntitledSeparator6", -1, EntryClass::Separator, "-", "", true);
    addEntry(m, "GroupsEditItem", -1, EntryClass::Plain, "Edit...", "Cmd+E", true);
    // The entries that carry a check mark.
    for (const Entry& e : entries_)
        if (e.menuName == m && (e.name == "GroupsAllItem" || e.name == "GroupsNoneItem" || e.name == "GroupItem"))
            e.action->setCheckable(true);
}

void mnuWorkspace::Untitled3()
{
    const QString m = QStringLiteral("HelpMenu");
    addTitle(m, QStringLiteral("&Help"));
    addEntry(m, "AboutQuellspanItem", -1, EntryClass::AppleMenuItem, "About Quellspan...", "", true);
    addEntry(m, "QSHelpItem", -1, EntryClass::Plain, "Quellspan Help", "", true);
    addEntry(m, "UpdatesItem", -1, EntryClass::AppleMenuItem, "Software Updates...", "", true);
}

const mnuWorkspace::Entry* mnuWorkspace::entry(const QString& name, int index) const
{
    for (const Entry& e : entries_) {
        if (e.name.compare(name, Qt::CaseInsensitive) != 0) continue;
        if (index >= 0 && e.index != index) continue;
        return &e;
    }
    return nullptr;
}

QAction* mnuWorkspace::item(const QString& name, int index) const
{
    const Entry* e = entry(name, index);
    return e ? e->action : nullptr;
}

QMenu* mnuWorkspace::menuOf(const QString& name) const
{
    QAction* a = item(name);
    return a ? a->menu() : nullptr;
}

void mnuWorkspace::refresh()
{
    if (refreshing_) return;
    refreshing_ = true;
    contained(QStringLiteral("mnuWorkspace.EnableMenuItems"), [this] {
        for (const Entry& e : entries_) {
            e.action->setEnabled(e.autoEnabled);
        }
        auto& hooks = windowHooks();
        for (auto it = hooks.rbegin(); it != hooks.rend(); ++it) {
            if (!alive(it->owner)) continue;
            auto hook = it->hook; // the hook may bind or unbind
            hook();
            break;
        }
    });
    refreshing_ = false;
}

bool mnuWorkspace::dispatch(const QString& name, int index)
{
    bool handled = false;
    contained(QStringLiteral("mnuWorkspace.") + name, [&] {
        const QString key = keyOf(name);
        if (const Handler* h = windowHandler(key)) {
            Handler copy = *h; // the handler may close its own window
            handled = copy(index);
        }
        if (handled) return;
        auto it = appBindings().find(key);
        if (it != appBindings().end()) {
            Handler copy = it->second;
            handled = copy(index);
        }
    });
    return handled;
}

bool mnuWorkspace::choose(const QString& name, int index)
{
    refresh();
    QAction* a = item(name, index);
    if (!a || !a->isEnabled() || a->isSeparator() || a->menu()) return false;
    a->trigger();
    return true;
}

void mnuWorkspace::bindWindowHandler(QObject* window, const QString& name, Handler h)
{
    auto& v = windowBindings();
    pruneDead(v);
    const QString key = keyOf(name);
    v.erase(std::remove_if(v.begin(), v.end(), [&](const WindowBinding& b) { return b.owner == window && b.key == key; }),
            v.end());
    v.push_back(WindowBinding{QPointer<QObject>(window), key, std::move(h)});
}

void mnuWorkspace::setEnableMenuItemsHook(QObject* window, std::function<void()> hook)
{
    auto& v = windowHooks();
    pruneDead(v);
    v.erase(std::remove_if(v.begin(), v.end(), [&](const WindowHook& b) { return b.owner == window; }), v.end());
    if (hook) v.push_back(WindowHook{QPointer<QObject>(window), std::move(hook)});
}

void mnuWorkspace::bindAppHandler(const QString& name, Handler h)
{
    if (h) appBindings()[keyOf(name)] = std::move(h);
    else appBindings().erase(keyOf(name));
}

bool mnuWorkspace::hasHandler(const QString& name)
{
    const QString key = keyOf(name);
    return windowHandler(key) || appBindings().count(key) > 0;
}

const mnuWorkspace::Entry* mnuWorkspace::shortcutEntry(const QKeySequence& k) const
{
    if (k.isEmpty()) return nullptr;
    for (const Entry& e : entries_)
        if (!e.shortcut.isEmpty() && e.action->shortcut().matches(k) == QKeySequence::ExactMatch) return &e;
    return nullptr;
}

namespace {

// The editing keys a text field uses itself: it keeps them even where the
// bar has the same key (Ctrl+A, Groups > All).
bool fieldKeepsKey(const QKeySequence& k)
{
    for (Qt::Key key : {Qt::Key_A, Qt::Key_C, Qt::Key_V, Qt::Key_X, Qt::Key_Z})
        if (k == QKeySequence(Qt::ControlModifier | key)) return true;
    return false;
}

} // namespace

bool mnuWorkspace::eventFilter(QObject* watched, QEvent* e)
{
    // A modal window (the Groups window, a message box, a file dialog)
    // keeps the bar's shortcuts from acting. Qt blocks them itself, except
    // while a popup is open (a field's context menu, a list's drop-down):
    // then a shortcut would reach through to the bar.
    if (e->type() == QEvent::Shortcut && QApplication::activeModalWidget()) {
        if (auto* a = qobject_cast<QAction*>(watched)) {
            for (const Entry& en : entries_)
                if (en.action == a) return true;
        }
    }
    // Before the shortcut map decides, bring the enabling up to date, so that
    // a shortcut works before any menu has been opened and never runs a
    // command the refresh would have disabled. A focused text field keeps
    // its own editing keys (Ctrl+A selects its text); every other shortcut of
    // the bar wins over what a field would make of the key (the desktop
    // themes give it Ctrl+E, Ctrl+D and the like for moving and deleting),
    // in the main window and, for the shortcuts that act from everywhere, in
    // the program's other windows.
    if (e->type() == QEvent::ShortcutOverride && !QApplication::activeModalWidget()) {
        auto* ke = static_cast<QKeyEvent*>(e);
        const QKeySequence key(ke->keyCombination());
        const Entry* hit = (ke->modifiers() & Qt::ControlModifier) ? shortcutEntry(key) : nullptr;
        if (hit) {
            refresh();
            auto* target = qobject_cast<QWidget*>(watched);
            const bool reaches = target && target != this
                                 && (target->window() == window()
                                     || hit->action->shortcutContext() == Qt::ApplicationShortcut);
            if (reaches && !fieldKeepsKey(key)) {
                ke->ignore();
                return true;
            }
        }
    }
    return QMenuBar::eventFilter(watched, e);
}

void mnuWorkspace::quit()
{
    // The platform's quit goes through the main window's close veto; the
    // window's closing then ends the program.
    if (MainWnd* w = Globals::gMainWnd.get()) {
        w->close();
        return;
    }
    QCoreApplication::exit(0);
}

namespace QS5 {

::mnuWorkspace* mnuWorkspace()
{
    static QPointer<::mnuWorkspace> instance;
    if (!instance) instance = new ::mnuWorkspace;
    return instance.data();
}

} // namespace QS5
