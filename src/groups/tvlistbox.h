#pragma once
// The program's own editable list: a multi-column list with a current cell
// kept apart from the row selection, keyboard movement between editable
// columns, typing into a cell to start editing it, in-place editing that the
// holding window validates, clickable cells, and events of its own. The
// control knows nothing of what its rows mean: every decision about the data
// is the holder's, in its answers to the events.
//
// Qt's item-view signals arrive at other moments than this control's events
// (a click is reported on release, a double click never as a second press),
// so the control takes the mouse and key events over and raises its events
// in its own order: the mouse-down, then Qt's own press handling (the row
// selection), then the cell click, all inside the press.
#include <QLineEdit>
#include <QPointer>
#include <QTableWidget>
#include <functional>
#include <vector>
#include "platform/types.h"

class QPainter;

class TVListBox : public QTableWidget {
    Q_OBJECT
public:
    explicit TVListBox(QWidget* parent = nullptr);
    ~TVListBox() override;

    // Column type codes (ColumnType). Any other code is plain for the keyboard
    // and clickable for the cell click; 0 is what a new column has.
    static constexpr Integer kTypeDefault = 0;
    static constexpr Integer kTypePlain = 1;
    static constexpr Integer kTypeCheckBox = 2;
    static constexpr Integer kTypeEditable = 3;
    static constexpr Integer kTypeClickable = 12;

    // The text of a key as the handlers compare it: Tab "\t" (also Shift+Tab),
    // Return "\r", Enter "\x03", Backspace "\b", Space " ", else Qt's text.
    static QString keyText(const class QKeyEvent* e);

    // ---- properties, in declared order ----
    bool NowEditing = false;
    // The current cell, read as plain properties. Every change of it goes
    // through setSelectedCell, so the cell it leaves and the cell it moves to
    // are both drawn again: the holder may mark the current cell.
    const Integer& SelectedColumn = selectedColumn_;
    const Integer& SelectedRow = selectedRow_;
    QString OldContents;
    Integer MouseDownX = 0;
    Integer MouseDownY = 0;
    bool ForceToFirstNilRow = false;
    Integer OldContentsRow = 0;
    Integer OldContentsColumn = 0;
    bool TypingActive = false;
    Integer TypingRow = -1;
    Integer TypingColumn = -1;
    QString TypingOriginalStr;
    bool IgnoreBelowLastRow = false;
    bool NoOptionPasting = true;
    // Rows may be dragged to a new place: only the pointer over the drag strip
    // follows it (no window of the program lets rows be dragged).
    bool EnableDragReorder = false;

    void setSelectedCell(Integer row, Integer column);
    void setSelectedRow(Integer row) { setSelectedCell(row, selectedColumn_); }
    void setSelectedColumn(Integer column) { setSelectedCell(selectedRow_, column); }

    // ---- events; an empty one is not handled by the holder and counts as
    // the answer False ----
    std::function<bool(Integer row, Integer column)> MousePressed;
    std::function<bool(Integer row, Integer column)> ValidateCellData;
    std::function<bool(const QString& key)> KeyPressed;
    std::function<void(Integer row, Integer column)> CellDoubleClicked;
    std::function<void()> CellButtonPressed;  // declared; nothing raises it
    std::function<bool(Integer row, Integer column)> CheckboxClicked;
    std::function<bool(QPainter& g, Integer row, Integer column, Integer x, Integer y)> CellPaintTheText;
    std::function<void(Integer x, Integer y)> MouseMoved;
    std::function<void(Integer row, Integer column)> CellContentChanged;
    std::function<void(Integer row, Integer column)> CellWasSelected;
    std::function<bool(Integer row)> ListRowAdded;
    std::function<void(const QString& key)> KeyWithoutSelection;
    std::function<void(Integer column)> ClickedBelowLastRow;
    // The list's own drawing event, offered to the holder before a cell is
    // drawn: g's origin is the cell's top-left corner and size its extent.
    // True: the holder painted the background and the selection.
    std::function<bool(QPainter& g, const QSize& size, Integer row, Integer column)> CellBackgroundPaint;
    // The name assistive tools read for a cell, asked each time they ask; an
    // empty answer (or none) leaves them the cell's text.
    std::function<QString(Integer row, Integer column)> CellAccessibleName;

    // ---- the list-box members the control works with ----
    Integer ListCount() const { return rowCount(); }
    // The selected row, -1 when none. Setting a row that does not exist
    // selects nothing.
    Integer ListIndex() const;
    void setListIndex(Integer row);
    Integer LastIndex() const { return lastIndex_; }
    bool Selected(Integer row) const;
    void setSelected(Integer row, bool selected);
    void AddRow(const QStringList& texts);
    void RemoveRow(Integer row);
    void DeleteAllRows();
    Integer ScrollPosition() const;
    void setScrollPosition(Integer row);
    Integer ScrollPositionX() const;
    Integer ColumnCount() const { return columnCount(); }
    Integer ColumnType(Integer column) const;
    void setColumnType(Integer column, Integer code);
    Integer WidthActual(Integer column) const;
    // Column widths as a list of pixel counts and "*" (a share of what the
    // fixed columns leave); a width of 0 hides the column.
    void setColumnWidths(const QString& spec);
    void setHeading(Integer column, const QString& text);
    bool HasHeading() const { return hasHeading_; }
    void setHasHeading(bool on);
    // -1 lets the row height follow the font (ActualRowHeight).
    Integer DefaultRowHeight() const { return defaultRowHeight_; }
    void setDefaultRowHeight(Integer h);
    // Cells outside the list throw OutOfBoundsException.
    QString Cell(Integer row, Integer column) const;
    void setCell(Integer row, Integer column, const QString& text);
    QVariant CellTag(Integer row, Integer column) const;
    void setCellTag(Integer row, Integer column, const QVariant& tag);
    // Opens the in-place editor on a cell (of any column type).
    void EditCell(Integer row, Integer column);
    // The open in-place editor, or none.
    QLineEdit* ActiveCell() const { return activeEditor_.data(); }
    // Closes the open editor without storing its text.
    void CloseActiveCell();
    // Redraws one cell; (-1, -1) redraws every cell.
    void InvalidateCell(Integer row, Integer column);
    // Shows a cell to assistive tools as a check box in the given state, the
    // way item views show their check boxes. Outside a check-box column the
    // list neither draws that box nor toggles it: the holder does both.
    void setCellChecked(Integer row, Integer column, bool checked);
    // Whether the mouse-down being handled is a contextual click (the right
    // button here).
    bool IsContextualClick() const { return contextualClick_; }

    // ---- the list-box events the control takes over ----
    bool Event_KeyDown(const QString& key);
    bool Event_MouseDown(Integer x, Integer y);
    void Event_LostFocus();
    void Event_MouseMove(Integer x, Integer y);
    void Event_DoubleClick();
    bool Event_CellTextPaint(QPainter& g, Integer row, Integer column, Integer x, Integer y);
    void Event_CellLostFocus(Integer row, Integer column);
    bool Event_CellKeyDown(Integer row, Integer column, const QString& key);
    void Event_CellGotFocus(Integer row, Integer column);
    bool Event_CellClick(Integer row, Integer column);
    void Event_CellAction(Integer row, Integer column);

    // ---- methods ----
    void AddBlankRow();
    void SetInitialView();
    Integer RowOf(Integer y);
    Integer ColumnOf(Integer x);
    Integer HeaderHeight() const { return hasHeading_ ? 16 : 0; }
    Integer ActualRowHeight();
    bool ForceToNil(Integer& row, Integer& column);
    void ModifyCell(Integer row, Integer column, const QString& text);
    Integer FNEditableColumnCount();

    // A point of the viewport in the list's own coordinates (heading included).
    QPoint toListPoint(const QPoint& viewportPos) const;

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void commitData(QWidget* editor) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    friend class TVListDelegate;
    bool inList(Integer row, Integer column) const;
    bool isOldContentsCell(Integer row, Integer column) const;
    bool isTypingCell(Integer row, Integer column) const;
    bool qualifies(Integer column) const;
    Integer stepBack(Integer column) const;
    Integer stepForward(Integer column) const;
    void clearTyping();
    // The keyboard's form of putting the typing cell back.
    void leaveTypingCellFor(Integer row, Integer column);
    // The shared put-back step of the mouse and editor handlers: writes the
    // typing cell's earlier text back when it is not the given cell (and,
    // when asked, only when its text differs); true when it wrote.
    bool putTypingCellBack(Integer row, Integer column, bool onlyWhenDiffers);
    bool fire(const std::function<bool(Integer, Integer)>& ev, Integer row, Integer column);
    void fire(const std::function<void(Integer, Integer)>& ev, Integer row, Integer column);
    QTableWidgetItem* itemAt(Integer row, Integer column) const;
    void applyFlags(QTableWidgetItem* item, Integer column) const;
    void applyColumnWidths();
    void applyRowHeight();
    void editorGotFocus(QWidget* editor);
    void handlePress(QMouseEvent* e);
    bool sameCell(Integer r1, Integer c1, Integer r2, Integer c2) const { return r1 == r2 && c1 == c2; }

    // Draws a cell of the list again; nothing for a cell outside it.
    void redrawCell(Integer row, Integer column);
    // Scrolls the selected row into view.
    void showSelectedRow();

    Integer selectedColumn_ = -1;
    Integer selectedRow_ = -1;
    std::vector<Integer> columnTypes_;
    QStringList widthSpec_;
    bool hasHeading_ = true;
    Integer defaultRowHeight_ = -1;
    Integer measuredRowHeight_ = -1;  // ActualRowHeight's measure of the font, -1 until taken
    Integer lastIndex_ = -1;
    bool contextualClick_ = false;
    bool pressConsumed_ = false;      // the mouse-down answered True: Qt never saw the press
    bool cellClickConsumed_ = false;  // the cell click answered True: Qt does not act on the cell
    QPointer<QLineEdit> activeEditor_;
    Integer editorRow_ = -1;
    Integer editorColumn_ = -1;
    bool editorFocusDone_ = false;
    class TVListDelegate* delegate_ = nullptr;
};
