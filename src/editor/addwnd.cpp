#include "editor/addwnd.h"
#include "editor/assistwnd.h"
#include "library/globals.h"
#include "library/instrumentlist.h"
#include "library/libraryui.h"
#include "library/ordering.h"
#include "mainwindow/mainwnd.h"
#include "messages/msgbox.h"
#include "platform/canvas.h"
#include "platform/failures.h"
#include "platform/guard.h"
#include "platform/seams.h"
#include "platform/windowref.h"
#include "shell/windowbuilder.h"
#include "shell/windowhelpers.h"
#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

using namespace Globals;

namespace {
using namespace qs::ui;
using W = AddWnd;

// The design, row for row; the tab column is the keyboard order.
const Row<W> kControls[] = {
    {"Label1", -1, Kind::Label, "NAME:", 8, 17, 95, 24, -1, Bold | AlignRight | SingleLine, to<&W::Label1>},
    {"InstrumentNameEF", -1, Kind::TextField, "", 111, 13, 318, 24, 0, Bold | LibraryText, to<&W::InstrumentNameEF>},
    {"Label21", -1, Kind::Label, "OTHER INFO:", 8, 51, 95, 24, -1, AlignRight | SingleLine, to<&W::Label21>},
    {"OtherInfoEF", -1, Kind::TextField, "", 111, 47, 318, 24, 1, Bold | LibraryText, to<&W::OtherInfoEF>},
    {"Canvas1", -1, Kind::Canvas, "", 548, 17, 80, 66, -1, Disabled | NoFocus, to<&W::Canvas1>,
     on<&W::Canvas1_Paint>},
    {"Label2", -1, Kind::Label, "Type:", 16, 94, 79, 18, -1, AlignRight | SingleLine, to<&W::Label2>},
    {"TypeBtn", 0, Kind::RadioButton, "Ellipsoidal", 111, 94, 103, 18, 10, Checked, to<&W::TypeBtns>,
     on<&W::TypeBtn_Action>},
    {"TypeBtn", 1, Kind::RadioButton, "Fresnel", 111, 120, 103, 18, 11, 0, to<&W::TypeBtns>, on<&W::TypeBtn_Action>},
    {"TypeBtn", 2, Kind::RadioButton, "PAR", 111, 145, 103, 18, 12, 0, to<&W::TypeBtns>, on<&W::TypeBtn_Action>},
    {"TypeBtn", 3, Kind::RadioButton, "Follow Spot", 111, 171, 103, 18, 13, 0, to<&W::TypeBtns>,
     on<&W::TypeBtn_Action>},
    {"TypeBtn", 4, Kind::RadioButton, "Other", 111, 197, 103, 18, 14, 0, to<&W::TypeBtns>, on<&W::TypeBtn_Action>},
    {"Label3", -1, Kind::Label, "NARROW FOCUS", 242, 101, 133, 18, -1, Bold | SingleLine, to<&W::Label3>},
    {"NarrowCBCPTxt", -1, Kind::Label, "Ctr Beam Candlepower", 377, 102, 163, 18, -1, AlignRight | SingleLine,
     to<&W::NarrowCBCPTxt>},
    {"CandleEF", -1, Kind::TextField, "", 548, 94, 95, 22, 2, 0, to<&W::CandleEF>},
    {"Label10", -1, Kind::Label, "Field Angle:", 417, 130, 123, 18, -1, AlignRight | SingleLine, to<&W::Label10>},
    {"AddFieldDegsEF", -1, Kind::TextField, "", 548, 128, 43, 22, 3, 0, to<&W::AddFieldDegsEF>},
    {"Label11", -1, Kind::Label, "degrees", 600, 130, 52, 18, -1, SingleLine, to<&W::Label11>},
    {"Label9", -1, Kind::Label, "Beam Angle:", 419, 164, 121, 18, -1, AlignRight | SingleLine, to<&W::Label9>},
    {"AddBeamDegsEF", -1, Kind::TextField, "", 548, 162, 43, 22, 4, 0, to<&W::AddBeamDegsEF>},
    {"Label12", -1, Kind::Label, "degrees", 600, 164, 52, 18, -1, SingleLine, to<&W::Label12>},
    {"NarrowAsstBtn", -1, Kind::PushButton, "Assist Me...", 266, 137, 128, 24, 5, 0, to<&W::NarrowAsstBtn>,
     on<&W::NarrowAsstBtn_Action>},
    {"Wide1", -1, Kind::Label, "WIDE FOCUS", 242, 221, 121, 18, -1, Bold | SingleLine, to<&W::Wide1>},
    {"WideCBCPTxt", -1, Kind::Label, "Ctr Beam Candlepower", 377, 216, 163, 18, -1, AlignRight | SingleLine,
     to<&W::WideCBCPTxt>},
    {"CandleWideEF", -1, Kind::TextField, "", 548, 214, 95, 22, 6, 0, to<&W::CandleWideEF>},
    {"Wide2", -1, Kind::Label, "Field Angle:", 418, 250, 122, 18, -1, AlignRight | SingleLine, to<&W::Wide2>},
    {"AddWFieldDegsEF", -1, Kind::TextField, "", 548, 248, 43, 22, 7, 0, to<&W::AddWFieldDegsEF>},
    {"Wide3", -1, Kind::Label, "degrees", 600, 250, 52, 18, -1, SingleLine, to<&W::Wide3>},
    {"Wide4", -1, Kind::Label, "Beam Angle:", 409, 284, 131, 18, -1, AlignRight | SingleLine, to<&W::Wide4>},
    {"AddWBeamDegsEF", -1, Kind::TextField, "", 548, 282, 43, 22, 8, 0, to<&W::AddWBeamDegsEF>},
    {"Wide5", -1, Kind::Label, "degrees", 600, 284, 52, 18, -1, SingleLine, to<&W::Wide5>},
    {"WideAsstBtn", -1, Kind::PushButton, "Assist Me...", 266, 257, 128, 24, 9, 0, to<&W::WideAsstBtn>,
     on<&W::WideAsstBtn_Action>},
    {"ZoomBtn", -1, Kind::CheckBox, "Zoom Instrument", 41, 282, 182, 18, 15, 0, to<&W::ZoomBtn>,
     on<&W::ZoomBtn_Action>},
    {"CancelBtn", -1, Kind::PushButton, "Cancel", 226, 322, 93, 24, 16, 0, to<&W::CancelBtn>,
     on<&W::CancelBtn_Action>},
    {"OKBtn", -1, Kind::PushButton, "OK", 335, 322, 93, 24, 17, DefaultButton, to<&W::OKBtn>, on<&W::OKBtn_Action>},
};

// QString::number ignores the locale, so the fields get bare digits without group separators.
QString decimal(Integer v) { return QString::number(v); }

} // namespace

// With these hints the window has a title bar but asks for no close, minimise or maximise button.
AddWnd::AddWnd(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    // Closing also destroys the window, so texts that were not stored are lost with it.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Quellspan Instrument Specs"));
    setFixedSize(660, 366);
    // Fills the control pointers from the table. It has to come before Event_Open(), which already
    // uses the OK and Cancel buttons.
    qs::ui::build(*this, this, kControls, QStringLiteral("AddWnd"));
    // The class stored is the one the buttons show, also before anything
    // has been loaded.
    gAddClass = 0;
    Event_Open();
}

AddWnd::~AddWnd() = default;

// Init() runs only for a new window. If the editor is already open it is returned as it stands:
// typed texts survive, and a gCurrentInst changed in the meantime is not loaded.
AddWnd* AddWnd::editor()
{
    if (!gAddWnd) {
        auto* w = new AddWnd;
        gAddWnd.set(w);
        w->Init();
    }
    return gAddWnd.get();
}

QRadioButton* AddWnd::TypeBtn(Integer index) const
{
    // Checked before the cast, since a negative index would turn into a huge size_t. The limits
    // match the five TypeBtn rows of the table.
    if (index < 0 || index > 4) throw OutOfBoundsException(QStringLiteral("TypeBtn(%1)").arg(index));
    return TypeBtns[size_t(index)];
}

std::array<QWidget*, 10> AddWnd::wideBlock() const
{
    return {CandleWideEF, AddWBeamDegsEF, AddWFieldDegsEF, Wide1, WideCBCPTxt, Wide2, Wide3, Wide4, Wide5, WideAsstBtn};
}

// Only enables or disables: the texts stay, so unticking and ticking the zoom box again brings
// back the same wide figures.
void AddWnd::setWideBlockEnabled(bool on)
{
    for (QWidget* c : wideBlock()) c->setEnabled(on);
}

void AddWnd::Event_Open()
{
    qs::shell::setFullScreenAuxiliary(this);
    QS3::AdjustButtonHeights(this);
    vbSupportLib::SwapOKCancel(CancelBtn, OKBtn);
}

void AddWnd::ZoomBtn_Action()
{
    float marker = 1;
    // The marker numbers the step under way; the lambda captures it by reference, so its new value
    // is visible outside.
    qs::guarded("AddWnd.ZoomBtn.Action", marker, [&] {
        const bool on = ZoomBtn->isChecked();
        marker = 2;
        setWideBlockEnabled(on);
    });
}

// This is how a click reaches the stored record: entries() reads gAddClass and does not ask the
// buttons.
void AddWnd::TypeBtn_Action(Integer index) { gAddClass = index; }

void AddWnd::CancelBtn_Action() { close(); }

void AddWnd::Canvas1_Paint(QPainter& g) { qs::shell::paintBeamFieldDiagram(g, Canvas1->size()); }

void AddWnd::selectClass(Integer c)
{
    for (Integer k = 0; k <= 4; ++k) {
        QRadioButton* b = TypeBtn(k);
        // An exclusive group cannot show no selection at all.
        b->setAutoExclusive(false);
        // A class outside 0 to 4 matches no button and leaves all five unchecked. With c = 7, for
        // example, nothing is selected, while gAddClass keeps the 7 until a button is clicked.
        b->setChecked(k == c);
        b->setAutoExclusive(true);
    }
}

void AddWnd::Init()
{
    if (gCurrentInst < 0 || gCurrentInst > kMaxTypes) return;
    const TypeRecord t = readType(gCurrentInst);
    edited_ = {t.name, gLibraryIdentity, t};
    InstrumentNameEF->setText(t.name);
    OtherInfoEF->setText(t.other);
    CandleEF->setText(decimal(t.fc));
    AddBeamDegsEF->setText(decimal(t.beam));
    AddFieldDegsEF->setText(decimal(t.field));
    gAddClass = t.cls;
    selectClass(t.cls);
    if (t.zoom == kTrue) {
        ZoomBtn->setChecked(true);
        setWideBlockEnabled(true);
        CandleWideEF->setText(decimal(t.fcWide));
        AddWBeamDegsEF->setText(decimal(t.beamWide));
        AddWFieldDegsEF->setText(decimal(t.fieldWide));
    } else {
        ZoomBtn->setChecked(false);
        setWideBlockEnabled(false);
    }
}

// Takes the texts as typed, without converting or checking them. The wide fields are included even
// while they are disabled; the zoom flag goes along to tell the cases apart.
QS3::TypeEntries AddWnd::entries() const
{
    QS3::TypeEntries e;
    e.name = InstrumentNameEF->text();
    e.other = OtherInfoEF->text();
    e.cls = gAddClass;
    e.candle = CandleEF->text();
    e.field = AddFieldDegsEF->text();
    e.beam = AddBeamDegsEF->text();
    e.zoom = ZoomBtn->isChecked();
    e.candleWide = CandleWideEF->text();
    e.fieldWide = AddWFieldDegsEF->text();
    e.beamWide = AddWBeamDegsEF->text();
    return e;
}

void AddWnd::OKBtn_Action()
{
    float marker = 0;
    qs::guarded("AddWnd.OKBtn.Action", marker, [&] {
        const QS3::TypeEntries e = entries();
        marker = 1;
        const bool ok = QS3::storeFromEditor(e, gEditingInfo, edited_) == QS3::StoreOutcome::Stored;
        if (ok) qs::library::showModifiedMark();
        marker = 2;
        // Found again under the name as it was stored (line breaks blanked).
        rebuildMainList(QS3::normaliseEntries(e).record.name);
        marker = 3;
        if (!ok) return;
        close();
        if (MainWnd* m = gMainWnd.get()) m->CalcBtn->setEnabled(true);
    });
}

// The table is re-sorted, so the stored type is found again by its name; the
// main window then shows and calculates it when its row is listed.
void AddWnd::rebuildMainList(const QString& name)
{
    MainWnd* m = gMainWnd.get();
    // Sorting can move the type to another index, so it must come before the search. If the name
    // is not found, gCurrentInst keeps its old value.
    QS1::SortTypesList();
    if (const Integer i = findType(name); i > 0) gCurrentInst = i;
    // The sort and the new gCurrentInst are wanted without a main window too; only the list needs
    // one.
    if (!m) return;
    QS1::FillTheList();
    for (int r = 0; r < m->InstrumentNameBtn->listCount(); ++r) {
        // Case is ignored and the first match wins. If no row matches, no row is selected here.
        if (QString::compare(m->InstrumentNameBtn->rowText(r), name, Qt::CaseInsensitive) == 0) {
            m->InstrumentNameBtn->setListIndex(r);
            break;
        }
    }
}

void AddWnd::NarrowAsstBtn_Action() { openAssistant(0); }
void AddWnd::WideAsstBtn_Action() { openAssistant(1); }

void AddWnd::openAssistant(Integer which)
{
    // Set before SetAssistTxt() is called: 0 for the narrow focus, 1 for the wide one.
    gWhichAssist = which;
    hide();
    if (!gAssistWnd) gAssistWnd.set(new AssistWnd);
    // Called on every opening, since an assistant window that already exists is used again and may
    // last have served the other focus.
    QS3::SetAssistTxt();
    // Waits until the assistant has closed.
    if (AssistWnd* a = gAssistWnd.get()) qs::seams().runModal(a);
}

void AddWnd::showModeless() { showWith(Qt::NonModal); }

void AddWnd::showModal() { showWith(Qt::ApplicationModal); }

void AddWnd::showWith(Qt::WindowModality modality)
{
    // A visible window that already has the wanted modality skips this and is just raised, without
    // flickering. One open as modeless and now wanted modal is hidden, changed and shown again.
    if (windowModality() != modality) {
        // Qt takes a new modality only while the window is hidden.
        hide();
        setWindowModality(modality);
    }
    show();
    raise();
    activateWindow();
}

void AddWnd::keyPressEvent(QKeyEvent* e)
{
    // Keys the helper does not take go on to Qt's own handling.
    if (!qs::shell::pressForKey(e, OKBtn, CancelBtn)) QWidget::keyPressEvent(e);
}

// The window manager's close is Cancel: nothing is stored.
void AddWnd::closeEvent(QCloseEvent* e)
{
    // OK and Cancel both end in close(), so they pass through here as well and the window is
    // marked closed on each of these ways out.
    qs::markWindowClosed(this);
    e->accept();
}
