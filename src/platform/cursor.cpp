/*
 * Turns each change of the remembered shape into the matching push, replace or pop on Qt's
 * override cursor.
 */
#include "platform/cursor.h"
#include <QGuiApplication>

namespace qs {

static std::optional<Qt::CursorShape> g_current;

void setAppCursor(std::optional<Qt::CursorShape> shape)
{
    const bool haveApp = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    if (haveApp) {
        if (g_current && shape) QGuiApplication::changeOverrideCursor(QCursor(*shape));
        else if (g_current && !shape) QGuiApplication::restoreOverrideCursor();
        else if (!g_current && shape) QGuiApplication::setOverrideCursor(QCursor(*shape));
    }
    // Stored last, because the branches above compare the old shape with the new one.
    g_current = shape;
}

std::optional<Qt::CursorShape> appCursor() { return g_current; }

} // namespace qs
