// File > Print: the selected type's name and other information over an image
// of the window, with the diagram sliders and zoom labels left out.
#include "mainwindow/mainwnd.h"
#include "platform/failures.h"
#include "platform/guard.h"
#include "platform/printoutput.h"
#include "platform/seams.h"
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QSlider>
#include <array>

namespace {

// Hides controls for the time of the drawing and gives each back the
// visibility it had, in the same order, on every way out, failures included.
class HiddenForPrint {
public:
    explicit HiddenForPrint(std::array<QWidget*, 4> controls) : controls_(controls)
    {
        for (size_t i = 0; i < controls_.size(); ++i) {
            if (!controls_[i]) continue;
            wasHidden_[i] = controls_[i]->isHidden();
            controls_[i]->hide();
            touched_[i] = true;
        }
    }
    ~HiddenForPrint()
    {
        for (size_t i = 0; i < controls_.size(); ++i)
            if (touched_[i] && controls_[i]) controls_[i]->setHidden(wasHidden_[i]);
    }
    HiddenForPrint(const HiddenForPrint&) = delete;
    HiddenForPrint& operator=(const HiddenForPrint&) = delete;

private:
    std::array<QWidget*, 4> controls_;
    std::array<bool, 4> wasHidden_{};
    std::array<bool, 4> touched_{};
};

} // namespace

void MainWnd::DrawPrintout(QPainter& g)
{
    QPaintDevice* page = g.device();
    if (!page) throw NilObjectException(QStringLiteral("no page to print on"));
    // The layout is measured in points; the device may have any resolution.
    const double pt = double(page->logicalDpiY()) / 72.0;
    const double pageWidth = double(page->width());
    auto drawLine = [&](const QString& text, double baseline) {
        const QFontMetricsF fm(g.font(), page);
        g.drawText(QRectF(0, baseline - fm.ascent(), pageWidth, double(page->height())),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
    };

    QFont f = g.font();
    f.setPointSizeF(14);
    f.setBold(true);
    g.setFont(f);
    g.setPen(Qt::black);
    const QString name = InstrumentNameBtn ? InstrumentNameBtn->text() : QString();
    double y = QFontMetricsF(f, page).height() + 10 * pt;
    drawLine(name, y);
    if (!name.isEmpty()) {
        f.setBold(false);
        g.setFont(f);
        y = y + QFontMetricsF(f, page).height() + 5 * pt;
        drawLine(TypeOtherTxt ? TypeOtherTxt->text() : QString(), y);
    }

    // The window's content, one window pixel to a point, made smaller only
    // when it would not fit the width of the page.
    QWidget* content = centralWidget();
    if (!content) return;
    const double top = double(int(y / pt + 15)) * pt;
    double scale = pt;
    if (content->width() > 0 && double(content->width()) * scale > pageWidth)
        scale = pageWidth / double(content->width());
    g.save();
    g.translate(0, top);
    g.scale(scale, scale);
    content->render(&g, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    g.restore();
}

bool MainWnd::_PrintItem_Action()
{
    bool handled = false;
    float marker = 0;
    qs::guarded("MainWnd.PrintItem", marker, [&] {
        QPrinter printer(QPrinter::HighResolution);
        if (!qs::seams().pageSetup(&printer, this)) {
            handled = true;
            return;
        }
        if (!qs::seams().printDialog(&printer, this)) {
            handled = true;
            return;
        }
        HiddenForPrint hidden({HScroll, InLabelTxt, ZoomScroll, OutLabelTxt});
        qs::PrintOutput output(printer);
        QPainter g;
        QPaintDevice* page = output.open();
        if (!page || !g.begin(page)) throw IOException(QStringLiteral("The printer could not be started"));
        DrawPrintout(g);
        if (!g.end() || !output.commit()) throw IOException(QStringLiteral("The page could not be printed"));
        handled = true;
    });
    return handled;
}
