// The diagram layout and the plan and section views, painted into images:
// the documented colours at points the layout gives.
#include <QImage>
#include <QPainter>
#include <QtTest>
#include <cmath>
#include "fixture.h"
#include "library/globals.h"
#include "messages/errorhandler.h"
#include "photometrics/diagrams.h"

using namespace Globals;
using QS3::DiagramLayout;

namespace {

// Paints one view through the window's own paint handler, so what the handler writes into the
// fields happens here too. The image has the 220 by 220 size that the expected coordinates assume,
// and starts black so that a spot the view left unpainted does not pass for its background.
QImage paint(MainWnd* w, bool section)
{
    QImage img(220, 220, QImage::Format_RGB32);
    img.fill(Qt::black);
    QPainter g(&img);
    if (section) w->SectionPict_Paint(g);
    else w->PlanPict_Paint(g);
    g.end();
    return img;
}

// Rounds down, so 53.75 reads column 53, and masks the alpha byte so that colours compare as plain
// RRGGBB. The point must lie inside the image, as nothing is clipped here.
QRgb at(const QImage& img, double x, double y)
{
    return img.pixel(int(std::floor(x)), int(std::floor(y))) & 0xFFFFFF;
}

// A thin line may land on either neighbour of a fractional position.
bool nearHas(const QImage& img, double x, double y, QRgb colour, int radius = 1)
{
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            const int px = int(std::floor(x)) + dx, py = int(std::floor(y)) + dy;
            // Points outside the image are passed over, so a line may be looked for right at the
            // edge. In a negated check a larger radius makes the test stricter.
            if (img.rect().contains(px, py) && (img.pixel(px, py) & 0xFFFFFF) == colour) return true;
        }
    return false;
}

// Looks for an exact colour; blended edge pixels do not count. QRect's right and bottom are the
// last column and row inside it, hence the <=. The rectangle has to lie within the image.
bool regionHas(const QImage& img, const QRect& r, QRgb colour)
{
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if ((img.pixel(x, y) & 0xFFFFFF) == colour) return true;
    return false;
}

// The point at distance d from (x, y) in the direction a (radians clockwise
// from 3 o'clock, y down).
QPointF along(double x, double y, double a, double d)
{
    // Adding the sine moves down the image because y grows downwards: an angle of 90 degrees from
    // (110, 70) at distance 50 gives (110, 120).
    return {x + d * std::cos(a), y + d * std::sin(a)};
}

} // namespace

// Compares the computed layout and the painted pixels with values worked out by hand. Most tests
// build a new GeometryWindow, type the six fields, take a DiagramLayout for the coordinates and
// sample the image from paint(). The window's constructor resets the model, so globals such as
// gUseMetric have to be set after it. Qt Test runs the slots in the order declared, which
// sectionWithoutFigure depends on.
class TestDiagrams : public QObject {
    Q_OBJECT

private slots:
    // First, while the figure has never been opened: without it the
    // section view reports the failure and stops after the throw line.
    void sectionWithoutFigure()
    {
        GeometryWindow w;
        // Has to follow the window's constructor, which sets the real resources folder; the
        // section view then looks for its figure in a folder without one.
        qs::folders::setResources(qs::test::tempDir());
        w.setFields("20'", "15'", "8'", "6'", "26", "50");
        const QImage img = paint(w.w, true);
        // Put back before the second paint, which is expected to find the figure and draw the
        // parts after it.
        qs::folders::setResources(QStringLiteral(QS_SOURCE_RESOURCES));

        QCOMPARE(qs::reportedFailures().size(), size_t(1));
        QCOMPARE(qs::reportedFailures()[0].location, QStringLiteral("QS3.DoDrawingSection"));
        QCOMPARE(qs::reportedFailures()[0].kind, QStringLiteral("IOException"));
        // Six pixels above the instrument's centre at (166.25, 70), on the side away from the
        // light wedges.
        QCOMPARE(at(img, 166, 64), 0xFFFF00u);                  // the instrument dot
        QVERIFY(nearHas(img, 110, 124.375, 0xC0C0C0));          // the throw line
        QCOMPARE(at(img, 0, 0), 0x6D6D6Du);                     // no border
        QVERIFY(!regionHas(img, QRect(0, 216, 101, 4), 0xFFFFFF)); // no floor
        QVERIFY(!regionHas(img, QRect(140, 5, 75, 25), 0xFFFFFE)); // no caption

        // The next paint opens the figure and draws everything.
        qs::reportedFailures().clear();
        const QImage again = paint(w.w, true);
        QVERIFY(qs::reportedFailures().empty());
        QCOMPARE(at(again, 0, 0), 0x007F7Fu);
    }

    void layout_data()
    {
        QTest::addColumn<QStringList>("fields"); // trim, floor, width, focus
        QTest::addColumn<QList<double>>("expected"); // extent, scale, focusX, focusY, instX, instY

        // The extent is the larger of trim and floor distance plus the area width, 20 + 8 = 28 ft,
        // and the scale is 210 / 28 = 7.5 px per foot. The floor distance, 15 * 7.5 = 112.5 px, is
        // centred on x 110, giving 53.75 and 166.25. Heights count up from y 220: the instrument
        // is at 220 - 20 * 7.5 = 70, the focus point at 220 - 5.5 * 7.5 = 178.75 for the 6 ft
        // entry.
        QTest::newRow("worked example") << QStringList{"20'", "15'", "8'", "6'"}
                                        << QList<double>{28, 7.5, 53.75, 178.75, 166.25, 70};
        // Now the floor distance is the larger length: 22 + 6 = 28. A trim of 5.5 ft puts the
        // instrument level with the focus point.
        QTest::newRow("floor longer than trim") << QStringList{"5.5'", "22'", "6'", "6'"}
                                                << QList<double>{28, 7.5, 27.5, 178.75, 192.5, 178.75};
        QTest::newRow("metres give the same layout") << QStringList{"6.096m", "4.572m", "2.438m", "1.829m"}
                                                     << QList<double>{28, 7.5, 53.75, 178.75, 166.25, 70};
        // 10 - 30 = -20 leaves no room to scale into, so apart from the extent the values stay
        // zero instead of coming from a division by it.
        QTest::newRow("no extent: all zero") << QStringList{"10'", "5'", "-30'", "6'"}
                                             << QList<double>{-20, 0, 0, 0, 0, 0};
    }

    void layout()
    {
        QFETCH(QStringList, fields);
        QFETCH(QList<double>, expected);
        GeometryWindow w;
        if (fields[0].endsWith('m')) gUseMetric = -1;
        w.setFields(fields[0], fields[1], fields[2], fields[3], "", "");
        const DiagramLayout l = DiagramLayout::forDiagrams(*w.w);
        // The metre entries are rounded to millimetres and converted, so they miss the foot values
        // slightly: 6.096 * 3.281 is 20.00098, not 20. Foot entries need room for float rounding
        // alone.
        const double tol = gUseMetric == -1 ? 0.02 : 1e-4;
        QVERIFY(std::fabs(l.Extent - expected[0]) < tol);
        QVERIFY(std::fabs(l.Scale - expected[1]) < tol);
        QVERIFY(std::fabs(l.FocusX - expected[2]) < tol);
        QVERIFY(std::fabs(l.FocusY - expected[3]) < tol);
        QVERIFY(std::fabs(l.InstrumentX - expected[4]) < tol);
        QVERIFY(std::fabs(l.InstrumentY - expected[5]) < tol);
        // Pi is filled in just when there is a scale, so a zero here marks a layout that was left
        // uncalculated.
        QCOMPARE(l.Pi == 0, expected[1] == 0);
    }

    // The diagrams write 6 ft and 8 ft into empty or zero fields; the
    // pointer's layout reads the area width as it is and writes nothing.
    void defaults_data()
    {
        QTest::addColumn<bool>("metric");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("focusAfter");
        QTest::addColumn<QString>("widthAfter");
        QTest::newRow("empty") << false << "" << "6'" << "8'";
        QTest::newRow("zero") << false << "0'" << "6'" << "8'";
        QTest::newRow("no number") << false << "abc" << "6'" << "8'";
        QTest::newRow("negative stays") << false << "-2'" << "-2'" << "-2'";
        QTest::newRow("metric") << true << "" << "1.829m" << "2.438m";
    }

    void defaults()
    {
        QFETCH(bool, metric);
        QFETCH(QString, typed);
        QFETCH(QString, focusAfter);
        QFETCH(QString, widthAfter);
        // Each view gets its own window, because the first paint fills the fields and the second
        // would no longer meet the typed text.
        for (bool section : {false, true}) {
            GeometryWindow w;
            gUseMetric = metric ? -1 : 0;
            w.setFields("20'", "15'", typed, typed, "26", "50");
            // Taken before painting, while the typed text is still there; the next line proves
            // that this layout left the width field alone.
            const DiagramLayout pointer = DiagramLayout::forPointer(*w.w);
            QCOMPARE(w->DesiredWidthEF->text(), typed);
            paint(w.w, section);
            QCOMPARE(w->DesiredHeightEF->text(), focusAfter);
            QCOMPARE(w->DesiredWidthEF->text(), widthAfter);
            if (typed.isEmpty()) QCOMPARE(pointer.AreaWidth, 0.0f);
        }
    }

    void planWorkedExample()
    {
        GeometryWindow w;
        w.setFields("20'", "15'", "8'", "6'", "26\u00B0", "50\u00B0");
        const DiagramLayout l = DiagramLayout::forDiagrams(*w.w);
        const QImage img = paint(w.w, false);
        const double cy = 110;
        // The disc has a radius of 8 * 7.5 / 2 = 30 px, so points 15 and 20 px from the focus are
        // inside it and clear of the small focus dot.
        QCOMPARE(at(img, l.FocusX - 15, cy), 0xB4B4B4u);            // area disc, left of the focus
        QCOMPARE(at(img, l.FocusX, cy + 20), 0xB4B4B4u);
        QCOMPARE(at(img, l.FocusX - 2, cy - 1), 0x1E1E1Eu);         // focus dot
        QCOMPARE(at(img, (l.FocusX + l.InstrumentX) / 2, cy), 0x646464u); // centre line
        QCOMPARE(at(img, l.InstrumentX, cy - 5), 0xFFFF00u);        // instrument dot
        // Beam edge (spread 36.12 for 26 degrees) and field edge (72.96 for 50)
        // halfway along.
        const double mid = (l.FocusX + l.InstrumentX) / 2;
        // The spread is the half-width at the focus point. The slanted throw is sqrt(112.5^2 +
        // 108.75^2) = 156.47 px; times tan 13 degrees it gives 36.12, times tan 25 degrees 72.96.
        // Halfway along, the lines have opened half as far, about 18 and 36.5 px from the centre
        // line.
        QVERIFY(nearHas(img, mid, cy - 36.12 / 2, 0xFF0000));
        QVERIFY(nearHas(img, mid, cy + 36.12 / 2, 0xFF0000));
        QVERIFY(nearHas(img, mid, cy - 72.96 / 2, 0xFF7603));
        QVERIFY(nearHas(img, mid, cy + 72.96 / 2, 0xFF7603));
        QCOMPARE(at(img, 200, 30), 0xFFFFFFu);                      // background
        for (QPoint p : {QPoint(0, 0), QPoint(219, 219), QPoint(0, 100), QPoint(219, 100), QPoint(100, 0)})
            QCOMPARE(at(img, p.x(), p.y()), 0x007F7Fu);
        QVERIFY(qs::reportedFailures().empty());
    }

    // Each angle is judged by itself: text without a number, zero, a negative value or one above
    // 180 removes its own pair of lines and leaves the other pair.
    void planAngles_data()
    {
        QTest::addColumn<QString>("beam");
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("beamLines");
        QTest::addColumn<bool>("fieldLines");
        QTest::newRow("both") << "26" << "50" << true << true;
        QTest::newRow("field empty") << "26" << "" << true << false;
        QTest::newRow("field negative") << "26" << "-50" << true << false;
        QTest::newRow("field above 180") << "26" << "181" << true << false;
        QTest::newRow("both out") << "0" << "x" << false << false;
    }

    void planAngles()
    {
        QFETCH(QString, beam);
        QFETCH(QString, field);
        QFETCH(bool, beamLines);
        QFETCH(bool, fieldLines);
        GeometryWindow w;
        w.setFields("20'", "15'", "8'", "6'", beam, field);
        const QImage img = paint(w.w, false);
        // The rectangle covers x 60 to 159, the stretch between the focus at 53.75 and the
        // instrument at 166.25 where the lines open.
        QCOMPARE(regionHas(img, QRect(60, 30, 100, 150), 0xFF0000), beamLines);
        QCOMPARE(regionHas(img, QRect(60, 30, 100, 150), 0xFF7603), fieldLines);
    }

    void planSpecialCases()
    {
        {   // Straight above the focus: no spread lines, the dots and the disc.
            GeometryWindow w;
            w.setFields("20'", "0'", "8'", "6'", "26", "50");
            const DiagramLayout l = DiagramLayout::forDiagrams(*w.w);
            const QImage img = paint(w.w, false);
            QVERIFY(!regionHas(img, img.rect(), 0xFF0000));
            QVERIFY(!regionHas(img, img.rect(), 0x1E1E1E)); // covered by the instrument dot
            QCOMPARE(at(img, l.FocusX, 110), 0xFFFF00u);
            // 2.5 ft is 18.75 px, outside the instrument dot but within the disc's 30 px radius.
            QCOMPARE(at(img, l.FocusX - l.Scale * 2.5, 110), 0xB4B4B4u);
        }
        {   // Nothing entered: white, no border.
            GeometryWindow w;
            // With trim and floor distance both empty the view stops at its background. That
            // differs from the next case, where lengths are entered but cannot be scaled and the
            // border is still drawn.
            w.setFields("", "", "8'", "6'", "26", "50");
            const QImage img = paint(w.w, false);
            QCOMPARE(at(img, 0, 0), 0xFFFFFFu);
            QVERIFY(!regionHas(img, img.rect(), 0x007F7F));
        }
        {   // No extent: background and border only.
            GeometryWindow w;
            w.setFields("10'", "5'", "-30'", "6'", "26", "50");
            const QImage img = paint(w.w, false);
            QCOMPARE(at(img, 0, 0), 0x007F7Fu);
            QCOMPARE(at(img, 110, 110), 0xFFFFFFu);
            QVERIFY(qs::reportedFailures().empty());
        }
        {   // 180 degrees: the lines leave the canvas almost upright.
            GeometryWindow w;
            w.setFields("20'", "15'", "8'", "6'", "180", "");
            const QImage img = paint(w.w, false);
            // Half of 180 degrees has a tangent so large that the lines rise almost straight up
            // from the instrument at x 166.25, so red is looked for in x 150 to 169 near the top
            // edge.
            QVERIFY(regionHas(img, QRect(150, 0, 20, 30), 0xFF0000));
            QVERIFY(qs::reportedFailures().empty());
        }
    }

    void sectionWorkedExample()
    {
        GeometryWindow w;
        w.setFields("20'", "15'", "8'", "6'", "26\u00B0", "50\u00B0");
        const DiagramLayout l = DiagramLayout::forDiagrams(*w.w);
        const QImage img = paint(w.w, true);
        QVERIFY(qs::reportedFailures().empty());

        // Dot above its centre, outside the wedges.
        QCOMPARE(at(img, l.InstrumentX, l.InstrumentY - l.Scale + 2), 0xFFFF00u);
        // The wedges open along the throw line: beam near the bisector, field
        // between the beam's edge and its own.
        const double bisector = std::atan2(l.FocusY - l.InstrumentY, l.FocusX - l.InstrumentX);
        // From the instrument the focus lies 112.5 px to the left and 108.75 px down, which is
        // about 136 degrees clockwise from 3 o'clock.
        QVERIFY(std::fabs(bisector - 2.3732) < 1e-3);
        const double beamHalf = 13 * M_PI / 180, fieldHalf = 25 * M_PI / 180;
        for (double side : {-1.0, 1.0}) {
            // Half the beam's half-angle, 6.5 degrees, keeps the sample off the throw line in the
            // middle and off the wedge's edge.
            const QPointF b = along(l.InstrumentX, l.InstrumentY, bisector + side * beamHalf / 2, 50);
            QCOMPARE(at(img, b.x(), b.y()), 0xFAFFE9u);
            // (13 + 25) / 2 = 19 degrees from the bisector lies outside the beam and inside the
            // field, so the field colour must show.
            const QPointF f = along(l.InstrumentX, l.InstrumentY, bisector + side * (beamHalf + fieldHalf) / 2, 50);
            QCOMPARE(at(img, f.x(), f.y()), 0xEBE3D2u);
            // 0.15 radians, about 8.6 degrees, beyond the field's edge the background has to be
            // untouched.
            const QPointF out = along(l.InstrumentX, l.InstrumentY, bisector + side * (fieldHalf + 0.15), 50);
            QCOMPARE(at(img, out.x(), out.y()), 0x6D6D6Du);
        }
        // Throw line halfway.
        QVERIFY(nearHas(img, (l.FocusX + l.InstrumentX) / 2, (l.FocusY + l.InstrumentY) / 2, 0xC0C0C0));
        // The figure stands on the floor at the focus point, 6 ft (45 px) tall.
        const QRgb body = at(img, l.FocusX, 220 - 30);
        // The figure is a picture with shades of its own, so the test asks for a dark pixel
        // instead of one exact colour.
        QVERIFY(qRed(body) < 0x50 && qGreen(body) < 0x50 && qBlue(body) < 0x50);
        QCOMPARE(at(img, l.FocusX, 220 - 45 - 3), 0xFAFFE9u); // above its head: the beam wedge
        // Area rectangle: x 23.75 to 83.75, y 175 to 220.
        QVERIFY(nearHas(img, 23.75, 200, 0xB4B4B4));
        QVERIFY(nearHas(img, 83.75, 200, 0xB4B4B4));
        QVERIFY(nearHas(img, 35, 175, 0xB4B4B4));
        // Floor line from x 0 to 100 along the bottom edge (half of its
        // width lies below the canvas, and the border takes the last row).
        QCOMPARE(at(img, 95, 218), 0xFFFFFFu);
        QVERIFY(at(img, 105, 218) != 0xFFFFFFu);
        // Ticks in feet at 53.75, 128.75 and 203.75, from y 212.5 down.
        for (double x : {128.75, 203.75}) {
            // Ticks stand 10 ft or 75 px apart, counted from the focus, and are 1 ft or 7.5 px
            // tall, so y 216 is on the tick and 209 above it. The one at 53.75 is not sampled,
            // since the white floor line runs there too.
            QVERIFY(nearHas(img, x, 216, 0xFFFFFF));
            QVERIFY(!nearHas(img, x, 209, 0xFFFFFF));
        }
        // 166.25 is 15 ft from the focus, where a tick would appear if the step were 5 ft.
        QVERIFY(!nearHas(img, 166.25, 216, 0xFFFFFF, 3));
        // Caption top right, border all round.
        QVERIFY(regionHas(img, QRect(150, 10, 65, 20), 0xFFFFFE));
        for (QPoint p : {QPoint(0, 0), QPoint(219, 219), QPoint(0, 150), QPoint(219, 100), QPoint(100, 0)})
            QCOMPARE(at(img, p.x(), p.y()), 0x007F7Fu);
    }

    void sectionMetricTicks()
    {
        GeometryWindow w;
        gUseMetric = -1;
        w.setFields("6.096m", "4.572m", "2.438m", "1.829m", "26", "50");
        const DiagramLayout l = DiagramLayout::forDiagrams(*w.w);
        const QImage img = paint(w.w, true);
        // In metric mode the ticks are 2 m apart. The scale stays in pixels per foot, so the step
        // is 2 * 3.281 * 7.5 = 49.215 px.
        const double step = 2 * 3.281 * double(l.Scale); // 49.215 px
        QVERIFY(std::fabs(step - 49.215) < 0.05);
        // Three ticks fit, at about x 103, 152 and 201; a fourth would be near 251, off the
        // canvas.
        for (int k = 1; k <= 3; ++k) QVERIFY(nearHas(img, l.FocusX + k * step, 216, 0xFFFFFF));
        // This spot is near x 127.6, and with a radius of 3 it also covers 128.75, so a tick left
        // at the 10 ft step would be caught.
        QVERIFY(!nearHas(img, l.FocusX + 1.5 * step, 216, 0xFFFFFF, 3));
    }

    void sectionSpecialCases_data()
    {
        QTest::addColumn<QStringList>("fields"); // trim, floor, width, focus, beam, field
        QTest::addColumn<double>("bisectorDegrees"); // -1: no wedges
        // Trim 5.5 ft equals the height of the focus point, so the throw line is horizontal and no
        // light wedge is drawn.
        QTest::newRow("level with the focus point") << QStringList{"5.5'", "22'", "6'", "6'", "26", "50"} << -1.0;
        QTest::newRow("straight above") << QStringList{"20'", "0'", "8'", "6'", "26", "50"} << 90.0;
        // The instrument is 5.5 - 3 = 2.5 ft below the focus point and 15 ft to its right. The
        // direction is thus up and to the left: 180 + atan(2.5 / 15) = 189.5 degrees.
        QTest::newRow("below the focus point") << QStringList{"3'", "15'", "8'", "6'", "26", "50"} << 189.5;
        QTest::newRow("left of the focus point") << QStringList{"20'", "-10'", "8'", "6'", "26", "50"} << 44.0;
    }

    void sectionSpecialCases()
    {
        QFETCH(QStringList, fields);
        QFETCH(double, bisectorDegrees);
        GeometryWindow w;
        w.setFields(fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]);
        const DiagramLayout l = DiagramLayout::forDiagrams(*w.w);
        const QImage img = paint(w.w, true);
        QVERIFY(qs::reportedFailures().empty());
        if (bisectorDegrees < 0) {
            QVERIFY(!regionHas(img, img.rect(), 0xFAFFE9));
            QVERIFY(!regionHas(img, img.rect(), 0xEBE3D2));
            QCOMPARE(at(img, (l.FocusX + l.InstrumentX) / 2, l.FocusY), 0xC0C0C0u);
        } else {
            const double a = bisectorDegrees * M_PI / 180;
            const double d = l.Scale * 2.5;
            // 0.1 radians off the bisector is almost 2 px sideways at this distance, enough to
            // miss the grey throw line and still well inside the beam's 13 degrees.
            const QPointF b = along(l.InstrumentX, l.InstrumentY, a + 0.1, d);
            QCOMPARE(at(img, b.x(), b.y()), 0xFAFFE9u);
        }
        QCOMPARE(at(img, 0, 0), 0x007F7Fu);
    }

    void sectionNothingEntered()
    {
        GeometryWindow w;
        w.setFields("0", "", "8'", "6'", "26", "50");
        const QImage img = paint(w.w, true);
        // The points are where the border, the middle of the drawing, the floor line and the
        // caption would be.
        for (QPoint p : {QPoint(0, 0), QPoint(110, 110), QPoint(50, 219), QPoint(200, 20)})
            QCOMPARE(at(img, p.x(), p.y()), 0x6D6D6Du);
    }

    void sectionNoExtent()
    {
        GeometryWindow w;
        w.setFields("10'", "5'", "-30'", "6'", "26", "50");
        const QImage img = paint(w.w, true);
        QVERIFY(qs::reportedFailures().empty());
        // Nothing that depends on the scale may appear, and the instrument dot stands for those
        // parts; floor, border and caption have fixed places and are still drawn.
        QVERIFY(!regionHas(img, img.rect(), 0xFFFF00));
        QCOMPARE(at(img, 50, 218), 0xFFFFFFu); // floor
        QCOMPARE(at(img, 0, 0), 0x007F7Fu);    // border
        QVERIFY(regionHas(img, QRect(150, 10, 65, 20), 0xFFFFFE));
    }

    void extremeEntriesDrawSafely_data()
    {
        QTest::addColumn<QStringList>("fields");
        // The extent is about 0.00001 ft, so the scale is some 21 million px per foot and the
        // coordinates land far outside the canvas.
        QTest::newRow("tiny extent") << QStringList{"10'", "5'", "-9.99999'", "6'", "26", "180"};
        // 400 nines exceed the range of a double and 60 nines that of a float, so conversion and
        // layout both meet values they cannot hold.
        QTest::newRow("huge lengths")
            << QStringList{QString(400, '9'), QString(60, '9'), "8'", "6'", "26", "50"};
        QTest::newRow("huge angle") << QStringList{"20'", "15'", "8'", "6'", QString(400, '9'), "179.9"};
    }

    void extremeEntriesDrawSafely()
    {
        QFETCH(QStringList, fields);
        GeometryWindow w;
        w.setFields(fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]);
        paint(w.w, false);
        paint(w.w, true);
        // The pixels are not compared: it is enough that both views return and that the guard has
        // reported nothing.
        QVERIFY(qs::reportedFailures().empty());
    }

    void nothingWhileCalculating()
    {
        GeometryWindow w;
        w.setFields("20'", "15'", "", "", "26", "50");
        // While this flag is set both routines must return before they touch anything. The image
        // stays black, and the empty width field does not get its 8 ft default, which shows that
        // the layout was not run either.
        gDontDrawNow = true;
        QImage img(220, 220, QImage::Format_RGB32);
        img.fill(Qt::black);
        QPainter g(&img);
        QS3::DoDrawingPlan(g);
        QS3::DoDrawingSection(g);
        g.end();
        QCOMPARE(at(img, 110, 110), 0x000000u);
        QCOMPARE(w->DesiredWidthEF->text(), QString());
    }

    void noMainWindowIsReported()
    {
        // No GeometryWindow here, so gMainWnd stays empty and each routine fails on its first use
        // of the window. The image is not filled because its pixels are not read.
        qs::test::resetModel();
        QImage img(220, 220, QImage::Format_RGB32);
        QPainter g(&img);
        QS3::DoDrawingPlan(g);
        QS3::DoDrawingSection(g);
        g.end();
        // The guard ends each failure inside the routine that raised it, so the section view still
        // runs after the plan view has failed, and the reports keep the order of the calls.
        QCOMPARE(qs::reportedFailures().size(), size_t(2));
        QCOMPARE(qs::reportedFailures()[0].location, QStringLiteral("QS3.DoDrawingPlan"));
        QCOMPARE(qs::reportedFailures()[1].location, QStringLiteral("QS3.DoDrawingSection"));
        QCOMPARE(qs::reportedFailures()[0].kind, QStringLiteral("NilObjectException"));
    }
};

QTEST_MAIN(TestDiagrams)
#include "tst_diagrams.moc"
