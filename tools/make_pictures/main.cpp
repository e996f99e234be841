// Draws the five pictures the program keeps with its resources and writes
// them as PNG files into the folder given on the command line.
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>
#include <cstdio>

namespace {

QImage blank(int w, int h)
{
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

// A limb: a rounded bar from a to b, width w.
QPainterPath limb(QPointF a, QPointF b, qreal w)
{
    const QLineF l(a, b);
    QPainterPath bar;
    bar.addRoundedRect(QRectF(-w / 2, -w / 2, l.length() + w, w), w / 2, w / 2);
    QTransform t;
    t.translate(a.x(), a.y());
    t.rotate(-l.angle());
    return t.map(bar);
}

// A standing person seen from the side, facing right: 990 pixels tall, so
// that at 165 pixels to the foot the figure is six feet high.
QImage drawFigure()
{
    QImage img = blank(330, 990);
    QPainter g(&img);
    g.setRenderHint(QPainter::Antialiasing);

    // Every part is united with the others, so the outline runs round the
    // whole silhouette and never between its parts.
    QPainterPath body;
    auto add = [&body](const QPainterPath& part) { body = body.united(part); };
    auto ellipse = [](QPointF c, qreal rx, qreal ry) { QPainterPath p; p.addEllipse(c, rx, ry); return p; };
    // Head with the nose and chin towards the right.
    add(ellipse(QPointF(170, 88), 62, 72));
    QPainterPath face;
    face.moveTo(215, 60);
    face.quadTo(246, 96, 238, 104);
    face.lineTo(226, 110);
    face.quadTo(230, 140, 205, 152);
    face.lineTo(180, 150);
    face.closeSubpath();
    add(face);
    // Neck.
    add(limb(QPointF(165, 140), QPointF(170, 205), 52));
    // Torso: back on the left, chest on the right, narrowing to the hips.
    QPainterPath torso;
    torso.moveTo(128, 205);
    torso.cubicTo(100, 260, 108, 400, 128, 530);
    torso.lineTo(222, 535);
    torso.cubicTo(232, 430, 228, 360, 236, 300);
    torso.cubicTo(246, 240, 228, 205, 200, 198);
    torso.closeSubpath();
    add(torso);
    // Hips.
    add(ellipse(QPointF(176, 525), 52, 40));
    // Legs: the far one a little back, the near one a little forward.
    add(limb(QPointF(160, 530), QPointF(150, 735), 62));
    add(limb(QPointF(150, 735), QPointF(148, 940), 48));
    add(limb(QPointF(190, 530), QPointF(196, 735), 64));
    add(limb(QPointF(196, 735), QPointF(186, 940), 50));
    // Feet pointing right.
    QPainterPath feet;
    feet.addRoundedRect(QRectF(118, 932, 118, 56), 24, 24);
    add(feet);
    QPainterPath foot2;
    foot2.addRoundedRect(QRectF(156, 932, 128, 56), 24, 24);
    add(foot2);

    // Arm hanging at the side, slightly bent, in front of the torso.
    QPainterPath arm = limb(QPointF(176, 232), QPointF(190, 400), 50);
    arm = arm.united(limb(QPointF(190, 400), QPointF(214, 545), 42));
    arm = arm.united(ellipse(QPointF(218, 565), 24, 30));

    g.setPen(QPen(QColor(0x14, 0x14, 0x14), 6));
    g.setBrush(QColor(0x2C, 0x2C, 0x2C));
    g.drawPath(body);
    g.setBrush(QColor(0x3A, 0x3A, 0x3A));
    g.drawPath(arm);
    return img;
}

// The program's logo: a large Q with a beam of light for its tail.
QImage drawLogo()
{
    QImage img = blank(131, 140);
    QPainter g(&img);
    g.setRenderHint(QPainter::Antialiasing);
    const QColor teal(0x00, 0x7F, 0x7F);
    // A soft pool of light under the letter.
    QRadialGradient pool(QPointF(66, 118), 60);
    pool.setColorAt(0, QColor(255, 240, 170, 220));
    pool.setColorAt(1, QColor(255, 240, 170, 0));
    g.setPen(Qt::NoPen);
    g.setBrush(pool);
    g.drawEllipse(QPointF(66, 118), 62, 20);
    // The ring.
    g.setPen(QPen(teal, 17, Qt::SolidLine, Qt::RoundCap));
    g.setBrush(Qt::NoBrush);
    g.drawEllipse(QRectF(16, 10, 96, 100));
    // The tail, as a beam opening to the lower right.
    QPainterPath beam;
    beam.moveTo(74, 78);
    beam.lineTo(126, 130);
    beam.lineTo(104, 136);
    beam.closeSubpath();
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(0xFF, 0xC8, 0x20));
    g.drawPath(beam);
    g.setBrush(teal);
    g.drawEllipse(QPointF(76, 80), 10, 10);
    return img;
}

QImage drawTick(const QColor& colour)
{
    QImage img = blank(32, 32);
    QPainter g(&img);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(colour, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath p;
    p.moveTo(6, 17);
    p.lineTo(13, 25);
    p.lineTo(27, 7);
    g.drawPath(p);
    return img;
}

// A sketch of an instrument's beam and field angles.
QImage drawBeamField()
{
    QImage img(240, 200, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    QPainter g(&img);
    g.setRenderHint(QPainter::Antialiasing);
    const QPointF lamp(120, 34);
    // Field cone, then the beam cone inside it.
    QPainterPath field;
    field.moveTo(lamp);
    field.lineTo(22, 178);
    field.lineTo(218, 178);
    field.closeSubpath();
    g.setPen(QPen(QColor(0xFF, 0x76, 0x03), 2));
    g.setBrush(QColor(0xEB, 0xE3, 0xD2));
    g.drawPath(field);
    QPainterPath beam;
    beam.moveTo(lamp);
    beam.lineTo(76, 178);
    beam.lineTo(164, 178);
    beam.closeSubpath();
    g.setPen(QPen(QColor(0xFF, 0x00, 0x00), 2));
    g.setBrush(QColor(0xFA, 0xFF, 0xE9));
    g.drawPath(beam);
    // The instrument.
    g.setPen(QPen(Qt::black, 2));
    g.setBrush(QColor(0x50, 0x50, 0x50));
    g.drawRoundedRect(QRectF(100, 6, 40, 30), 5, 5);
    g.setBrush(QColor(0xFF, 0xFF, 0x00));
    g.drawEllipse(lamp, 7, 7);
    // Angle arcs and their names.
    g.setBrush(Qt::NoBrush);
    g.setPen(QPen(QColor(0xFF, 0x00, 0x00), 1.5));
    g.drawArc(QRectF(lamp.x() - 60, lamp.y() - 60, 120, 120), -105 * 16, 30 * 16);
    g.setPen(QPen(QColor(0xFF, 0x76, 0x03), 1.5));
    g.drawArc(QRectF(lamp.x() - 95, lamp.y() - 95, 190, 190), -124 * 16, 68 * 16);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(16);
    f.setBold(true);
    g.setFont(f);
    g.setPen(QColor(0xC0, 0x00, 0x00));
    g.drawText(QRectF(76, 150, 88, 24), Qt::AlignCenter, QStringLiteral("Beam"));
    g.setPen(QColor(0xC0, 0x50, 0x00));
    g.drawText(QRectF(22, 150, 56, 24), Qt::AlignCenter, QStringLiteral("Field"));
    g.setPen(QPen(Qt::black, 2));
    g.drawLine(QPointF(10, 180), QPointF(230, 180));
    return img;
}

bool save(const QImage& img, const QDir& dir, const char* name)
{
    const QString path = dir.filePath(QString::fromLatin1(name) + QStringLiteral(".png"));
    if (!img.save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_pictures <resources folder>\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    bool ok = save(drawFigure(), dir, "kRight");
    ok = save(drawLogo(), dir, "BigQ") && ok;
    ok = save(drawTick(QColor(0x10, 0x10, 0x10)), dir, "CheckMark") && ok;
    ok = save(drawTick(QColor(0xC8, 0xC8, 0xC8)), dir, "CheckMarkLtGrey") && ok;
    ok = save(drawBeamField(), dir, "BeamFieldDiagram") && ok;
    return ok ? 0 : 1;
}
