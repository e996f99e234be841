#include "updates/updatesavailwnd.h"
#include "library/globals.h"
#include "platform/seams.h"
#include "platform/windowref.h"
#include "shell/windowbuilder.h"
#include "shell/windowhelpers.h"
#include "updates/commandqueue.h"
#include "updates/download.h"
#include "updates/updatecheck.h"
#include "updates/updatesettings.h"
#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>

namespace {
using namespace qs::ui;
using W = UpdatesAvailWnd;

// The column that holds the tick box; column 0 is a narrow blank margin. Init, isTicked and
// setTicked all rely on it.
constexpr int kTickColumn = 1;

const Row<W> kControls[] = {
    {"StaticText1", -1, Kind::Label, "The following updates are available:", 20, 18, 480, 24, -1, SingleLine,
     to<&W::StaticText1>},
    {"UpdatesListBox", -1, Kind::Custom, "", 20, 54, 740, 140, 0, 0, to<&W::UpdatesListBox>, nullptr, {}, nullptr,
     nullptr, nullptr, 0, nullptr, make<QTableWidget>},
    {"InstallBtn", -1, Kind::PushButton, "Download Now", 617, 221, 143, 24, 1, DefaultButton, to<&W::InstallBtn>,
     on<&W::InstallBtn_Action>},
    {"CancelBtn", -1, Kind::PushButton, "Cancel", 617, 263, 143, 24, 2, 0, to<&W::CancelBtn>,
     on<&W::CancelBtn_Action>},
    {"StaticText2", -1, Kind::Label, "Check the ones you want to download, then click Download Now", 20, 206, 436,
     24, -1, SingleLine | Small, to<&W::StaticText2>},
    {"SorryTxt", -1, Kind::Label, "", 20, 242, 585, 48, -1, AlignTop, to<&W::SorryTxt>},
};

// The list's fixed look: four columns 10, 50, 200 and the rest wide, thin
// grid lines, one row selectable at most, never sorted (rows are matched to
// entries by position), nothing movable or editable in place.
void setUpList(QTableWidget* t)
{
    t->setColumnCount(4);
    t->setRowCount(0);
    t->setFrameShape(QFrame::StyledPanel);
    t->setShowGrid(true);
    t->setGridStyle(Qt::SolidLine);
    t->setSortingEnabled(false);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setDragEnabled(false);
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    t->setWordWrap(false);
    t->verticalHeader()->setVisible(false);
    QHeaderView* h = t->horizontalHeader();
    h->setVisible(false);
    h->setSectionsMovable(false);
    h->setSectionsClickable(false);
    h->setSortIndicatorShown(false);
    // Lowered so that the style's own minimum cannot widen the 10-pixel column.
    h->setMinimumSectionSize(1);
    const int widths[] = {10, 50, 200};
    for (int c = 0; c < 3; ++c) {
        h->setSectionResizeMode(c, QHeaderView::Fixed);
        h->resizeSection(c, widths[c]);
    }
    // Takes what the fixed columns leave: of the table's 740 pixels they use 260, so about 480
    // remain, less the frame and any scroll bar.
    h->setSectionResizeMode(3, QHeaderView::Stretch);
    t->setAttribute(Qt::WA_MacShowFocusRect, false);
}

QTableWidgetItem* textItem(const QString& text)
{
    auto* i = new QTableWidgetItem(text);
    i->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return i;
}
} // namespace

UpdatesAvailWnd::UpdatesAvailWnd(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                          | Qt::WindowMinimizeButtonHint)
{
    // Closing also deletes the window, so code that holds on to it across an event loop needs a
    // QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("UpdatesAvailWnd"));
    setWindowTitle(QStringLiteral("Software Updates"));
    setFixedSize(780, 307);
    setWindowModality(Qt::ApplicationModal);
    qs::ui::build(*this, this, kControls, QStringLiteral("UpdatesAvailWnd"));
    // Has to follow build, which creates the controls and sets the member pointers used from here
    // on.
    setUpList(UpdatesListBox);
    QPalette p = SorryTxt->palette();
    p.setColor(QPalette::WindowText, QColor(0x98, 0x08, 0x0B));
    SorryTxt->setPalette(p);
    Event_Open();
    qs::ui::centreOnScreen(this);
}

void UpdatesAvailWnd::Event_Open() { qs::shell::setFullScreenAuxiliary(this); }

// Rebuilds the rows from the current gUpdatesAvail, with nothing ticked. An empty list has an
// upper bound of -1, so the loop adds no rows.
void UpdatesAvailWnd::Init()
{
    using VersionChecking::gUpdatesAvail;
    QTableWidget* t = UpdatesListBox;
    t->setRowCount(0);
    t->horizontalHeader()->setVisible(true);
    const QStringList headings = QStringLiteral(" \t \tTitle\tDescription").split(QLatin1Char('\t'));
    t->setHorizontalHeaderLabels(headings);
    for (Integer i = 0; i <= gUpdatesAvail.ubound(); ++i) {
        const int r = t->rowCount();
        t->insertRow(r);
        t->setItem(r, 0, textItem(QString()));
        auto* tick = new QTableWidgetItem;
        tick->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        // The tick box is drawn only once the item has a check state, so the unticked state is set
        // explicitly.
        tick->setCheckState(Qt::Unchecked);
        t->setItem(r, kTickColumn, tick);
        t->setItem(r, 2, textItem(gUpdatesAvail(i).Title));
        t->setItem(r, 3, textItem(gUpdatesAvail(i).Description));
    }
    // Taken in the same call that fills the rows, which keeps positions and entries matched.
    entries_ = gUpdatesAvail.raw();
}

bool UpdatesAvailWnd::isTicked(Integer r) const
{
    // A row out of range counts as not ticked; the test also comes before the row number is
    // narrowed to int.
    if (r < 0 || r >= UpdatesListBox->rowCount()) return false;
    const QTableWidgetItem* i = UpdatesListBox->item(int(r), kTickColumn);
    return i && i->checkState() == Qt::Checked;
}

void UpdatesAvailWnd::setTicked(Integer r, bool ticked)
{
    if (r < 0 || r >= UpdatesListBox->rowCount()) return;
    if (QTableWidgetItem* i = UpdatesListBox->item(int(r), kTickColumn))
        i->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

void UpdatesAvailWnd::InstallBtn_Action()
{
    using namespace VersionChecking;
    // The window closes only at the tick after the press: a second press
    // before it (a double click, Return twice) would start the download
    // again, and one after Cancel would start one nobody wants.
    if (endAsked_) return;
    // Each box runs a nested loop in which this window may close and be
    // deleted, and a newer list replace gUpdatesAvail: everything the press
    // works on is read here, before the first box.
    const QPointer<UpdatesAvailWnd> self(this);
    const std::vector<UpdateObj> entries = entries_;
    std::vector<std::size_t> ticked;
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (isTicked(Integer(i))) ticked.push_back(i);
    if (Globals::gDirty) {
        for (const std::size_t i : ticked) {
            // The title comes from the server. The box belongs to this
            // window: a newer list that replaces the window takes the box
            // with it.
            qs::plainMessage(QLatin1Char('"') + entries[i].Title + QLatin1Char('"')
                                 + QStringLiteral(" will not be installed because your instrument library has not "
                                                  "been saved"),
                             qs::MessageSpec::Stop, this);
            // Gone with its window: what it asked for is no longer asked.
            if (!self || qs::isWindowClosed(self)) return;
            setTicked(Integer(i), false);
        }
        ticked.clear();
    }
    std::vector<UpdateObj> chosen;
    for (const std::size_t i : ticked) {
        chosen.push_back(entries[i]);
        chosen.back().Installed = false;
    }
    // A newer list that has arrived meanwhile is left as it is.
    if (sameEntries(entries, gUpdatesAvail.raw())) gUpdatesAvail.raw() = chosen;
    // A post the full queue dropped asked for nothing: a later press asks
    // again.
    if (chosen.empty()) {
        endAsked_ = QS2::PushSpecial(Globals::kSpecialCloseUpdates);
        return;
    }
    handOverChoice(chosen);
    endAsked_ = QS2::PushSpecial(Globals::kSpecialDownloadUpdate);
}

void UpdatesAvailWnd::CancelBtn_Action()
{
    if (QS2::PushSpecial(Globals::kSpecialCloseUpdates)) endAsked_ = true;
}

// Keys that pressForKey does not take for one of the two buttons go on to QWidget.
void UpdatesAvailWnd::keyPressEvent(QKeyEvent* e)
{
    if (qs::shell::pressForKey(e, InstallBtn, CancelBtn)) e->accept();
    else QWidget::keyPressEvent(e);
}

void UpdatesAvailWnd::closeEvent(QCloseEvent* e)
{
    // The close box ends the window at once; nothing is posted.
    qs::markWindowClosed(this);
    e->accept();
}

namespace VersionChecking {
void installUpdatesWindow()
{
    gMakeUpdatesAvailWnd = []() -> QWidget* {
        // Has no parent and is freed by its own close, so the caller must not delete it. Init runs
        // before the window is returned, so it is shown already filled.
        auto* w = new UpdatesAvailWnd;
        w->Init();
        return w;
    };
}
} // namespace VersionChecking
