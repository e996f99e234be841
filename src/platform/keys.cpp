/*
 * Translates between Qt key codes, the program's small codes and their names, and records which
 * keys are down. Key events pass through Tracker, which turns the Qt key into a small code with
 * codeOf and sets or clears that code's bit in the set behind held(). isDown reads the same set
 * and releaseAll empties it. Nothing is recorded until installTracker has run with an application
 * object.
 */
#include "platform/keys.h"
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <array>
#include <bitset>

namespace qs::keys {

namespace {

struct Entry {
    int code;
    int qtKey;
    const char* name;
};

// The program's own codes. Printable keys keep their ASCII code (letters as
// capitals, the way Qt names them); the others sit above 127.
constexpr Entry kNamed[] = {
    {8, Qt::Key_Backspace, "Backspace"},
    {9, Qt::Key_Tab, "Tab"},
    {13, Qt::Key_Return, "Return"},
    {27, Qt::Key_Escape, "Esc"},
    {127, Qt::Key_Delete, "Del"},
    {128, Qt::Key_F1, "F1"},   {129, Qt::Key_F2, "F2"},   {130, Qt::Key_F3, "F3"},
    {131, Qt::Key_F4, "F4"},   {132, Qt::Key_F5, "F5"},   {133, Qt::Key_F6, "F6"},
    {134, Qt::Key_F7, "F7"},   {135, Qt::Key_F8, "F8"},   {136, Qt::Key_F9, "F9"},
    {137, Qt::Key_F10, "F10"}, {138, Qt::Key_F11, "F11"}, {139, Qt::Key_F12, "F12"},
    {140, Qt::Key_Up, "Up"},
    {141, Qt::Key_Down, "Down"},
    {142, Qt::Key_Left, "Left"},
    {143, Qt::Key_Right, "Right"},
    {144, Qt::Key_Insert, "Insert"},
    {145, Qt::Key_Home, "Home"},
    {146, Qt::Key_End, "End"},
    {147, Qt::Key_PageUp, "PageUp"},
    {148, Qt::Key_PageDown, "PageDown"},
    {149, Qt::Key_Enter, "Enter"},
    {150, Qt::Key_Shift, "Shift"},
    {151, Qt::Key_Control, "Control"},
    {152, Qt::Key_Alt, "Alt"},
    {153, Qt::Key_Meta, "Meta"},
    {154, Qt::Key_CapsLock, "CapsLock"},
};

// Lower-case letters are left out because a letter key has one code, that of its capital: 65 is
// named "A", while 97 has no name.
bool printable(int code) { return code >= 32 && code <= 126 && !(code >= 'a' && code <= 'z'); }

std::bitset<kMaxCode + 1>& held()
{
    static std::bitset<kMaxCode + 1> b;
    return b;
}

class Tracker : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject*, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            auto* k = static_cast<QKeyEvent*>(e);
            // A backwards Tab is the Tab key held with Shift.
            const int qtKey = k->key() == Qt::Key_Backtab ? int(Qt::Key_Tab) : k->key();
            const int c = codeOf(qtKey);
            // Auto-repeat events are passed over, since a held key can arrive as pairs of release
            // and press that would make its bit flicker. The test for -1 keeps unknown keys from
            // indexing outside the set.
            if (c >= 0 && !k->isAutoRepeat()) held()[size_t(c)] = e->type() == QEvent::KeyPress;
            break;
        }
        case QEvent::ApplicationDeactivate:
        case QEvent::ApplicationStateChange:
            if (e->type() == QEvent::ApplicationDeactivate
                || static_cast<QApplicationStateChangeEvent*>(e)->applicationState() != Qt::ApplicationActive)
                releaseAll();
            break;
        default:
            break;
        }
        // False lets the event travel on, so tracking takes no key away from the widgets.
        return false;
    }
};

// The application owns the tracker as its child. The QPointer turns null when the tracker is
// deleted, so installTracker can make a new one for a later application object.
QPointer<Tracker>& tracker()
{
    static QPointer<Tracker> t;
    return t;
}

} // namespace

QString nameOf(int code)
{
    if (code < 0 || code > kMaxCode) return {};
    if (printable(code)) return code == ' ' ? QStringLiteral("Space") : QString(QChar(code));
    for (const Entry& e : kNamed)
        if (e.code == code) return QString::fromLatin1(e.name);
    return {};
}

int codeOf(int qtKey)
{
    if (qtKey == Qt::Key_Space) return ' ';
    if (qtKey > 32 && qtKey <= 126 && printable(qtKey)) return qtKey;
    for (const Entry& e : kNamed)
        if (e.qtKey == qtKey) return e.code;
    return -1;
}

void installTracker()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || tracker()) return;
    tracker() = new Tracker(app);
    app->installEventFilter(tracker());
}

bool isDown(int code)
{
    // The bitset's operator[] does not check its index, so the range is tested first; 256 is valid
    // because the set has 257 bits.
    if (code < 0 || code > kMaxCode) return false;
    return held()[size_t(code)];
}

void releaseAll() { held().reset(); }

} // namespace qs::keys
