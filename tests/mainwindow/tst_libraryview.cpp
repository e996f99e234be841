// Priming the window for a library, Show All, the class boxes, the display of
// the selected type and the tolerance slider.
#include <QtTest>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QStyleFactory>
#include "library/globals.h"
#include "library/measure.h"
#include "mainwindow/mainwnd.h"
#include "messages/errorhandler.h"
#include "support/testsupport.h"

using namespace Globals;
using qs::test::addType;

namespace {
const QString deg = QString(QChar(0x00B0));

QStringList rows(const MainWnd& w)
{
    QStringList out;
    for (int i = 0; i < w.InstrumentNameBtn->listCount(); ++i) out << w.InstrumentNameBtn->rowText(i);
    return out;
}

// Selects the row naming name, as the searches do.
void selectName(MainWnd& w, const QString& name)
{
    for (int i = 0; i < w.InstrumentNameBtn->listCount(); ++i)
        if (w.InstrumentNameBtn->rowText(i) == name) {
            w.InstrumentNameBtn->setListIndex(i);
            return;
        }
    QFAIL(qPrintable(QStringLiteral("no row ") + name));
}

// Selects the row without the selection handler, then shows it: the display
// alone, without the calculation that follows it in the handler.
void showOnly(MainWnd& w, const QString& name)
{
    gIgnoreAction = true;
    selectName(w, name);
    gIgnoreAction = false;
    w.SetEditFields();
}

void tickLikeStartUp(MainWnd& w)
{
    gIgnoreAction = true;
    for (int k = 0; k < 5; ++k) w.TypeBtn(k)->setChecked(gCurrentClass(k) == -1);
    gIgnoreAction = false;
}
} // namespace

class TestLibraryView : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion"))); }
    void init();
    void cleanup();

    void initPrimesTheWindow();
    void initRunsOnce();
    void initOnEmptyLibrary();
    void fixedTypeDisplay();
    void zoomFromSearchSetting_data();
    void zoomFromSearchSetting();
    void zoomFollowsZoomAmount_data();
    void zoomFollowsZoomAmount();
    void searchFieldAngleShownOnce();
    void equalNarrowAndWideKeepsZoomAmount();
    void duplicateNames();
    void unknownNameLeavesWindowAlone();
    void selectionRunsTheChain();
    void ignoreActionStopsTheChain();
    void showAll();
    void showAllWithNothingListed();
    void classBoxToggle();
    void untickingAllClasses();
    void classBoxInCodeUnderIgnore();
    void tolerance_data();
    void tolerance();
    void initShowsTheTolerance();

private:
    MainWnd* w_ = nullptr;
};

void TestLibraryView::init()
{
    qs::test::resetModel();
    gCurrentClass = QSArray<Integer>{-1, -1, 0, 0, 0};
    gZoomAmt = 50;
    gPicky = 20;
    gCurrentInst = 1;
    w_ = new MainWnd;
    gMainWnd.set(w_);
    // Out of class-and-name order on purpose.
    addType(QStringLiteral("Source Four 26"), 0, 22, 26, 40000, false, 0, 0, 0, 0, QStringLiteral("575W"));
    addType(QStringLiteral("Fresnel 6in"), 1, 15, 50, 12000, true, 50, 65, 2000, 2, QStringLiteral("6in"));
    addType(QStringLiteral("Source Four 19"), 0, 19, 19, 52000, false, 0, 0, 0, 0, QStringLiteral("19 deg"));
    addType(QStringLiteral("Zoom 25/50"), 0, 10, 25, 30000, true, 30, 50, 9000, 4, QStringLiteral("zoomy"));
    addType(QStringLiteral("PAR 64 NSP"), 2, 9, 12, 100000, false, 0, 0, 0, 0, QStringLiteral("1kW"));
    tickLikeStartUp(*w_);
}

void TestLibraryView::cleanup()
{
    delete w_;
    w_ = nullptr;
}

void TestLibraryView::initPrimesTheWindow()
{
    gZoomBeam(4) = 17;
    gZoomField(4) = 33;
    w_->Init();
    // Sorted by class, then name; only the ticked classes listed.
    QCOMPARE(gTypeNameStr(1), QStringLiteral("Source Four 19"));
    QCOMPARE(gTypeNameStr(2), QStringLiteral("Source Four 26"));
    QCOMPARE(gTypeNameStr(3), QStringLiteral("Zoom 25/50"));
    QCOMPARE(gTypeNameStr(4), QStringLiteral("Fresnel 6in"));
    QCOMPARE(rows(*w_), (QStringList{"Source Four 19", "Source Four 26", "Zoom 25/50", "Fresnel 6in"}));
    QCOMPARE(w_->FoundTxt->text(), QStringLiteral("4 found"));
    // Search settings of the earlier library are gone.
    for (Integer i = 1; i <= gTypesTotal; ++i) QCOMPARE(gZoomBeam(i) + gZoomField(i), Integer(0));
    // 20 in the display unit (the calculation and the sliders may add the mark).
    QCOMPARE(QS1::FNMeasureGet(w_->TrimHeightEF->text()), 20.0f);
    QCOMPARE(QS1::FNMeasureGet(w_->FloorDistanceEF->text()), 20.0f);
    // The first type is selected, shown and calculated.
    QCOMPARE(w_->InstrumentNameBtn->listIndex(), 0);
    QCOMPARE(gCurrentInst, Integer(1));
    QCOMPARE(w_->TypeOtherTxt->text(), QStringLiteral("19 deg"));
    QCOMPARE(w_->BeamAngleEF->text(), "19" + deg);
    QCOMPARE(w_->FieldAngleEF->text(), "19" + deg);
    QVERIFY(!w_->ThrowEF->text().isEmpty());
    QVERIFY(!w_->FootcandlesEF->text().isEmpty());
    QVERIFY(w_->ZoomScroll->isHidden());
    QVERIFY(gInited);
    QVERIFY(!gIgnoreAction);
    QVERIFY(qs::reportedFailures().empty());
}

void TestLibraryView::initRunsOnce()
{
    w_->Init();
    w_->TrimHeightEF->setText(QStringLiteral("33'"));
    addType(QStringLiteral("AAA"), 0, 1, 2, 3);
    w_->Init();
    QCOMPARE(w_->TrimHeightEF->text(), QStringLiteral("33'"));
    QCOMPARE(w_->InstrumentNameBtn->listCount(), 4);
    QCOMPARE(gTypeNameStr(gTypesTotal), QStringLiteral("AAA"));
    // Cleared again (as for a new library at start-up), it primes afresh.
    gInited = false;
    w_->Init();
    QCOMPARE(w_->InstrumentNameBtn->listCount(), 5);
    QCOMPARE(QS1::FNMeasureGet(w_->TrimHeightEF->text()), 20.0f);
}

void TestLibraryView::initOnEmptyLibrary()
{
    gTypesTotal = 0;
    w_->BeamAngleEF->setText(QStringLiteral("7") + deg);
    w_->Init();
    QCOMPARE(w_->InstrumentNameBtn->listCount(), 0);
    QCOMPARE(w_->MessagesEF->text(), QStringLiteral("No matches found"));
    QCOMPARE(w_->FoundTxt->text(), QStringLiteral("0 found"));
    QCOMPARE(w_->BeamAngleEF->text(), QStringLiteral("7") + deg);
    // The display leaves the selection alone; the calculation finds no type.
    QCOMPARE(gCurrentInst, Integer(-1));
    QVERIFY(gInited);
    QVERIFY(qs::reportedFailures().empty());
}

void TestLibraryView::fixedTypeDisplay()
{
    w_->Init();
    w_->FootcandlesEF->setText(QStringLiteral("123"));
    showOnly(*w_, QStringLiteral("Source Four 26"));
    QCOMPARE(w_->BeamAngleEF->text(), "22" + deg);
    QCOMPARE(w_->FieldAngleEF->text(), "26" + deg);
    QCOMPARE(w_->TypeOtherTxt->text(), QStringLiteral("575W"));
    QCOMPARE(w_->FootcandlesEF->text(), QString());
    QVERIFY(w_->ZoomScroll->isHidden());
    QVERIFY(!w_->ZoomScroll->isEnabled());
    QVERIFY(w_->InLabelTxt->isHidden());
    QVERIFY(w_->OutLabelTxt->isHidden());

    selectName(*w_, QStringLiteral("Zoom 25/50"));
    QVERIFY(!w_->ZoomScroll->isHidden());
    QVERIFY(w_->ZoomScroll->isEnabled());
    QVERIFY(!w_->InLabelTxt->isHidden());
    QVERIFY(!w_->OutLabelTxt->isHidden());
}

void TestLibraryView::zoomFromSearchSetting_data()
{
    QTest::addColumn<Integer>("zoomBeam");
    QTest::addColumn<Integer>("zoomAmt");
    QTest::addColumn<int>("slider");
    // 7/20 in single precision is just below 0.35.
    QTest::newRow("17 of 10..30") << Integer(17) << Integer(69) << 69;
    QTest::newRow("wide end") << Integer(30) << Integer(200) << 200;
    // Below the slider's range: stored unclamped, the slider shows its minimum.
    QTest::newRow("narrow end") << Integer(10) << Integer(0) << 1;
    // Beyond the range: stored unclamped as well, the slider at its end.
    QTest::newRow("beyond wide") << Integer(40) << Integer(300) << 200;
}

void TestLibraryView::zoomFromSearchSetting()
{
    QFETCH(Integer, zoomBeam);
    QFETCH(Integer, zoomAmt);
    QFETCH(int, slider);
    w_->Init();
    const Integer z = 3; // Zoom 25/50 after the sort: beam 10..30, field 25..50
    QCOMPARE(gTypeNameStr(z), QStringLiteral("Zoom 25/50"));
    gZoomBeam(z) = zoomBeam;
    selectName(*w_, QStringLiteral("Zoom 25/50"));
    QCOMPARE(gZoomAmt, zoomAmt);
    QCOMPARE(w_->ZoomScroll->value(), slider);
    QCOMPARE(w_->BeamAngleEF->text(), QString::number(zoomBeam) + deg);
    QCOMPARE(gZoomBeam(z), zoomBeam);
}

void TestLibraryView::zoomFollowsZoomAmount_data()
{
    QTest::addColumn<Integer>("zoomAmt");
    QTest::addColumn<QString>("beam");
    QTest::addColumn<QString>("field");
    QTest::newRow("70") << Integer(70) << "16" << "33";
    QTest::newRow("50") << Integer(50) << "15" << "31";
    QTest::newRow("200") << Integer(200) << "30" << "50";
    QTest::newRow("1") << Integer(1) << "10" << "25";
}

void TestLibraryView::zoomFollowsZoomAmount()
{
    QFETCH(Integer, zoomAmt);
    QFETCH(QString, beam);
    QFETCH(QString, field);
    w_->Init();
    gZoomAmt = zoomAmt;
    int handlerRuns = 0;
    connect(w_->ZoomScroll, &QSlider::valueChanged, w_, [&] { ++handlerRuns; });
    selectName(*w_, QStringLiteral("Zoom 25/50"));
    QCOMPARE(w_->BeamAngleEF->text(), beam + deg);
    QCOMPARE(w_->FieldAngleEF->text(), field + deg);
    // Without a search setting the zoom position stays, and the slider shows
    // it without its handler.
    QCOMPARE(gZoomAmt, zoomAmt);
    QCOMPARE(w_->ZoomScroll->value(), int(zoomAmt));
    QCOMPARE(handlerRuns, 0);
}

void TestLibraryView::searchFieldAngleShownOnce()
{
    w_->Init();
    const Integer z = 3;
    gZoomBeam(z) = 17;
    gZoomField(z) = 40;
    selectName(*w_, QStringLiteral("Zoom 25/50"));
    QCOMPARE(w_->BeamAngleEF->text(), "17" + deg);
    QCOMPARE(w_->FieldAngleEF->text(), "40" + deg);
    QCOMPARE(gZoomField(z), Integer(0));

    // Elsewhere and back: the beam angle and the slider return to the search's
    // setting, the field angle now follows the zoom position (69).
    gZoomAmt = 120;
    selectName(*w_, QStringLiteral("Source Four 19"));
    selectName(*w_, QStringLiteral("Zoom 25/50"));
    QCOMPARE(gZoomAmt, Integer(69));
    QCOMPARE(w_->ZoomScroll->value(), 69);
    QCOMPARE(w_->BeamAngleEF->text(), "17" + deg);
    QCOMPARE(w_->FieldAngleEF->text(), "33" + deg); // 25 + trunc(25 * 0.345)

    // A negative search field angle is shown; a negative beam angle counts as none.
    selectName(*w_, QStringLiteral("Source Four 19"));
    gZoomBeam(z) = -5;
    gZoomField(z) = -3;
    gZoomAmt = 100;
    selectName(*w_, QStringLiteral("Zoom 25/50"));
    QCOMPARE(w_->BeamAngleEF->text(), "20" + deg);
    QCOMPARE(w_->FieldAngleEF->text(), "-3" + deg);
    QCOMPARE(gZoomAmt, Integer(100));
}

void TestLibraryView::equalNarrowAndWideKeepsZoomAmount()
{
    addType(QStringLiteral("Stuck Zoom"), 0, 20, 30, 1000, true, 20, 40, 500);
    w_->Init();
    Integer s = -1;
    for (Integer i = 1; i <= gTypesTotal; ++i)
        if (gTypeNameStr(i) == QLatin1String("Stuck Zoom")) s = i;
    gZoomAmt = 77;
    gZoomBeam(s) = 20; // 0 / 0
    selectName(*w_, QStringLiteral("Stuck Zoom"));
    QCOMPARE(gZoomAmt, Integer(77));
    QCOMPARE(w_->BeamAngleEF->text(), "20" + deg);
    QCOMPARE(w_->FieldAngleEF->text(), "33" + deg); // 30 + trunc(10 * 0.385)
    selectName(*w_, QStringLiteral("Source Four 19"));
    gZoomBeam(s) = 25; // 5 / 0
    selectName(*w_, QStringLiteral("Stuck Zoom"));
    QCOMPARE(gZoomAmt, Integer(77));
    QCOMPARE(w_->BeamAngleEF->text(), "25" + deg);
    QVERIFY(qs::reportedFailures().empty());
}

void TestLibraryView::duplicateNames()
{
    addType(QStringLiteral("SOURCE FOUR 19"), 0, 50, 60, 1);
    w_->Init();
    QCOMPARE(rows(*w_).mid(0, 3), (QStringList{"Source Four 19", "SOURCE FOUR 19", "Source Four 26"}));
    // The display takes the first of the equal names...
    QCOMPARE(gCurrentInst, Integer(1));
    QCOMPARE(w_->BeamAngleEF->text(), "19" + deg);
    selectName(*w_, QStringLiteral("SOURCE FOUR 19"));
    QCOMPARE(gCurrentInst, Integer(1));
    QCOMPARE(w_->BeamAngleEF->text(), "19" + deg);
    // ...Show All leaves the selection on the last.
    w_->DoShowAll();
    QCOMPARE(gCurrentInst, Integer(2));
}

void TestLibraryView::unknownNameLeavesWindowAlone()
{
    w_->Init();
    gTypeNameStr(1) = QStringLiteral("Renamed");
    w_->TypeOtherTxt->setText(QStringLiteral("keep"));
    w_->BeamAngleEF->setText(QStringLiteral("keep"));
    w_->SetEditFields(); // the popup still names "Source Four 19"
    QCOMPARE(gCurrentInst, Integer(-1));
    QCOMPARE(w_->TypeOtherTxt->text(), QStringLiteral("keep"));
    QCOMPARE(w_->BeamAngleEF->text(), QStringLiteral("keep"));

    // No row selected: nothing at all changes.
    gCurrentInst = 3;
    gIgnoreAction = true;
    w_->InstrumentNameBtn->setListIndex(-1);
    gIgnoreAction = false;
    w_->SetEditFields();
    QCOMPARE(gCurrentInst, Integer(3));
}

void TestLibraryView::selectionRunsTheChain()
{
    w_->Init();
    // Selecting in code shows the type before the call returns.
    selectName(*w_, QStringLiteral("Fresnel 6in"));
    QCOMPARE(gCurrentInst, Integer(4));
    QCOMPARE(w_->TypeOtherTxt->text(), QStringLiteral("6in"));
    QCOMPARE(w_->BeamAngleEF->text(), "23" + deg); // 15 + trunc(35 * 0.25)
    // A failure inside the display is reported, and the handler goes on with
    // the calculation (which here meets the same damaged table).
    gTypeZoomFlag.redim(2);
    selectName(*w_, QStringLiteral("Zoom 25/50"));
    QVERIFY(!qs::reportedFailures().empty());
    QCOMPARE(qs::reportedFailures().front().location, QStringLiteral("MainWnd.SetEditFields"));
    QCOMPARE(qs::reportedFailures().back().location, QStringLiteral("QS3.DoCalcs"));
}

void TestLibraryView::ignoreActionStopsTheChain()
{
    w_->Init();
    gIgnoreAction = true;
    selectName(*w_, QStringLiteral("Fresnel 6in"));
    QCOMPARE(gCurrentInst, Integer(1));
    QCOMPARE(w_->TypeOtherTxt->text(), QStringLiteral("19 deg"));
    w_->DoShowAll();
    QCOMPARE(w_->InstrumentNameBtn->listIndex(), 3);
    w_->TypeBtn_Action(2);
    QCOMPARE(gCurrentClass(2), Integer(0));
    gIgnoreAction = false;
}

void TestLibraryView::showAll()
{
    w_->Init();
    // The class filter comes from the boxes; a search's order and settings go.
    gIgnoreAction = true;
    w_->TypeBtn(2)->setChecked(true);
    w_->TypeBtn(0)->setChecked(false);
    gIgnoreAction = false;
    QCOMPARE(gCurrentClass(2), Integer(0));
    for (Integer i = 1; i <= gTypesTotal; ++i) gZoomBeam(i) = 12;
    w_->DoShowAll();
    QCOMPARE(gCurrentClass.raw(), (std::vector<Integer>{0, -1, -1, 0, 0}));
    QCOMPARE(rows(*w_), (QStringList{"Fresnel 6in", "PAR 64 NSP"}));
    for (Integer i = 1; i <= gTypesTotal; ++i) QCOMPARE(gZoomBeam(i), Integer(0));
    QCOMPARE(w_->InstrumentNameBtn->listIndex(), 0);
    QCOMPARE(gCurrentInst, Integer(4));
    QCOMPARE(w_->TypeOtherTxt->text(), QStringLiteral("6in"));
    QVERIFY(!w_->ZoomScroll->isHidden());
    // The button does the same.
    w_->InstrumentNameBtn->setListIndex(1);
    QCOMPARE(gCurrentInst, Integer(5));
    w_->BrowseBtn->click();
    QCOMPARE(gCurrentInst, Integer(4));
    QVERIFY(qs::reportedFailures().empty());
}

void TestLibraryView::showAllWithNothingListed()
{
    w_->Init();
    gIgnoreAction = true;
    for (int k = 0; k < 5; ++k) w_->TypeBtn(k)->setChecked(false);
    gIgnoreAction = false;
    gCurrentInst = 2;
    w_->DoShowAll();
    QCOMPARE(w_->InstrumentNameBtn->listCount(), 0);
    QCOMPARE(w_->InstrumentNameBtn->listIndex(), -1);
    // No type is shown, so none is current and no results stand.
    QCOMPARE(gCurrentInst, Integer(-1));
    QCOMPARE(w_->BeamAngleEF->text(), "19" + deg);
    QCOMPARE(w_->MessagesEF->text(), QStringLiteral("No matches found"));
    for (const QLabel* l : {w_->ThrowEF, w_->FootcandlesEF, w_->BeamDiameterEF, w_->FieldDiameterEF,
                            w_->AngleIncidenceEF})
        QCOMPARE(l->text(), QString());
}

void TestLibraryView::classBoxToggle()
{
    w_->Init();
    selectName(*w_, QStringLiteral("Fresnel 6in"));
    const QString beam = w_->BeamAngleEF->text();
    for (Integer i = 1; i <= gTypesTotal; ++i) gZoomField(i) = 3;
    const QString diameter = w_->BeamDiameterEF->text();
    // Unticking the shown type's class: the refilled list's first type is
    // shown, with its own results, as selecting it by hand shows it.
    w_->TypeBtn(1)->setChecked(false);
    QCOMPARE(gCurrentClass(1), Integer(0));
    QCOMPARE(rows(*w_), (QStringList{"Source Four 19", "Source Four 26", "Zoom 25/50"}));
    QCOMPARE(w_->InstrumentNameBtn->listIndex(), 0);
    QCOMPARE(gTypeNameStr(gCurrentInst), QStringLiteral("Source Four 19"));
    QCOMPARE(w_->BeamAngleEF->text(), "19" + deg);
    QVERIFY(w_->BeamAngleEF->text() != beam);
    QVERIFY(w_->BeamDiameterEF->text() != diameter);
    QCOMPARE(w_->TypeOtherTxt->text(), QStringLiteral("19 deg"));
    QVERIFY(w_->ZoomScroll->isHidden());
    const QString shownDiameter = w_->BeamDiameterEF->text();
    w_->InstrumentNameBtn->setListIndex(1);
    w_->InstrumentNameBtn->setListIndex(0);
    QCOMPARE(w_->BeamDiameterEF->text(), shownDiameter);
    for (Integer i = 1; i <= gTypesTotal; ++i) QCOMPARE(gZoomField(i), Integer(0));
    QVERIFY(!gIgnoreAction);
    // The handler toggles the class; it does not read the box.
    w_->TypeBtn_Action(4);
    QCOMPARE(gCurrentClass(4), Integer(-1));
    QVERIFY(!w_->TypeBtn(4)->isChecked());
    QCOMPARE(w_->FoundTxt->text(), QStringLiteral("3 found"));
    QVERIFY(qs::reportedFailures().empty());
}

void TestLibraryView::untickingAllClasses()
{
    w_->Init();
    gCurrentInst = 2;
    w_->TypeBtn(0)->setChecked(false);
    gCurrentInst = 2;
    w_->TypeBtn(1)->setChecked(false);
    QCOMPARE(w_->InstrumentNameBtn->listCount(), 0);
    QCOMPARE(w_->MessagesEF->text(), QStringLiteral("No matches found"));
    QCOMPARE(w_->FoundTxt->text(), QStringLiteral("0 found"));
    QCOMPARE(gCurrentInst, Integer(-1));
    QCOMPARE(w_->BeamDiameterEF->text(), QString());
}

void TestLibraryView::classBoxInCodeUnderIgnore()
{
    w_->Init();
    const QStringList before = rows(*w_);
    gIgnoreAction = true;
    w_->TypeBtn(4)->setChecked(true);
    gIgnoreAction = false;
    QCOMPARE(gCurrentClass(4), Integer(0));
    QCOMPARE(rows(*w_), before);
    QCOMPARE(gCurrentInst, Integer(1));
}

void TestLibraryView::tolerance_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");
    const QString pm = QString(QChar(0x00B1));
    QTest::newRow("20") << 20 << pm + "20%";
    QTest::newRow("100") << 100 << pm + "100%";
    QTest::newRow("5") << 5 << pm + "5%";
    QTest::newRow("0") << 0 << pm + "%";
}

void TestLibraryView::tolerance()
{
    QFETCH(int, value);
    QFETCH(QString, text);
    w_->PickySliderBtn->setValue(value == 0 ? 50 : 0);
    gIgnoreAction = true; // not looked at
    w_->PickySliderBtn->setValue(value);
    gIgnoreAction = false;
    QCOMPARE(w_->PickyPercentEF->text(), text);
    QCOMPARE(gPicky, Integer(value));
}

void TestLibraryView::initShowsTheTolerance()
{
    QCOMPARE(w_->PickyPercentEF->text(), QString());
    gPicky = 35;
    w_->Init();
    QCOMPARE(w_->PickySliderBtn->value(), 35);
    QCOMPARE(w_->PickyPercentEF->text(), QString(QChar(0x00B1)) + "35%");
    QCOMPARE(gPicky, Integer(35));
}

QTEST_MAIN(TestLibraryView)
#include "tst_libraryview.moc"
