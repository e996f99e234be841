#include "platform/elidedlabel.h"
#include "platform/text.h"
#include <QEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QToolTip>

namespace qs {

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
}

void ElidedLabel::setText(const QString& text)
{
    QLabel::setText(text);
    followText();
}

QString ElidedLabel::oneLine() const
{
    // A label also breaks its line at Unicode's own line and paragraph
    // separators.
    QString s = qs::oneLine(text());
    s.replace(QChar::LineSeparator, QLatin1Char(' '));
    s.replace(QChar::ParagraphSeparator, QLatin1Char(' '));
    return s;
}

// The area QLabel itself lays plain text out in.
QRect ElidedLabel::textRect() const
{
    const int m = margin();
    QRect r = contentsRect().adjusted(m, m, -m, -m);
    const int in = indent();
    if (in > 0) {
        const Qt::Alignment a = QStyle::visualAlignment(layoutDirection(), alignment());
        if (a & Qt::AlignLeft) r.setLeft(r.left() + in);
        if (a & Qt::AlignRight) r.setRight(r.right() - in);
    }
    return r;
}

QString ElidedLabel::shownText() const
{
    return fontMetrics().elidedText(oneLine(), Qt::ElideRight, std::max(0, textRect().width()));
}

bool ElidedLabel::isCut() const { return shownText() != oneLine(); }

void ElidedLabel::followText()
{
    const QString tip = isCut() ? text() : QString();
    if (toolTip() != tip) setToolTip(tip);
}

void ElidedLabel::paintEvent(QPaintEvent*)
{
    // The tool tip of a text set past setText (a plain QLabel pointer).
    followText();
    QPainter p(this);
    drawFrame(&p);
    QStyleOption opt;
    opt.initFrom(this);
    const Qt::Alignment a = QStyle::visualAlignment(layoutDirection(), alignment());
    style()->drawItemText(&p, textRect(), int(a), opt.palette, isEnabled(), shownText(), foregroundRole());
}

void ElidedLabel::changeEvent(QEvent* e)
{
    QLabel::changeEvent(e);
    if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange) followText();
}

void ElidedLabel::resizeEvent(QResizeEvent* e)
{
    QLabel::resizeEvent(e);
    followText();
}

bool ElidedLabel::event(QEvent* e)
{
    if (e->type() == QEvent::ToolTip) {
        followText();
        // Qt's tool tip takes a text that looks like markup as rich text (and
        // loads the pictures it names from local files): the text comes from
        // a library file and shows as it is, kept whole and wrapped.
        if (!toolTip().isEmpty()) {
            const auto* help = static_cast<QHelpEvent*>(e);
            const QString tip = QStringLiteral("<p style=\"white-space:pre-wrap\">") + toolTip().toHtmlEscaped()
                                + QStringLiteral("</p>");
            QToolTip::showText(help->globalPos(), tip, this, QRect(), toolTipDuration());
            return true;
        }
    }
    return QLabel::event(e);
}

} // namespace qs
