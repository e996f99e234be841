/*
 * Runs a QTableWidget as a list box whose cells are marked, clicked and edited through callbacks
 * set by its holder. Qt's mouse, key and editor events are turned into Event_ methods, where a
 * true answer keeps Qt's own handling from running. State passes between events in three groups:
 * SelectedRow and SelectedColumn for the current cell, OldContents with its position for undoing a
 * refused change, and the Typing members for a cell whose text is still provisional. An editor
 * goes through createEditor, editorGotFocus, commitData and closeEditor, in that order when its
 * text is kept. Column types decide which cells edit, react to clicks or show a box.
 */
#include "groups/tvlistbox.h"
#include "messages/errorhandler.h"
#include "platform/cursor.h"
#include "platform/guard.h"
#include "shell/keymap.h"
#include "library/globals.h"
#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <cmath>
#include <new>

namespace {

// Case is ignored, so "Bass" against "bass" counts as unchanged: such an edit raises no
// CellContentChanged in Event_CellAction.
bool differs(const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) != 0; }

// Tags sit in the cell's item under a role of their own, so they stay apart from the shown text
// and vanish with the row.
constexpr int kTagRole = Qt::UserRole + 1;

// Keys tested by their physical state, as logical keys of gKeyMap.
constexpr Integer kLeftKey = 10, kRightKey = 11, kHomeKey = 18, kEndKey = 19;

// The texts keyText() gives for these keys. Return and the keypad's Enter differ, so a handler
// that treats them alike has to test both.
const QString kTab = QStringLiteral("\t");
const QString kReturn = QStringLiteral("\r");
const QString kEnter = QString(QChar(3));
const QString kBackspace = QString(QChar(8));
const QString kSpace = QStringLiteral(" ");

} // namespace

// A cell of the list: the name assistive tools read for it is the holder's
// answer when it has one, asked at the moment they read it.
class TVListItem : public QTableWidgetItem {
public:
    explicit TVListItem(const QString& text = QString()) : QTableWidgetItem(text, QTableWidgetItem::UserType) {}
    // Qt clones the prototype set in the list's constructor whenever it must create an item
    // itself; without this override it would get a plain item that lacks the data() below.
    QTableWidgetItem* clone() const override { return new TVListItem(*this); }
    QVariant data(int role) const override
    {
        // An item that is not yet in a table has no tableWidget(), so the cast gives null and the
        // stored data answers, as it does for a missing callback or an empty name.
        if (role == Qt::AccessibleTextRole)
            if (auto* list = qobject_cast<TVListBox*>(tableWidget()); list && list->CellAccessibleName) {
                const QString name = list->CellAccessibleName(row(), column());
                if (!name.isEmpty()) return name;
            }
        return QTableWidgetItem::data(role);
    }
};

// Draws the cells in the control's order (the holder's background, then the
// text through the control's text event) and hands the editor's events to
// the control before Qt's own editor handling sees them.
class TVListDelegate : public QStyledItemDelegate {
public:
    explicit TVListDelegate(TVListBox* list) : QStyledItemDelegate(list), list_(list) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        auto* ed = new QLineEdit(parent);
        ed->setFrame(false);
        (void)option;
        // Qt's later commit and close calls pass only the widget, so the cell is recorded here.
        // Resetting editorFocusDone_ lets the got-focus handling run once for the new editor.
        list_->activeEditor_ = ed;
        list_->editorRow_ = index.row();
        list_->editorColumn_ = index.column();
        list_->editorFocusDone_ = false;
        return ed;
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        const QRect r = opt.rect;
        const Integer row = index.row(), column = index.column();
        // A check state outside a check-box column is there for assistive
        // tools only: the holder draws that cell's mark itself.
        if (list_->ColumnType(column) != TVListBox::kTypeCheckBox)
            opt.features &= ~QStyleOptionViewItem::HasCheckIndicator;
        QStyle* style = list_->style();

        bool background = false;
        if (list_->CellBackgroundPaint) {
            // The holder draws in cell coordinates, from (0, 0) to the given size, and the clip
            // keeps it inside the cell. The restore undoes the shift, since the text position
            // further down is in viewport coordinates.
            p->save();
            p->translate(r.topLeft());
            p->setClipRect(QRect(QPoint(0, 0), r.size()), Qt::IntersectClip);
            background = list_->CellBackgroundPaint(*p, r.size(), row, column);
            p->restore();
        }
        if (!background) style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, p, list_);

        // The text is black on every background, the selection's included.
        p->save();
        p->setClipRect(r, Qt::IntersectClip);
        const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, list_);
        const bool ownText = list_->Event_CellTextPaint(*p, row, column, textRect.x(), textRect.y());
        p->restore();

        // The last step would paint the item's panel again, so selection, focus and brush are
        // taken out to keep it from covering the background already drawn. Text drawn by the
        // holder is emptied, while a check box or icon is still painted by the style.
        QStyleOptionViewItem rest(opt);
        rest.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
        rest.backgroundBrush = Qt::NoBrush;
        rest.palette.setColor(QPalette::Text, Qt::black);
        rest.palette.setColor(QPalette::HighlightedText, Qt::black);
        if (ownText) rest.text.clear();
        style->drawControl(QStyle::CE_ItemViewItem, &rest, p, list_);
    }

    bool editorEvent(QEvent* e, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override
    {
        // A cell click that the holder took keeps Qt from toggling the box;
        // outside a check-box column the holder toggles its own marks.
        if (list_->cellClickConsumed_ || list_->ColumnType(index.column()) != TVListBox::kTypeCheckBox) return false;
        return QStyledItemDelegate::editorEvent(e, model, option, index);
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // Editor events arrive here first. A key for which Event_CellKeyDown answers true goes no
        // further; the others reach Qt's filter, which commits and closes the editor on Return.
        auto* ed = qobject_cast<QLineEdit*>(o);
        if (ed && ed == list_->activeEditor_) {
            if (e->type() == QEvent::FocusIn) {
                list_->editorGotFocus(ed);
            } else if (e->type() == QEvent::KeyPress) {
                const auto* k = static_cast<QKeyEvent*>(e);
                if (list_->Event_CellKeyDown(list_->editorRow_, list_->editorColumn_, TVListBox::keyText(k)))
                    return true;
                // The handler may have closed this editor already.
                if (ed != list_->activeEditor_) return true;
            }
        }
        return QStyledItemDelegate::eventFilter(o, e);
    }

private:
    friend class TVListBox;
    TVListBox* list_;
};

TVListBox::TVListBox(QWidget* parent) : QTableWidget(parent)
{
    // setItemDelegate takes no ownership, so the list is made the delegate's parent and deletes
    // it. The prototype below, in contrast, becomes the table's own.
    delegate_ = new TVListDelegate(this);
    setItemDelegate(delegate_);
    setItemPrototype(new TVListItem);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // With sorting on, a row could move while AddRow is still filling its cells, and lastIndex_
    // would then point at another row.
    setSortingEnabled(false);
    setEditTriggers(QAbstractItemView::DoubleClicked);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Tab belongs to the key handler (see event()); Qt's own Tab navigation
    // would hand it over a second time.
    setTabKeyNavigation(false);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Qt's default minimum could raise a small row height, and the rows drawn would no longer
    // match the height RowOf divides by.
    verticalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setFixedHeight(int(HeaderHeight()));
    // Without tracking, moves arrive only while a button is held, and the cursor shapes of
    // Event_MouseMove would not follow a free pointer.
    viewport()->setMouseTracking(true);
    applyRowHeight();
}

TVListBox::~TVListBox() = default;

// Tab and Shift+Tab give the same text; the handlers read the direction from gShiftDown. Keys
// without text, such as the arrows, give an empty string and are recognised by their physical
// state instead.
QString TVListBox::keyText(const QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return kTab;
    case Qt::Key_Return: return kReturn;
    case Qt::Key_Enter: return kEnter;
    case Qt::Key_Backspace: return kBackspace;
    case Qt::Key_Space: return kSpace;
    default: return e->text();
    }
}

// ---- list-box members ----

Integer TVListBox::ListIndex() const
{
    const QItemSelectionModel* sm = selectionModel();
    if (!sm) return -1;
    const QItemSelection sel = sm->selection();
    if (sel.isEmpty()) return -1;
    // rowCount() is a start value that no existing row reaches, so it also serves as the sign that
    // nothing was found. Ranges starting at rows 4 and 2 give 2.
    Integer top = rowCount();
    for (const QItemSelectionRange& r : sel) top = std::min<Integer>(top, r.top());
    return top < rowCount() ? top : -1;
}

// A row outside the list clears the selection, so passing -1 deselects, and row 0 of an empty list
// selects nothing.
void TVListBox::setListIndex(Integer row)
{
    if (row < 0 || row >= rowCount()) {
        clearSelection();
        return;
    }
    setSelected(row, true);
}

bool TVListBox::Selected(Integer row) const
{
    return row >= 0 && row < rowCount() && selectionModel() && selectionModel()->isRowSelected(int(row), QModelIndex());
}

void TVListBox::setSelected(Integer row, bool selected)
{
    if (row < 0 || row >= rowCount() || columnCount() == 0) return;
    // Qt's current index stays in a drawn column.
    int column = currentIndex().isValid() ? currentIndex().column() : -1;
    // A column of width 0 is hidden, and that can be column 0. The search takes the first visible
    // column and stops at the last one if all are hidden.
    if (column < 0 || isColumnHidden(column)) {
        column = 0;
        while (column < columnCount() - 1 && isColumnHidden(column)) ++column;
    }
    const QModelIndex first = model()->index(int(row), column);
    if (selected) {
        // One row at a time: Qt's current index follows, so its own Up and
        // Down start from the selected row.
        selectionModel()->setCurrentIndex(first, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    } else {
        selectionModel()->select(first, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    }
}

// Builds the flags anew from the column's type, so nothing of an earlier type remains. A check-box
// cell keeps a tick it already has; in other columns the check state is removed, so column types
// must be set before setCellChecked is used on such a column.
void TVListBox::applyFlags(QTableWidgetItem* item, Integer column) const
{
    Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    const Integer type = ColumnType(column);
    if (type == kTypeEditable) f |= Qt::ItemIsEditable;
    if (type == kTypeCheckBox) {
        f |= Qt::ItemIsUserCheckable;
        if (!item->data(Qt::CheckStateRole).isValid()) item->setCheckState(Qt::Unchecked);
    } else if (item->data(Qt::CheckStateRole).isValid()) {
        item->setData(Qt::CheckStateRole, QVariant());
    }
    item->setFlags(f);
}

// The columns must exist already, since one item is made per column. Missing texts become empty
// cells and surplus ones are dropped: one text in a three-column list leaves columns 1 and 2
// empty.
void TVListBox::AddRow(const QStringList& texts)
{
    const int row = rowCount();
    insertRow(row);
    for (int c = 0; c < columnCount(); ++c) {
        auto* item = new TVListItem(c < texts.size() ? texts.at(c) : QString());
        applyFlags(item, c);
        setItem(row, c, item);
    }
    lastIndex_ = row;
}

void TVListBox::RemoveRow(Integer row)
{
    if (row < 0 || row >= rowCount()) throw OutOfBoundsException(QStringLiteral("RemoveRow(%1)").arg(row));
    removeRow(int(row));
    // Keeps the index inside the list: with three rows and lastIndex_ 2, removing a row gives 1,
    // and removing the only row gives -1.
    if (lastIndex_ >= rowCount()) lastIndex_ = rowCount() - 1;
}

// Only the rows go; columns keep their types, headings and widths for the next filling.
void TVListBox::DeleteAllRows()
{
    setRowCount(0);
    lastIndex_ = -1;
}

// The vertical bar scrolls per item, so its value is a row number, while the horizontal one counts
// pixels, which is what ColumnOf adds to x.
Integer TVListBox::ScrollPosition() const { return verticalScrollBar()->value(); }
void TVListBox::setScrollPosition(Integer row) { verticalScrollBar()->setValue(int(row)); }
Integer TVListBox::ScrollPositionX() const { return horizontalScrollBar()->value(); }

// The vector reaches only as far as the highest column given a type. Anything beyond it, and -1
// for no column, reads as kTypeDefault, so callers need no range check.
Integer TVListBox::ColumnType(Integer column) const
{
    if (column < 0 || column >= Integer(columnTypes_.size())) return kTypeDefault;
    return columnTypes_[size_t(column)];
}

void TVListBox::setColumnType(Integer column, Integer code)
{
    if (column < 0 || column >= columnCount())
        throw OutOfBoundsException(QStringLiteral("ColumnType(%1)").arg(column));
    if (Integer(columnTypes_.size()) <= column) columnTypes_.resize(size_t(column) + 1, kTypeDefault);
    columnTypes_[size_t(column)] = code;
    // Rows that exist already must follow the new type; cells still without an item get their
    // flags when itemAt creates one.
    for (int r = 0; r < rowCount(); ++r)
        if (QTableWidgetItem* it = item(r, int(column))) applyFlags(it, column);
}

// Hidden columns report 0, which ColumnOf and qualifies take as a column that can be neither hit
// nor entered.
Integer TVListBox::WidthActual(Integer column) const
{
    if (column < 0 || column >= columnCount() || isColumnHidden(int(column))) return 0;
    return columnWidth(int(column));
}

void TVListBox::setColumnWidths(const QString& spec)
{
    widthSpec_ = spec.split(QLatin1Char(','));
    for (QString& s : widthSpec_) s = s.trimmed();
    applyColumnWidths();
}

// Stars share what the fixed widths leave. With "30,*,0,*" and a viewport of 400, fixed is 30 and
// each star gets (400 - 30) / 2 = 185, while the 0 hides its column. Columns beyond the list count
// as stars, and text that is no number counts as 0. If the fixed widths fill the viewport, the
// star columns are hidden until a resize gives them room.
void TVListBox::applyColumnWidths()
{
    if (widthSpec_.isEmpty()) return;
    int fixed = 0, stars = 0;
    for (int c = 0; c < columnCount(); ++c) {
        const QString s = c < widthSpec_.size() ? widthSpec_.at(c) : QStringLiteral("*");
        if (s == QLatin1String("*")) ++stars;
        else fixed += std::max(0, s.toInt());
    }
    const int share = stars > 0 ? std::max(0, viewport()->width() - fixed) / stars : 0;
    for (int c = 0; c < columnCount(); ++c) {
        const QString s = c < widthSpec_.size() ? widthSpec_.at(c) : QStringLiteral("*");
        const int w = s == QLatin1String("*") ? share : std::max(0, s.toInt());
        setColumnHidden(c, w == 0);
        if (w > 0) setColumnWidth(c, w);
    }
}

void TVListBox::setHeading(Integer column, const QString& text)
{
    if (column < 0 || column >= columnCount()) throw OutOfBoundsException(QStringLiteral("Heading(%1)").arg(column));
    QTableWidgetItem* h = horizontalHeaderItem(int(column));
    if (!h) {
        h = new QTableWidgetItem;
        setHorizontalHeaderItem(int(column), h);
    }
    h->setText(text);
}

void TVListBox::setHasHeading(bool on)
{
    hasHeading_ = on;
    horizontalHeader()->setVisible(on);
    horizontalHeader()->setFixedHeight(int(HeaderHeight()));
}

// -1 means no fixed height; the rows then follow the measured height of the font.
void TVListBox::setDefaultRowHeight(Integer h)
{
    defaultRowHeight_ = h;
    applyRowHeight();
}

void TVListBox::applyRowHeight()
{
    // Qt draws every row at this height, so the row arithmetic of RowOf hits
    // the row that is drawn.
    const Integer h = defaultRowHeight_ != -1 ? defaultRowHeight_ : ActualRowHeight();
    // A failed measurement gives 0, and the lower bound still leaves Qt a section it can draw.
    verticalHeader()->setDefaultSectionSize(int(std::clamp<Integer>(h, 1, 10000)));
}

QTableWidgetItem* TVListBox::itemAt(Integer row, Integer column) const
{
    if (!inList(row, column)) throw OutOfBoundsException(QStringLiteral("Cell(%1, %2)").arg(row).arg(column));
    QTableWidgetItem* it = item(int(row), int(column));
    if (!it) {
        // Rows made through Qt's own calls may lack items; every cell has one.
        auto* self = const_cast<TVListBox*>(this);
        // Even a read through the const Cell() can add the item, hence the const_cast; the cell
        // still reads as empty afterwards.
        it = new TVListItem;
        applyFlags(it, column);
        self->setItem(int(row), int(column), it);
    }
    return it;
}

QString TVListBox::Cell(Integer row, Integer column) const { return itemAt(row, column)->text(); }
void TVListBox::setCell(Integer row, Integer column, const QString& text) { itemAt(row, column)->setText(text); }
QVariant TVListBox::CellTag(Integer row, Integer column) const { return itemAt(row, column)->data(kTagRole); }
void TVListBox::setCellTag(Integer row, Integer column, const QVariant& tag) { itemAt(row, column)->setData(kTagRole, tag); }

void TVListBox::EditCell(Integer row, Integer column)
{
    QTableWidgetItem* it = itemAt(row, column);
    // activeEditor_ and its row and column describe a single editor, so an open one has to be
    // closed before createEditor overwrites them.
    if (activeEditor_) CloseActiveCell();
    // The control opens editors on any column; Qt needs the flag for it.
    const Qt::ItemFlags flags = it->flags();
    if (!(flags & Qt::ItemIsEditable)) it->setFlags(flags | Qt::ItemIsEditable);
    // This ends in the edit() override, so once an editor has opened, Event_CellGotFocus has
    // already run when the call returns. Qt checks the editable flag only while opening, so it can
    // be taken back at once.
    QAbstractItemView::edit(indexFromItem(it));
    if (!(flags & Qt::ItemIsEditable)) it->setFlags(flags);
}

// Closes without a commit, so text still in the editor is not written to the cell; a caller that
// wants it must copy it first, as the Tab branch of Event_CellKeyDown does.
void TVListBox::CloseActiveCell()
{
    if (QLineEdit* ed = activeEditor_.data()) emit delegate_->closeEditor(ed, QAbstractItemDelegate::NoHint);
}

// (-1, -1) stands for the whole list. Any other position outside it, such as (-1, 2) with no
// current row, is dropped by redrawCell.
void TVListBox::InvalidateCell(Integer row, Integer column)
{
    if (row == -1 && column == -1) {
        viewport()->update();
        return;
    }
    redrawCell(row, column);
}

void TVListBox::redrawCell(Integer row, Integer column)
{
    if (inList(row, column)) viewport()->update(visualRect(model()->index(int(row), int(column))));
}

void TVListBox::setSelectedCell(Integer row, Integer column)
{
    if (row == selectedRow_ && column == selectedColumn_) return;
    // The old position is needed to wipe its mark: going from (2, 3) to (5, 4) with row 5 selected
    // redraws columns 3 and 4 on rows 2 and 5.
    const Integer oldRow = selectedRow_, oldColumn = selectedColumn_;
    selectedRow_ = row;
    selectedColumn_ = column;
    // Qt repaints a row only when its selection changes, and the holder may
    // mark the current cell on the current row or on the selected row, which
    // the keyboard takes the current row from: both columns are drawn again
    // on each of those rows.
    const Integer selected = ListIndex();
    for (const Integer c : {oldColumn, column})
        for (const Integer r : {oldRow, row, selected}) redrawCell(r, c);
}

void TVListBox::showSelectedRow()
{
    // Qt scrolls to a row only when the selection moves to it: a row that
    // was selected already and scrolled out of view stays out of view.
    if (currentIndex().isValid()) scrollTo(currentIndex());
}

// Works in any column. Outside a check-box column the state is there to be read only: the delegate
// neither paints a box for it nor lets Qt toggle it.
void TVListBox::setCellChecked(Integer row, Integer column, bool checked)
{
    QTableWidgetItem* it = itemAt(row, column);
    if (!(it->flags() & Qt::ItemIsUserCheckable)) it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
    it->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

bool TVListBox::inList(Integer row, Integer column) const
{
    return row >= 0 && row < rowCount() && column >= 0 && column < columnCount();
}
bool TVListBox::isOldContentsCell(Integer row, Integer column) const
{
    return sameCell(row, column, OldContentsRow, OldContentsColumn);
}
bool TVListBox::isTypingCell(Integer row, Integer column) const { return sameCell(row, column, TypingRow, TypingColumn); }

// The columns the keyboard can stop in: editable or clickable ones that are visible. Check-box
// columns are passed over.
bool TVListBox::qualifies(Integer column) const
{
    const Integer t = ColumnType(column);
    return (t == kTypeEditable || t == kTypeClickable) && WidthActual(column) != 0;
}

// Both wrap around: with eight columns, stepping back from 0 gives 7 and stepping forward from 7
// gives 0.
Integer TVListBox::stepBack(Integer column) const { return column - 1 < 0 ? columnCount() - 1 : column - 1; }
Integer TVListBox::stepForward(Integer column) const { return column + 1 > columnCount() - 1 ? 0 : column + 1; }

void TVListBox::clearTyping()
{
    TypingActive = false;
    TypingRow = -1;
    TypingColumn = -1;
    TypingOriginalStr.clear();
}

// To be called before (row, column) takes over: a typing cell elsewhere gets its original text
// back. Only the flag is dropped; the other Typing members keep old values, which count for
// nothing while TypingActive is false.
void TVListBox::leaveTypingCellFor(Integer row, Integer column)
{
    if (!TypingActive) return;
    putTypingCellBack(row, column, true);
    TypingActive = false;
}

// Answers true only if a cell was rewritten. With typing cell (2, 3), original "A" and current
// "B", a call for (2, 4) restores "A", while a call for (2, 3) itself changes nothing.
// onlyWhenDiffers also leaves a change of case alone.
bool TVListBox::putTypingCellBack(Integer row, Integer column, bool onlyWhenDiffers)
{
    if (!TypingActive || !inList(TypingRow, TypingColumn) || isTypingCell(row, column)) return false;
    if (onlyWhenDiffers && !differs(Cell(TypingRow, TypingColumn), TypingOriginalStr)) return false;
    setCell(TypingRow, TypingColumn, TypingOriginalStr);
    InvalidateCell(TypingRow, TypingColumn);
    return true;
}

// A callback that is not set answers false, so without ValidateCellData each change counts as
// refused.
bool TVListBox::fire(const std::function<bool(Integer, Integer)>& ev, Integer row, Integer column)
{
    return ev ? ev(row, column) : false;
}
void TVListBox::fire(const std::function<void(Integer, Integer)>& ev, Integer row, Integer column)
{
    if (ev) ev(row, column);
}

// Qt counts y from below the heading, the Event_ methods from the top of the list. With a heading
// of 20, a viewport y of 5 becomes 25, and RowOf takes the 20 off again. x stays, as the vertical
// header is hidden.
QPoint TVListBox::toListPoint(const QPoint& viewportPos) const
{
    return QPoint(viewportPos.x(), viewportPos.y() + int(HeaderHeight()));
}

// ---- methods ----

void TVListBox::AddBlankRow()
{
    // marker holds the number of the step last begun. It lives outside the lambda, which writes it
    // by reference, so it still tells the place reached if the body throws.
    float marker = 0;
    qs::guarded("TVListBox.AddBlankRow", marker, [&] {
        marker = 1;
        AddRow(QStringList{QString()});
        marker = 2;
        for (Integer c = 0; c < ColumnCount(); ++c) setCell(LastIndex(), c, QString());
        marker = 3;
        if (ColumnCount() > 0) setCellTag(LastIndex(), 0, QVariant());
        marker = 4;
        // The holder is asked once the row is complete, so it can read and fill the cells; true
        // means it does not want the row, which is then taken out again.
        if (ListRowAdded && ListRowAdded(LastIndex())) RemoveRow(LastIndex());
    });
}

void TVListBox::SetInitialView()
{
    float marker = 0;
    qs::guarded("TVListBox.SetInitialView", marker, [&] {
        marker = 1;
        setListIndex(0);
        marker = 2;
        setScrollPosition(0);
        marker = 3;
        setSelected(0, true);
        marker = 4;
        // Follows the selection because setSelectedCell asks ListIndex() which rows to redraw.
        // Home and End use column 2 as well.
        setSelectedCell(0, 2);
        marker = 5;
        NowEditing = false;
    });
}

Integer TVListBox::ActualRowHeight()
{
    // A return inside the lambda leaves only the lambda, so the value has to be stored here before
    // each one.
    Integer result = 0;
    float marker = 0;
    qs::guarded("TVListBox.ActualRowHeight", marker, [&] {
        marker = 1;
        if (defaultRowHeight_ != -1) {
            result = defaultRowHeight_;
            return;
        }
        marker = 2;
        // Below 0 means not measured yet; a font change sets it back to -1. A failed measurement
        // is stored as 0, so it is not tried again until then.
        if (measuredRowHeight_ < 0) {
            try {
                QImage pic(1, 1, QImage::Format_ARGB32);
                if (pic.isNull()) {
                    measuredRowHeight_ = 0;
                } else {
                    QPainter g(&pic);
                    g.setFont(font());
                    // The fraction is cut off, so a font height of 15.8 gives rows of 15.
                    measuredRowHeight_ = Integer(std::trunc(QFontMetricsF(g.font(), &pic).height()));
                }
            } catch (const std::bad_alloc&) {
                measuredRowHeight_ = 0;
            } catch (const OutOfMemoryException&) {
                measuredRowHeight_ = 0;
            }
        }
        result = measuredRowHeight_;
    });
    return result;
}

Integer TVListBox::RowOf(Integer y)
{
    Integer result = 0;
    float marker = 0;
    qs::guarded("TVListBox.RowOf", marker, [&] {
        marker = 1;
        if (y < HeaderHeight()) {
            result = -1;
            return;
        }
        marker = 2;
        const Integer h = ActualRowHeight();
        if (h == 0) {
            result = -1;
            return;
        }
        // The first visible row as Qt places it: at the end of the list Qt
        // lines the last row up with the bottom edge, so the top row can be
        // cut; the pixel offset keeps the arithmetic on the row Qt draws.
        const double first = double(verticalHeader()->offset()) / double(h);
        // With a heading of 20, rows of 16 and an offset of 40, first is 2.5; y = 60 then gives
        // 2.5 + 40 / 16 = 5, the row whose top edge is drawn there.
        const double row = first + double(y - HeaderHeight()) / double(h);
        marker = 3;
        // Converting a double that the integer type cannot hold is undefined, so the size is
        // tested first. Places below the last row become -1.
        const Integer r = std::isfinite(row) && std::fabs(row) < 9e18 ? Integer(std::trunc(row)) : -1;
        result = r >= 0 && r <= ListCount() - 1 ? r : -1;
    });
    return result;
}

Integer TVListBox::ColumnOf(Integer x)
{
    Integer result = 0;
    float marker = 0;
    qs::guarded("TVListBox.ColumnOf", marker, [&] {
        marker = 1;
        Integer edge = 0;
        const Integer sx = ScrollPositionX();
        for (Integer c = 0; c < ColumnCount(); ++c) {
            const Integer w = WidthActual(c);
            if (w == 0) continue;
            // x is moved by the scroll offset and compared with the running right edge. With
            // widths 30, hidden, 185 and an offset of 10, x = 25 becomes 35: past the 30 of column
            // 0 but below 215, so the answer is 2. Beyond the last column it is -1.
            if (x + sx < edge + w) {
                result = c;
                return;
            }
            edge += w;
        }
        result = -1;
    });
    return result;
}

bool TVListBox::ForceToNil(Integer& row, Integer& column)
{
    (void)row;
    (void)column;
    (void)ForceToFirstNilRow;
    return false;
}

void TVListBox::ModifyCell(Integer row, Integer column, const QString& text)
{
    float marker = 0;
    qs::guarded("TVListBox.ModifyCell", marker, [&] {
        marker = 1;
        if (row >= ListCount() || column >= ColumnCount()) return;
        marker = 2;
        setCell(row, column, text);
        marker = 3;
        // The callback receives only the position, so the text must be in the cell before it is
        // asked. A refusal is undone only if OldContents belongs to this cell; otherwise the new
        // text stays.
        if (fire(ValidateCellData, row, column)) {
            marker = 4;
            fire(CellContentChanged, row, column);
        } else if (isOldContentsCell(row, column)) {
            marker = 5;
            setCell(row, column, OldContents);
            InvalidateCell(row, column);
        }
    });
}

// Clickable columns count too, not just the editable ones.
Integer TVListBox::FNEditableColumnCount()
{
    Integer n = 0;
    float marker = 0;
    qs::guarded("TVListBox.FNEditableColumnCount", marker, [&] {
        marker = 1;
        for (Integer c = 0; c < ColumnCount(); ++c)
            if (qualifies(c)) ++n;
    });
    return n;
}

// ---- keyboard ----

bool TVListBox::Event_KeyDown(const QString& key)
{
    // The branches run in a fixed order: arrows, Tab, Space, Return, Home, End, then typed text. A
    // disabled list answers true and so swallows the key; false lets keyPressEvent hand it to Qt
    // unless an editor is open by then.
    bool answer = false;
    float marker = 0;
    qs::guarded("TVListBox.KeyDown", marker, [&] {
        marker = 1;
        if (!isEnabled()) {
            answer = true;
            return;
        }
        marker = 2;
        QS5::CheckModKeys();
        marker = 3;
        // Counts editable columns only. Exactly one makes Tab walk down the rows; any other number
        // makes it walk along the columns.
        Integer type3 = 0;
        for (Integer c = 0; c < ColumnCount(); ++c)
            if (ColumnType(c) == kTypeEditable) ++type3;
        bool handled = false;
        // Qt's own Up and Down move the selection without touching SelectedRow, so the row is
        // fetched from there first. With nothing selected, row 0 is used.
        const auto currentRowFromSelection = [this] {
            const Integer li = ListIndex();
            setSelectedRow(li == -1 ? 0 : li);
        };

        // Left and Right.
        for (const bool left : {true, false}) {
            if (!QS5::KeyIsDown(left ? kLeftKey : kRightKey) || NowEditing) continue;
            marker = left ? 4 : 5;
            currentRowFromSelection();
            // With no current column the search starts from 1, so Right first tries column 2 and
            // Left column 0.
            Integer search = std::max<Integer>(SelectedColumn, 1);
            InvalidateCell(SelectedRow, SelectedColumn);
            leaveTypingCellFor(SelectedRow, SelectedColumn);
            if (FNEditableColumnCount() <= 1) {
                answer = false;
                return;
            }
            // Two or more columns qualify here, so the loop finds one before its limit. With only
            // columns 2 to 7 of eight qualifying, Right from 7 tries 0 and 1 and stops at 2.
            for (Integer n = 0; n <= ColumnCount(); ++n) {
                search = left ? stepBack(search) : stepForward(search);
                if (qualifies(search)) break;
            }
            setSelectedColumn(search);
            fire(CellWasSelected, SelectedRow, SelectedColumn);
            answer = true;
            return;
        }

        if (key == kTab) {
            marker = 6;
            currentRowFromSelection();
            if (ListCount() == 0) {
                // Nothing to move to: the focus goes on to the next control.
                clearTyping();
                answer = false;
                return;
            }
            if (type3 == 1) {
                marker = 6.2f;
                clearTyping();
                // At the first or last row the row stays as it is, and the editor simply opens
                // there again.
                if (!Globals::gShiftDown) {
                    if (SelectedRow + 1 <= ListCount() - 1) setSelectedRow(SelectedRow + 1);
                } else if (SelectedRow - 1 >= 0) {
                    setSelectedRow(SelectedRow - 1);
                }
                // Without a current column the editor goes to the one editable
                // text column.
                if (SelectedColumn < 0 || SelectedColumn >= ColumnCount())
                    for (Integer c = 0; c < ColumnCount(); ++c)
                        if (ColumnType(c) == kTypeEditable) setSelectedColumn(c);
                clearSelection();
                setSelected(SelectedRow, true);
                OldContentsColumn = SelectedColumn;
                OldContentsRow = SelectedRow;
                OldContents = Cell(SelectedRow, SelectedColumn);
                EditCell(SelectedRow, SelectedColumn);
                InvalidateCell(-1, -1);
                fire(CellWasSelected, SelectedRow, SelectedColumn);
                answer = true;
                return;
            }
            marker = 6.3f;
            Integer search = std::max<Integer>(SelectedColumn, 1);
            clearTyping();
            // Typing was cleared just before, so a new text is no longer provisional and stays if
            // it is accepted. On a refusal the old text returns and the answer is true, which
            // keeps both the cell and the focus where they are.
            const bool ok = fire(ValidateCellData, SelectedRow, SelectedColumn);
            if (!ok && isOldContentsCell(SelectedRow, SelectedColumn)) {
                marker = 6.4f;
                if (QLineEdit* ed = ActiveCell()) ed->setText(OldContents);
                setCell(SelectedRow, SelectedColumn, OldContents);
                InvalidateCell(SelectedRow, SelectedColumn);
                answer = true;
                return;
            }
            marker = 6.5f;
            bool found = false;
            // One full round at most; its last step is the starting column, so a lone qualifying
            // column is found again.
            for (Integer n = 0; n < ColumnCount() && !found; ++n) {
                search = Globals::gShiftDown ? stepBack(search) : stepForward(search);
                found = qualifies(search) && search < ColumnCount() && SelectedRow != -1 && SelectedRow <= LastIndex();
            }
            if (!found) {
                // No column to go to: the current cell stays and the focus
                // goes on to the next control.
                answer = false;
                return;
            }
            setSelectedColumn(search);
            for (Integer c = 0; c < ColumnCount(); ++c) InvalidateCell(SelectedRow, c);
            fire(CellWasSelected, SelectedRow, SelectedColumn);
            answer = true;
            return;
        }

        if (key == kSpace) {
            marker = 7;
            handled = true;
            // Unlike the arrows and Tab, Space does not fall back to row 0: without a selection
            // the row becomes -1 and the key goes to KeyWithoutSelection.
            setSelectedRow(ListIndex());
            if (SelectedColumn == -1 || SelectedRow == -1) {
                if (KeyWithoutSelection) KeyWithoutSelection(key);
                answer = true;
                return;
            }
            clearTyping();
            if (ColumnType(SelectedColumn) == kTypeClickable) {
                // Space acts as a click on a clickable cell. If the holder accepts it, KeyPressed
                // gets the key too and gives the answer; if not, the key runs on through the tests
                // below and ends unconsumed.
                handled = fire(ValidateCellData, SelectedRow, SelectedColumn);
                if (handled) {
                    answer = KeyPressed ? KeyPressed(key) : false;
                    return;
                }
            }
        }

        if (key == kEnter || key == kReturn) {
            marker = 8;
            handled = true;
            setSelectedRow(ListIndex());
            if (SelectedColumn == -1 || SelectedRow == -1) {
                if (KeyWithoutSelection) KeyWithoutSelection(key);
                answer = true;
                return;
            }
            clearTyping();
            const Integer t = ColumnType(SelectedColumn);
            // The answer stays false even when an editor opens, and keyPressEvent then stops the
            // key because ActiveCell() is set. On a clickable column nothing is done and the key
            // is passed on.
            if (t == kTypeEditable) {
                OldContents = Cell(SelectedRow, SelectedColumn);
                OldContentsRow = SelectedRow;
                OldContentsColumn = SelectedColumn;
                EditCell(SelectedRow, SelectedColumn);
            } else if (t != kTypeClickable) {
                handled = false;
                setSelectedRow(-1);
            }
        }

        if (QS5::KeyIsDown(kHomeKey) && !NowEditing) {
            marker = 9;
            leaveTypingCellFor(0, 2);
            handled = true;
            setListIndex(0);
            setSelectedCell(ListIndex(), 2);
            // In an empty list setListIndex selects nothing, so this is -1 and no cell is reported
            // as selected.
            if (ListIndex() != -1) {
                setSelected(ListIndex(), true);
                showSelectedRow();
                fire(CellWasSelected, SelectedRow, SelectedColumn);
                answer = true;
                return;
            }
        }

        if (QS5::KeyIsDown(kEndKey) && !NowEditing) {
            marker = 10;
            leaveTypingCellFor(ListCount() - 1, 2);
            handled = true;
            setListIndex(ListCount() - 1);
            setSelectedCell(ListIndex(), 2);
            if (ListIndex() != -1) {
                setSelected(ListIndex(), true);
                showSelectedRow();
                fire(CellWasSelected, SelectedRow, SelectedColumn);
                answer = true;
                return;
            }
        }

        // Space and the control characters up to 32 do not start an edit; Backspace, character 8,
        // is let in by name. An empty text is ruled out before its first character is read.
        const bool typed = key == kBackspace || (!key.isEmpty() && key.at(0).unicode() > 32);
        if (SelectedRow != -1 && SelectedColumn != -1 && !NowEditing && typed && !handled
            && ColumnType(SelectedColumn) == kTypeEditable) {
            marker = 11;
            setSelectedRow(ListIndex());
            if (SelectedRow == -1) {
                answer = false;
                return;
            }
            leaveTypingCellFor(SelectedRow, SelectedColumn);
            TypingActive = true;
            TypingRow = SelectedRow;
            TypingColumn = SelectedColumn;
            TypingOriginalStr = Cell(SelectedRow, SelectedColumn);
            OldContentsRow = SelectedRow;
            OldContentsColumn = SelectedColumn;
            OldContents = TypingOriginalStr;
            marker = 11.5f;
            EditCell(SelectedRow, SelectedColumn);
            NowEditing = true;
            // Has to follow EditCell, since the new editor starts with the cell's old text
            // selected. The key replaces all of it: "x" on "abc" starts with "x", and Backspace
            // starts with an empty field.
            if (QLineEdit* ed = ActiveCell()) {
                ed->setText(key == kBackspace ? QString() : key);
                ed->setCursorPosition(int(key.size()));
            }
            answer = false;
            return;
        }
        answer = false;
    });
    return answer;
}

bool TVListBox::event(QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Tab and Shift+Tab reach the list before its key handler as focus
        // moves; they belong to the key handler.
        if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
            if (Event_KeyDown(keyText(k))) {
                e->accept();
                return true;
            }
            // When the key handler declines, Qt's own handling moves the focus to the next or
            // previous control.
            return QTableWidget::event(e);
        }
    }
    return QTableWidget::event(e);
}

void TVListBox::keyPressEvent(QKeyEvent* e)
{
    // A key the open editor passed on (Return, for one) ends here: the list's
    // own key handling is for keys pressed while no editor is open.
    if (ActiveCell()) {
        e->accept();
        return;
    }
    // Tab and Shift+Tab were offered to the key handler already (event());
    // one it declined that found no control to move to ends up here.
    if (e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab) {
        QTableWidget::keyPressEvent(e);
        return;
    }
    const bool consumed = Event_KeyDown(keyText(e));
    // A key that opened an editor has been dealt with: it must not reach the
    // editor a second time nor the window's default button.
    if (consumed || ActiveCell()) {
        e->accept();
        return;
    }
    QTableWidget::keyPressEvent(e);
}

// ---- mouse ----

bool TVListBox::Event_MouseDown(Integer x, Integer y)
{
    bool answer = false;
    float marker = 0;
    qs::guarded("TVListBox.MouseDown", marker, [&] {
        marker = 1;
        if (!isEnabled()) {
            answer = true;
            return;
        }
        marker = 2;
        // Both are in list coordinates, heading included, as ColumnOf and RowOf expect.
        MouseDownX = x;
        MouseDownY = y;
        Integer column = ColumnOf(x);
        Integer row = RowOf(y);
        marker = 3;
        QS5::CheckModKeys();
        marker = 4;
        if (IsContextualClick()) {
            answer = false;
            return;
        }
        marker = 5;
        // RowOf gives -1 for the heading as well, so the height is compared too; what remains is
        // the empty space under the last row.
        if (column != -1 && row == -1 && HeaderHeight() < MouseDownY) {
            if (IgnoreBelowLastRow) {
                answer = false;
                return;
            }
            if (ClickedBelowLastRow) ClickedBelowLastRow(column);
            answer = true;
            return;
        }
        marker = 6;
        ForceToNil(row, column);
        if (row == -1 || column == -1) {
            answer = false;
            return;
        }
        marker = 7;
        // Copies the current cell's text into the clicked one. The branch returns before
        // setSelectedCell, so the source stays current and the next click can copy it again.
        if (QS5::FNOptionKeys() && SelectedRow != -1 && SelectedColumn != -1 && !NoOptionPasting) {
            setCell(row, column, QS5::MakeUTF8(Cell(SelectedRow, SelectedColumn)));
            marker = 7.2f;
            if (!fire(ValidateCellData, row, column)) {
                if (TypingActive) {
                    setCell(row, column, TypingOriginalStr);
                    TypingActive = false;
                } else {
                    setCell(row, column, QString());
                }
            }
            marker = 7.4f;
            fire(CellContentChanged, row, column);
            answer = true;
            return;
        }
        marker = 8;
        setSelectedCell(row, column);
        // Stored before MousePressed runs, because the holder may change the cell there and a
        // later refusal needs the earlier text. A true answer from the holder ends the press
        // before Qt selects the row.
        OldContents = QS5::MakeUTF8(Cell(row, column));
        OldContentsRow = row;
        OldContentsColumn = column;
        answer = fire(MousePressed, row, column);
    });
    return answer;
}

void TVListBox::Event_MouseMove(Integer x, Integer y)
{
    float marker = 0;
    qs::guarded("TVListBox.MouseMove", marker, [&] {
        marker = 1;
        QS5::CheckModKeys();
        const Integer column = ColumnOf(x);
        bool cursorSet = false;
        // While no editor is open, the leftmost 15 pixels are kept for reordering by drag; the
        // column under them sets no cursor there and MouseMoved is not called.
        if (x < 15 && !NowEditing) {
            marker = 2;
            if (EnableDragReorder) {
                qs::setAppCursor(Qt::SizeVerCursor);
                cursorSet = true;
            }
        } else if (column != -1) {
            marker = 3;
            if (ColumnType(column) == kTypeClickable) {
                qs::setAppCursor(Qt::PointingHandCursor);
                cursorSet = true;
                if (MouseMoved) MouseMoved(x, y);
            } else if (!(QS5::FNOptionKeys() && !NoOptionPasting)) {
                qs::clearAppCursor();
                cursorSet = true;
                if (MouseMoved) MouseMoved(x, y);
            }
        }
        if (!cursorSet) qs::clearAppCursor();
    });
}

void TVListBox::Event_DoubleClick()
{
    float marker = 0;
    qs::guarded("TVListBox.DoubleClick", marker, [&] {
        marker = 1;
        if (!isEnabled() || !inList(SelectedRow, SelectedColumn)) return;
        marker = 2;
        if (TypingActive && inList(TypingRow, TypingColumn) && !isTypingCell(SelectedRow, SelectedColumn)
            && differs(Cell(TypingRow, TypingColumn), TypingOriginalStr)) {
            // Copied because clearTyping sets both members to -1, and InvalidateCell(-1, -1) would
            // redraw the whole list in place of this cell.
            const Integer r = TypingRow, c = TypingColumn;
            setCell(r, c, TypingOriginalStr);
            clearTyping();
            InvalidateCell(r, c);
        }
        marker = 3;
        // The text is recorded before Qt opens the editor, which mouseDoubleClickEvent starts only
        // after this method has returned.
        TypingActive = true;
        TypingRow = SelectedRow;
        TypingColumn = SelectedColumn;
        TypingOriginalStr = Cell(SelectedRow, SelectedColumn);
        marker = 4;
        fire(CellDoubleClicked, SelectedRow, SelectedColumn);
    });
}

bool TVListBox::Event_CellClick(Integer row, Integer column)
{
    bool answer = false;
    float marker = 0;
    qs::guarded("TVListBox.CellClick", marker, [&] {
        marker = 1;
        if (row > ListCount() - 1 || column > ColumnCount() - 1) {
            answer = false;
            return;
        }
        if (!isEnabled()) {
            answer = true;
            return;
        }
        marker = 2;
        // Event_MouseDown has already made the clicked cell current, so a provisional text is
        // undone only if it belongs to some other cell.
        putTypingCellBack(SelectedRow, SelectedColumn, true);
        clearTyping();
        marker = 3;
        setSelectedCell(row, column);
        marker = 4;
        if (ForceToNil(row, column)) {
            answer = true;
            return;
        }
        marker = 5;
        // For a check box the holder's true answer keeps Qt from toggling it. Plain columns report
        // nothing, and the remaining types report the cell as selected without stopping Qt.
        const Integer t = ColumnType(column);
        if (t == kTypeCheckBox) answer = fire(CheckboxClicked, row, column);
        else if (t == kTypePlain) answer = false;
        else {
            fire(CellWasSelected, row, column);
            answer = false;
        }
    });
    return answer;
}

void TVListBox::handlePress(QMouseEvent* e)
{
    pressConsumed_ = false;
    cellClickConsumed_ = false;
    const QPoint vp = e->position().toPoint();
    const QPoint p = toListPoint(vp);
    contextualClick_ = e->button() == Qt::RightButton;
    const bool consumed = Event_MouseDown(p.x(), p.y());
    const bool contextual = contextualClick_;
    contextualClick_ = false;
    // pressConsumed_ also holds back the release and the moves that follow, so Qt does not get the
    // end of a press it never saw begin.
    if (consumed) {
        pressConsumed_ = true;
        return;
    }
    // The contextual click is the platform's own (Qt sends it a context-menu
    // event of its own); the row selection and the current cell stay.
    if (contextual) {
        pressConsumed_ = true;
        return;
    }
    // Persistent because code run during the press may add or remove rows; the index then follows
    // its cell or turns invalid.
    const QPersistentModelIndex index = indexAt(vp);
    // This method also runs for double-click events, so Qt is given a press built from the same
    // data and treats both alike.
    QMouseEvent press(QEvent::MouseButtonPress, e->position(), e->scenePosition(), e->globalPosition(), e->button(),
                      e->buttons(), e->modifiers(), e->pointingDevice());
    QTableWidget::mousePressEvent(&press);
    if (index.isValid()) cellClickConsumed_ = Event_CellClick(index.row(), index.column());
}

void TVListBox::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton && e->button() != Qt::RightButton) {
        e->accept();
        return;
    }
    handlePress(e);
    e->accept();
}

void TVListBox::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) {
        e->accept();
        return;
    }
    // Qt reports the second press of a double click only as this event: it
    // runs as a press first, then as the double click.
    handlePress(e);
    Event_DoubleClick();
    // Qt's own double click opens the editor of an editable text cell; on
    // anything else it would run a press of its own a second time.
    const QModelIndex index = indexAt(e->position().toPoint());
    if (!pressConsumed_ && !cellClickConsumed_ && index.isValid() && ColumnType(index.column()) == kTypeEditable)
        QTableWidget::mouseDoubleClickEvent(e);
    e->accept();
}

void TVListBox::mouseReleaseEvent(QMouseEvent* e)
{
    if (pressConsumed_) {
        pressConsumed_ = false;
        e->accept();
        return;
    }
    QTableWidget::mouseReleaseEvent(e);
    // Reset only after Qt has had the release, because that is when it toggles a check box and the
    // delegate's editorEvent reads this flag.
    cellClickConsumed_ = false;
}

void TVListBox::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint p = toListPoint(e->position().toPoint());
    Event_MouseMove(p.x(), p.y());
    if (pressConsumed_ && (e->buttons() & Qt::LeftButton)) {
        e->accept();
        return;
    }
    QTableWidget::mouseMoveEvent(e);
}

void TVListBox::leaveEvent(QEvent* e)
{
    // The pointer's shape belongs to the list only while it is over it.
    qs::clearAppCursor();
    QTableWidget::leaveEvent(e);
}

// ---- editing ----

bool TVListBox::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    const bool opened = QTableWidget::edit(index, trigger, event);
    // Whether Qt delivers the editor's focus now or once the window is active
    // is Qt's: the got-focus handling runs here, once, so the editor is set
    // up before the caller goes on.
    if (opened && activeEditor_) editorGotFocus(activeEditor_);
    return opened;
}

// Reached both from edit() and from the editor's own focus event, whichever comes first. The flag
// is set before the handler runs, so a focus event raised by it does not start it again.
void TVListBox::editorGotFocus(QWidget* editor)
{
    if (editor != activeEditor_ || editorFocusDone_) return;
    editorFocusDone_ = true;
    Event_CellGotFocus(editorRow_, editorColumn_);
}

void TVListBox::commitData(QWidget* editor)
{
    const bool ours = editor && editor == activeEditor_;
    const Integer r = editorRow_, c = editorColumn_;
    // Writes the editor's text into the cell, which Event_CellAction then reads. The position was
    // copied beforehand, as the members are reset when the editor closes.
    QTableWidget::commitData(editor);
    if (ours) Event_CellAction(r, c);
}

void TVListBox::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    const bool ours = editor && editor == activeEditor_;
    const Integer r = editorRow_, c = editorColumn_;
    if (ours) {
        // Cleared before Qt closes the widget, so events raised by the closing no longer pass for
        // those of an open editor. The copies above still tell Event_CellLostFocus which cell it
        // was.
        activeEditor_ = nullptr;
        editorRow_ = editorColumn_ = -1;
    }
    // The control moves between cells itself; Qt's own next-item step would
    // open a second editor.
    if (hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem)
        hint = QAbstractItemDelegate::NoHint;
    QTableWidget::closeEditor(editor, hint);
    if (ours) Event_CellLostFocus(r, c);
}

void TVListBox::Event_CellGotFocus(Integer row, Integer column)
{
    float marker = 0;
    qs::guarded("TVListBox.CellGotFocus", marker, [&] {
        marker = 1;
        if (!inList(row, column) || !isEnabled()) return;
        marker = 2;
        // A provisional text in another cell must be undone before the Typing members are
        // overwritten below, since they hold the only record of its original.
        putTypingCellBack(row, column, true);
        marker = 3;
        TypingActive = true;
        TypingRow = row;
        TypingColumn = column;
        TypingOriginalStr = Cell(row, column);
        marker = 4;
        Integer r = row, c = column;
        ForceToNil(r, c);
        marker = 5;
        NowEditing = true;
        marker = 6;
        // The same text as TypingOriginalStr but with another use: this copy serves a refusal and
        // the comparison in Event_CellAction, the other one the leaving of an unfinished cell.
        OldContents = Cell(row, column);
        OldContentsRow = row;
        OldContentsColumn = column;
        marker = 7;
        if (QLineEdit* ed = ActiveCell()) ed->selectAll();
        marker = 8;
        fire(CellWasSelected, row, column);
    });
}

bool TVListBox::Event_CellKeyDown(Integer row, Integer column, const QString& key)
{
    bool answer = false;
    float marker = 0;
    qs::guarded("TVListBox.CellKeyDown", marker, [&] {
        marker = 1;
        if (!isEnabled()) {
            answer = true;
            return;
        }
        marker = 2;
        QS5::CheckModKeys();
        marker = 3;
        if (row < 0 || row > ListCount() - 1 || column < 0 || column > ColumnCount() - 1) {
            answer = false;
            return;
        }
        // Sets the editor as well as the cell: after Return Qt still commits the editor's text,
        // which would otherwise write the refused text back over the restored one.
        const auto refusedPutBack = [&] {
            if (!isOldContentsCell(row, column)) return;
            if (QLineEdit* ed = ActiveCell()) ed->setText(OldContents);
            setCell(row, column, OldContents);
            InvalidateCell(row, column);
        };
        if (key == kTab) {
            marker = 4;
            // The text now counts as entered and is not put back when another cell takes over. It
            // is copied into the cell before the editor closes, so the check that follows sees it.
            TypingActive = false;
            if (QLineEdit* ed = ActiveCell()) setCell(row, column, ed->text());
            CloseActiveCell();
            marker = 4.4f;
            if (!fire(ValidateCellData, row, column)) refusedPutBack();
            marker = 4.5f;
            setFocus();
            // With several columns to stop in, or none, the holder decides where Tab leads. With
            // exactly one, the code below moves a row down, or up with Shift, and opens the editor
            // there; from the last of five rows, Tab stays on row 4.
            if (FNEditableColumnCount() != 1) {
                if (KeyPressed) KeyPressed(key);
                answer = true;
                return;
            }
            marker = 4.7f;
            if (SelectedRow == -1) {
                answer = false;
                return;
            }
            if (!Globals::gShiftDown) {
                if (SelectedRow + 1 <= ListCount() - 1) setSelectedRow(SelectedRow + 1);
            } else if (SelectedRow - 1 >= 0) {
                setSelectedRow(SelectedRow - 1);
            }
            clearSelection();
            setSelected(SelectedRow, true);
            OldContentsColumn = SelectedColumn;
            OldContentsRow = SelectedRow;
            OldContents = Cell(SelectedRow, SelectedColumn);
            EditCell(SelectedRow, SelectedColumn);
            InvalidateCell(-1, -1);
            answer = true;
            return;
        }
        if (key == kReturn || key == kEnter) {
            marker = 5;
            TypingActive = false;
            if (!fire(ValidateCellData, row, column)) refusedPutBack();
            // False lets the key reach Qt's delegate filter, which commits and closes the editor;
            // Event_CellAction follows from that commit.
            answer = false;
            return;
        }
        marker = 6;
        const QString k = QS5::MakeUTF8(key);
        // The holder sees the key before the editor does, and a true answer keeps the character
        // out of the field.
        answer = KeyPressed ? KeyPressed(k) : false;
    });
    return answer;
}

void TVListBox::Event_CellAction(Integer row, Integer column)
{
    float marker = 0;
    qs::guarded("TVListBox.CellAction", marker, [&] {
        marker = 1;
        if (!inList(row, column)) return;
        marker = 2;
        NowEditing = false;
        marker = 3;
        putTypingCellBack(row, column, true);
        marker = 4;
        setCell(row, column, QS5::MakeUTF8(Cell(row, column)));
        marker = 5;
        // Compared before OldContents is cleared, so the holder's callback can still read the
        // earlier text. "Bass" to "Viola" is reported; closing the editor on an unchanged text is
        // not.
        if (isOldContentsCell(row, column) && differs(OldContents, Cell(row, column)))
            fire(CellContentChanged, row, column);
        marker = 6;
        OldContents.clear();
        OldContentsRow = -1;
        OldContentsColumn = -1;
    });
}

void TVListBox::Event_CellLostFocus(Integer row, Integer column)
{
    float marker = 0;
    qs::guarded("TVListBox.CellLostFocus", marker, [&] {
        marker = 1;
        NowEditing = false;
        marker = 2;
        // If the closed cell is the typing cell itself, nothing is rewritten and the typing state
        // stays as it is.
        if (putTypingCellBack(row, column, true)) clearTyping();
    });
}

void TVListBox::Event_LostFocus()
{
    float marker = 0;
    qs::guarded("TVListBox.LostFocus", marker, [&] {
        marker = 1;
        // Passes false, so the text goes back without the comparison, and a change of case alone
        // is undone here too.
        if (inList(SelectedRow, SelectedColumn) && !isTypingCell(SelectedRow, SelectedColumn))
            putTypingCellBack(SelectedRow, SelectedColumn, false);
    });
}

void TVListBox::focusOutEvent(QFocusEvent* e)
{
    // Opening an editor moves the focus from the list into it: the list has
    // not lost the focus to another control then.
    QWidget* to = QApplication::focusWidget();
    const bool intoEditor = to && to != this && isAncestorOf(to);
    if (!intoEditor) Event_LostFocus();
    QTableWidget::focusOutEvent(e);
}

bool TVListBox::Event_CellTextPaint(QPainter& g, Integer row, Integer column, Integer x, Integer y)
{
    bool answer = false;
    float marker = 0;
    qs::guarded("TVListBox.CellTextPaint", marker, [&] {
        marker = 1;
        if (row > ListCount() - 1 || column > ColumnCount() - 1) {
            answer = false;
            return;
        }
        marker = 2;
        // The holder's text callback starts with a black pen and may pick another. Its true answer
        // tells paint() to leave the text out of the style's drawing.
        g.setPen(QColor(0, 0, 0));
        marker = 3;
        answer = CellPaintTheText ? CellPaintTheText(g, row, column, x, y) : false;
    });
    return answer;
}

// ---- geometry ----

void TVListBox::resizeEvent(QResizeEvent* e)
{
    QTableWidget::resizeEvent(e);
    // Star columns depend on the viewport's width, so they are worked out again at each resize.
    applyColumnWidths();
}

void TVListBox::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::FontChange) {
        // The cached height has to go first, or applyRowHeight would set the old font's height
        // again.
        measuredRowHeight_ = -1;
        applyRowHeight();
    }
    QTableWidget::changeEvent(e);
}
