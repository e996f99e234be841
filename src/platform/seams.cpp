#include "platform/seams.h"
#include <QDebug>
#include <QElapsedTimer>

namespace qs {

namespace {
Seams makeDefaults()
{
    Seams s;
    s.messageBox = [](const MessageSpec& m) {
        qWarning("unscripted message box: %s", qPrintable(m.text));
        // A box without a Cancel button is answered with its action button instead.
        return m.cancelVisible ? MessageButton::Cancel : MessageButton::Action;
    };
    s.openFile = [](const FileDialogSpec&) { qWarning("unscripted open dialog"); return QString(); };
    s.saveFile = [](const FileDialogSpec&) { qWarning("unscripted save dialog"); return QString(); };
    s.pageSetup = [](QPrinter*, QWidget*) { return false; };
    s.printDialog = [](QPrinter*, QWidget*) { return false; };
    s.runModal = [](QWidget*) { qWarning("unscripted modal window"); };
    s.openUrl = [](const QUrl& u) { qWarning("unscripted open: %s", qPrintable(u.toString())); return false; };
    s.now = [] { return QDateTime::currentDateTime(); };
    s.ticksMs = [] {
        // The timer starts at the first call, so ticks count from there and do not follow changes
        // of the system clock.
        static QElapsedTimer t = [] { QElapsedTimer e; e.start(); return e; }();
        return t.elapsed();
    };
    return s;
}
} // namespace

Seams& seams()
{
    static Seams s = makeDefaults();
    return s;
}

void plainMessage(const QString& text, int icon, QWidget* owner)
{
    MessageSpec m;
    m.text = text;
    m.icon = icon;
    m.owner = owner;
    m.plainText = true;
    seams().messageBox(m);
}

} // namespace qs
