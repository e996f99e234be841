#pragma once
// The plan and section diagrams of the main window and the layout they share
// with the section view's mouse handlers.
#include "platform/types.h"

class MainWnd;
class QPainter;

namespace QS3 {

// The mapping from feet to section-canvas pixels (y grows downwards, the
// canvas's bottom edge is the floor). Computed afresh at every use.
struct DiagramLayout {
    Single TrimHeight = 0;
    Single FloorDistance = 0;
    Single AreaWidth = 0;
    Single FocusHeight = 0;
    Integer CanvasWidth = 0;
    Integer CanvasHeight = 0;
    Single Extent = 0;
    Single Scale = 0;       // pixels per foot
    Single FocusX = 0;
    Single FocusY = 0;      // half a foot below the focus height
    Single InstrumentX = 0;
    Single InstrumentY = 0;
    double Pi = 0;          // 0 with the rest when Extent is not positive

    // Trim height and floor distance both exactly 0: nothing to draw.
    bool empty() const { return TrimHeight == 0 && FloorDistance == 0; }

    // The layout of the given lengths (feet) on a canvas of the given size.
    static DiagramLayout compute(Single trim, Single floor, Single area, Single focus,
                                 Integer canvasWidth, Integer canvasHeight);

    // As the diagrams see it: an area width or focus height that reads 0
    // becomes 8 ft or 6 ft and is written back into its field.
    static DiagramLayout forDiagrams(MainWnd& w);

    // As the section view's mouse handlers see it: the area width as the
    // field gives it, the focus height not read, no field written.
    static DiagramLayout forPointer(MainWnd& w);
};

// Draw the plan view and the section view into g. Both do nothing while
// gDontDrawNow is set and report their own failures.
void DoDrawingPlan(QPainter& g);
void DoDrawingSection(QPainter& g);

} // namespace QS3
