// Emptying and refilling the instrument popup under the class and group
// filters.
#include <QtTest>
#include <QLabel>
#include "library/globals.h"
#include "library/instrumentlist.h"
#include "mainwindow/mainwnd.h"
#include "messages/errorhandler.h"
#include "platform/cursor.h"
#include "support/testsupport.h"

using namespace Globals;
using qs::test::addType;

namespace {
// Reads the popup from row 0 in the order shown, so comparisons cover order as well as content.
QStringList rows(const MainWnd& w)
{
    QStringList out;
    for (int i = 0; i < w.InstrumentNameBtn->listCount(); ++i) out << w.InstrumentNameBtn->rowText(i);
    return out;
}
} // namespace

// Fills the popup from a table of six types and checks the popup, the two text lines and the
// per-type state together. The fill takes its filters from gCurrentClass and gViewGroups and finds
// the window through gMainWnd, so a test sets those globals before calling it.
class TestInstrumentList : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void filters_data();
    void filters();
    void emptyListSaysSo();
    void fillClearsSearchStateAndSelectsNothing();
    void fillRunsNoHandler();
    void clearEmptiesPopupAndOtherInfo();
    void badClassCodeIsReported();
    void noWindowIsReported();

private:
    // Owned by the test: made in init, deleted in cleanup, or earlier by a test that needs the
    // window gone.
    MainWnd* w_ = nullptr;
};

void TestInstrumentList::init()
{
    qs::test::resetModel();
    w_ = new MainWnd;
    // ClearTheList and FillTheList take no window argument, so the new window has to be registered
    // here before either is called.
    gMainWnd.set(w_);
    gCurrentClass = QSArray<Integer>{-1, -1, -1, -1, -1};
    // Table order, not name order: the popup follows the table.
    addType(QStringLiteral("Zeta Leko"), 0, 20, 30, 1000, false, 0, 0, 0, 0);          // no group
    addType(QStringLiteral("Alpha Fresnel"), 1, 10, 40, 900, false, 0, 0, 0, 2);       // group 1
    // The second-last role of the arguments is a bit mask: group n is the value 2 to the power n,
    // so 4 is group 2, 2 | 8 is groups 1 and 3, and 0 is no group.
    addType(QStringLiteral("PAR 64"), 2, 12, 24, 800, false, 0, 0, 0, 4);              // group 2
    addType(QStringLiteral("Spot"), 3, 5, 8, 5000, false, 0, 0, 0, 2 | 8);             // groups 1, 3
    addType(QStringLiteral("Work light"), 4, 90, 120, 100, false, 0, 0, 0, 0);          // no group
    addType(QStringLiteral("zeta leko"), 0, 20, 30, 1000, false, 0, 0, 0, 64);         // group 6, same name
}

void TestInstrumentList::cleanup()
{
    // After noWindowIsReported the pointer is null, and deleting null does nothing.
    delete w_;
    w_ = nullptr;
}

void TestInstrumentList::filters_data()
{
    QTest::addColumn<QVector<Integer>>("classes");
    QTest::addColumn<Integer>("viewGroups");
    QTest::addColumn<QStringList>("expected");
    const QVector<Integer> all{-1, -1, -1, -1, -1};
    QTest::newRow("every class, no filter")
        << all << Integer(0)
        << QStringList{"Zeta Leko", "Alpha Fresnel", "PAR 64", "Spot", "Work light", "zeta leko"};
    QTest::newRow("group 1") << all << Integer(2) << QStringList{"Alpha Fresnel", "Spot"};
    // In the filter 128 stands for types without a group. It matches a mask of 0, not a bit stored
    // in a type.
    QTest::newRow("none") << all << Integer(128) << QStringList{"Zeta Leko", "Work light"};
    // The filter bits add up: a type is listed if it is in group 1 or in no group at all.
    QTest::newRow("group 1 and none")
        << all << Integer(2 + 128) << QStringList{"Zeta Leko", "Alpha Fresnel", "Spot", "Work light"};
    QTest::newRow("group 6") << all << Integer(64) << QStringList{"zeta leko"};
    // Both conditions must hold. Alpha Fresnel is in group 1 but its class 1 is hidden, and Zeta
    // Leko has a shown class but no group, which leaves Spot.
    QTest::newRow("class filter first")
        << QVector<Integer>{-1, 0, 0, -1, 0} << Integer(2) << QStringList{"Spot"};
    QTest::newRow("only ellipsoidal")
        << QVector<Integer>{-1, 0, 0, 0, 0} << Integer(0) << QStringList{"Zeta Leko", "zeta leko"};
    // Only -1 counts as shown.
    QTest::newRow("1 is not true") << QVector<Integer>{1, 1, 1, 1, -1} << Integer(0) << QStringList{"Work light"};
}

void TestInstrumentList::filters()
{
    QFETCH(QVector<Integer>, classes);
    QFETCH(Integer, viewGroups);
    QFETCH(QStringList, expected);
    for (int k = 0; k < 5; ++k) gCurrentClass(k) = classes[k];
    gViewGroups = viewGroups;
    QS1::FillTheList();
    QCOMPARE(rows(*w_), expected);
    QCOMPARE(w_->FoundTxt->text(), QString::number(expected.size()) + QStringLiteral(" found"));
    QCOMPARE(w_->MessagesEF->text(), QString());
    for (Integer i = 1; i <= gTypesTotal; ++i) {
        // The lookup is case-sensitive, so Zeta Leko and zeta leko are told apart when only one of
        // them is listed. Types left out must carry 0, not an old -1.
        const bool listed = expected.contains(gTypeNameStr(i));
        QCOMPARE(gTypeSuitable(i), listed ? Integer(-1) : Integer(0));
    }
    QVERIFY(qs::reportedFailures().empty());
}

void TestInstrumentList::emptyListSaysSo()
{
    // An earlier result is put in the message line to show that the fill overwrites it when
    // nothing matches.
    w_->MessagesEF->setText(QStringLiteral("12.3'"));
    gCurrentClass = QSArray<Integer>{0, 0, 0, 0, 0};
    QS1::FillTheList();
    QCOMPARE(w_->InstrumentNameBtn->listCount(), 0);
    QCOMPARE(w_->MessagesEF->text(), QStringLiteral("No matches found"));
    QCOMPARE(w_->FoundTxt->text(), QStringLiteral("0 found"));

    // The second way to an empty list: all classes are shown, but there are no types to look at.
    // The texts must be the same.
    gTypesTotal = 0;
    gCurrentClass = QSArray<Integer>{-1, -1, -1, -1, -1};
    QS1::FillTheList();
    QCOMPARE(w_->MessagesEF->text(), QStringLiteral("No matches found"));
    QCOMPARE(w_->FoundTxt->text(), QStringLiteral("0 found"));
    QCOMPARE(qs::appCursor(), std::optional<Qt::CursorShape>());
}

void TestInstrumentList::fillClearsSearchStateAndSelectsNothing()
{
    // Leftovers of an earlier search are planted in each type, listed or not, since the fill has
    // to clear them for the whole table.
    for (Integer i = 1; i <= gTypesTotal; ++i) {
        gZoomBeam(i) = 17;
        gZoomField(i) = 25;
        gTypeSuitable(i) = -1;
    }
    gTypeClass(5) = 4;
    // Type 5 is the one type of class 4. Hiding it leaves five of six rows and shows its -1 going
    // back to 0.
    gCurrentClass(4) = 0;
    w_->TypeOtherTxt->setText(QStringLiteral("old info"));
    // A cursor set beforehand shows that the fill ends with no application cursor, instead of
    // restoring the one it found.
    qs::setAppCursor(Qt::PointingHandCursor);
    QS1::FillTheList();
    for (Integer i = 1; i <= gTypesTotal; ++i) {
        QCOMPARE(gZoomBeam(i), Integer(0));
        QCOMPARE(gZoomField(i), Integer(0));
    }
    QCOMPARE(gTypeSuitable(5), Integer(0));
    // Filling leaves no row selected; choosing the first type is left to the caller.
    QCOMPARE(w_->InstrumentNameBtn->listIndex(), -1);
    QCOMPARE(w_->InstrumentNameBtn->text(), QString());
    QCOMPARE(w_->TypeOtherTxt->text(), QString());
    QCOMPARE(w_->FoundTxt->text(), QStringLiteral("5 found"));
    // The wait cursor is gone afterwards: the standard pointer shows.
    QCOMPARE(qs::appCursor(), std::optional<Qt::CursorShape>());
}

void TestInstrumentList::fillRunsNoHandler()
{
    int changes = 0;
    // Counts selection changes. Two fills are made, so that the second also empties a populated
    // list without a call.
    w_->InstrumentNameBtn->onChange = [&] { ++changes; };
    QS1::FillTheList();
    QS1::FillTheList();
    QCOMPARE(changes, 0);
    // Selecting a row does call the handler, which proves that the zero before it was not due to
    // an unconnected counter.
    w_->InstrumentNameBtn->setListIndex(2);
    QCOMPARE(changes, 1);
    // Dropping the selected row along with the list must stay silent too.
    QS1::ClearTheList();
    QCOMPARE(changes, 1);
}

void TestInstrumentList::clearEmptiesPopupAndOtherInfo()
{
    QS1::FillTheList();
    w_->InstrumentNameBtn->setListIndex(1);
    w_->TypeOtherTxt->setText(QStringLiteral("info"));
    w_->FoundTxt->setText(QStringLiteral("6 found"));
    // State from a search is planted in type 3 to show that clearing covers the table as well as
    // the window.
    gTypeSuitable(3) = -1;
    gZoomBeam(3) = 9;
    QS1::ClearTheList();
    QCOMPARE(w_->InstrumentNameBtn->listCount(), 0);
    QCOMPARE(w_->InstrumentNameBtn->listIndex(), -1);
    QCOMPARE(w_->TypeOtherTxt->text(), QString());
    QCOMPARE(gTypeSuitable(3), Integer(0));
    QCOMPARE(gZoomBeam(3), Integer(0));
    // The count line is the filler's, not the clearer's.
    QCOMPARE(w_->FoundTxt->text(), QStringLiteral("6 found"));
}

void TestInstrumentList::badClassCodeIsReported()
{
    // A class code outside 0..4 (from a damaged file) stops the fill at that
    // type: what was appended stays, the message and count lines keep their
    // texts, and the failure goes to the error handler.
    w_->MessagesEF->setText(QStringLiteral("before"));
    w_->FoundTxt->setText(QStringLiteral("9 found"));
    // Type 3 is PAR 64, so the two types before it are already in the popup when the fill stops.
    gTypeClass(3) = 7;
    QS1::FillTheList();
    QCOMPARE(rows(*w_), (QStringList{"Zeta Leko", "Alpha Fresnel"}));
    QCOMPARE(w_->MessagesEF->text(), QStringLiteral("before"));
    QCOMPARE(w_->FoundTxt->text(), QStringLiteral("9 found"));
    QCOMPARE(int(qs::reportedFailures().size()), 1);
    QCOMPARE(qs::reportedFailures().front().location, QStringLiteral("QS1.FillTheList"));
    QCOMPARE(qs::reportedFailures().front().kind, QStringLiteral("OutOfBoundsException"));
    QCOMPARE(qs::appCursor(), std::optional<Qt::CursorShape>());

    // Emptied so that the next count covers the second fill alone.
    qs::reportedFailures().clear();
    // The lower side of the range: -1 is a valid mark for a shown class, but not a class code.
    gTypeClass(3) = -1;
    QS1::FillTheList();
    QCOMPARE(int(qs::reportedFailures().size()), 1);
}

void TestInstrumentList::noWindowIsReported()
{
    // With the window deleted, gMainWnd no longer yields one. The member is set to null so that
    // cleanup does not delete it twice.
    delete w_;
    w_ = nullptr;
    QS1::ClearTheList();
    QS1::FillTheList();
    QStringList locations;
    for (const auto& f : qs::reportedFailures()) locations << f.location;
    // FillTheList's own ClearTheList reports once, then the fill itself.
    QCOMPARE(locations, (QStringList{"QS1.ClearTheList", "QS1.ClearTheList", "QS1.FillTheList"}));
    QCOMPARE(qs::reportedFailures().front().kind, QStringLiteral("NilObjectException"));
    // The per-type state is cleared even without the window.
    QCOMPARE(gTypeSuitable(1), Integer(0));
}

QTEST_MAIN(TestInstrumentList)
#include "tst_instrumentlist.moc"
