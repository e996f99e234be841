/*
 * Answers whether keys are held, by two separate routes. buildKeyMap ties each position in
 * keyMapNames to a key code, and KeyIsDown looks its argument up in that table before asking
 * qs::keys, so the map must be built first. CheckModKeys instead stores the modifiers in global
 * flags, which FNOptionKeys reads without asking again.
 */
#include "shell/keymap.h"
#include "library/globals.h"
#include "platform/guard.h"
#include "platform/keys.h"
#include <QGuiApplication>
#include <QStringList>

namespace qs::shell {

// The order is a contract: a position here is the number KeyIsDown takes, so 8 asks for "Up" and
// 20 for "F1".
const QStringList& keyMapNames()
{
    static const QStringList names = {
        "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
        "Up", "Down", "Left", "Right", "Tab", "Del", "Esc", "Insert",
        "PageUp", "PageDown", "Home", "End", "F1", "F2", "F3", "F4"};
    return names;
}

void buildKeyMap(const std::function<QString(int)>& nameOf)
{
    auto& map = Globals::gKeyMap;
    const QStringList& names = keyMapNames();
    for (int k = 0; k < names.size(); ++k) map(k) = -1;
    for (int c = 0; c <= qs::keys::kMaxCode; ++c) {
        const QString name = nameOf ? nameOf(c) : qs::keys::nameOf(c);
        if (name.isEmpty()) continue;
        const int k = names.indexOf(name);
        // When several codes share a name, the highest one wins, because the codes are walked
        // upwards.
        if (k >= 0) map(k) = c;
    }
}

} // namespace qs::shell

namespace QS5 {

namespace {
// The tracker only sees keys pressed while the program had the keyboard;
// held are the modifiers the platform knows about, also those held since
// before.
bool modifierDown(Qt::Key key, Qt::KeyboardModifier modifier, Qt::KeyboardModifiers held)
{
    return qs::keys::isDown(qs::keys::codeOf(key)) || (held & modifier);
}
} // namespace

void CheckModKeys()
{
    float marker = 0;
    qs::guarded("QS5.CheckModKeys", marker, [&] {
        using namespace Globals;
        // One question to the platform for all three (on X11 a round trip).
        const Qt::KeyboardModifiers held = qGuiApp ? QGuiApplication::queryKeyboardModifiers() : Qt::NoModifier;
        marker = 1;
        gShiftDown = modifierDown(Qt::Key_Shift, Qt::ShiftModifier, held);
        marker = 2;
        gCtrlDown = modifierDown(Qt::Key_Control, Qt::ControlModifier, held);
        marker = 3;
        gAltDown = modifierDown(Qt::Key_Alt, Qt::AltModifier, held);
        gOptionDown = gAltDown;
        marker = 4;
        gCmdDown = gCtrlDown;
    });
}

bool KeyIsDown(Integer k)
{
    bool down = false;
    float marker = 0;
    qs::guarded("QS5.KeyIsDown", marker, [&] {
        // 0 to 23 are the positions of the 24 names; any other number reads as not held.
        if (k < 0 || k > 23) return;
        marker = 1;
        const Integer code = Globals::gKeyMap(k);
        // -1 is what buildKeyMap leaves for a name that no code carries.
        if (code == -1) return;
        marker = 2;
        down = code >= 0 && code <= qs::keys::kMaxCode && qs::keys::isDown(int(code));
    });
    return down;
}

bool FNOptionKeys() { return Globals::gOptionDown; }

} // namespace QS5
