/*
 * Helpers a window calls at different moments: after building its controls, while painting, and on
 * a key press; the only state kept is a mark on the adjusted window.
 */
#include "shell/windowhelpers.h"
#include "platform/failures.h"
#include "shell/pictures.h"
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QVariant>
#include <QWidget>

namespace QS3 {

void AdjustButtonHeights(QWidget* w)
{
    if (!w) return;
    static const char* const kDone = "qsButtonHeightsAdjusted";
    if (w->property(kDone).toBool()) return;
    // Without this mark a repeated call would move the buttons down another 2 pixels; buttons
    // created later stay unadjusted.
    w->setProperty(kDone, true);
    for (QPushButton* b : w->findChildren<QPushButton*>()) {
        const QRect g = b->geometry();
        // A button at y 162, 24 high, becomes y 164, 20 high: its centre stays at 174.
        b->setGeometry(g.x(), g.y() + 2, g.width(), 20);
    }
}

} // namespace QS3

namespace qs::shell {
void setFullScreenAuxiliary(QWidget*) {}

void paintBeamFieldDiagram(QPainter& g, const QSize& area)
{
    try {
        const QImage& pic = BeamFieldDiagram();
        if (!pic.isNull()) g.drawImage(QRect(QPoint(0, 0), area), pic, pic.rect());
    } catch (const RuntimeException&) {
    }
}

bool pressForKey(const QKeyEvent* e, QPushButton* onReturn, QPushButton* onEscape)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A disabled button ignores click(), yet the key still counts as taken.
        if (onReturn) onReturn->click();
        return true;
    case Qt::Key_Escape:
        if (onEscape) onEscape->click();
        return true;
    default:
        return false;
    }
}

} // namespace qs::shell
