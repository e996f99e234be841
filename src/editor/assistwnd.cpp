/*
 * Shows a window of six measurement fields and passes what is typed there to computeAssisting. The
 * widgets come from one table, which also ties the buttons and the diagram to their handlers.
 * Cancel closes the window and brings back an editor that still exists. OK runs DoAssisting, which
 * finds the window through gAssistWnd, takes its texts, closes it and fills the narrow or wide
 * block of the editor according to gWhichAssist. gUseMetric sets both the captions and the units
 * of the calculation.
 */
#include "editor/assistwnd.h"
#include "editor/addwnd.h"
#include "library/globals.h"
#include "messages/msgbox.h"
#include "platform/canvas.h"
#include "platform/guard.h"
#include "platform/windowref.h"
#include "shell/windowbuilder.h"
#include "shell/windowhelpers.h"
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Globals;

namespace {
using namespace qs::ui;
using W = AssistWnd;

// Positions are absolute within the fixed window: the rightmost caption ends at 327 + 103 = 430
// and the buttons at 362 + 24 = 386, inside 449 x 406. The number after the geometry runs 1 to 6
// through the entry fields, then 7 for Cancel and 8 for OK.
const Row<W> kControls[] = {
    {"Label1", -1, Kind::Label,
     "If you don't know the candlepower or beam and field angles in degrees, fill in one or more of these fields "
     "and Quellspan will calculate the numbers for you.",
     20, 15, 403, 54, -1, Small | AlignTop, to<&W::Label1>},
    {"Label2", -1, Kind::Label, "BRIGHTNESS:", 20, 81, 112, 18, -1, Bold | AlignRight | SingleLine, to<&W::Label2>},
    {"AsstFootsEF", -1, Kind::TextField, "", 148, 82, 95, 20, 1, 0, to<&W::AsstFootsEF>},
    {"fcTxt", -1, Kind::Label, "footcandles", 260, 81, 112, 18, -1, SingleLine, to<&W::fcTxt>},
    {"Label5", -1, Kind::Label, "at", 88, 115, 43, 18, -1, AlignRight | SingleLine, to<&W::Label5>},
    {"AsstFCThrowEF", -1, Kind::TextField, "", 148, 115, 95, 20, 2, 0, to<&W::AsstFCThrowEF>},
    {"FootcandlesThrowTxt", -1, Kind::Label, "foot throw", 260, 115, 103, 18, -1, SingleLine,
     to<&W::FootcandlesThrowTxt>},
    {"Label6", -1, Kind::Label, "(using cosine distribution)", 88, 141, 215, 18, -1, AlignCenter | SingleLine,
     to<&W::Label6>},
    {"Label3", -1, Kind::Label, "BEAMSPREAD:", 20, 179, 112, 18, -1, Bold | AlignRight | SingleLine, to<&W::Label3>},
    {"Label7", -1, Kind::Label, "Field:", 194, 197, 65, 18, -1, AlignRight | SingleLine, to<&W::Label7>},
    {"AsstFieldWideEF", -1, Kind::TextField, "", 266, 189, 52, 26, 3, 0, to<&W::AsstFieldWideEF>},
    {"FieldWideTxt", -1, Kind::Label, "feet wide", 327, 198, 103, 18, -1, SingleLine, to<&W::FieldWideTxt>},
    {"Label10", -1, Kind::Label, "at", 216, 231, 43, 18, -1, AlignRight | SingleLine, to<&W::Label10>},
    {"AsstFieldThrowEF", -1, Kind::TextField, "", 267, 223, 52, 26, 4, 0, to<&W::AsstFieldThrowEF>},
    {"FieldThrowTxt", -1, Kind::Label, "foot throw", 326, 231, 103, 18, -1, SingleLine, to<&W::FieldThrowTxt>},
    {"Label9", -1, Kind::Label, "Beam:", 193, 274, 65, 18, -1, AlignRight | SingleLine, to<&W::Label9>},
    {"AsstBeamWideEF", -1, Kind::TextField, "", 266, 265, 52, 26, 5, 0, to<&W::AsstBeamWideEF>},
    {"BeamWideTxt", -1, Kind::Label, "feet wide", 326, 274, 103, 18, -1, SingleLine, to<&W::BeamWideTxt>},
    {"Label8", -1, Kind::Label, "at", 215, 308, 43, 18, -1, AlignRight | SingleLine, to<&W::Label8>},
    {"AsstBeamThrowEF", -1, Kind::TextField, "", 267, 300, 52, 26, 6, 0, to<&W::AsstBeamThrowEF>},
    {"BeamThrowTxt", -1, Kind::Label, "foot throw", 327, 308, 103, 18, -1, SingleLine, to<&W::BeamThrowTxt>},
    {"Canvas1", -1, Kind::Canvas, "", 55, 225, 120, 100, -1, Disabled | NoFocus, to<&W::Canvas1>,
     on<&W::Canvas1_Paint>},
    {"AsstCancelBtn", -1, Kind::PushButton, "Cancel", 113, 362, 91, 24, 7, 0, to<&W::AsstCancelBtn>,
     on<&W::AsstCancelBtn_Action>},
    {"AsstOKBtn", -1, Kind::PushButton, "OK", 240, 362, 91, 24, 8, DefaultButton, to<&W::AsstOKBtn>,
     on<&W::AsstOKBtn_Action>},
    // Four lines of no length: they draw nothing.
    {"Line1", -1, Kind::Line, "", 0, 0, 0, 0, -1, NoFocus, to<&W::Line1>},
    {"Line2", -1, Kind::Line, "", 0, 0, 0, 0, -1, NoFocus, to<&W::Line2>},
    {"Line3", -1, Kind::Line, "", 0, 0, 0, 0, -1, NoFocus, to<&W::Line3>},
    {"Line4", -1, Kind::Line, "", 0, 0, 0, 0, -1, NoFocus, to<&W::Line4>},
};

} // namespace

AssistWnd::AssistWnd(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    // Closing also destroys the window, so code that calls close() must already have read what it
    // needs from the fields.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Calculation Assistant"));
    setFixedSize(449, 406);
    // This has to come before Event_Open, which uses the two button pointers; they are null until
    // the table is built.
    qs::ui::build(*this, this, kControls, QStringLiteral("AssistWnd"));
    Event_Open();
}

AssistWnd::~AssistWnd() = default;

void AssistWnd::Event_Open()
{
    qs::shell::setFullScreenAuxiliary(this);
    QS3::AdjustButtonHeights(this);
    vbSupportLib::SwapOKCancel(AsstCancelBtn, AsstOKBtn);
}

void AssistWnd::Canvas1_Paint(QPainter& g) { qs::shell::paintBeamFieldDiagram(g, Canvas1->size()); }

QS3::AssistEntries AssistWnd::entries() const
{
    // The order must follow the declaration of AssistEntries, field before beam and width before
    // throw. All six are strings, so a swapped pair would still compile and give wrong angles.
    return {AsstFootsEF->text(),    AsstFCThrowEF->text(),  AsstFieldWideEF->text(),
            AsstFieldThrowEF->text(), AsstBeamWideEF->text(), AsstBeamThrowEF->text()};
}

void AssistWnd::AsstCancelBtn_Action()
{
    close();
    // Unlike OK, Cancel never makes an editor: with none left, the assistant just closes.
    if (AddWnd* editor = gAddWnd.get()) editor->showModal();
}

// The work is done on the window held in gAssistWnd, not on this object.
void AssistWnd::AsstOKBtn_Action() { QS3::DoAssisting(); }

// Return presses OK; Escape presses nothing.
void AssistWnd::keyPressEvent(QKeyEvent* e)
{
    if (!qs::shell::pressForKey(e, AsstOKBtn, nullptr)) QWidget::keyPressEvent(e);
}

// The close box closes the assistant and nothing else: the editor stays
// hidden until a menu command shows it.
void AssistWnd::closeEvent(QCloseEvent* e)
{
    qs::markWindowClosed(this);
    e->accept();
}

namespace QS3 {

// Only captions change; numbers already typed stay as they are and are read in whatever unit holds
// when OK is pressed. The table starts with the feet captions, so a metric window needs this call
// once gAssistWnd holds it.
void SetAssistTxt()
{
    float marker = 0;
    qs::guarded("QS3.SetAssistTxt", marker, [&] {
        AssistWnd* a = gAssistWnd.get();
        if (!a) return;
        const bool metric = gUseMetric == -1;
        const QString wide = metric ? QStringLiteral("meters wide") : QStringLiteral("feet wide");
        const QString throwText = metric ? QStringLiteral("meter throw") : QStringLiteral("foot throw");
        a->BeamWideTxt->setText(wide);
        a->BeamThrowTxt->setText(throwText);
        a->FieldWideTxt->setText(wide);
        a->FieldThrowTxt->setText(throwText);
        a->FootcandlesThrowTxt->setText(throwText);
        a->fcTxt->setText(metric ? QStringLiteral("lux") : QStringLiteral("footcandles"));
    });
}

void DoAssisting()
{
    float marker = 0;
    qs::guarded("QS3.DoAssisting", marker, [&] {
        AssistWnd* a = gAssistWnd.get();
        if (!a) return;
        marker = 140;
        // Taken before close(), while the fields surely exist. For example, a beam 10 feet wide at
        // 20 feet gives atan(5 / 20), about 14.04 degrees, doubled and rounded to "28".
        const AssistFigures f = computeAssisting(a->entries());
        marker = 232;
        a->close();
        AddWnd* e = AddWnd::editor();
        if (!e) return;
        // Any value other than 0 selects the wide-focus block.
        const bool narrow = gWhichAssist == 0;
        marker = 234;
        // An empty figure leaves the editor's text alone, so filling in only the beam measurements
        // keeps the candlepower and field angle already there.
        if (!f.candle.isEmpty()) (narrow ? e->CandleEF : e->CandleWideEF)->setText(f.candle);
        marker = 246;
        if (!f.beam.isEmpty()) (narrow ? e->AddBeamDegsEF : e->AddWBeamDegsEF)->setText(f.beam);
        marker = 260;
        if (!f.field.isEmpty()) (narrow ? e->AddFieldDegsEF : e->AddWFieldDegsEF)->setText(f.field);
        marker = 274;
        // Shown last, with the new figures in place; this also ends the blocking that an earlier
        // Cancel may have set.
        e->showModeless();
    });
}

} // namespace QS3
