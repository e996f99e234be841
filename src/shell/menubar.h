#pragma once
// The program's one menu bar. It holds data only: every entry has a name, a
// class, a caption, a shortcut and an enabling mode. Commands reach their code
// by entry name: the main window and the application object bind handlers
// under names, and choosing an entry runs the handler bound under its name
// (letters compared regardless of case).
//
// Qt has no automatic enabling and no menu update before a shortcut acts, so
// the bar does both itself: the refresh runs from every top-level menu's
// aboutToShow and from an application event filter on ShortcutOverride,
// before the shortcut map looks at the enabled state. The shortcuts act from
// every window of the program unless a modal window is up.
#include <QMenuBar>
#include <functional>
#include <vector>

class QAction;
class QMenu;

class mnuWorkspace : public QMenuBar {
    Q_OBJECT
public:
    enum class EntryClass { MenuTitle, Plain, Separator, QuitItem, PrefsItem, AppleMenuItem };

    struct Entry {
        QString name;
        int index = -1;        // members of GroupItem only: 0..5
        EntryClass cls = EntryClass::Plain;
        QString caption;       // as built ("-" for a separator)
        QString shortcut;      // "Cmd+O"; the command key is Ctrl here; empty for none
        bool autoEnabled = true;
        QString menuName;      // the menu that holds the entry; empty for a menu title
        QAction* action = nullptr;
    };

    // A handler receives the index of the chosen entry (-1 for entries that
    // are no member of an indexed group) and returns the handled flag.
    using Handler = std::function<bool(int index)>;

    mnuWorkspace();
    ~mnuWorkspace() override;

    // The four builders, run by the constructor in this order.
    void Untitled0(); // File
    void Untitled1(); // Edit
    void Untitled2(); // Groups
    void Untitled3(); // Help

    // Every entry in bar order, menu titles and separators included.
    const std::vector<Entry>& entries() const { return entries_; }
    // The entry of that name anywhere in the bar (letters compared regardless
    // of case); for GroupItem the member with that index. Null when none.
    QAction* item(const QString& name, int index = -1) const;
    const Entry* entry(const QString& name, int index = -1) const;
    // The menu of a menu title, or the submenu an entry holds (QSHelpItem).
    QMenu* menuOf(const QString& name) const;

    // The menu refresh: every entry with auto-enable on is enabled, every
    // other one disabled; then the window's menu-enabling hook runs.
    void refresh();
    // Runs the handler bound under the name, as choosing the entry does:
    // the window's first, then the application's when the window's did not
    // handle it. A failure is handed to the error handler. Returns the
    // handled flag.
    bool dispatch(const QString& name, int index = -1);
    // What the user does: a menu refresh, then the entry's command when the
    // entry is enabled (help documents act by themselves). Returns whether
    // the command ran.
    bool choose(const QString& name, int index = -1);

    // Handler binding. A window's bindings and hook live as long as it does;
    // the most recently bound living window answers. The application's
    // bindings live for the whole run.
    static void bindWindowHandler(QObject* window, const QString& name, Handler h);
    static void setEnableMenuItemsHook(QObject* window, std::function<void()> hook);
    static void bindAppHandler(const QString& name, Handler h);
    static bool hasHandler(const QString& name);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QMenu* addTitle(const QString& name, const QString& caption);
    void addEntry(const QString& menuName, const QString& name, int index, EntryClass cls,
                  const QString& caption, const QString& shortcut, bool autoEnabled);
    // The entry whose shortcut is exactly that key, or none.
    const Entry* shortcutEntry(const QKeySequence& k) const;
    void quit();

    std::vector<Entry> entries_;
    bool refreshing_ = false;
};

namespace QS5 {
// The shared menu bar: created on the first call, the same instance after
// that (a new one only when the window that held it has been destroyed).
::mnuWorkspace* mnuWorkspace();
} // namespace QS5
