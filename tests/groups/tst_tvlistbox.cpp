// The editable list control on a small holder window: row and column
// arithmetic, the keyboard cases, the mouse and the order of its events, and
// in-place editing with the typing state.
#include <QtTest>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include "groups/tvlistbox.h"
#include "library/globals.h"
#include "platform/cursor.h"
#include "platform/keys.h"
#include "shell/keymap.h"
#include "messages/errorhandler.h"
#include "support/testsupport.h"
#include <QPainter>

using namespace Globals;

namespace {

// Row first, then column. The same "r,c" form ends most log entries and, with a "t" in front,
// makes up the cell texts, so "t2,3" read back from a cell shows that it still holds what the
// constructor put there.
QString cellName(Integer r, Integer c) { return QStringLiteral("%1,%2").arg(r).arg(c); }

// A window holding one list; it records every event the list raises and
// answers with what the test set.
struct Holder : QWidget {
    // Created with the holder as its Qt parent, yet deleted by hand in the destructor and not left
    // to QWidget's own clean-up.
    TVListBox* list = nullptr;
    QLineEdit* other = nullptr;   // somewhere else for the focus to go
    // Entries stand in the order the events came. Most tests compare the whole list, so an extra
    // or repeated event fails them just as a missing one does.
    QStringList log;
    // The answers are read when an event arrives, not when the handler is set, so a test can
    // change them between two events. The default here lets each edit through.
    bool validateAnswer = true;
    // With true the press counts as consumed: Qt does not get it, and neither the cell event nor
    // the change of row follows.
    bool pressedAnswer = false;
    bool keyAnswer = false;
    // With true the holder has dealt with the click and the check mark stays as it was; with false
    // the box toggles.
    bool checkboxAnswer = false;
    bool handleValidate = true;

    // types: one code per column; widths as setColumnWidths takes them.
    Holder(const QList<Integer>& types, const QString& widths, int rows, bool heading = true)
    {
        resize(400, 300);
        list = new TVListBox(this);
        list->setGeometry(10, 10, 300, 200);
        list->setColumnCount(int(types.size()));
        list->setHasHeading(heading);
        // A fixed height keeps the row arithmetic free of the platform's font. The y values in the
        // row tests are worked out from these 20 pixels.
        list->setDefaultRowHeight(20);
        for (int c = 0; c < types.size(); ++c) list->setColumnType(c, types[c]);
        list->setColumnWidths(widths);
        for (int r = 0; r < rows; ++r) {
            QStringList texts;
            // Each cell's text names its own position: row 1, column 3 holds "t1,3". A text that
            // was moved, restored or left alone can therefore be told from its neighbours'.
            for (int c = 0; c < types.size(); ++c) texts << QStringLiteral("t%1").arg(cellName(r, c));
            list->AddRow(texts);
        }
        other = new QLineEdit(this);
        other->setGeometry(10, 250, 100, 22);
        // The handlers are set after the rows have been added, so nothing raised while the list is
        // being filled can get into the log.
        list->MousePressed = [this](Integer r, Integer c) { log << "MousePressed " + cellName(r, c); return pressedAnswer; };
        list->ValidateCellData = [this](Integer r, Integer c) {
            log << "ValidateCellData " + cellName(r, c);
            return validateAnswer;
        };
        list->KeyPressed = [this](const QString& k) { log << "KeyPressed " + k; return keyAnswer; };
        list->CellDoubleClicked = [this](Integer r, Integer c) { log << "CellDoubleClicked " + cellName(r, c); };
        list->CheckboxClicked = [this](Integer r, Integer c) { log << "CheckboxClicked " + cellName(r, c); return checkboxAnswer; };
        list->CellContentChanged = [this](Integer r, Integer c) { log << "CellContentChanged " + cellName(r, c); };
        list->CellWasSelected = [this](Integer r, Integer c) { log << "CellWasSelected " + cellName(r, c); };
        list->KeyWithoutSelection = [this](const QString& k) { log << "KeyWithoutSelection " + k; };
        list->ClickedBelowLastRow = [this](Integer c) { log << QStringLiteral("ClickedBelowLastRow %1").arg(c); };
    }

    // The list goes first: its editor's last commit must not reach a holder
    // that is half destroyed.
    ~Holder() override { delete list; }

    // A QVERIFY that fails in here returns from this helper only. The failure is recorded, but the
    // calling test runs on with its next line.
    void showActive()
    {
        show();
        activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(this));
        // The window has to be active before this call, as a widget in an inactive window does not
        // get the keyboard focus. The tests that send keys to the list through press() depend on
        // it.
        list->setFocus();
        QTRY_VERIFY(list->hasFocus());
    }
    // The point is in viewport coordinates, which start below the heading. That suits events sent
    // to vp(); the list's own mouse fields count from the list's corner, so tests that compare
    // them go through toListPoint first.
    QPoint centre(int r, int c) const { return list->visualRect(list->model()->index(r, c)).center(); }
    QWidget* vp() const { return list->viewport(); }
    // A double click as the platform delivers it: a click, then the second
    // press as a double-click event, then its release.
    void doubleClick(int r, int c)
    {
        QTest::mouseClick(vp(), Qt::LeftButton, {}, centre(r, c));
        QTest::mouseDClick(vp(), Qt::LeftButton, {}, centre(r, c));
        QTest::mouseRelease(vp(), Qt::LeftButton, {}, centre(r, c));
    }
};

// The Groups grid's column plan: a hidden tag column, a plain name, six
// clickable columns.
const QList<Integer> kGridTypes = {0, 0, 12, 12, 12, 12, 12, 12};
// Positions match kGridTypes: column 0 has width 0, column 1 takes the "*", and columns 2 to 7 are
// 25 wide each. The keyboard tests rely on 2 being the first and 7 the last column the arrows stop
// at.
const QString kGridWidths = QStringLiteral("0,*,25,25,25,25,25,25");
// Two editable text columns between plain ones.
const QList<Integer> kTextTypes = {1, 3, 1, 3};
// The editable columns are 1 and 3. The widths add up to 200, which fits the 300 wide list, so a
// click on the centre of a cell lands without scrolling sideways.
const QString kTextWidths = QStringLiteral("40,60,40,60");

// This is press and release together, so the key is up again on return. Tests that need the key
// still down use holdKey, or QTest::keyPress on the list.
void press(QWidget* w, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(w, k, m); }

// Holds a key down (as the key tracker sees it) without typing into the list.
QWidget& keySink()
{
    // A widget of its own takes the key events, so the list is sent none. A test can then call
    // Event_KeyDown itself while the key counts as held, and see that one call's result alone.
    static QWidget w;
    return w;
}
// Pair this with releaseKey: the key goes on counting as held, and the list's handler goes by held
// keys for the arrows, Home and End.
void holdKey(Qt::Key k) { QTest::keyPress(&keySink(), k); }
void releaseKey(Qt::Key k) { QTest::keyRelease(&keySink(), k); }

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data fills the table for its
// namesake. Some tests send real Qt events, others call the Event_ methods directly to check the
// returned answer. For the arrows, Home and End those calls pass an empty text and the key comes
// from the held state; Space, Return and letters are told by the text passed.
class TstTVListBox : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Installed once for the run, ahead of the first test, because holdKey has an effect on
        // the list only through this tracker.
        qs::keys::installTracker();
    }
    // Qt Test calls this before each table row too, not just once per test, so a row cannot lean
    // on what the row before it left behind.
    void init()
    {
        qs::test::resetModel();
        // The keyIsDown test overwrites an entry of gKeyMap. Building the map again here keeps
        // that change from reaching the tests that follow.
        qs::shell::buildKeyMap();
        // A test that fails between holdKey and releaseKey returns with the key still down;
        // without this the next test would have its keys taken for that one.
        qs::keys::releaseAll();
    }

    // ---- model and methods ----

    void rowOf_data()
    {
        QTest::addColumn<bool>("heading");
        QTest::addColumn<int>("scroll");
        QTest::addColumn<int>("y");
        QTest::addColumn<Integer>("row");
        QTest::newRow("inside the heading") << true << 0 << 15 << Integer(-1);
        QTest::newRow("first row under the heading") << true << 0 << 16 << Integer(0);
        // 16 is the heading and 50 the way into the rows: 50 / 20 is 2.5, which is cut down to row
        // 2. The row below adds a scroll position of 3 and so expects 3 + 2 = 5.
        QTest::newRow("2.5 rows down") << true << 0 << 16 + 50 << Integer(2);
        QTest::newRow("scrolled: s + 2") << true << 3 << 16 + 50 << Integer(5);
        // 600 pixels under the heading would be row 30, but 30 rows end at row 29. The answer is
        // -1, not the last row.
        QTest::newRow("below the last row") << true << 0 << 16 + 20 * 30 << Integer(-1);
        QTest::newRow("no heading: top is row 0") << false << 0 << 0 << Integer(0);
        QTest::newRow("no heading: 2.5 rows") << false << 0 << 50 << Integer(2);
        QTest::newRow("negative y") << false << 0 << -5 << Integer(-1);
    }
    void rowOf()
    {
        QFETCH(bool, heading);
        QFETCH(int, scroll);
        QFETCH(int, y);
        QFETCH(Integer, row);
        Holder h({3, 3}, "100,100", 30, heading);
        h.show();
        // Without a heading the height is 0, not a hidden 16, and that is why y = 0 is already row
        // 0 in those cases.
        QCOMPARE(h.list->HeaderHeight(), heading ? Integer(16) : Integer(0));
        h.list->setScrollPosition(scroll);
        QCOMPARE(h.list->ScrollPosition(), Integer(scroll));
        QCOMPARE(h.list->RowOf(y), row);
        if (row >= 0) {
            // The arithmetic hits the row Qt draws there.
            const int vy = y - int(h.list->HeaderHeight());
            // rowAt counts from the top of the viewport while RowOf counts from the top of the
            // list, so the heading is taken off first: y = 66 becomes 50 for Qt.
            QCOMPARE(Integer(h.list->rowAt(vy)), row);
        }
    }

    void rowOfAtTheEndOfTheList()
    {
        // Scrolled to the end, Qt lines the last row up with the bottom edge.
        Holder h({3, 3}, "100,100", 30);
        h.show();
        h.list->scrollToBottom();
        // Steps of 7 are smaller than the 20 pixel rows, so each full row is probed at two or more
        // heights. At the end of the list the top row may be cut off, and a plain scroll position
        // plus y / 20 would then be wrong near the row borders.
        for (int vy = 0; vy < h.list->viewport()->height(); vy += 7)
            QCOMPARE(h.list->RowOf(vy + 16), Integer(h.list->rowAt(vy)));
        // Height + 15 is the 16 of the heading plus the last pixel of the viewport, height - 1.
        // That pixel has to belong to the last of the 30 rows.
        QCOMPARE(h.list->RowOf(h.list->viewport()->height() + 15), Integer(29));
    }

    void headingAndRowHeight()
    {
        Holder h({3}, "100", 3);
        QFont big = h.list->font();
        big.setPointSize(30);
        h.list->setFont(big);
        // The large font changes neither height while the row height is fixed: the heading stays
        // at 16 and the rows at 20.
        QCOMPARE(h.list->HeaderHeight(), Integer(16));
        QCOMPARE(h.list->ActualRowHeight(), Integer(20));
        // Without a fixed height the rows follow the font, and RowOf with them.
        h.list->setDefaultRowHeight(-1);
        const Integer measured = h.list->ActualRowHeight();
        QVERIFY(measured > 30);
        QCOMPARE(Integer(h.list->rowHeight(0)), measured);
        // Row 1 starts at 16 + measured, so one pixel further is inside it. With the old 20 pixel
        // rows the same y would give a higher row.
        QCOMPARE(h.list->RowOf(16 + measured + 1), Integer(1));
    }

    void columnOf_data()
    {
        // The widths are 0, 100 and 25. Column 0 covers no pixel, column 1 covers x 0 to 99,
        // column 2 covers 100 to 124, and 125 is past the end.
        QTest::addColumn<int>("x");
        QTest::addColumn<Integer>("column");
        QTest::newRow("left edge") << 0 << Integer(1);
        QTest::newRow("last pixel of column 1") << 99 << Integer(1);
        QTest::newRow("right edge belongs to the next") << 100 << Integer(2);
        QTest::newRow("past the last column") << 125 << Integer(-1);
        // Left of the list the first visible column answers, here 1. This differs from RowOf,
        // where a negative y gives -1.
        QTest::newRow("negative x") << -4 << Integer(1);
    }
    void columnOf()
    {
        QFETCH(int, x);
        QFETCH(Integer, column);
        Holder h({1, 1, 1}, "0,100,25", 2);
        QCOMPARE(h.list->ColumnOf(x), column);
    }

    void editableColumnCount_data()
    {
        QTest::addColumn<QList<Integer>>("types");
        QTest::addColumn<QString>("widths");
        QTest::addColumn<Integer>("count");
        QTest::newRow("the groups grid") << kGridTypes << kGridWidths << Integer(6);
        // Column 0 is clickable but has width 0 and drops out; the text column and the second
        // clickable one remain, which makes 2.
        QTest::newRow("hidden clickable not counted") << QList<Integer>{12, 3, 12} << "0,50,50" << Integer(2);
        // Type 0 does not count here although a click on such a column raises the same events as
        // on type 12, as clickEvents shows. The two rules are separate.
        QTest::newRow("plain and check box not counted") << QList<Integer>{1, 2, 0} << "50,50,50" << Integer(0);
    }
    void editableColumnCount()
    {
        QFETCH(QList<Integer>, types);
        QFETCH(QString, widths);
        QFETCH(Integer, count);
        Holder h(types, widths, 1);
        QCOMPARE(h.list->FNEditableColumnCount(), count);
    }

    void modifyCell_data()
    {
        // "handled" says whether a ValidateCellData handler is set at all, "accept" what it
        // answers, and "oldContentsCell" whether the cell being written is the one OldContents
        // belongs to.
        QTest::addColumn<bool>("handled");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<bool>("oldContentsCell");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("events");
        QTest::newRow("accepted") << true << true << true << "new" << QStringList{"ValidateCellData 1,1", "CellContentChanged 1,1"};
        QTest::newRow("refused, OldContents cell") << true << false << true << "old" << QStringList{"ValidateCellData 1,1"};
        // The old text goes back only into the cell it was taken from. Elsewhere the refused text
        // stays, and CellContentChanged is not raised for it.
        QTest::newRow("refused, other cell") << true << false << false << "new" << QStringList{"ValidateCellData 1,1"};
        // "accept" is true here on purpose: it is the missing handler that makes the result a
        // refusal, not an answer of false. The old text comes back and nothing is logged.
        QTest::newRow("no handler counts as refused") << false << true << true << "old" << QStringList{};
    }
    void modifyCell()
    {
        QFETCH(bool, handled);
        QFETCH(bool, accept);
        QFETCH(bool, oldContentsCell);
        QFETCH(QString, text);
        QFETCH(QStringList, events);
        Holder h(kTextTypes, kTextWidths, 3);
        if (!handled) h.list->ValidateCellData = nullptr;
        h.validateAnswer = accept;
        // The cell itself holds "t1,1" at the start. Finding "old" in it afterwards shows that the
        // text came from OldContents and not from what the cell held before the call.
        h.list->OldContents = "old";
        h.list->OldContentsRow = oldContentsCell ? 1 : 2;
        h.list->OldContentsColumn = 1;
        h.list->ModifyCell(1, 1, "new");
        QCOMPARE(h.list->Cell(1, 1), text);
        QCOMPARE(h.log, events);
    }

    void modifyCellOutsideTheList()
    {
        Holder h(kTextTypes, kTextWidths, 3);
        // With 3 rows and 4 columns, row 3 and column 4 are the first ones outside. Both calls
        // pass without an event and without a reported failure.
        h.list->ModifyCell(3, 1, "x");
        h.list->ModifyCell(0, 4, "x");
        QVERIFY(h.log.isEmpty());
        QVERIFY(qs::reportedFailures().empty());
    }

    void addBlankRow()
    {
        Holder h(kTextTypes, kTextWidths, 2);
        h.list->AddBlankRow();
        QCOMPARE(h.list->ListCount(), Integer(3));
        for (int c = 0; c < 4; ++c) QCOMPARE(h.list->Cell(2, c), QString());
        QVERIFY(!h.list->CellTag(2, 0).isValid());
        QStringList added;
        // Answering true keeps the row out of the list: the handler is told of row 3, yet the
        // count is still 3 afterwards, where the first call without a handler took it from 2 to 3.
        h.list->ListRowAdded = [&](Integer r) { added << QString::number(r); return true; };
        h.list->AddBlankRow();
        QCOMPARE(h.list->ListCount(), Integer(3));
        QCOMPARE(added, QStringList{"3"});
    }

    void setInitialView()
    {
        // Forty rows leave room to scroll to 10, so the return to 0 below is a real move.
        Holder h(kGridTypes, kGridWidths, 40);
        h.show();
        h.list->setScrollPosition(10);
        h.list->NowEditing = true;
        h.list->SetInitialView();
        QCOMPARE(h.list->ListIndex(), Integer(0));
        QCOMPARE(h.list->ScrollPosition(), Integer(0));
        QCOMPARE(h.list->SelectedRow, Integer(0));
        // Column 2 is the first clickable column; the hidden column 0 and the plain column 1 are
        // passed over.
        QCOMPARE(h.list->SelectedColumn, Integer(2));
        QVERIFY(!h.list->NowEditing);
        // The cell becomes the current one silently: SetInitialView raises no CellWasSelected,
        // unlike the Home key, which ends on the same cell.
        QVERIFY(h.log.isEmpty());
    }

    // ---- keyboard ----

    void keyIsDown()
    {
        QVERIFY(!QS5::KeyIsDown(24));
        QVERIFY(!QS5::KeyIsDown(-1));
        // An entry of -1 means that KeyIsDown answers false for this index, whatever key is held
        // at the time.
        gKeyMap(10) = -1;
        holdKey( Qt::Key_Left);
        QVERIFY(!QS5::KeyIsDown(10));
        releaseKey( Qt::Key_Left);
    }

    void arrows_data()
    {
        QTest::addColumn<Integer>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<Integer>("to");
        // With no current cell, Left enters from the right end at 7 and Right from the left end at
        // 2. The wrapping rows below give the same targets, 2 to 7 and 7 to 2.
        QTest::newRow("Left without a current cell") << Integer(-1) << int(Qt::Key_Left) << Integer(7);
        QTest::newRow("Right without a current cell") << Integer(-1) << int(Qt::Key_Right) << Integer(2);
        QTest::newRow("Left wraps from the first tick") << Integer(2) << int(Qt::Key_Left) << Integer(7);
        QTest::newRow("Right wraps from the last tick") << Integer(7) << int(Qt::Key_Right) << Integer(2);
        QTest::newRow("Right from column 0 skips column 1") << Integer(0) << int(Qt::Key_Right) << Integer(2);
        QTest::newRow("Left steps one back") << Integer(5) << int(Qt::Key_Left) << Integer(4);
    }
    void arrows()
    {
        QFETCH(Integer, from);
        QFETCH(int, key);
        QFETCH(Integer, to);
        Holder h(kGridTypes, kGridWidths, 3);
        h.showActive();
        h.list->setListIndex(1);
        // The test sets the list index and the column but not SelectedRow. The key handler has to
        // leave SelectedRow at the same row as the index.
        h.list->setSelectedColumn(from);
        press(h.list, Qt::Key(key));
        QCOMPARE(h.list->SelectedRow, Integer(1));
        QCOMPARE(h.list->SelectedColumn, to);
        QCOMPARE(h.log, QStringList{"CellWasSelected 1," + QString::number(to)});
        QCOMPARE(h.list->ListIndex(), Integer(1));  // the arrows move columns, not rows
    }

    void arrowsGoByTheKeyHeld()
    {
        // A key that arrives while Left is held is handled as Left.
        Holder h(kGridTypes, kGridWidths, 3);
        h.showActive();
        h.list->setListIndex(0);
        h.list->setSelectedColumn(4);
        // A press without a release, so Left still counts as held when Space arrives. The column
        // goes from 4 to 3 on this press and to 2 on the Space.
        QTest::keyPress(h.list, Qt::Key_Left);
        QCOMPARE(h.list->SelectedColumn, Integer(3));
        QTest::keyClick(h.list, Qt::Key_Space);
        QCOMPARE(h.list->SelectedColumn, Integer(2));
        QTest::keyRelease(h.list, Qt::Key_Left);
        // Space on a clickable column would ask ValidateCellData. No such entry appears, so the
        // second key really took the arrow's path.
        QCOMPARE(h.log, (QStringList{"CellWasSelected 0,3", "CellWasSelected 0,2"}));
    }

    void arrowsWithOneEditableColumn()
    {
        // Column 1 is the one editable column, so Right has no other column to go to. The handler
        // answers false and leaves the selection alone, but still ends the typing state.
        Holder h({1, 3, 1}, "50,50,50", 3);
        h.showActive();
        h.list->setListIndex(2);
        h.list->setSelectedColumn(1);
        // A typing edit on another cell ends, and its earlier text comes back.
        h.list->TypingActive = true;
        h.list->TypingRow = 0;
        h.list->TypingColumn = 1;
        h.list->TypingOriginalStr = "before";
        holdKey( Qt::Key_Right);
        QVERIFY(!h.list->Event_KeyDown(QString()));
        releaseKey( Qt::Key_Right);
        QCOMPARE(h.list->SelectedRow, Integer(2));
        QCOMPARE(h.list->SelectedColumn, Integer(1));
        QVERIFY(!h.list->TypingActive);
        // The cell held "t0,1" until now, so "before" can only have come from TypingOriginalStr.
        QCOMPARE(h.list->Cell(0, 1), QString("before"));
        QVERIFY(h.log.isEmpty());
    }

    void tabWithOneTextColumn_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<Integer>("to");
        QTest::newRow("Tab goes one row down") << 1 << false << Integer(2);
        // At either end of the list the row stays, but the editor still opens there and both
        // events are still raised, just as after a real move.
        QTest::newRow("Tab on the last row stays") << 3 << false << Integer(3);
        QTest::newRow("Shift+Tab goes one row up") << 2 << true << Integer(1);
        QTest::newRow("Shift+Tab on the first row stays") << 0 << true << Integer(0);
    }
    void tabWithOneTextColumn()
    {
        QFETCH(int, row);
        QFETCH(bool, shift);
        QFETCH(Integer, to);
        // One text column decides that Tab walks down the rows. The clickable column 2 beside it
        // does not make Tab go sideways.
        Holder h({1, 3, 12}, "50,80,25", 4);
        h.showActive();
        h.list->setListIndex(row);
        h.list->setSelectedColumn(1);
        // Qt delivers Shift+Tab as a key of its own, Key_Backtab, so sending Key_Tab with the
        // shift modifier would not be what a keyboard sends.
        if (shift) press(h.list, Qt::Key_Backtab, Qt::ShiftModifier);
        else press(h.list, Qt::Key_Tab);
        QCOMPARE(h.list->SelectedRow, to);
        QCOMPARE(h.list->ListIndex(), to);
        QVERIFY(h.list->ActiveCell());
        QVERIFY(h.list->NowEditing);
        QCOMPARE(h.list->OldContentsRow, to);
        QCOMPARE(h.list->OldContents, h.list->Cell(to, 1));
        QCOMPARE(h.list->ActiveCell()->text(), h.list->Cell(to, 1));
        // The editor's got-focus step, then the key handler's own event.
        const QString cell = cellName(to, 1);
        QCOMPARE(h.log, (QStringList{"CellWasSelected " + cell, "CellWasSelected " + cell}));
    }

    void tabWithSeveralTextColumns_data()
    {
        QTest::addColumn<Integer>("from");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<bool>("oldContentsCell");
        QTest::addColumn<Integer>("to");
        QTest::newRow("Tab to the next text column") << Integer(1) << false << true << true << Integer(3);
        // The text columns are 1 and 3. From 3, Tab comes round to 1 in the same row; column 2
        // lies between them and is skipped both ways.
        QTest::newRow("Tab wraps round") << Integer(3) << false << true << false << Integer(1);
        QTest::newRow("Shift+Tab goes back") << Integer(3) << true << true << false << Integer(1);
        // A refusal holds the selection back only on the cell OldContents belongs to. The next row
        // refuses as well, but on another cell, and there the selection moves on.
        QTest::newRow("refused OldContents cell stays") << Integer(1) << false << false << true << Integer(1);
        QTest::newRow("refused other cell moves") << Integer(1) << false << false << false << Integer(3);
    }
    void tabWithSeveralTextColumns()
    {
        QFETCH(Integer, from);
        QFETCH(bool, shift);
        QFETCH(bool, accept);
        QFETCH(bool, oldContentsCell);
        QFETCH(Integer, to);
        Holder h(kTextTypes, kTextWidths, 3);
        h.showActive();
        h.validateAnswer = accept;
        h.list->setListIndex(1);
        h.list->setSelectedColumn(from);
        h.list->OldContentsRow = oldContentsCell ? 1 : 0;
        h.list->OldContentsColumn = from;
        h.list->OldContents = "saved";
        // The cell now differs from OldContents, as it would after an edit. Whichever of "saved"
        // and "typed" is found later tells whether the old text was put back.
        h.list->setCell(1, from, "typed");
        if (shift) press(h.list, Qt::Key_Backtab, Qt::ShiftModifier);
        else press(h.list, Qt::Key_Tab);
        QCOMPARE(h.list->SelectedColumn, to);
        // With several text columns Tab only selects the next cell. Opening its editor at once is
        // what happens with a single text column.
        QVERIFY(!h.list->ActiveCell());
        QCOMPARE(h.list->Cell(1, from), QString(!accept && oldContentsCell ? "saved" : "typed"));
        // The cell being left is validated first; the event for the new cell follows only if the
        // selection did move.
        QStringList expected{"ValidateCellData 1," + QString::number(from)};
        if (to != from) expected << "CellWasSelected 1," + QString::number(to);
        QCOMPARE(h.log, expected);
        QVERIFY(h.list->hasFocus());  // Tab never leaves a list that has rows
    }

    void tabLeavesAnEmptyList()
    {
        Holder h(kGridTypes, kGridWidths, 0);
        h.showActive();
        press(h.list, Qt::Key_Tab);
        // With no rows the Tab is given up to Qt's focus chain, so the user is not caught in an
        // empty list.
        QVERIFY(!h.list->hasFocus());
        QVERIFY(qs::reportedFailures().empty());
    }

    // A Tab the list declines with nowhere else for the focus to go is
    // handled once, not offered to the list's key handler a second time.
    void declinedTabIsHandledOnce()
    {
        Holder h({0, 1, 1}, QStringLiteral("0,*,40"), 3); // no column to move to
        // With the line edit hidden there is no other control for the focus to move to, so the
        // declined Tab comes back to the list itself.
        h.other->hide();
        h.showActive();
        h.validateAnswer = false;
        h.list->setListIndex(1);
        h.list->setSelectedColumn(2);
        h.log.clear();
        press(h.list, Qt::Key_Tab);
        // Only this one event is counted, not the whole log compared, since the point is how often
        // the key was handled.
        QCOMPARE(h.log.count(QStringLiteral("ValidateCellData 1,2")), 1);
    }

    void space_data()
    {
        QTest::addColumn<Integer>("column");
        QTest::addColumn<bool>("selectRow");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<bool>("keyAnswer");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QStringList>("events");
        // The entry ends in two spaces: one separates the event's name from its argument, the
        // other is the key itself.
        QTest::newRow("no current cell") << Integer(-1) << true << true << false << true << QStringList{"KeyWithoutSelection  "};
        QTest::newRow("no selected row") << Integer(3) << false << true << false << true << QStringList{"KeyWithoutSelection  "};
        // Once the cell is accepted, the KeyPressed handler's answer becomes the result of
        // Event_KeyDown. This row and the next differ in that answer alone.
        QTest::newRow("clickable, accepted: KeyPressed answers")
            << Integer(3) << true << true << true << true << QStringList{"ValidateCellData 1,3", "KeyPressed  "};
        QTest::newRow("clickable, accepted, KeyPressed False")
            << Integer(3) << true << true << false << false << QStringList{"ValidateCellData 1,3", "KeyPressed  "};
        // A refusal stops the key before KeyPressed, and so the true set for keyAnswer never shows
        // in the result.
        QTest::newRow("clickable, refused") << Integer(3) << true << false << true << false << QStringList{"ValidateCellData 1,3"};
        QTest::newRow("plain column") << Integer(1) << true << true << true << false << QStringList{};
    }
    void space()
    {
        QFETCH(Integer, column);
        QFETCH(bool, selectRow);
        QFETCH(bool, accept);
        QFETCH(bool, keyAnswer);
        QFETCH(bool, answer);
        QFETCH(QStringList, events);
        Holder h(kGridTypes, kGridWidths, 3);
        h.show();
        h.validateAnswer = accept;
        h.keyAnswer = keyAnswer;
        if (selectRow) h.list->setListIndex(1);
        h.list->setSelectedColumn(column);
        h.list->TypingActive = true;
        QCOMPARE(h.list->Event_KeyDown(" "), answer);
        QCOMPARE(h.log, events);
        // A space on a current cell ends typing, even in a plain column where nothing else
        // happens. The two cases without a current cell are not checked for this.
        if (column != -1 && selectRow) QVERIFY(!h.list->TypingActive);
    }

    void returnAndEnter_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Integer>("column");
        QTest::addColumn<bool>("editor");
        QTest::addColumn<Integer>("selectedRow");
        QTest::newRow("Return on a text cell opens it") << int(Qt::Key_Return) << Integer(1) << true << Integer(1);
        QTest::newRow("Enter on a text cell opens it") << int(Qt::Key_Enter) << Integer(1) << true << Integer(1);
        // Return on a cell that can be neither opened nor clicked gives up the current row, and
        // SelectedRow becomes -1. The clickable cell in the next row keeps its row, though it
        // opens no editor either.
        QTest::newRow("Return on a plain cell drops the row") << int(Qt::Key_Return) << Integer(0) << false << Integer(-1);
        QTest::newRow("Enter on a clickable cell") << int(Qt::Key_Enter) << Integer(2) << false << Integer(1);
    }
    void returnAndEnter()
    {
        QFETCH(int, key);
        QFETCH(Integer, column);
        QFETCH(bool, editor);
        QFETCH(Integer, selectedRow);
        Holder h({1, 3, 12}, "50,80,25", 3);
        h.showActive();
        h.list->setListIndex(1);
        h.list->setSelectedColumn(column);
        press(h.list, Qt::Key(key));
        QCOMPARE(bool(h.list->ActiveCell()), editor);
        QCOMPARE(h.list->SelectedRow, selectedRow);
        if (editor) {
            QCOMPARE(h.list->OldContentsRow, Integer(1));
            QCOMPARE(h.list->OldContents, QString("t1,1"));
            QCOMPARE(h.log, QStringList{"CellWasSelected 1,1"});
        }
    }

    void returnWithoutCurrentCell()
    {
        Holder h({1, 3, 12}, "50,80,25", 3);
        // No row or column has been selected, so both texts go to KeyWithoutSelection. The answer
        // is true even though that handler returns nothing.
        QVERIFY(h.list->Event_KeyDown("\r"));
        QVERIFY(h.list->Event_KeyDown(QString(QChar(3))));
        QCOMPARE(h.log, (QStringList{"KeyWithoutSelection \r", "KeyWithoutSelection " + QString(QChar(3))}));
    }

    void homeAndEnd_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("key");
        QTest::addColumn<Integer>("row");
        QTest::addColumn<bool>("answer");
        QTest::newRow("Home") << 10 << int(Qt::Key_Home) << Integer(0) << true;
        QTest::newRow("End: the last row") << 10 << int(Qt::Key_End) << Integer(9) << true;
        QTest::newRow("End on one row keeps it") << 1 << int(Qt::Key_End) << Integer(0) << true;
        // An empty list has no row to go to, so the answer is false and no event is raised. The
        // selected column still becomes 2.
        QTest::newRow("End on an empty list") << 0 << int(Qt::Key_End) << Integer(-1) << false;
        QTest::newRow("Home on an empty list") << 0 << int(Qt::Key_Home) << Integer(-1) << false;
    }
    void homeAndEnd()
    {
        QFETCH(int, rows);
        QFETCH(int, key);
        QFETCH(Integer, row);
        QFETCH(bool, answer);
        Holder h(kGridTypes, kGridWidths, rows);
        h.show();
        // The start is the last row, so End finds itself there already. The event is expected all
        // the same: it follows the key, not a change of row.
        if (rows > 0) h.list->setListIndex(rows - 1);
        // Column 5 differs from the column expected afterwards, which makes the jump to column 2
        // visible.
        h.list->setSelectedColumn(5);
        holdKey( Qt::Key(key));
        QCOMPARE(h.list->Event_KeyDown(QString()), answer);
        releaseKey( Qt::Key(key));
        QCOMPARE(h.list->ListIndex(), row);
        QCOMPARE(h.list->SelectedRow, row);
        QCOMPARE(h.list->SelectedColumn, Integer(2));
        QCOMPARE(h.log, row >= 0 ? QStringList{"CellWasSelected " + cellName(row, 2)} : QStringList{});
    }

    // Home and End bring their row into view, also when it was selected
    // already and the list had been scrolled away from it.
    void homeAndEndShowTheirRow_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("scrolledToEnd");
        QTest::newRow("Home on the selected first row") << int(Qt::Key_Home) << 0 << true;
        QTest::newRow("End on the selected last row") << int(Qt::Key_End) << 39 << false;
    }
    void homeAndEndShowTheirRow()
    {
        QFETCH(int, key);
        QFETCH(int, row);
        QFETCH(bool, scrolledToEnd);
        Holder h(kGridTypes, kGridWidths, 40);
        h.show();
        h.list->setListIndex(row);
        QScrollBar* bar = h.list->verticalScrollBar();
        // The bar is moved after the row has been selected, since selecting may scroll too. Home
        // is tried from the far end of the list, End from the top.
        bar->setValue(scrolledToEnd ? bar->maximum() : 0);
        // The whole cell has to lie inside the viewport; a row showing only in part does not
        // count. Column 1 is used because column 0 has no width.
        const auto shown = [&] { return h.vp()->rect().contains(h.list->visualRect(h.list->model()->index(row, 1))); };
        // This guards the test itself. Were the row in view already, the last check would pass
        // without the key doing anything.
        QVERIFY(!shown());
        holdKey(Qt::Key(key));
        QVERIFY(h.list->Event_KeyDown(QString()));
        releaseKey(Qt::Key(key));
        QCOMPARE(h.list->ListIndex(), Integer(row));
        QVERIFY(shown());
    }

    void typingOpensTheEditor_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        // The first character replaces the cell's text, it is not added to it: "t2,3" becomes "k".
        // Backspace opens the editor empty.
        QTest::newRow("a letter") << int(Qt::Key_K) << "k";
        QTest::newRow("Backspace") << int(Qt::Key_Backspace) << "";
    }
    void typingOpensTheEditor()
    {
        QFETCH(int, key);
        QFETCH(QString, text);
        Holder h(kTextTypes, kTextWidths, 3);
        h.showActive();
        h.list->setListIndex(2);
        h.list->setSelectedRow(2);
        h.list->setSelectedColumn(3);
        press(h.list, Qt::Key(key));
        QLineEdit* ed = h.list->ActiveCell();
        QVERIFY(ed);
        QCOMPARE(ed->text(), text);
        QCOMPARE(ed->cursorPosition(), text.size());
        // With the text selected, the next key would overwrite the first character. The caret has
        // to stand after it with nothing selected.
        QVERIFY(!ed->hasSelectedText());
        QVERIFY(h.list->NowEditing);
        QVERIFY(h.list->TypingActive);
        QCOMPARE(h.list->TypingOriginalStr, QString("t2,3"));
        QCOMPARE(h.list->OldContents, QString("t2,3"));
        // Typing goes on after the first character.
        QTest::keyClicks(ed, "it");
        QCOMPARE(ed->text(), text + "it");
        // The editor holds the new text by itself; the cell keeps "t2,3" until the edit is
        // committed.
        QCOMPARE(h.list->Cell(2, 3), QString("t2,3"));
    }

    void typingOnOtherColumns_data()
    {
        QTest::addColumn<Integer>("type");
        QTest::newRow("clickable") << Integer(12);
        QTest::newRow("plain") << Integer(1);
        QTest::newRow("check box") << Integer(2);
    }
    void typingOnOtherColumns()
    {
        QFETCH(Integer, type);
        Holder h({1, type}, "50,50", 2);
        h.show();
        h.list->setListIndex(0);
        h.list->setSelectedRow(0);
        h.list->setSelectedColumn(1);
        // A letter opens an editor in text columns only. Type 12 counts as editable for
        // FNEditableColumnCount, yet it has no editor to open and the key is declined.
        QVERIFY(!h.list->Event_KeyDown("k"));
        QVERIFY(!h.list->ActiveCell());
        QVERIFY(!h.list->TypingActive);
    }

    void disabledListConsumesKeys()
    {
        Holder h(kGridTypes, kGridWidths, 3);
        h.list->setEnabled(false);
        holdKey( Qt::Key_Shift);
        // Set to false while Shift is already held. If a handler read the modifiers before
        // checking that the list is enabled, the flag would turn true.
        gShiftDown = false;
        QVERIFY(h.list->Event_KeyDown(" "));
        QVERIFY(h.list->Event_CellKeyDown(0, 1, "x"));
        QVERIFY(!gShiftDown);  // not even sampled
        releaseKey( Qt::Key_Shift);
        QVERIFY(h.log.isEmpty());
    }

    // ---- mouse ----

    void clickRunsInsideThePress()
    {
        Holder h(kGridTypes, kGridWidths, 4);
        h.showActive();
        // No release yet: what is in the log after this line was raised by the press alone.
        QTest::mousePress(h.vp(), Qt::LeftButton, {}, h.centre(2, 4));
        // Both events have run before the button comes up.
        QCOMPARE(h.log, (QStringList{"MousePressed 2,4", "CellWasSelected 2,4"}));
        // Qt's own part of the press has been done as well, since the list index has already moved
        // to the clicked row.
        QCOMPARE(h.list->ListIndex(), Integer(2));
        QTest::mouseRelease(h.vp(), Qt::LeftButton, {}, h.centre(2, 4));
        QCOMPARE(h.log.size(), 2);
        QCOMPARE(h.list->SelectedRow, Integer(2));
        QCOMPARE(h.list->SelectedColumn, Integer(4));
        // A click saves the cell's text as OldContents in a clickable column too, where no editor
        // opens. A later refusal has something to put back.
        QCOMPARE(h.list->OldContents, QString("t2,4"));
        QCOMPARE(h.list->OldContentsRow, Integer(2));
        const QPoint p = h.list->toListPoint(h.centre(2, 4));
        QCOMPARE(h.list->MouseDownX, Integer(p.x()));
        QCOMPARE(h.list->MouseDownY, Integer(p.y()));
    }

    void clickEvents_data()
    {
        QTest::addColumn<Integer>("type");
        QTest::addColumn<bool>("pressedAnswer");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<Integer>("listIndex");
        QTest::newRow("clickable") << Integer(12) << false << QStringList{"MousePressed 1,1", "CellWasSelected 1,1"} << Integer(1);
        QTest::newRow("default type acts as clickable") << Integer(0) << false << QStringList{"MousePressed 1,1", "CellWasSelected 1,1"} << Integer(1);
        QTest::newRow("plain: no cell event") << Integer(1) << false << QStringList{"MousePressed 1,1"} << Integer(1);
        QTest::newRow("check box") << Integer(2) << false << QStringList{"MousePressed 1,1", "CheckboxClicked 1,1"} << Integer(1);
        // The list index keeps its starting value of -1, because the press that would have moved
        // it was consumed by the handler.
        QTest::newRow("press consumed: Qt never sees it") << Integer(12) << true << QStringList{"MousePressed 1,1"} << Integer(-1);
    }
    void clickEvents()
    {
        QFETCH(Integer, type);
        QFETCH(bool, pressedAnswer);
        QFETCH(QStringList, events);
        QFETCH(Integer, listIndex);
        Holder h({1, type}, "50,50", 3);
        h.showActive();
        h.pressedAnswer = pressedAnswer;
        QTest::mouseClick(h.vp(), Qt::LeftButton, {}, h.centre(1, 1));
        QCOMPARE(h.log, events);
        QCOMPARE(h.list->ListIndex(), listIndex);
    }

    void checkBoxClickTakenByTheHolder()
    {
        Holder h({1, 2}, "50,50", 3);
        h.showActive();
        // The point has to hit the check mark itself. centre() would give about x = 25 in the 50
        // wide column; 8 from the left and 10 down, half the row height, lies on the box.
        const QPoint box = h.list->visualRect(h.list->model()->index(1, 1)).topLeft() + QPoint(8, 10);
        h.checkboxAnswer = true;
        QTest::mouseClick(h.vp(), Qt::LeftButton, {}, box);
        QCOMPARE(h.list->item(1, 1)->checkState(), Qt::Unchecked);
        h.checkboxAnswer = false;
        QTest::mouseClick(h.vp(), Qt::LeftButton, {}, box);
        QCOMPARE(h.list->item(1, 1)->checkState(), Qt::Checked);
    }

    void doubleClickOrder()
    {
        Holder h(kGridTypes, kGridWidths, 4);
        h.showActive();
        h.doubleClick(1, 3);
        // The second press runs through the full click steps again before the double-click event
        // comes, so a handler for single clicks is called twice.
        QCOMPARE(h.log, (QStringList{"MousePressed 1,3", "CellWasSelected 1,3", "MousePressed 1,3",
                                     "CellWasSelected 1,3", "CellDoubleClicked 1,3"}));
        // The typing state starts here although column 3 is clickable and opens no editor. It
        // records the cell and its text, for putting back later.
        QVERIFY(h.list->TypingActive);
        QCOMPARE(h.list->TypingRow, Integer(1));
        QCOMPARE(h.list->TypingOriginalStr, QString("t1,3"));
    }

    void doubleClickWithoutCurrentCell()
    {
        Holder h(kGridTypes, kGridWidths, 4);
        h.list->TypingActive = true;
        h.list->TypingRow = 2;
        h.list->Event_DoubleClick();
        QVERIFY(h.log.isEmpty());
        // Without a current cell the double click touches nothing, not even a typing state that
        // belongs to some other cell.
        QVERIFY(h.list->TypingActive);
        QCOMPARE(h.list->TypingRow, Integer(2));
    }

    void doubleClickOpensATextCell()
    {
        Holder h(kTextTypes, kTextWidths, 3);
        h.showActive();
        h.doubleClick(0, 1);
        QVERIFY(h.list->ActiveCell());
        QVERIFY(h.list->NowEditing);
        // After a double click the whole text is selected, so typing replaces it. An editor opened
        // by a key has no selection and its caret at the end.
        QCOMPARE(h.list->ActiveCell()->selectedText(), QString("t0,1"));
    }

    void specialClicks()
    {
        Holder h(kGridTypes, kGridWidths, 2);
        h.showActive();
        h.list->setSelectedRow(0);
        h.list->setSelectedColumn(3);
        // Contextual: recorded, nothing else.
        QTest::mouseClick(h.vp(), Qt::RightButton, {}, h.centre(1, 5));
        // A right click is recorded in the mouse fields, but the current cell stays at column 3
        // and no event is raised.
        QCOMPARE(h.list->MouseDownY, Integer(h.list->toListPoint(h.centre(1, 5)).y()));
        QCOMPARE(h.list->SelectedColumn, Integer(3));
        QVERIFY(h.log.isEmpty());
        // Below the last row.
        const QPoint below(h.centre(1, 5).x(), h.centre(1, 5).y() + 60);
        // The two rows end 40 pixels down, and this point is about 90 down, well below them. Its x
        // still lies in column 5, which is the column reported.
        QTest::mouseClick(h.vp(), Qt::LeftButton, {}, below);
        QCOMPARE(h.log, QStringList{"ClickedBelowLastRow 5"});
        // With this set the same click is dropped without a word: the log keeps its one entry.
        h.list->IgnoreBelowLastRow = true;
        QTest::mouseClick(h.vp(), Qt::LeftButton, {}, below);
        QCOMPARE(h.log.size(), 1);
        // Right of the last column: left to Qt, nothing raised.
        QCOMPARE(h.list->ColumnOf(600), Integer(-1));
        QVERIFY(!h.list->Event_MouseDown(600, 20));
        QCOMPARE(h.list->SelectedRow, Integer(0));
        QCOMPARE(h.list->SelectedColumn, Integer(3));
        // Disabled: swallowed and not recorded.
        h.list->setEnabled(false);
        // MouseDownX stays at the 600 of the press before, not 1, which shows that a disabled list
        // returns before it records the position.
        QVERIFY(h.list->Event_MouseDown(1, 40));
        QVERIFY(h.list->Event_CellClick(0, 2));
        QCOMPARE(h.list->MouseDownX, Integer(600));
        QCOMPARE(h.log.size(), 1);
    }

    void emptyListClickBelowTheHeading()
    {
        Holder h(kGridTypes, kGridWidths, 0);
        h.show();
        // The x is 5 pixels into column 7 and y = 30 is under the 16 pixel heading. With no rows,
        // that is already below the last row.
        QVERIFY(h.list->Event_MouseDown(h.list->columnViewportPosition(7) + 5, 30));
        QCOMPARE(h.log, QStringList{"ClickedBelowLastRow 7"});
    }

    void optionClick_data()
    {
        QTest::addColumn<bool>("noPasting");
        QTest::addColumn<bool>("current");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<bool>("typing");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QStringList>("events");
        // A copy asks for validation of the target and reports the change, but raises neither
        // MousePressed nor CellWasSelected. Their absence tells it from a plain click.
        const QStringList copy{"ValidateCellData 2,3", "CellContentChanged 2,3"};
        const QStringList plain{"MousePressed 2,3", "CellWasSelected 2,3"};
        QTest::newRow("accepted copy") << false << true << true << false << "t0,1" << copy;
        // A refused copy does not bring the target's "t2,3" back but leaves it empty, and
        // CellContentChanged is raised even so.
        QTest::newRow("refused copy empties the cell") << false << true << false << false << "" << copy;
        // While typing is active, a refused copy writes TypingOriginalStr into the target cell
        // 2,3, although that text was saved for cell 1,1.
        QTest::newRow("refused copy puts the typing text") << false << true << false << true << "earlier" << copy;
        QTest::newRow("NoOptionPasting: a plain click") << true << true << true << false << "t2,3" << plain;
        QTest::newRow("no current cell: a plain click") << false << false << true << false << "t2,3" << plain;
    }
    void optionClick()
    {
        QFETCH(bool, noPasting);
        QFETCH(bool, current);
        QFETCH(bool, accept);
        QFETCH(bool, typing);
        QFETCH(QString, target);
        QFETCH(QStringList, events);
        Holder h(kTextTypes, kTextWidths, 3);
        h.showActive();
        h.list->NoOptionPasting = noPasting;
        h.validateAnswer = accept;
        if (current) {
            h.list->setSelectedRow(0);
            h.list->setSelectedColumn(1);
        }
        if (typing) {
            h.list->TypingActive = true;
            // The typing cell is neither the source 0,1 nor the target 2,3, so the three can be
            // told apart in the result.
            h.list->TypingRow = 1;
            h.list->TypingColumn = 1;
            h.list->TypingOriginalStr = "earlier";
        }
        // Alt is given in both ways, as a held key for the tracker and as a modifier on the mouse
        // event, just as a real click would bring it.
        holdKey( Qt::Key_Alt);
        QTest::mouseClick(h.vp(), Qt::LeftButton, Qt::AltModifier, h.centre(2, 3));
        releaseKey( Qt::Key_Alt);
        QCOMPARE(h.list->Cell(2, 3), target);
        QCOMPARE(h.log, events);
        if (events == QStringList{"ValidateCellData 2,3", "CellContentChanged 2,3"}) {
            QCOMPARE(h.list->SelectedRow, Integer(0));   // the source stays current
            QCOMPARE(h.list->SelectedColumn, Integer(1));
        }
        if (typing) QVERIFY(!h.list->TypingActive);
    }

    void pointerShapes()
    {
        Holder h({1, 12}, "100,50", 2);
        h.show();
        // Column 0 covers x 0 to 99 and column 1, the clickable one, 100 to 149. So 110 calls for
        // the hand and 50 for no special pointer.
        h.list->Event_MouseMove(110, 20);
        QCOMPARE(qs::appCursor(), std::optional<Qt::CursorShape>(Qt::PointingHandCursor));
        h.list->Event_MouseMove(50, 20);
        QCOMPARE(qs::appCursor(), std::optional<Qt::CursorShape>());
        QStringList moves;
        h.list->MouseMoved = [&](Integer x, Integer y) { moves << QStringLiteral("%1,%2").arg(x).arg(y); };
        h.list->EnableDragReorder = true;
        // x = 5 is in the plain column 0, which had no pointer of its own a moment ago. Near the
        // left edge the drag strip goes before the column rules.
        h.list->Event_MouseMove(5, 20);
        QCOMPARE(qs::appCursor(), std::optional<Qt::CursorShape>(Qt::SizeVerCursor));
        // With an editor open the strip follows the column rules.
        h.list->NowEditing = true;
        h.list->Event_MouseMove(5, 20);
        QCOMPARE(qs::appCursor(), std::optional<Qt::CursorShape>());
        // Two moves were made since the handler was set, yet only one is reported.
        QCOMPARE(moves, QStringList{"5,20"});
        // The pointer belongs to the application, not to this list, so it would outlast the holder
        // and be found by later tests.
        qs::clearAppCursor();
    }

    // ---- editing and the typing state ----

    void clickPutsTheTypingCellBack_data()
    {
        // The typing cell is 0,1 and the click goes to column 1 of the given row. Row 2 is another
        // cell, row 0 the typing cell itself.
        QTest::addColumn<int>("clickRow");
        QTest::addColumn<QString>("typingCellAfter");
        QTest::newRow("click on another cell") << 2 << "t0,1";
        QTest::newRow("click on the typing cell keeps the text") << 0 << "typed";
    }
    void clickPutsTheTypingCellBack()
    {
        QFETCH(int, clickRow);
        QFETCH(QString, typingCellAfter);
        Holder h(kTextTypes, kTextWidths, 3);
        h.showActive();
        h.list->TypingActive = true;
        h.list->TypingRow = 0;
        h.list->TypingColumn = 1;
        h.list->TypingOriginalStr = "t0,1";
        h.list->setCell(0, 1, "typed");
        QTest::mouseClick(h.vp(), Qt::LeftButton, {}, h.centre(clickRow, 1));
        QCOMPARE(h.list->Cell(0, 1), typingCellAfter);
        // The typing state ends in both cases, whether or not the earlier text was put back.
        QVERIFY(!h.list->TypingActive);
        QCOMPARE(h.list->TypingRow, Integer(-1));
    }

    void doubleClickPutsTheTypingCellBack()
    {
        Holder h(kTextTypes, kTextWidths, 3);
        h.showActive();
        h.list->TypingActive = true;
        h.list->TypingRow = 0;
        h.list->TypingColumn = 3;
        h.list->TypingOriginalStr = "T0,3";   // differs only in case: nothing to put back
        h.list->setSelectedRow(2);
        h.list->setSelectedColumn(1);
        h.list->Event_DoubleClick();
        QCOMPARE(h.list->Cell(0, 3), QString("t0,3"));
        // The first double click moved the typing state to the current cell 2,1, so it has to be
        // pointed at 0,3 again before the second.
        h.list->TypingRow = 0;
        h.list->TypingColumn = 3;
        h.list->TypingOriginalStr = "before";
        h.list->Event_DoubleClick();
        QCOMPARE(h.list->Cell(0, 3), QString("before"));
        QCOMPARE(h.list->TypingRow, Integer(2));
        QCOMPARE(h.list->TypingColumn, Integer(1));
        QCOMPARE(h.list->TypingOriginalStr, QString("t2,1"));
    }

    void focusMovesAndTheTypingCell()
    {
        Holder h(kTextTypes, kTextWidths, 3);
        h.showActive();
        // Typing into B (0,1) changes its text; then A's (2,3) editor opens.
        h.list->setListIndex(0);
        h.list->setSelectedRow(0);
        h.list->setSelectedColumn(1);
        press(h.list, Qt::Key_X);
        QVERIFY(h.list->ActiveCell());
        QCOMPARE(h.list->ActiveCell()->text(), QString("x"));
        QTest::keyClick(h.list->ActiveCell(), Qt::Key_Return);
        // The editor is not expected to be gone when keyClick returns; QTRY_VERIFY lets the event
        // loop run until it is.
        QTRY_VERIFY(!h.list->ActiveCell());
        QCOMPARE(h.list->Cell(0, 1), QString("x"));
        h.list->TypingActive = true;   // Return committed; act as if typing went on
        h.list->EditCell(2, 3);
        // Opening another cell's editor puts back the text saved when typing began. The committed
        // "x" is replaced by "t0,1" because typing was marked as still going on.
        QCOMPARE(h.list->Cell(0, 1), QString("t0,1"));
        QCOMPARE(h.list->TypingRow, Integer(2));
        QCOMPARE(h.list->TypingColumn, Integer(3));
        // The list losing the focus to another control while the current cell
        // is the typing cell writes nothing back.
        h.list->setSelectedRow(2);
        h.list->setSelectedColumn(3);
        h.list->ActiveCell()->setText("edited");
        h.other->setFocus();
        QTRY_VERIFY(!h.list->ActiveCell());
        // The edit is committed when the focus leaves, and it stays: the current cell is the
        // typing cell, so its earlier text is not written over it.
        QCOMPARE(h.list->Cell(2, 3), QString("edited"));
        QVERIFY(!h.list->NowEditing);
    }

    void listLostFocusPutsBackAlways()
    {
        Holder h(kTextTypes, kTextWidths, 3);
        h.showActive();
        // The current cell 1,1 differs from the typing cell 0,3, which is the condition for the
        // earlier text to be written back.
        h.list->setSelectedRow(1);
        h.list->setSelectedColumn(1);
        h.list->TypingActive = true;
        h.list->TypingRow = 0;
        h.list->TypingColumn = 3;
        h.list->TypingOriginalStr = "T0,3";
        h.other->setFocus();
        QTRY_VERIFY(h.other->hasFocus());
        // A double click would have left "t0,3" alone, as the two differ only in case. Losing the
        // focus writes the saved text without looking at the cell.
        QCOMPARE(h.list->Cell(0, 3), QString("T0,3"));  // no comparison of texts
        // The typing state outlives the loss of focus, whereas a click on a cell ends it.
        QVERIFY(h.list->TypingActive);
    }

    void editorKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<bool>("oldContentsCell");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QStringList>("events");
        QTest::newRow("Return accepted") << int(Qt::Key_Return) << true << true << "new"
                                         << QStringList{"ValidateCellData 1,1", "CellContentChanged 1,1"};
        QTest::newRow("Return refused puts OldContents back") << int(Qt::Key_Return) << false << true << "t1,1"
                                                              << QStringList{"ValidateCellData 1,1"};
        QTest::newRow("Enter refused on another cell keeps the text") << int(Qt::Key_Enter) << false << false << "new"
                                                                      << QStringList{"ValidateCellData 1,1"};
        // Tab takes another path than Return. After validation the key is handed to KeyPressed,
        // and CellContentChanged is not raised although the text has changed.
        QTest::newRow("Tab accepted, several editable columns") << int(Qt::Key_Tab) << true << true << "new"
                                                                << QStringList{"ValidateCellData 1,1", "KeyPressed \t"};
        QTest::newRow("Tab refused puts OldContents back") << int(Qt::Key_Tab) << false << true << "t1,1"
                                                           << QStringList{"ValidateCellData 1,1", "KeyPressed \t"};
    }
    void editorKeys()
    {
        QFETCH(int, key);
        QFETCH(bool, accept);
        QFETCH(bool, oldContentsCell);
        QFETCH(QString, cell);
        QFETCH(QStringList, events);
        Holder h(kTextTypes, kTextWidths, 3);
        h.showActive();
        h.list->setListIndex(1);
        h.list->setSelectedColumn(1);
        h.list->EditCell(1, 1);
        QLineEdit* ed = h.list->ActiveCell();
        QVERIFY(ed);
        // Gaining the focus raises CellWasSelected. Clearing the log before that has happened
        // would let the entry slip in among the events of the key.
        QTRY_VERIFY(ed->hasFocus());
        // This has to come after the editor has opened, because opening it sets OldContentsRow to
        // the edited row.
        if (!oldContentsCell) h.list->OldContentsRow = 2;
        h.log.clear();
        h.validateAnswer = accept;
        ed->setText("new");
        QTest::keyClick(ed, Qt::Key(key));
        QTRY_VERIFY(!h.list->ActiveCell());
        QCOMPARE(h.list->Cell(1, 1), cell);
        QCOMPARE(h.log, events);
        QVERIFY(!h.list->NowEditing);
        // Return and Enter have to reset the row to -1. For Tab the field is compared with itself,
        // so no value is demanded of it.
        QCOMPARE(h.list->OldContentsRow, key == Qt::Key_Tab ? h.list->OldContentsRow : Integer(-1));
        QVERIFY(h.list->hasFocus());
    }

    void editorTabWithOneEditableColumn()
    {
        Holder h({1, 3, 1}, "50,80,50", 3);
        h.showActive();
        h.list->setListIndex(1);
        h.list->setSelectedRow(1);
        h.list->setSelectedColumn(1);
        h.list->EditCell(1, 1);
        h.list->ActiveCell()->setText("new");
        h.log.clear();
        // One key does three things here: it commits "new" to row 1, moves to row 2 and opens the
        // editor there.
        QTest::keyClick(h.list->ActiveCell(), Qt::Key_Tab);
        QCOMPARE(h.list->Cell(1, 1), QString("new"));
        QCOMPARE(h.list->SelectedRow, Integer(2));
        QCOMPARE(h.list->ListIndex(), Integer(2));
        QVERIFY(h.list->ActiveCell());
        QCOMPARE(h.list->ActiveCell()->text(), QString("t2,1"));
        // CellWasSelected comes once, from the new editor gaining the focus or from the move, not
        // twice as when Tab is pressed in the list itself. KeyPressed is not called.
        QCOMPARE(h.log, (QStringList{"ValidateCellData 1,1", "CellWasSelected 2,1"}));
        // No current row: committed and validated, then left to Qt.
        h.list->setSelectedRow(-1);
        h.log.clear();
        // The answer false passes the Tab on to Qt, but only after the editor has been closed and
        // cell 2,1 validated.
        QVERIFY(!h.list->Event_CellKeyDown(2, 1, "\t"));
        QVERIFY(!h.list->ActiveCell());
        QCOMPARE(h.log, QStringList{"ValidateCellData 2,1"});
    }

    void editFinished_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("oldContentsCell");
        QTest::addColumn<bool>("changed");
        QTest::newRow("unchanged") << "t0,1" << true << false;
        // The comparison with OldContents ignores letter case, so "T0,1" counts as unchanged and
        // raises no event.
        QTest::newRow("letter case only") << "T0,1" << true << false;
        QTest::newRow("changed") << "other" << true << true;
        // OldContents says nothing about this cell, so there is no text to compare with and no
        // change is reported.
        QTest::newRow("changed, not the OldContents cell") << "other" << false << false;
    }
    void editFinished()
    {
        QFETCH(QString, text);
        QFETCH(bool, oldContentsCell);
        QFETCH(bool, changed);
        Holder h(kTextTypes, kTextWidths, 3);
        h.list->OldContents = "t0,1";
        h.list->OldContentsRow = oldContentsCell ? 0 : 1;
        h.list->OldContentsColumn = 1;
        // The state is set by hand and no editor is opened, so the log shows what Event_CellAction
        // does by itself.
        h.list->NowEditing = true;
        h.list->setCell(0, 1, text);
        h.list->Event_CellAction(0, 1);
        QCOMPARE(h.log, changed ? QStringList{"CellContentChanged 0,1"} : QStringList{});
        QVERIFY(!h.list->NowEditing);
        // The saved text and its position are cleared in each case, also when nothing changed or
        // when they belonged to another cell.
        QCOMPARE(h.list->OldContents, QString());
        QCOMPARE(h.list->OldContentsRow, Integer(-1));
        QCOMPARE(h.list->OldContentsColumn, Integer(-1));
    }

    void cellTextPaint()
    {
        Holder h(kTextTypes, kTextWidths, 2);
        QImage img(10, 10, QImage::Format_ARGB32);
        QPainter g(&img);
        // Red is neither the default nor the expected colour, so it shows whether the pen has been
        // touched.
        g.setPen(Qt::red);
        int asked = 0;
        h.list->CellPaintTheText = [&](QPainter& p, Integer, Integer, Integer, Integer) {
            ++asked;
            // The answer is true only if the pen is already black when the handler is asked. One
            // check on the result therefore covers both the pen being set beforehand and the
            // answer being passed on.
            return p.pen().color() == QColor(0, 0, 0);
        };
        // With 2 rows and 4 columns, row 2 and, in the next call, column 4 are just outside. The
        // handler is not asked and the pen stays red.
        QVERIFY(!h.list->Event_CellTextPaint(g, 2, 0, 0, 0));
        QVERIFY(!h.list->Event_CellTextPaint(g, 0, 4, 0, 0));
        QCOMPARE(g.pen().color(), QColor(Qt::red));
        QCOMPARE(asked, 0);
        // Row 1, column 3 is the last cell there is, the inner side of both limits tried above.
        QVERIFY(h.list->Event_CellTextPaint(g, 1, 3, 0, 0));
        QCOMPARE(asked, 1);
    }
};

QS_TEST_MAIN(TstTVListBox)
#include "tst_tvlistbox.moc"
