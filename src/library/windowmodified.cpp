/*
 * Sets a window's unsaved-changes mark; a null window raises NilObjectException instead.
 */
#include "library/globals.h"
#include <QWidget>

namespace QS5 {
void SetWindowModified(QWidget* w, bool modified)
{
    if (!w) throw NilObjectException(QStringLiteral("SetWindowModified: no window"));
    w->setWindowModified(modified);
}
} // namespace QS5
