#include "shell/keymap.h"
#include "library/globals.h"
#include "platform/keys.h"
#include <QStringList>

namespace qs::shell {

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
        if (k >= 0) map(k) = c;
    }
}

} // namespace qs::shell
