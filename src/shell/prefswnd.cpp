/*
 * Shows the preference controls from a fixed table and writes the choices to the global settings
 * only when OK is pressed. The constructor builds the controls first and then runs Event_Open,
 * which adjusts them and sets the metric tick. OK hands both choices to QS5::commitPreferences,
 * and a change of units there leads to a recalculation and a repaint of the main window's
 * pictures. OK and Cancel both end in close().
 */
#include "shell/prefswnd.h"
#include "library/globals.h"
#include "mainwindow/mainwnd.h"
#include "messages/msgbox.h"
#include "photometrics/calc.h"
#include "platform/canvas.h"
#include "platform/failures.h"
#include "platform/windowref.h"
#include "shell/unitswitch.h"
#include "shell/windowbuilder.h"
#include "shell/windowhelpers.h"
#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

using namespace Globals;

namespace {
using namespace qs::ui;
using W = PrefsWnd;

// The two FieldBtn rows share one parent, so Qt clears one radio button when the other is
// selected. Tab stops 0 to 4 run from Field Angles to OK; rows with -1 stay out of that chain.
const Row<W> kControls[] = {
    {"Label1", -1, Kind::Label, "Find Best Match using:", 39, 21, 184, 18, -1, SingleLine, to<&W::Label1>},
    {"FieldBtn", 0, Kind::RadioButton, "Field Angles", 65, 55, 146, 18, 0, Checked, to<&W::FieldBtns>},
    {"FieldBtn", 1, Kind::RadioButton, "Beam Angles", 65, 81, 146, 18, 1, 0, to<&W::FieldBtns>},
    {"Canvas1", -1, Kind::Canvas, "", 65, 120, 97, 70, -1, NoFocus, to<&W::Canvas1>, on<&W::Canvas1_Paint>},
    {"MetricBtn", -1, Kind::CheckBox, "Use Metric measurements", 26, 221, 184, 18, 2, 0, to<&W::MetricBtn>},
    {"PrefsCancelBtn", -1, Kind::PushButton, "Cancel", 26, 263, 91, 24, 3, 0, to<&W::PrefsCancelBtn>,
     on<&W::PrefsCancelBtn_Action>, {}, nullptr, nullptr, nullptr, 12},
    {"PrefsOKBtn", -1, Kind::PushButton, "OK", 142, 263, 91, 24, 4, DefaultButton, to<&W::PrefsOKBtn>,
     on<&W::PrefsOKBtn_Action>, {}, nullptr, nullptr, nullptr, 12},
    // Four lines of no length: they draw nothing.
    {"Line1", -1, Kind::Line, "", 0, 0, 0, 0, -1, NoFocus, to<&W::Line1>},
    {"Line2", -1, Kind::Line, "", 0, 0, 0, 0, -1, NoFocus, to<&W::Line2>},
    {"Line3", -1, Kind::Line, "", 0, 0, 0, 0, -1, NoFocus, to<&W::Line3>},
    {"Line4", -1, Kind::Line, "", 0, 0, 0, 0, -1, NoFocus, to<&W::Line4>},
};

} // namespace

PrefsWnd::PrefsWnd(QWidget* parent) : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    // Closing also destroys the window, so it must live on the heap and its pointers must not be
    // kept after a close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Quellspan Preferences"));
    setFixedSize(259, 307);
    // Fills the control pointers that Event_Open dereferences, so it has to run before it.
    qs::ui::build(*this, this, kControls, QStringLiteral("PrefsWnd"));
    Event_Open();
}

PrefsWnd::~PrefsWnd() = default;

QRadioButton* PrefsWnd::FieldBtn(Integer index) const
{
    // Checked before the cast: -1 would turn into a huge size_t and read outside the array.
    if (index < 0 || index > 1) throw OutOfBoundsException(QStringLiteral("FieldBtn(%1)").arg(index));
    return FieldBtns[size_t(index)];
}

void PrefsWnd::Event_Open()
{
    qs::shell::setFullScreenAuxiliary(this);
    QS3::AdjustButtonHeights(this);
    vbSupportLib::SwapOKCancel(PrefsCancelBtn, PrefsOKBtn);
    // Only -1 ticks the box; any other value leaves it clear.
    MetricBtn->setChecked(gUseMetric == -1);
}

void PrefsWnd::Canvas1_Paint(QPainter& g) { qs::shell::paintBeamFieldDiagram(g, Canvas1->size()); }

void PrefsWnd::PrefsOKBtn_Action()
{
    // True only when the unit system flipped. A change between field and beam angles alone enables
    // CalcBtn but starts no calculation here.
    const bool unitsChanged = QS5::commitPreferences(FieldBtn(0)->isChecked(), MetricBtn->isChecked());
    if (MainWnd* m = gMainWnd.get()) {
        m->CalcBtn->setEnabled(true);
        if (unitsChanged) {
            // Runs before the refreshes, so the pictures are repainted after the recalculation.
            QS3::DoCalcs();
            if (m->SectionPict) m->SectionPict->refresh();
            if (m->PlanPict) m->PlanPict->refresh();
        }
    }
    close();
}

// The choices live only in the controls until OK, so closing is enough to drop them.
void PrefsWnd::PrefsCancelBtn_Action() { close(); }

// Return presses OK; Escape presses nothing.
void PrefsWnd::keyPressEvent(QKeyEvent* e)
{
    if (!qs::shell::pressForKey(e, PrefsOKBtn, nullptr)) QWidget::keyPressEvent(e);
}

// The window manager's close is Cancel: no setting changes.
void PrefsWnd::closeEvent(QCloseEvent* e)
{
    qs::markWindowClosed(this);
    e->accept();
}
