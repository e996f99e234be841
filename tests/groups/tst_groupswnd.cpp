// The Groups dialog as Groups > Edit... opens it: the grid and the names it
// shows, toggling ticks with the mouse and the keyboard, the commit of OK,
// the ways out that are refused, and the picture of the window.
#include <QtTest>
#include <QAccessible>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include "groups/groupsdata.h"
#include "groups/groupswnd.h"
#include "groups/tvlistbox.h"
#include "library/globals.h"
#include "library/ordering.h"
#include "mainwindow/mainwnd.h"
#include "messages/errorhandler.h"
#include "platform/folders.h"
#include "platform/keys.h"
#include "shell/keymap.h"
#include "support/libraryroundtrip.h"
#include "support/testsupport.h"

using namespace Globals;
using qs::test::addType;

namespace {

// Rows as the grid shows them: column 1's text, then the six ticks.
QString rowText(TVListBox* g, int r)
{
    QString s = g->Cell(r, 1) + " |";
    for (int c = 2; c <= 7; ++c) s += g->CellTag(r, c).toBool() ? "x" : ".";
    return s;
}
QStringList gridRows(TVListBox* g)
{
    QStringList out;
    for (int r = 0; r < g->ListCount(); ++r) out << rowText(g, r);
    return out;
}

void setNames(const QStringList& names)
{
    for (int k = 1; k <= 6; ++k) gGroupNameStr(k) = names.at(k - 1);
}

const QStringList kDefaultNames{"Favorites", "Stock", "Video & Film", "Domestic", "Overseas", "Other"};

QWidget& keySink()
{
    static QWidget w;
    return w;
}

} // namespace

class TstGroupsWnd : public QObject {
    Q_OBJECT

    QPointer<MainWnd> main;
    GroupsWnd* groups() const { return gGroupsWnd.get(); }
    TVListBox* grid() const { return groups()->GroupListbox; }
    QPoint centre(int r, int c) const { return grid()->visualRect(grid()->model()->index(r, c)).center(); }

    // Groups > Edit..., and the window active with the grid focused.
    void open()
    {
        QCOMPARE(main->_GroupsEditItem_Action(), false);
        QVERIFY(groups());
        QVERIFY(QTest::qWaitForWindowActive(groups()));
        grid()->setFocus();
        QTRY_VERIFY(grid()->hasFocus());
    }
    void clickOK()
    {
        QTest::mouseClick(groups()->GroupsOKBtn, Qt::LeftButton);
    }

    // The window as it stands on the screen: only what ordinary updates have
    // painted so far, unlike grab(), which paints it all afresh. Read it with
    // QTRY_*, so that pending paints have their time.
    QImage shown() const { return groups()->screen()->grabWindow(groups()->winId()).toImage(); }
    QRgb shownPixel(const QImage& img, int r, int c, QPoint at) const
    {
        const QRect rc = grid()->visualRect(grid()->model()->index(r, c));
        return img.pixel(grid()->viewport()->mapTo(groups(), rc.topLeft() + at)) & 0xFFFFFF;
    }
    // The tick cells that show the grey current-cell frame.
    QStringList framedCells(const QImage& img) const
    {
        QStringList out;
        for (int r = 0; r < grid()->ListCount(); ++r)
            for (int c = 2; c <= 7; ++c)
                if (shownPixel(img, r, c, {12, 0}) == 0x7E7E7E && shownPixel(img, r, c, {0, 10}) == 0x7E7E7E)
                    out << QStringLiteral("%1,%2").arg(r).arg(c);
        return out;
    }

    // Rows of three classes, entered in an order that is neither by class nor
    // by name; the last type has no other information.
    void fixture()
    {
        addType("Zoom", 0, 15, 25, 12000, true, 30, 40, 6000, 4 | 16, "zoom unit");
        addType("Alpha", 0, 10, 20, 20000, false, 0, 0, 0, 2, "narrow");
        addType("Delta", 1, 40, 50, 5000, false, 0, 0, 0, 64, "wash");
        addType("Beta", 0, 30, 40, 8000, false, 0, 0, 0, 0, "wide");
        addType("Par", 2, 10, 14, 30000, false, 0, 0, 0, 0);
        setNames(kDefaultNames);
    }

private slots:
    void initTestCase()
    {
        qs::keys::installTracker();
        qs::folders::setResources(QStringLiteral(QS_SOURCE_RESOURCES));
    }
    void init()
    {
        qs::test::resetModel();
        qs::shell::buildKeyMap();
        qs::keys::releaseAll();
        main = new MainWnd;
        gMainWnd.set(main);
        main->show();
    }
    void cleanup()
    {
        delete groups();
        gGroupsWnd.clear();
        delete main.data();
    }

    void openingShowsTheLibrary()
    {
        fixture();
        open();
        GroupsWnd* w = groups();
        QCOMPARE(w->windowTitle(), QString("Groups"));
        QCOMPARE(w->size(), QSize(625, 484));
        QCOMPARE(w->windowModality(), Qt::ApplicationModal);
        QVERIFY(!(w->windowFlags() & Qt::WindowCloseButtonHint));
        QCOMPARE(gridRows(grid()), (QStringList{"Alpha narrow |x.....", "Beta wide |......", "Zoom zoom unit |.x.x..",
                                                "Delta wash |.....x", "Par  |......"}));
        const QList<qlonglong> sources{2, 4, 1, 3, 5};
        for (int r = 0; r < 5; ++r) QCOMPARE(grid()->CellTag(r, 0).toLongLong(), sources[r]);
        for (int k = 0; k < 6; ++k) QCOMPARE(w->GroupNameEF[size_t(k)]->text(), kDefaultNames[k]);
        QCOMPARE(grid()->FNEditableColumnCount(), Integer(6));
        QCOMPARE(grid()->model()->headerData(1, Qt::Horizontal).toString(), QString("Instrument Name"));
        // The OK button after the Open event's height adjustment.
        QCOMPARE(w->GroupsOKBtn->geometry(), QRect(525, 442, 80, 20));
        QVERIFY(w->GroupsOKBtn->isDefault());
    }

    void openingAgainRefills()
    {
        fixture();
        open();
        grid()->setCellTag(0, 4, true);
        groups()->GroupNameEF[0]->setText("unconfirmed");
        GroupsWnd* first = groups();
        main->_GroupsEditItem_Action();
        QCOMPARE(groups(), first);
        QCOMPARE(grid()->ListCount(), Integer(5));
        QCOMPARE(rowText(grid(), 0), QString("Alpha narrow |x....."));
        QCOMPARE(groups()->GroupNameEF[0]->text(), QString("Favorites"));
    }

    void emptyAndFullLibraries()
    {
        setNames(kDefaultNames);
        open();
        QCOMPARE(grid()->ListCount(), Integer(0));
        groups()->GroupNameEF[2]->setText("Rentals");
        clickOK();
        QVERIFY(!groups());
        QCOMPARE(gGroupNameStr(3), QString("Rentals"));
        QVERIFY(gDirty);

        // Every type of a full library has its row, the last included.
        gDirty = false;
        for (int i = 1; i <= 600; ++i) addType(QStringLiteral("T%1").arg(i, 3, 10, QChar('0')), 0, 10, 20, 100);
        open();
        QCOMPARE(grid()->ListCount(), Integer(600));
        QCOMPARE(grid()->Cell(599, 1), QString("T600 "));
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, centre(0, 2));
        grid()->scrollToBottom();
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, centre(599, 7));
        clickOK();
        QCOMPARE(gTypeGroup(1), Integer(2));
        QCOMPARE(gTypeGroup(600), Integer(64));
        QVERIFY(qs::reportedFailures().empty());
    }

    void clicksToggleExactlyTheTick_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("after");
        QTest::newRow("name column: nothing") << 1 << "Beta wide |......";
        QTest::newRow("group 1") << 2 << "Beta wide |x.....";
        QTest::newRow("group 4") << 5 << "Beta wide |...x..";
        QTest::newRow("group 6") << 7 << "Beta wide |.....x";
    }
    void clicksToggleExactlyTheTick()
    {
        QFETCH(int, column);
        QFETCH(QString, after);
        fixture();
        open();
        const QStringList before = gridRows(grid());
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, centre(1, column));
        QStringList expected = before;
        expected[1] = after;
        QCOMPARE(gridRows(grid()), expected);
        QCOMPARE(grid()->ListIndex(), Integer(1));
        QCOMPARE(grid()->SelectedColumn, Integer(column));
        // A second click puts it back.
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, centre(1, column));
        QCOMPARE(gridRows(grid()), before);
        // The hidden column and cells outside the grid are never toggled.
        QVERIFY(!groups()->ToggleTick(1, 0));
        QVERIFY(!groups()->ToggleTick(5, 3));
        QVERIFY(!groups()->ToggleTick(1, 8));
        QCOMPARE(gridRows(grid()), before);
    }

    void keyboardMovesAndTicks()
    {
        fixture();
        open();
        const QStringList before = gridRows(grid());
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, centre(1, 2));
        QCOMPARE(rowText(grid(), 1), QString("Beta wide |x....."));
        // Tab and Shift+Tab move between tick columns and never toggle.
        QTest::keyClick(grid(), Qt::Key_Tab);
        QCOMPARE(grid()->SelectedColumn, Integer(3));
        QTest::keyClick(grid(), Qt::Key_Tab);
        QTest::keyClick(grid(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(grid()->SelectedColumn, Integer(3));
        QCOMPARE(rowText(grid(), 1), QString("Beta wide |x....."));
        // Space toggles the current tick, and again.
        QTest::keyClick(grid(), Qt::Key_Space);
        QCOMPARE(rowText(grid(), 1), QString("Beta wide |xx...."));
        QTest::keyClick(grid(), Qt::Key_Right);
        QTest::keyClick(grid(), Qt::Key_Right);
        QTest::keyClick(grid(), Qt::Key_Space);
        QCOMPARE(rowText(grid(), 1), QString("Beta wide |xx.x.."));
        // Down moves the row; Space acts on the new row.
        QTest::keyClick(grid(), Qt::Key_Down);
        QTest::keyClick(grid(), Qt::Key_Space);
        QCOMPARE(rowText(grid(), 2), QString("Zoom zoom unit |.x...."));
        QTest::keyClick(grid(), Qt::Key_Space);
        QCOMPARE(rowText(grid(), 2), before[2]);
        // Left wraps from the first tick column to the last.
        grid()->setSelectedColumn(2);
        QTest::keyClick(grid(), Qt::Key_Left);
        QCOMPARE(grid()->SelectedColumn, Integer(7));
        QVERIFY(qs::reportedFailures().empty());
    }

    // Whatever moves the current cell, the frame is painted on the cell that
    // Space then toggles, and on no other.
    void frameFollowsTheCurrentCell_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("after");
        QTest::newRow("two clicks, Home, Space") << QStringList{"click 0 5", "click 0 5", "Home", "Space"} << 0
                                                 << "Alpha narrow |......";
        QTest::newRow("two clicks on the last row, End, Space")
            << QStringList{"click 4 5", "click 4 5", "End", "Space"} << 4 << "Par  |x.....";
        QTest::newRow("Left, then a click in the row") << QStringList{"click 1 5", "Left", "click 1 6", "Space"} << 1
                                                       << "Beta wide |...x..";
        QTest::newRow("Right, then a click in the row") << QStringList{"click 1 5", "Right", "click 1 3", "Space"} << 1
                                                        << "Beta wide |...x..";
        QTest::newRow("Tab, then a click in the row") << QStringList{"click 1 5", "Tab", "click 1 2", "Space"} << 1
                                                      << "Beta wide |...x..";
        QTest::newRow("Home, then a click in the row") << QStringList{"click 0 5", "Home", "click 0 7", "Space"} << 0
                                                       << "Alpha narrow |x..x..";
    }
    void frameFollowsTheCurrentCell()
    {
        QFETCH(QStringList, steps);
        QFETCH(int, row);
        QFETCH(QString, after);
        fixture();
        open();
        const QMap<QString, Qt::Key> keys{{"Home", Qt::Key_Home}, {"End", Qt::Key_End},     {"Space", Qt::Key_Space},
                                          {"Left", Qt::Key_Left}, {"Right", Qt::Key_Right}, {"Tab", Qt::Key_Tab}};
        for (const QString& step : steps) {
            const QStringList w = step.split(' ');
            if (w[0] == "click") QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, centre(w[1].toInt(), w[2].toInt()));
            else QTest::keyClick(grid(), keys.value(w[0]));
            const QString current = QStringLiteral("%1,%2").arg(grid()->ListIndex()).arg(grid()->SelectedColumn);
            QTRY_COMPARE(framedCells(shown()), QStringList{current});
        }
        QCOMPARE(rowText(grid(), row), after);
        QVERIFY(qs::reportedFailures().empty());
    }

    void tabAfterClickingAName()
    {
        fixture();
        open();
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, centre(2, 1));
        QTest::keyClick(grid(), Qt::Key_Tab);
        QCOMPARE(grid()->SelectedColumn, Integer(1));
        QCOMPARE(grid()->Cell(2, 1), QString("Zoom zoom unit"));
        QTest::keyClick(grid(), Qt::Key_Right);
        QCOMPARE(grid()->SelectedColumn, Integer(2));
    }

    void optionClickIsAPlainClick()
    {
        fixture();
        open();
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, centre(0, 1));
        QTest::keyPress(&keySink(), Qt::Key_Alt);
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, Qt::AltModifier, centre(3, 4));
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, Qt::AltModifier, centre(4, 1));
        QTest::keyRelease(&keySink(), Qt::Key_Alt);
        QCOMPARE(rowText(grid(), 3), QString("Delta wash |..x..x"));
        QCOMPARE(grid()->Cell(3, 4), QString());
        QCOMPARE(grid()->Cell(4, 1), QString("Par "));
        QCOMPARE(grid()->SelectedRow, Integer(4));
    }

    void headerClickNeverSorts()
    {
        fixture();
        open();
        const QStringList before = gridRows(grid());
        QHeaderView* h = grid()->horizontalHeader();
        for (int c : {1, 3}) QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(c) + 5, 8));
        QCOMPARE(gridRows(grid()), before);
    }

    void onlyOKCloses()
    {
        fixture();
        open();
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, centre(0, 7));
        QTest::keyClick(grid(), Qt::Key_Escape);
        QTest::keyClick(groups()->GroupNameEF[1], Qt::Key_Escape);
        QVERIFY(!groups()->close());
        QVERIFY(groups() && groups()->isVisible());
        QCOMPARE(rowText(grid(), 0), QString("Alpha narrow |x....x"));
        // Return in a name field presses OK.
        groups()->GroupNameEF[1]->setFocus();
        QTest::keyClick(groups()->GroupNameEF[1], Qt::Key_Return);
        QVERIFY(!groups());
        QCOMPARE(gTypeGroup(2), Integer(2 | 64));
    }

    void returnInTheGridPressesOK()
    {
        fixture();
        open();
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, centre(1, 3));
        QTest::keyClick(grid(), Qt::Key_Return);
        QVERIFY(!groups());
        QCOMPARE(gTypeGroup(4), Integer(4));
    }

    // With no current cell the grid has no use for Return or Enter: OK takes
    // them, with the edits.
    void returnWithoutACurrentCellPressesOK_data()
    {
        QTest::addColumn<bool>("clickBelow");
        QTest::addColumn<int>("key");
        QTest::newRow("Tab from the last name field, Return") << false << int(Qt::Key_Return);
        QTest::newRow("Tab from the last name field, Enter") << false << int(Qt::Key_Enter);
        QTest::newRow("a click below the last row, Return") << true << int(Qt::Key_Return);
        QTest::newRow("a click below the last row, Enter") << true << int(Qt::Key_Enter);
    }
    void returnWithoutACurrentCellPressesOK()
    {
        QFETCH(bool, clickBelow);
        QFETCH(int, key);
        fixture();
        open();
        QLineEdit* last = groups()->GroupNameEF[5];
        last->setFocus();
        last->selectAll();
        QTest::keyClicks(last, "Spares");
        if (clickBelow) {
            QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, centre(4, 3) + QPoint(0, 100));
        } else {
            QTest::keyClick(last, Qt::Key_Tab);
        }
        QTRY_VERIFY(grid()->hasFocus());
        QCOMPARE(grid()->SelectedColumn, Integer(-1));
        QTest::keyClick(grid(), Qt::Key(key));
        QVERIFY(!groups());
        QCOMPARE(gGroupNameStr(6), QString("Spares"));
        QVERIFY(gDirty);
    }

    // After a search the table is in brightness order; the grid still goes by
    // class and name, and OK writes each row's ticks into its own type.
    void okWritesIntoTheSourceType()
    {
        fixture();
        for (Integer i = 1; i <= gTypesTotal; ++i) gTypeHowBright(i) = gTypeFC(i);
        QS1::SpecialSort();
        QCOMPARE(gTypeNameStr(1), QString("Par"));
        open();
        QCOMPARE(grid()->Cell(0, 1), QString("Alpha narrow"));
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, centre(0, 4));   // Alpha: group 3
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, centre(3, 7));   // Delta: out of group 6
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, centre(4, 2));   // Par: group 1
        clickOK();
        QStringList masks;
        for (Integer i = 1; i <= gTypesTotal; ++i) masks << QStringLiteral("%1=%2").arg(gTypeNameStr(i)).arg(gTypeGroup(i));
        QCOMPARE(masks, (QStringList{"Par=2", "Alpha=10", "Zoom=20", "Beta=0", "Delta=0"}));
        QVERIFY(gDirty);
        QVERIFY(main->isWindowModified());
    }

    void untouchedOK_data()
    {
        QTest::addColumn<Integer>("mask");
        QTest::addColumn<bool>("dirtyBefore");
        QTest::addColumn<bool>("dirty");
        QTest::newRow("clean masks: nothing changes, the mark goes") << Integer(64) << false << false;
        QTest::newRow("an earlier change keeps the mark") << Integer(64) << true << true;
        QTest::newRow("bit 0 is dropped") << Integer(1 | 8) << false << true;
        QTest::newRow("bit 7 is dropped") << Integer(128) << false << true;
    }
    void untouchedOK()
    {
        QFETCH(Integer, mask);
        QFETCH(bool, dirtyBefore);
        QFETCH(bool, dirty);
        fixture();
        gTypeGroup(3) = mask;
        gDirty = dirtyBefore;
        main->setWindowModified(true);
        open();
        clickOK();
        QCOMPARE(gDirty, dirty);
        QCOMPARE(main->isWindowModified(), dirty);
        QCOMPARE(gTypeGroup(3), mask & 126);
        QCOMPARE(gTypeGroup(1), Integer(4 | 16));
        for (int k = 1; k <= 6; ++k) QCOMPARE(gGroupNameStr(k), kDefaultNames[k - 1]);
    }

    void namesOnOK_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("dirty");
        QTest::newRow("letter case only") << "STOCK" << true;
        QTest::newRow("a trailing blank") << "Stock " << true;
        QTest::newRow("renamed with an ampersand") << "Sound & Light" << true;
    }
    void namesOnOK()
    {
        QFETCH(QString, typed);
        QFETCH(bool, dirty);
        fixture();
        open();
        QLineEdit* f = groups()->GroupNameEF[1];
        f->setFocus();
        f->selectAll();
        QTest::keyClicks(f, typed);
        clickOK();
        QCOMPARE(gGroupNameStr(2), typed);
        QCOMPARE(gDirty, dirty);
        QCOMPARE(main->isWindowModified(), dirty);
        // The Groups menu shows the name as it stands.
        main->SetGroupsMenu();
        QCOMPARE(main->GroupItem(1)->text().replace("&&", "&"), typed);
    }

    // Each name field takes no more than a library keeps, set or pasted, so
    // the names come back from the saved library as OK stored them.
    void longestNamesComeBackAsStored()
    {
        fixture();
        open();
        const QString longest = qs::test::mixedText(5000);
        const QString cut = qs::test::mixedText(5000, 2);
        for (int k = 0; k < 6; ++k) {
            QLineEdit* f = groups()->GroupNameEF[size_t(k)];
            const QString& text = k % 2 ? cut : longest;
            if (k < 3) {
                f->setText(text);
            } else {
                f->clear();
                QGuiApplication::clipboard()->setText(text);
                f->paste();
            }
        }
        clickOK();
        for (int k = 1; k <= 6; ++k) QCOMPARE(gGroupNameStr(k), k % 2 ? longest.left(4096) : cut.left(4095));
        QCOMPARE(qs::test::savedAndReadBack(), qs::test::storedTable());
    }

    void windowResizesInHeightOnly()
    {
        fixture();
        open();
        GroupsWnd* w = groups();
        QCOMPARE(w->minimumSize(), QSize(625, 370));
        QCOMPARE(w->maximumSize(), QSize(625, 32000));
        w->resize(700, 600);
        QCOMPARE(w->size(), QSize(625, 600));
        QCOMPARE(grid()->geometry(), QRect(23, 147, 483, 317 + 116));
        QCOMPARE(w->GroupsOKBtn->geometry(), QRect(525, 442 + 116, 80, 20));
        w->resize(625, 300);
        QCOMPARE(w->height(), 370);
    }

    // The picture against the layout: staircase, leader lines meeting their
    // columns, row colours, class separators, ticks, the current cell.
    void picture()
    {
        fixture();
        open();
        GroupsWnd* w = groups();
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, centre(2, 4));
        QCoreApplication::processEvents();
        const QImage img = w->grab().toImage();
        if (qEnvironmentVariableIsSet("QS_SAVE_PICTURES")) img.save(QDir::temp().filePath("groupswnd.png"));
        const QList<QPoint> fields{{341, 4}, {364, 27}, {388, 50}, {413, 73}, {442, 96}, {467, 120}};
        for (int k = 0; k < 6; ++k) {
            QCOMPARE(w->GroupNameEF[size_t(k)]->geometry(), QRect(fields[k], QSize(118, 22)));
            // The leader line runs from the field down to the grid...
            const int x = fields[k].x() + 12;
            for (int y = fields[k].y() + 23; y < 147; ++y) {
                const QWidget* over = w->childAt(x, y);
                if (over) continue;   // a lower field of the staircase
                QVERIFY2(qGray(img.pixel(x, y)) < 100, qPrintable(QStringLiteral("line %1 at y %2").arg(k).arg(y)));
            }
            // ...and meets the tick column of its group.
            const int left = grid()->mapTo(w, QPoint(grid()->columnViewportPosition(k + 2), 0)).x();
            QVERIFY2(x > left && x < left + 25, qPrintable(QStringLiteral("column %1 at %2").arg(k + 2).arg(left)));
        }
        const auto cellPixel = [&](int r, int c, QPoint at) {
            const QRect rc = grid()->visualRect(grid()->model()->index(r, c));
            return img.pixel(grid()->viewport()->mapTo(w, rc.topLeft() + at));
        };
        // Row colours: cream, white, yellow for the selected row, cream.
        QCOMPARE(cellPixel(0, 1, {200, 10}) & 0xFFFFFF, 0xFFFDD5u);
        QCOMPARE(cellPixel(1, 1, {200, 10}) & 0xFFFFFF, 0xFFFFFFu);
        QCOMPARE(cellPixel(2, 1, {200, 10}) & 0xFFFFFF, 0xFFFF00u);
        QCOMPARE(cellPixel(4, 1, {200, 10}) & 0xFFFFFF, 0xFFFDD5u);
        // One separator per change of class: above rows 3 and 4 only.
        for (int r = 0; r < 5; ++r)
            QCOMPARE(cellPixel(r, 1, {150, 0}) & 0xFFFFFF, r == 3 || r == 4 ? 0x5165FFu : cellPixel(r, 1, {150, 10}) & 0xFFFFFF);
        // The grey frame marks the current cell only.
        QCOMPARE(cellPixel(2, 4, {12, 0}) & 0xFFFFFF, 0x7E7E7Eu);
        QCOMPARE(cellPixel(2, 4, {0, 10}) & 0xFFFFFF, 0x7E7E7Eu);
        QCOMPARE(cellPixel(2, 5, {12, 0}) & 0xFFFFFF, 0xFFFF00u);
        // Ticks: dark in a ticked cell, light grey in an unticked one.
        const auto darkest = [&](int r, int c) {
            int least = 255;
            for (int y = 2; y < 18; ++y)
                for (int x = 2; x < 18; ++x) least = std::min(least, qGray(cellPixel(r, c, {x, y})));
            return least;
        };
        QVERIFY(darkest(0, 2) < 80);   // Alpha in group 1
        QVERIFY(darkest(1, 2) > 150);  // Beta in none
        QVERIFY(darkest(1, 2) < 240);
        QVERIFY(darkest(2, 4) < 80);   // just ticked
    }

    // Assistive tools read each tick cell as a check box named by its group,
    // in the state its picture shows; the picture stays the window's own.
    void tickCellsForAssistiveTools()
    {
        fixture();
        open();
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(grid());
        QVERIFY(table && table->tableInterface());
        const auto cell = [&](int r, int c) { return table->tableInterface()->cellAt(r, c); };
        const auto checked = [&](int r, int c) {
            QAccessibleInterface* a = cell(r, c);
            return a && a->state().checkable ? (a->state().checked ? "checked" : "unchecked") : "not a check box";
        };
        QCOMPARE(checked(0, 2), "checked");     // Alpha in group 1
        QCOMPARE(checked(0, 3), "unchecked");
        QCOMPARE(checked(2, 5), "checked");     // Zoom in group 4
        QCOMPARE(checked(0, 1), "not a check box");
        QCOMPARE(cell(0, 3)->text(QAccessible::Name), QString("Stock"));
        QCOMPARE(cell(0, 1)->text(QAccessible::Name), QString("Alpha narrow"));
        // The name follows the name field as it is typed.
        groups()->GroupNameEF[1]->setText("Rentals");
        QCOMPARE(cell(3, 3)->text(QAccessible::Name), QString("Rentals"));

        // A click and Space each toggle once, and the state follows.
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, centre(1, 3));
        QCOMPARE(rowText(grid(), 1), QString("Beta wide |.x...."));
        QCOMPARE(checked(1, 3), "checked");
        QTest::keyClick(grid(), Qt::Key_Space);
        QCOMPARE(rowText(grid(), 1), QString("Beta wide |......"));
        QCOMPARE(checked(1, 3), "unchecked");
        // A click near the left edge, where Qt keeps its own box.
        const QRect rc = grid()->visualRect(grid()->model()->index(1, 4));
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, rc.topLeft() + QPoint(4, 10));
        QCOMPARE(rowText(grid(), 1), QString("Beta wide |..x..."));
        QCOMPARE(checked(1, 4), "checked");

        // Each cell shows only what the window paints for it: no box of Qt's.
        for (const QPoint& rc2 : {QPoint(1, 4), QPoint(1, 3), QPoint(0, 2), QPoint(2, 6)}) {
            const QRect r = grid()->visualRect(grid()->model()->index(rc2.x(), rc2.y()));
            QImage own(r.size(), QImage::Format_RGB32);
            own.fill(Qt::black);
            QPainter g(&own);
            QVERIFY(groups()->GroupListbox_CellBackgroundPaint(g, r.size(), rc2.x(), rc2.y()));
            g.end();
            const auto painted = [&] {
                return shown().copy(QRect(grid()->viewport()->mapTo(groups(), r.topLeft()), r.size()))
                    .convertToFormat(QImage::Format_RGB32);
            };
            QTRY_COMPARE(painted(), own);
        }
    }

    void tickClickRepaintsOnlyItsCell()
    {
        fixture();
        open();
        QCoreApplication::processEvents();
        struct PaintLog : QObject {
            QRegion region;
            bool eventFilter(QObject*, QEvent* e) override
            {
                if (e->type() == QEvent::Paint) region += static_cast<QPaintEvent*>(e)->region();
                return false;
            }
        } log;
        grid()->viewport()->installEventFilter(&log);
        groups()->ToggleTick(3, 5);
        QTRY_VERIFY(!log.region.isEmpty());
        QCOMPARE(log.region.boundingRect(), grid()->visualRect(grid()->model()->index(3, 5)));
    }
};

QS_TEST_MAIN(TstGroupsWnd)
#include "tst_groupswnd.moc"
