#include "groups/groupswnd.h"
#include "groups/groupsdata.h"
#include "groups/tvlistbox.h"
#include "library/globals.h"
#include "library/ordering.h"
#include "mainwindow/mainwnd.h"
#include "platform/guard.h"
#include "platform/windowref.h"
#include "shell/pictures.h"
#include "shell/windowbuilder.h"
#include "shell/windowhelpers.h"
#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>

using namespace Globals;

namespace {

using namespace qs::ui;
using W = GroupsWnd;

constexpr QRgb kSelectedRow = 0xFFFF00;
constexpr QRgb kOddRow = 0xFFFFFF;
constexpr QRgb kEvenRow = 0xFFFDD5;
constexpr QRgb kClassSeparator = 0x5165FF;
constexpr QRgb kCurrentCellFrame = 0x7E7E7E;

const Row<W> kControls[] = {
    {"GroupNameEF", 0, Kind::TextField, "", 341, 4, 118, 22, 0, LibraryText, to<&W::GroupNameEF>},
    {"GroupNameEF", 1, Kind::TextField, "", 364, 27, 118, 22, 1, LibraryText, to<&W::GroupNameEF>},
    {"GroupNameEF", 2, Kind::TextField, "", 388, 50, 118, 22, 2, LibraryText, to<&W::GroupNameEF>},
    {"GroupNameEF", 3, Kind::TextField, "", 413, 73, 118, 22, 3, LibraryText, to<&W::GroupNameEF>},
    {"GroupNameEF", 4, Kind::TextField, "", 442, 96, 118, 22, 4, LibraryText, to<&W::GroupNameEF>},
    {"GroupNameEF", 5, Kind::TextField, "", 467, 120, 118, 22, 5, LibraryText, to<&W::GroupNameEF>},
    {"StaticText2", -1, Kind::Label,
     "Click in the columns to assign instruments to groups.   Edit the column labels to change the group names.",
     25, 32, 283, 58, -1, Small | AlignTop, to<&W::StaticText2>},
    {"GroupsOKBtn", -1, Kind::PushButton, "OK", 525, 440, 80, 24, -1, DefaultButton, to<&W::GroupsOKBtn>,
     on<&W::GroupsOKBtn_Action>},
    {"GroupListbox", -1, Kind::Custom, "", 23, 147, 483, 317, 10, 0, to<&W::GroupListbox>, nullptr, {}, nullptr,
     nullptr, nullptr, 0, nullptr, make<TVListBox>},
};

// The tick pictures as the grid draws them, 16 x 16, made once. A picture
// that cannot be opened is reported the first time only (the caller's guard
// does that); every later cell goes without it instead of reporting again.
const QImage* tickPicture(bool ticked)
{
    static QImage on, off;
    // Each picture on its own: one that is missing does not keep the other
    // from being tried and shown.
    static bool missingOn = false, missingOff = false;
    QImage& cached = ticked ? on : off;
    bool& missing = ticked ? missingOn : missingOff;
    if (cached.isNull()) {
        if (missing) return nullptr;
        missing = true;
        const QImage& stored = ticked ? CheckMark() : CheckMarkLtGrey();
        cached = stored.scaled(16, 16, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        missing = false;
    }
    return &cached;
}

// A frame or line the way the grid's pen of width 2 draws it: inside the
// cell, from the given edge inwards.
void band(QPainter& g, const QRect& r, QRgb colour) { g.fillRect(r, QColor(colour)); }

} // namespace

GroupsWnd::GroupsWnd(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("GroupsWnd"));
    setWindowTitle(QStringLiteral("Groups"));
    // The dialog is modal without a loop of its own: the command that opens
    // it only shows it.
    setWindowModality(Qt::ApplicationModal);
    resize(625, 484);

    qs::ui::build(*this, this, kControls, QStringLiteral("GroupsWnd"));

    TVListBox* list = GroupListbox;
    list->setColumnCount(qs::groups::kGridColumns);
    list->setHasHeading(true);
    list->horizontalHeader()->setFont(qs::ui::smallFont());
    list->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // A tick picture of 16 x 16 at (2, 2) with its margin below.
    list->setDefaultRowHeight(20);
    list->setColumnWidths(QStringLiteral("0,*,25,25,25,25,25,25"));
    list->setGridStyle(Qt::DotLine);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll bar always takes its place, so the tick columns stay under
    // the leader lines whatever the number of rows.
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->EnableDragReorder = false;
    // Option-click copies a cell's text: here it only blanked instrument
    // names and drew text over ticks, so the grid does without it.
    list->NoOptionPasting = true;
    list->MousePressed = [this](Integer r, Integer c) { return GroupListbox_MousePressed(r, c); };
    list->ValidateCellData = [this](Integer r, Integer c) { return GroupListbox_ValidateCellData(r, c); };
    list->KeyPressed = [this](const QString& k) { return GroupListbox_KeyPressed(k); };
    list->KeyWithoutSelection = [this](const QString& k) { GroupListbox_KeyWithoutSelection(k); };
    list->CellAccessibleName = [this](Integer r, Integer c) { return GroupListbox_CellAccessibleName(r, c); };
    list->CellBackgroundPaint = [this](QPainter& g, const QSize& s, Integer r, Integer c) {
        return GroupListbox_CellBackgroundPaint(g, s, r, c);
    };

    Event_Open();
    okRightGap_ = width() - GroupsOKBtn->geometry().right();
    okBottomGap_ = height() - GroupsOKBtn->y();
    gridBottomGap_ = height() - list->geometry().bottom();
    setMinimumSize(625, 370);
    setMaximumSize(625, 32000);
    qs::ui::centreOnScreen(this);
}

GroupsWnd::~GroupsWnd()
{
    // The grid outlives this object's own members while Qt takes the window
    // down: it must not call back into it.
    if (GroupListbox) {
        GroupListbox->MousePressed = nullptr;
        GroupListbox->ValidateCellData = nullptr;
        GroupListbox->KeyPressed = nullptr;
        GroupListbox->KeyWithoutSelection = nullptr;
        GroupListbox->CellAccessibleName = nullptr;
        GroupListbox->CellBackgroundPaint = nullptr;
    }
}

void GroupsWnd::Event_Open()
{
    qs::shell::setFullScreenAuxiliary(this);
    QS3::AdjustButtonHeights(this);
}

void GroupsWnd::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // The grid is held by all four edges, the OK button by the right and the
    // bottom one; only the height can change.
    if (okBottomGap_ == 0) return;
    QRect g = GroupListbox->geometry();
    g.setBottom(height() - gridBottomGap_);
    GroupListbox->setGeometry(g);
    GroupsOKBtn->move(width() - okRightGap_ - GroupsOKBtn->width() + 1, height() - okBottomGap_);
}

void GroupsWnd::Init()
{
    float marker = 0;
    qs::guarded("GroupsWnd.Init", marker, [&] {
        marker = 1;
        TVListBox* list = GroupListbox;
        list->setHeading(1, QStringLiteral("Instrument Name"));
        for (Integer c = qs::groups::kFirstTickColumn; c < qs::groups::kGridColumns; ++c) {
            list->setHeading(c, QStringLiteral(" "));
            list->setColumnType(c, TVListBox::kTypeClickable);
        }
        marker = 2;
        QS1::SortGroupsList();
        marker = 3;
        list->setUpdatesEnabled(false);
        list->DeleteAllRows();
        marker = 4;
        const Integer n = gTypesTotal;
        for (Integer i = 1; i <= n; ++i) {
            list->AddRow(QStringList{QString()});
            const Integer r = list->LastIndex();
            list->setCellTag(r, 0, QVariant::fromValue<qlonglong>(gGroupSource(i)));
            list->setCell(r, 1, gNameStr(i) + QLatin1Char(' ') + gOtherStr(i));
            const qs::groups::Ticks ticks = qs::groups::ticksOfMask(gGroup(i));
            for (int k = 1; k <= qs::groups::kGroupCount; ++k) setTick(r, k + 1, ticks[size_t(k - 1)]);
        }
        list->setUpdatesEnabled(true);
        marker = 5;
        for (int k = 0; k < qs::groups::kGroupCount; ++k) GroupNameEF[size_t(k)]->setText(gGroupNameStr(k + 1));
    });
    GroupListbox->setUpdatesEnabled(true);
}

bool GroupsWnd::ToggleTick(Integer row, Integer column)
{
    TVListBox* list = GroupListbox;
    if (row < 0 || row >= list->ListCount() || column < qs::groups::kFirstTickColumn || column >= list->ColumnCount())
        return false;
    setTick(row, column, !list->CellTag(row, column).toBool());
    list->InvalidateCell(row, column);
    return true;
}

void GroupsWnd::setTick(Integer row, Integer column, bool ticked)
{
    // The tag is the tick the commit reads; the check state tells assistive
    // tools what the picture shows.
    GroupListbox->setCellTag(row, column, ticked);
    GroupListbox->setCellChecked(row, column, ticked);
}

bool GroupsWnd::GroupListbox_MousePressed(Integer row, Integer column)
{
    float marker = 0;
    qs::guarded("GroupsWnd.GroupListbox.MousePressed", marker, [&] {
        marker = 1;
        ToggleTick(row, column);
    });
    return false;
}

bool GroupsWnd::GroupListbox_ValidateCellData(Integer row, Integer column)
{
    // The list asks when the user leaves a cell (Tab) as well as for Space;
    // leaving a cell must not change it, so the tick toggles on the key
    // itself (KeyPressed) and a tick cell is simply accepted here.
    return row >= 0 && row < GroupListbox->ListCount() && column >= qs::groups::kFirstTickColumn
           && column < GroupListbox->ColumnCount();
}

bool GroupsWnd::GroupListbox_KeyPressed(const QString& key)
{
    if (key != QLatin1String(" ")) return false;
    return ToggleTick(GroupListbox->SelectedRow, GroupListbox->SelectedColumn);
}

void GroupsWnd::GroupListbox_KeyWithoutSelection(const QString& key)
{
    // With no current cell the grid has no use for Return or Enter: they
    // press the default button, as they do everywhere else in the window.
    if (key == QLatin1String("\r") || key == QString(QChar(3))) GroupsOKBtn->click();
}

QString GroupsWnd::GroupListbox_CellAccessibleName(Integer row, Integer column) const
{
    (void)row;
    // A tick column is named by its group as the name field shows it now.
    const Integer k = column - qs::groups::kFirstTickColumn;
    if (k < 0 || k >= qs::groups::kGroupCount) return QString();
    return GroupNameEF[size_t(k)]->text();
}

bool GroupsWnd::GroupListbox_CellBackgroundPaint(QPainter& g, const QSize& size, Integer row, Integer column)
{
    bool answer = false;
    float marker = 0;
    qs::guarded("GroupsWnd.GroupListbox.CellBackgroundPaint", marker, [&] {
        TVListBox* list = GroupListbox;
        marker = 1;
        if (row >= list->ListCount() || column >= list->ColumnCount()) return;
        marker = 2;
        const QPen remembered = g.pen();
        QS3::DoTVListShading(this, list, &g, size, row, column);
        marker = 4;
        if (row >= 1) {
            const QVariant above = list->CellTag(row - 1, 0), here = list->CellTag(row, 0);
            if (above.isValid() && here.isValid() && gTypeClass(here.toLongLong()) != gTypeClass(above.toLongLong()))
                band(g, QRect(0, 0, size.width(), 2), kClassSeparator);
        }
        marker = 5;
        if (column >= qs::groups::kFirstTickColumn)
            if (const QImage* tick = tickPicture(list->CellTag(row, column).toBool())) g.drawImage(QRect(2, 2, 16, 16), *tick);
        marker = 6;
        if (list->Selected(row) && column == list->SelectedColumn) {
            const int w = size.width(), h = size.height();
            band(g, QRect(0, 0, w, 2), kCurrentCellFrame);
            band(g, QRect(0, h - 2, w, 2), kCurrentCellFrame);
            band(g, QRect(0, 0, 2, h), kCurrentCellFrame);
            band(g, QRect(w - 2, 0, 2, h), kCurrentCellFrame);
        }
        marker = 7;
        QPen pen = remembered;
        pen.setWidth(1);
        g.setPen(pen);
        answer = true;
    });
    return answer;
}

void GroupsWnd::CopyFromGroups()
{
    float marker = 0;
    qs::guarded("GroupsWnd.CopyFromGroups", marker, [&] {
        marker = 1;
        TVListBox* list = GroupListbox;
        if (!list || list->ListCount() == 0) return;
        marker = 2;
        for (Integer r = 0; r <= list->ListCount() - 1; ++r) {
            const QVariant tag = list->CellTag(r, 0);
            if (!tag.isValid()) continue;
            qs::groups::Ticks ticks{};
            for (int k = 1; k <= qs::groups::kGroupCount; ++k)
                ticks[size_t(k - 1)] = list->CellTag(r, k + 1).toBool();
            QS3::StoreGroupTicks(tag.toLongLong(), ticks);
        }
    });
}

void GroupsWnd::GroupsOKBtn_Action()
{
    GroupsWnd* w = gGroupsWnd.get();
    if (!w) return;
    w->CopyFromGroups();
    QS3::GetGroupLabels();
    QS5::SetWindowModified(gMainWnd.get(), gDirty);
    w->closingByOK_ = true;
    w->close();
}

void GroupsWnd::Event_Paint(QPainter& g)
{
    float marker = 0;
    qs::guarded("GroupsWnd.Paint", marker, [&] {
        marker = 1;
        const int bottom = GroupListbox->y();
        for (QLineEdit* f : GroupNameEF) {
            const int x = f->x() + 12;
            g.drawLine(x, f->y() + f->height(), x, bottom);
        }
    });
}

void GroupsWnd::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    Event_Paint(g);
}

void GroupsWnd::keyPressEvent(QKeyEvent* e)
{
    // Escape presses nothing: nothing discards the edits; OK is the way out.
    qs::shell::pressForKey(e, GroupsOKBtn, nullptr);
    e->accept();
}

void GroupsWnd::closeEvent(QCloseEvent* e)
{
    // The window manager's close request would discard the edits: only OK
    // closes the window.
    if (!closingByOK_) {
        e->ignore();
        return;
    }
    qs::markWindowClosed(this);
    e->accept();
}

namespace QS3 {

void GetGroupLabels()
{
    float marker = 0;
    qs::guarded("QS3.GetGroupLabels", marker, [&] {
        marker = 1;
        GroupsWnd* w = gGroupsWnd.get();
        if (!w) return;
        marker = 2;
        std::array<QString, qs::groups::kGroupCount> names;
        for (int k = 0; k < qs::groups::kGroupCount; ++k) names[size_t(k)] = w->GroupNameEF[size_t(k)]->text();
        QS3::StoreGroupLabels(names);
    });
}

void DoTVListShading(QWidget* w, TVListBox* list, QPainter* g, const QSize& size, Integer row, Integer column)
{
    float marker = 0;
    qs::guarded("QS3.DoTVListShading", marker, [&] {
        marker = 1;
        if (!w || !list || !g || row < 0 || column < 0) return;
        marker = 2;
        const QRgb c = list->Selected(row) ? kSelectedRow : (row % 2 == 1 ? kOddRow : kEvenRow);
        g->fillRect(QRect(QPoint(0, 0), size), QColor(c));
    });
}

} // namespace QS3

// ---- the menu command that opens the window ----

bool MainWnd::_GroupsEditItem_Action()
{
    if (!gGroupsWnd) gGroupsWnd.set(new GroupsWnd(this));
    QS3::CopyToGroups();
    GroupsWnd* w = gGroupsWnd.get();
    w->Init();
    w->show();
    w->raise();
    w->activateWindow();
    return false;
}
