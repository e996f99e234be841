#include "photometrics/diagrams.h"
#include "library/globals.h"
#include "library/measure.h"
#include "mainwindow/mainwnd.h"
#include "messages/msgbox.h"
#include "platform/guard.h"
#include "platform/numbers.h"
#include "shell/pictures.h"
#include <QFontMetricsF>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <vector>

namespace QS3 {

using namespace Globals;

namespace {

const QColor kPlanBackground(0xFF, 0xFF, 0xFF);
const QColor kPlanArea(0xB4, 0xB4, 0xB4);
const QColor kPlanField(0xFF, 0x76, 0x03);
const QColor kPlanBeam(0xFF, 0x00, 0x00);
const QColor kPlanFocus(0x1E, 0x1E, 0x1E);
const QColor kPlanCentreLine(0x64, 0x64, 0x64);
const QColor kInstrument(0xFF, 0xFF, 0x00);
const QColor kBorder(0x00, 0x7F, 0x7F);

const QColor kSectionBackground(0x6D, 0x6D, 0x6D);
const QColor kSectionField(0xEB, 0xE3, 0xD2);
const QColor kSectionBeam(0xFA, 0xFF, 0xE9);
const QColor kThrowLine(0xC0, 0xC0, 0xC0);
const QColor kAreaOutline(0xB4, 0xB4, 0xB4);
const QColor kFloor(0xFF, 0xFF, 0xFF);
const QColor kCaption(0xFF, 0xFF, 0xFE);

// Pixels per foot of the figure picture.
constexpr double kFigurePixelsPerFoot = 165.0;

MainWnd& mainWindow()
{
    MainWnd* w = gMainWnd.get();
    if (w == nullptr) throw NilObjectException(QStringLiteral("The main window does not exist."));
    return *w;
}

// Entries are never checked, so positions can be anything a Single holds.
// Far-out values are held to a range the drawing layer handles; the canvas
// clips everything there long before, so the picture is the same.
double tame(double v)
{
    if (!std::isfinite(v)) return 0;
    return std::clamp(v, -1.0e7, 1.0e7);
}

// A filled disc through the shared circle routine (whole numbers, truncated).
void disc(QPainter& g, const QColor& c, Single cx, Single cy, Single r)
{
    g.setPen(c);
    g.setRenderHint(QPainter::Antialiasing, true);
    vbSupportLib::Circle(g, qs::truncToInteger(tame(cx)), qs::truncToInteger(tame(cy)),
                         qs::truncToInteger(tame(r)));
    g.setRenderHint(QPainter::Antialiasing, false);
}

void line(QPainter& g, double x1, double y1, double x2, double y2)
{
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) return;
    g.drawLine(QLineF(tame(x1), tame(y1), tame(x2), tame(y2)));
}

// Outlines the rectangle whose pixels run from (x, y) to (x + w - 1, y + h - 1),
// as the border of a w × h surface drawn from (0, 0) does.
void outline(QPainter& g, const QColor& c, double x, double y, double w, double h)
{
    g.setPen(QPen(c, 1));
    g.setBrush(Qt::NoBrush);
    g.drawRect(QRectF(tame(x), tame(y), tame(w - 1), tame(h - 1)));
}

Single leadingAngle(const QLineEdit* e)
{
    return Single(qs::leadingNumber(e->text()));
}

// The length in a field, or the default when it reads exactly 0; the default
// is then written into the field in the current unit.
Single lengthOrDefault(QLineEdit* e, Single fallback)
{
    Single v = QS1::FNMeasureGet(e->text());
    if (v == 0) {
        v = fallback;
        e->setText(QS1::FNMeasureMakeStr(fallback, true));
    }
    return v;
}

// The figure picture prepared at halving sizes: drawing a 990-pixel figure
// some 45 pixels high straight from the original would skip most of its
// pixels; a level at most twice the wanted size smooths well and costs
// little at every paint.
const QImage& figureAtSize(const QImage& pic, double height)
{
    static qint64 key = -1;
    static std::vector<QImage> levels;
    if (key != pic.cacheKey()) {
        levels.clear();
        levels.push_back(pic.convertToFormat(QImage::Format_ARGB32_Premultiplied));
        while (levels.back().height() > 8 && levels.back().width() > 8) {
            const QImage& last = levels.back();
            levels.push_back(last.scaled(last.width() / 2, last.height() / 2, Qt::IgnoreAspectRatio,
                                         Qt::SmoothTransformation));
        }
        key = pic.cacheKey();
    }
    const QImage* best = &levels.front();
    for (const QImage& l : levels) {
        if (l.height() >= height) best = &l;
        else break;
    }
    return *best;
}

} // namespace

DiagramLayout DiagramLayout::compute(Single trim, Single floor, Single area, Single focus,
                                     Integer canvasWidth, Integer canvasHeight)
{
    DiagramLayout l;
    l.TrimHeight = trim;
    l.FloorDistance = floor;
    l.AreaWidth = area;
    l.FocusHeight = focus;
    l.CanvasWidth = canvasWidth;
    l.CanvasHeight = canvasHeight;
    l.Extent = (floor > trim ? floor : trim) + area;
    if (l.Extent > 0) {
        const double cw = double(canvasWidth);
        const double ch = double(canvasHeight);
        l.Scale = Single((ch - 10.0) / double(l.Extent));
        const double s = double(l.Scale);
        l.FocusX = Single((cw - (double(floor) + double(area)) * s) / 2.0 + (s * double(area)) / 2.0);
        l.FocusY = Single(ch - s * double(focus) + s / 2.0);
        l.InstrumentY = Single(ch - double(trim) * s);
        l.InstrumentX = Single(double(l.FocusX) + s * double(floor));
        l.Pi = 4.0 * std::atan(1.0);
    }
    return l;
}

DiagramLayout DiagramLayout::forDiagrams(MainWnd& w)
{
    const Single focus = lengthOrDefault(w.DesiredHeightEF, 6);
    const Single area = lengthOrDefault(w.DesiredWidthEF, 8);
    const Single trim = QS1::FNMeasureGet(w.TrimHeightEF->text());
    const Single floor = QS1::FNMeasureGet(w.FloorDistanceEF->text());
    return compute(trim, floor, area, focus, w.SectionPict->width(), w.SectionPict->height());
}

DiagramLayout DiagramLayout::forPointer(MainWnd& w)
{
    const Single trim = QS1::FNMeasureGet(w.TrimHeightEF->text());
    const Single floor = QS1::FNMeasureGet(w.FloorDistanceEF->text());
    const Single area = QS1::FNMeasureGet(w.DesiredWidthEF->text());
    return compute(trim, floor, area, 0, w.SectionPict->width(), w.SectionPict->height());
}

namespace {

void drawPlan(QPainter& g)
{
    MainWnd& w = mainWindow();
    const DiagramLayout l = DiagramLayout::forDiagrams(w);
    const int gw = g.device()->width();
    const int gh = g.device()->height();
    g.fillRect(QRect(0, 0, gw, gh), kPlanBackground);
    if (l.empty()) return;

    const Single centreY = Single(double(w.PlanPict->height()) / 2.0);
    disc(g, kPlanArea, l.FocusX, centreY, Single(double(l.AreaWidth) / 2.0 * double(l.Scale)));

    const double dx = std::fabs(double(l.InstrumentX) - double(l.FocusX));
    const double dy = std::fabs(double(l.InstrumentY) - double(l.FocusY));
    const Single pixelThrow = Single(std::sqrt(dy * dy + dx * dx));
    if (dx > 0) {
        // The pool's two edges at the focus point, joined to the instrument;
        // the beam's lines go over the field's.
        auto spreadLines = [&](const QColor& c, Single angle) {
            if (!(angle > 0 && angle <= 180)) return;
            const Single half = Single(l.Pi / 180.0 * double(angle) / 2.0);
            const Single spread = Single(double(pixelThrow) * std::tan(double(half)));
            g.setPen(c);
            line(g, l.FocusX, double(centreY) - spread, l.InstrumentX, centreY);
            line(g, l.FocusX, double(centreY) + spread, l.InstrumentX, centreY);
        };
        spreadLines(kPlanField, leadingAngle(w.FieldAngleEF));
        spreadLines(kPlanBeam, leadingAngle(w.BeamAngleEF));
    }

    disc(g, kPlanFocus, l.FocusX, centreY, Single(double(l.Scale) / 2.0));
    g.setPen(kPlanCentreLine);
    line(g, l.FocusX, centreY, l.InstrumentX, centreY);
    disc(g, kInstrument, l.InstrumentX, centreY, l.Scale);
    outline(g, kBorder, 0, 0, gw, gh);
}

// A pie slice of the circle of the given radius round (cx, cy), from start
// through start + arc. Angles are radians measured clockwise from 3 o'clock
// (y grows downwards); Qt measures degrees counter-clockwise, so both are
// negated on the way.
void wedge(QPainter& g, const QColor& fill, double cx, double cy, double radius, double start, double arc)
{
    if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(start) || !std::isfinite(arc)) return;
    cx = tame(cx);
    cy = tame(cy);
    const double toDegrees = 180.0 / (4.0 * std::atan(1.0));
    const QRectF box(cx - radius, cy - radius, 2 * radius, 2 * radius);
    QPainterPath p;
    p.moveTo(cx, cy);
    p.arcTo(box, -start * toDegrees, -arc * toDegrees);
    p.closeSubpath();
    g.setRenderHint(QPainter::Antialiasing, true);
    g.fillPath(p, fill);
    g.setRenderHint(QPainter::Antialiasing, false);
}

void drawSection(QPainter& g)
{
    MainWnd& w = mainWindow();
    const DiagramLayout l = DiagramLayout::forDiagrams(w);
    const int gw = g.device()->width();
    const int gh = g.device()->height();
    g.fillRect(QRect(0, 0, gw, gh), kSectionBackground);
    if (l.empty()) return;

    const double ch = double(l.CanvasHeight);
    if (l.Extent > 0) {
        disc(g, kInstrument, l.InstrumentX, l.InstrumentY, l.Scale);
        const double dy = std::fabs(double(l.InstrumentY) - double(l.FocusY));
        if (dy > 0) {
            // a + π/2 points from the instrument to the focus point, so each
            // wedge is bisected by the throw line.
            Single a;
            if (l.FocusY > l.InstrumentY)
                a = Single(std::atan((double(l.InstrumentX) - double(l.FocusX)) /
                                     (double(l.FocusY) - double(l.InstrumentY))));
            else
                a = Single(std::atan2(double(l.InstrumentY) - double(l.FocusY),
                                      double(l.InstrumentX) - double(l.FocusX)) + l.Pi / 2.0);
            const Single halfPi = Single(l.Pi / 180.0 * 90.0);
            auto drawWedge = [&](const QColor& c, Single angle) {
                if (!(angle <= 180 && angle > 0)) return;
                const Single arc = Single(l.Pi / 180.0 * double(angle));
                const Single start = halfPi + a - arc / 2;
                wedge(g, c, l.InstrumentX, l.InstrumentY, 250, start, arc);
            };
            drawWedge(kSectionField, leadingAngle(w.FieldAngleEF));
            drawWedge(kSectionBeam, leadingAngle(w.BeamAngleEF));
        }
    }

    g.setPen(kThrowLine);
    line(g, l.FocusX, l.FocusY, l.InstrumentX, l.InstrumentY);

    // Without the figure the paint stops here; the guard reports why.
    const QImage& figure = kRight();
    const Single figW = Single(double(figure.width()) * double(l.Scale) / kFigurePixelsPerFoot);
    const Single figH = Single(double(figure.height()) * double(l.Scale) / kFigurePixelsPerFoot);
    if (figW > 0 && figH > 0 && std::isfinite(figW) && std::isfinite(figH)) {
        const QImage& level = figureAtSize(figure, figH);
        g.setRenderHint(QPainter::SmoothPixmapTransform, true);
        g.drawImage(QRectF(tame(double(l.FocusX) - double(figW) / 2.0), tame(ch - double(figH)),
                           tame(figW), tame(figH)),
                    level, QRectF(0, 0, level.width(), level.height()));
        g.setRenderHint(QPainter::SmoothPixmapTransform, false);
    }

    // The area, from the floor up to the focus height.
    const Single left = Single(double(l.FocusX) - double(l.AreaWidth) / 2.0 * double(l.Scale));
    const Single right = Single(double(l.FocusX) + double(l.AreaWidth) / 2.0 * double(l.Scale));
    const Single top = Single(ch - double(l.FocusHeight) * double(l.Scale));
    const double rectW = double(right) - double(left);
    const double rectH = double(l.FocusHeight) * double(l.Scale);
    const double rectCx = double(left) + double(l.AreaWidth) / 2.0 * double(l.Scale);
    const double rectCy = double(top) + rectH / 2.0;
    g.setPen(QPen(kAreaOutline, 1));
    g.setBrush(Qt::NoBrush);
    if (std::isfinite(rectCx) && std::isfinite(rectCy) && std::isfinite(rectW) && std::isfinite(rectH))
        g.drawRect(QRectF(tame(rectCx - rectW / 2.0), tame(rectCy - rectH / 2.0), tame(rectW), tame(rectH)));

    g.setPen(QPen(kFloor, 4));
    line(g, 0, ch, 100, ch);
    g.setPen(QPen(kFloor, 1));

    // Ticks along the floor from the focus point: every 10 ft, or every 2 m.
    const double tickTop = ch - double(l.Scale);
    if (gUseMetric == 0) {
        for (Single d = 0; d <= 100; d += 10) {
            const double x = double(d) * double(l.Scale) + double(l.FocusX);
            line(g, x, tickTop, x, ch);
        }
    } else {
        for (Single d = 0; d <= 50; d += 2) {
            const Single feet = Single(double(d) * 3.281);
            const double x = double(feet) * double(l.Scale) + double(l.FocusX);
            line(g, x, tickTop, x, ch);
        }
    }

    QFont f = g.font();
    f.setPixelSize(12);
    g.setFont(f);
    g.setPen(kCaption);
    const QString caption = QStringLiteral("Section");
    const QFontMetricsF fm(f, g.device());
    g.drawText(QPointF(double(gw) - (fm.horizontalAdvance(caption) + 10.0), fm.height() + 10.0), caption);

    outline(g, kBorder, 0, 0, gw, gh);
}

} // namespace

void DoDrawingPlan(QPainter& g)
{
    if (gDontDrawNow) return;
    float marker = 0;
    qs::guarded("QS3.DoDrawingPlan", marker, [&] { drawPlan(g); });
}

void DoDrawingSection(QPainter& g)
{
    if (gDontDrawNow) return;
    float marker = 0;
    qs::guarded("QS3.DoDrawingSection", marker, [&] { drawSection(g); });
}

} // namespace QS3
