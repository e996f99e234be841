#include "platform/fitlabel.h"
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>

namespace qs {

FitLabel::FitLabel(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
}

// The area QLabel itself lays plain text out in.
QRect FitLabel::textRect() const
{
    const int m = margin();
    return contentsRect().adjusted(m, m, -m, -m);
}

QFont FitLabel::shownFont() const
{
    QFont f = font();
    const QString t = text();
    const int room = textRect().width();
    auto fits = [&](const QFont& g) { return QFontMetrics(g, this).horizontalAdvance(t) <= room; };
    if (t.isEmpty() || fits(f)) return f;
    if (f.pointSizeF() > 0) {
        for (qreal p = f.pointSizeF() - 0.25; p >= 6.0; p -= 0.25) {
            f.setPointSizeF(p);
            if (fits(f)) break;
        }
    } else if (f.pixelSize() > 0) {
        for (int p = f.pixelSize() - 1; p >= 8; --p) {
            f.setPixelSize(p);
            if (fits(f)) break;
        }
    }
    return f;
}

void FitLabel::paintEvent(QPaintEvent* e)
{
    const QFont f = shownFont();
    if (f == font()) {
        QLabel::paintEvent(e);
        return;
    }
    QPainter p(this);
    drawFrame(&p);
    p.setFont(f);
    style()->drawItemText(&p, textRect(), int(QStyle::visualAlignment(layoutDirection(), alignment())), palette(),
                          isEnabled(), text(), foregroundRole());
}

} // namespace qs
