/*
 * Passes Qt's paint and mouse events to the owner's optional handlers; a left press starts a drag
 * only if its handler accepts it, and moves and the release are passed on only during that drag.
 */
#include "platform/canvas.h"
#include <QMouseEvent>
#include <QPainter>

namespace qs {

Canvas::Canvas(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void Canvas::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    if (onPaint) onPaint(p);
}

void Canvas::enterEvent(QEnterEvent*)
{
    inside_ = true;
    if (onMouseEnter) onMouseEnter();
}

void Canvas::leaveEvent(QEvent*)
{
    // A drag that left the canvas has already reported its exit, so a later Leave must not report
    // it again.
    if (!inside_) return;
    inside_ = false;
    if (onMouseExit) onMouseExit();
}

void Canvas::mousePressEvent(QMouseEvent* e)
{
    // Pressing another button in mid-drag leaves the drag running.
    if (e->button() != Qt::LeftButton) return;
    const QPoint p = e->position().toPoint();
    dragging_ = onMouseDown ? onMouseDown(p.x(), p.y()) : false;
}

void Canvas::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    if (dragging_ && (e->buttons() & Qt::LeftButton)) {
        if (!rect().contains(p)) {
            // The pointer left while the button is held: end as an exit.
            dragging_ = false;
            inside_ = false;
            if (onMouseExit) onMouseExit();
            return;
        }
        if (onMouseDrag) onMouseDrag(p.x(), p.y());
    }
}

void Canvas::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) return;
    // False after a drag that ended as an exit, so the owner gets no mouse-up for it.
    const bool was = dragging_;
    dragging_ = false;
    if (was && onMouseUp) {
        const QPoint p = e->position().toPoint();
        onMouseUp(p.x(), p.y());
    }
}

} // namespace qs
