#pragma once
// Steps the Open event of every window takes on itself.
class QWidget;

namespace QS3 {
// Gives every push button of w its final height: 20 pixels, 2 pixels lower
// (the designs draw them 24 high), so each keeps its vertical centre. Other
// controls are left alone. Done once per window: a second call changes
// nothing. None does nothing.
void AdjustButtonHeights(QWidget* w);
} // namespace QS3

class QKeyEvent;
class QPainter;
class QPushButton;
class QSize;

namespace qs::shell {
// Draws the stored beam and field sketch stretched over the whole area; a
// picture that cannot be loaded leaves the area empty rather than reporting
// a failure at every repaint.
void paintBeamFieldDiagram(QPainter& g, const QSize& area);
// The keys of a window with a default button: Return and Enter press
// onReturn, Escape presses onEscape or, without one, nothing. True when the
// key was one of them and is taken.
bool pressForKey(const QKeyEvent* e, QPushButton* onReturn, QPushButton* onEscape);

// Lets the window share a full-screen space with a full-screen window. Only
// macOS has such spaces; elsewhere there is nothing to do.
void setFullScreenAuxiliary(QWidget* w);
} // namespace qs::shell
