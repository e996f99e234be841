// The main window as built: every control against the layout, the window's
// frame, the focus order, the pointer feedback and closing.
#include <QtTest>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSlider>
#include <QStyleFactory>
#include <QTextDocument>
#include <QToolTip>
#include <QWindow>
#include "library/globals.h"
#include "library/libraryfiles.h"
#include "mainwindow/mainwnd.h"
#include "messages/errorhandler.h"
#include "platform/cursor.h"
#include "platform/fitlabel.h"
#include "platform/folders.h"
#include "support/testsupport.h"

using namespace Globals;

namespace {

// One row describes one control as the freshly built window should have it. A row with index 0 to
// 4 is an element of the TypeBtn array; -1 marks a control that stands alone and can be found by
// its name.
struct Expected {
    const char* name;
    int index;
    // Compared through QObject::inherits, so a name inside a namespace must be spelled in full,
    // and a class derived from the named one passes too: TypeOtherTxt is a qs::ElidedLabel and
    // matches "QLabel".
    const char* kind;
    const char* text;
    int x, y, w, h;
    // The words are looked up one by one with contains(), so they combine freely, as in "right
    // single". An empty string means left-aligned, wrapped, not bold and horizontal.
    const char* notes; // "right", "center", "small", "bold", "single", "vertical"
    // Read for sliders alone; the rows of other controls hold zeros here that nothing compares.
    int min, max, value, page;
};

// The layout, after the window's Open has made each push button 20 high and
// 2 pixels lower. Window coordinates; tab order is the row order.
const Expected kLayout[] = {
    {"TrimHeightEF", -1, "QLineEdit", "", 218, 45, 80, 24, "", 0, 0, 0, 0},
    {"FloorDistanceEF", -1, "QLineEdit", "", 218, 76, 80, 24, "", 0, 0, 0, 0},
    {"DesiredWidthEF", -1, "QLineEdit", "", 218, 107, 80, 24, "", 0, 0, 0, 0},
    {"DesiredHeightEF", -1, "QLineEdit", "", 218, 139, 80, 24, "", 0, 0, 0, 0},
    {"FieldAngleEF", -1, "QLineEdit", "", 218, 211, 80, 24, "", 0, 0, 0, 0},
    {"BeamAngleEF", -1, "QLineEdit", "", 218, 241, 80, 24, "", 0, 0, 0, 0},
    {"FindBtn", -1, "QPushButton", "Find Best Match", 659, 101, 206, 20, "", 0, 0, 0, 0},
    {"FindOthersBtn", -1, "QPushButton", "Find Others Like This", 659, 135, 206, 20, "", 0, 0, 0, 0},
    {"BrowseBtn", -1, "QPushButton", "Show All", 659, 169, 206, 20, "", 0, 0, 0, 0},
    {"CalcBtn", -1, "QPushButton", "Draw as Entered", 659, 203, 206, 20, "", 0, 0, 0, 0},
    {"InstrumentNameBtn", -1, "qs::PopupMenu", "", 618, 267, 299, 24, "", 0, 0, 0, 0},
    {"TypeBtn", 0, "QCheckBox", "Ellipsoidal", 665, 358, 200, 18, "", 0, 0, 0, 0},
    {"TypeBtn", 1, "QCheckBox", "Fresnel", 665, 383, 200, 18, "", 0, 0, 0, 0},
    {"TypeBtn", 2, "QCheckBox", "PAR", 665, 409, 200, 18, "", 0, 0, 0, 0},
    {"TypeBtn", 3, "QCheckBox", "Follow Spot", 665, 435, 200, 18, "", 0, 0, 0, 0},
    {"TypeBtn", 4, "QCheckBox", "Other", 665, 461, 200, 18, "", 0, 0, 0, 0},
    {"HScroll", -1, "QSlider", "", 348, 0, 220, 32, "", 0, 100, 20, 10},
    {"VScroll", -1, "QSlider", "", 580, 45, 30, 220, "vertical", 1, 100, 30, 10},
    {"ZoomScroll", -1, "QSlider", "", 395, 269, 132, 24, "", 1, 200, 1, 50},
    {"PlanPict", -1, "qs::Canvas", "", 348, 305, 220, 220, "", 0, 0, 0, 0},
    {"PlanLabelTxt", -1, "QLabel", "Plan", 492, 309, 71, 20, "right single", 0, 0, 0, 0},
    {"SectionPict", -1, "qs::Canvas", "", 348, 45, 220, 220, "", 0, 0, 0, 0},
    {"FoundTxt", -1, "QLabel", "0 found", 674, 507, 108, 18, "center", 0, 0, 0, 0},
    {"OutLabelTxt", -1, "QLabel", "Out", 533, 269, 35, 24, "center small", 0, 0, 0, 0},
    {"InLabelTxt", -1, "QLabel", "In", 348, 273, 35, 24, "center small", 0, 0, 0, 0},
    {"WashSpacingLbl", -1, "QLabel", "Wash Spacing:", 34, 498, 160, 24, "", 0, 0, 0, 0},
    {"BeamspreadLabel", -1, "QLabel", "BEAMSPREAD:", 25, 183, 169, 18, "bold", 0, 0, 0, 0},
    {"FootcandlesEF", -1, "QLabel", "", 212, 462, 80, 24, "right", 0, 0, 0, 0},
    {"CtrFootcandlesLabel", -1, "QLabel", "Center Footcandles:", 34, 462, 160, 24, "", 0, 0, 0, 0},
    {"AngleIncidenceEF", -1, "QLabel", "", 212, 427, 80, 24, "right", 0, 0, 0, 0},
    {"Label10", -1, "QLabel", "Angle of Incidence:", 34, 427, 160, 24, "", 0, 0, 0, 0},
    {"ThrowEF", -1, "QLabel", "", 212, 391, 80, 24, "right", 0, 0, 0, 0},
    {"Label8", -1, "QLabel", "Throw Distance:", 34, 391, 160, 24, "", 0, 0, 0, 0},
    {"FieldDiameterEF", -1, "QLabel", "", 212, 321, 80, 24, "right", 0, 0, 0, 0},
    {"Label7", -1, "QLabel", "Field Diameter:", 34, 321, 160, 24, "", 0, 0, 0, 0},
    {"BeamDiameterEF", -1, "QLabel", "", 212, 356, 80, 24, "right", 0, 0, 0, 0},
    {"Label6", -1, "QLabel", "Beam Diameter:", 34, 356, 160, 24, "", 0, 0, 0, 0},
    {"Label14", -1, "QLabel", "RESULTS:", 28, 293, 166, 18, "bold", 0, 0, 0, 0},
    {"Label15", -1, "QLabel", "INSTRUMENT TYPES", 618, 329, 234, 18, "", 0, 0, 0, 0},
    {"Label5", -1, "QLabel", "Field Angle:", 33, 213, 173, 18, "", 0, 0, 0, 0},
    {"Label4", -1, "QLabel", "and/or Beam Angle:", 34, 244, 173, 18, "", 0, 0, 0, 0},
    {"Label11", -1, "QLabel", "Focus Height:", 34, 141, 173, 24, "", 0, 0, 0, 0},
    {"Label3", -1, "QLabel", "Area Width:", 34, 109, 173, 24, "", 0, 0, 0, 0},
    {"Label2", -1, "QLabel", "Floor Distance:", 34, 77, 173, 24, "", 0, 0, 0, 0},
    {"Label1", -1, "QLabel", "Trim Height:", 33, 45, 173, 24, "", 0, 0, 0, 0},
    // The small font lets "No matches found" fit on two lines.
    {"MessagesEF", -1, "QLabel", "", 212, 498, 80, 24, "right single", 0, 0, 0, 0},
    {"Label13", -1, "QLabel", "CRITERIA:", 27, 20, 167, 18, "bold", 0, 0, 0, 0},
    {"TypeOtherTxt", -1, "QLabel", "", 618, 292, 299, 18, "small single", 0, 0, 0, 0},
    {"Label12", -1, "QLabel", "Instrument:", 618, 244, 247, 18, "", 0, 0, 0, 0},
    {"Label41", -1, "QLabel", "Anything", 855, 59, 65, 18, "small", 0, 0, 0, 0},
    {"Label31", -1, "QLabel", "Perfect", 608, 59, 64, 18, "right small", 0, 0, 0, 0},
    {"PickySliderBtn", -1, "QSlider", "", 687, 61, 151, 16, "", 0, 100, 0, 20},
    {"PickyPercentEF", -1, "QLabel", "", 782, 32, 100, 18, "small single", 0, 0, 0, 0},
    {"Label311", -1, "QLabel", "How close a match?", 626, 32, 143, 18, "small", 0, 0, 0, 0},
};

// Gives the control a row describes, or null if the window has none of that name, which the caller
// must check before using it.
QWidget* controlOf(MainWnd& w, const Expected& e)
{
    // The five class boxes share the object name "TypeBtn", so a search by name could not tell
    // them apart; the accessor picks one by index.
    if (e.index >= 0) return w.TypeBtn(e.index);
    QWidget* c = w.findChild<QWidget*>(QString::fromLatin1(e.name));
    return c;
}

// The member named like the control, to prove the accessors point at the
// controls the layout made.
QWidget* memberOf(MainWnd& w, const QString& n)
{
    // TypeBtn has no entry, since it is reached by index; callers ask only for rows whose index is
    // -1. A new stand-alone control needs an entry here as well as a row in kLayout.
    const std::pair<const char*, QWidget*> members[] = {
        {"TrimHeightEF", w.TrimHeightEF}, {"FloorDistanceEF", w.FloorDistanceEF},
        {"DesiredWidthEF", w.DesiredWidthEF}, {"DesiredHeightEF", w.DesiredHeightEF},
        {"FieldAngleEF", w.FieldAngleEF}, {"BeamAngleEF", w.BeamAngleEF}, {"FindBtn", w.FindBtn},
        {"FindOthersBtn", w.FindOthersBtn}, {"BrowseBtn", w.BrowseBtn}, {"CalcBtn", w.CalcBtn},
        {"InstrumentNameBtn", w.InstrumentNameBtn}, {"HScroll", w.HScroll}, {"VScroll", w.VScroll},
        {"ZoomScroll", w.ZoomScroll}, {"PlanPict", w.PlanPict}, {"PlanLabelTxt", w.PlanLabelTxt},
        {"SectionPict", w.SectionPict}, {"FoundTxt", w.FoundTxt}, {"OutLabelTxt", w.OutLabelTxt},
        {"InLabelTxt", w.InLabelTxt}, {"WashSpacingLbl", w.WashSpacingLbl},
        {"BeamspreadLabel", w.BeamspreadLabel}, {"FootcandlesEF", w.FootcandlesEF},
        {"CtrFootcandlesLabel", w.CtrFootcandlesLabel}, {"AngleIncidenceEF", w.AngleIncidenceEF},
        {"Label10", w.Label10}, {"ThrowEF", w.ThrowEF}, {"Label8", w.Label8},
        {"FieldDiameterEF", w.FieldDiameterEF}, {"Label7", w.Label7}, {"BeamDiameterEF", w.BeamDiameterEF},
        {"Label6", w.Label6}, {"Label14", w.Label14}, {"Label15", w.Label15}, {"Label5", w.Label5},
        {"Label4", w.Label4}, {"Label11", w.Label11}, {"Label3", w.Label3}, {"Label2", w.Label2},
        {"Label1", w.Label1}, {"MessagesEF", w.MessagesEF}, {"Label13", w.Label13},
        {"TypeOtherTxt", w.TypeOtherTxt}, {"Label12", w.Label12}, {"Label41", w.Label41},
        {"Label31", w.Label31}, {"PickySliderBtn", w.PickySliderBtn}, {"PickyPercentEF", w.PickyPercentEF},
        {"Label311", w.Label311},
    };
    for (const auto& m : members)
        if (n == QLatin1String(m.first)) return m.second;
    // A name missing from the table ends here, and the null then fails the caller's comparison
    // with the control that was found.
    return nullptr;
}

// Ticks every class box, primes the window for the library in the table and
// shows it, so the popup lists every type.
bool showEveryClass(MainWnd& w)
{
    // With the flag on, ticking a box does not run the class handler, which would otherwise toggle
    // gCurrentClass and refill the list at each of the five boxes. The classes are therefore not
    // changed here: both callers set gCurrentClass to all -1 themselves.
    gIgnoreAction = true;
    for (int k = 0; k < 5; ++k) w.TypeBtn(k)->setChecked(true);
    gIgnoreAction = false;
    // Init does its work only while this is false, so it must be cleared for the window to be
    // primed with the types now in the table.
    gInited = false;
    w.Init();
    w.show();
    // False if the window is not exposed in time; callers wrap the call in QVERIFY so that the
    // test stops there.
    return QTest::qWaitForWindowExposed(&w);
}

// A control that is none of these kinds, such as a slider, gives a null string. QString treats
// null and empty as equal, so it still matches the "" in the layout rows.
QString textOf(QWidget* c)
{
    if (auto* l = qobject_cast<QLineEdit*>(c)) return l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(c)) return b->text();
    if (auto* l = qobject_cast<QLabel*>(c)) return l->text();
    return QString();
}

} // namespace

class TestMainWnd : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // A fixed style keeps size hints, margins and painting from depending on the desktop the
        // tests run on.
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        // Points the program at the resources in the source tree, so that nothing has to be
        // installed first. The macro is a string literal, which is why paths below can be joined
        // to it by writing literals side by side.
        qs::folders::setResources(QStringLiteral(QS_SOURCE_RESOURCES));
    }
    // Qt Test calls this before each test function and again before each data row, so no row sees
    // what the one before it left in the globals.
    void init()
    {
        qs::test::resetModel();
        // The cursor belongs to the application and outlives any window; without this, a shape
        // left by one test would break those that expect none.
        qs::clearAppCursor();
    }

    void everyControlAsLaidOut_data();
    void everyControlAsLaidOut();
    void everyControlAccountedFor();
    void windowFrame();
    void focusOrder();
    void returnAndEscapePressNoButton();
    void pointerFeedback_data();
    void pointerFeedback();
    void noFeedbackOverOtherControls();
    void classBoxClickRunsItsHandler();
    void captionsFit();
    void washSpacingInResultsFont();
    void otherInformationOnOneLine_data();
    void otherInformationOnOneLine();
    void otherInformationFollowsTheFont();
    void otherInformationTipIsPlainText_data();
    void otherInformationTipIsPlainText();
    void otherInformationOfEveryType_data();
    void otherInformationOfEveryType();
    void closeWithoutChangesQuits();
    void killedWindowClosesWithoutAsking();
    void saveQuestionDecides_data();
    void saveQuestionDecides();
    void systemCloseDuringSaveQuestion_data();
    void systemCloseDuringSaveQuestion();
};

void TestMainWnd::everyControlAsLaidOut_data()
{
    // The column holds the position in kLayout, not the row itself, so Expected needs no
    // registration as a meta type. Position 14, for example, is run under the tag "TypeBtn(3)".
    QTest::addColumn<int>("row");
    for (int i = 0; i < int(std::size(kLayout)); ++i) {
        const Expected& e = kLayout[i];
        const QByteArray tag = e.index >= 0 ? QByteArray(e.name) + "(" + QByteArray::number(e.index) + ")"
                                            : QByteArray(e.name);
        QTest::newRow(tag.constData()) << i;
    }
}

// Checks one control against its row. The window is never shown, so this is the state the
// constructor leaves, before Init has listed types or hidden the zoom controls.
void TestMainWnd::everyControlAsLaidOut()
{
    QFETCH(int, row);
    const Expected& e = kLayout[row];
    MainWnd w;
    QWidget* c = controlOf(w, e);
    QVERIFY2(c, e.name);
    QCOMPARE(c->objectName(), QString::fromLatin1(e.name));
    // Proves that the public member and the control found by name are one object, not two that
    // merely look alike.
    if (e.index < 0) QCOMPARE(memberOf(w, QString::fromLatin1(e.name)), c);
    QVERIFY2(c->inherits(e.kind), c->metaObject()->className());

    // Mapping to the central widget gives window coordinates whatever the parent is. In PlanPict,
    // which stands at (348, 305), a child at (144, 4) maps to (492, 309), the place given for
    // PlanLabelTxt.
    const QPoint topLeft = c->mapTo(w.centralWidget(), QPoint(0, 0));
    QCOMPARE(QRect(topLeft, c->size()), QRect(e.x, e.y, e.w, e.h));
    QCOMPARE(textOf(c), QString::fromUtf8(e.text));
    // isHidden() asks whether the control itself was hidden; isVisible() would be false for all of
    // them while the window is not shown.
    QVERIFY(!c->isHidden());
    QVERIFY(c->isEnabled());
    QVERIFY(c->toolTip().isEmpty());

    const QString notes = QString::fromLatin1(e.notes);
    const QFont regular = QApplication::font();
    if (auto* l = qobject_cast<QLabel*>(c)) {
        // The alignment also carries a vertical part, which is masked off so that only left, right
        // or centre is compared.
        const Qt::Alignment h = l->alignment() & Qt::AlignHorizontal_Mask;
        if (notes.contains(QLatin1String("right"))) QCOMPARE(h, Qt::AlignRight);
        else if (notes.contains(QLatin1String("center"))) QCOMPARE(h, Qt::AlignHCenter);
        else QCOMPARE(h, Qt::AlignLeft);
        // Labels wrap unless the row says "single".
        QCOMPARE(l->wordWrap(), !notes.contains(QLatin1String("single")));
        QCOMPARE(l->textInteractionFlags(), Qt::NoTextInteraction);
        // With QLabel's default format, text that looks like markup would be rendered as such;
        // some of these labels show text taken from a library.
        QCOMPARE(l->textFormat(), Qt::PlainText);
    }
    QCOMPARE(c->font().bold(), notes.contains(QLatin1String("bold")));
    // Sizes are compared with the application's font and not with a number, because the regular
    // size differs between platforms. A control not marked small may still be smaller than that
    // font, since a platform can give a widget class a font of its own.
    if (notes.contains(QLatin1String("small"))) QVERIFY(c->font().pointSizeF() < regular.pointSizeF());
    else QVERIFY(c->font().pointSizeF() <= regular.pointSizeF());

    if (auto* s = qobject_cast<QSlider*>(c)) {
        QCOMPARE(s->minimum(), e.min);
        QCOMPARE(s->maximum(), e.max);
        QCOMPARE(s->value(), e.value);
        QCOMPARE(s->pageStep(), e.page);
        QCOMPARE(s->singleStep(), 1);
        // With tracking on, valueChanged is emitted while the handle is being dragged and not only
        // when it is released.
        QVERIFY(s->hasTracking());
        QCOMPARE(s->tickPosition(), QSlider::NoTicks);
        QCOMPARE(s->orientation(), notes.contains(QLatin1String("vertical")) ? Qt::Vertical : Qt::Horizontal);
        // For the vertical slider this means that the minimum is at the bottom.
        QVERIFY(!s->invertedAppearance());
    }
    // The boxes start unticked; matching them to the classes is left to code that runs later, as
    // showEveryClass does.
    if (auto* b = qobject_cast<QCheckBox*>(c)) QVERIFY(!b->isChecked());
    if (auto* p = qobject_cast<qs::PopupMenu*>(c)) {
        QCOMPARE(p->listCount(), 0);
        QCOMPARE(p->listIndex(), -1);
    }
    if (auto* le = qobject_cast<QLineEdit*>(c)) {
        QVERIFY(!le->isReadOnly());
        QCOMPARE(le->echoMode(), QLineEdit::Normal);
        QVERIFY(le->inputMask().isEmpty());
        QVERIFY(le->placeholderText().isEmpty());
        // 32767 is QLineEdit's own default, so the fields set no limit on what is typed.
        QCOMPARE(le->maxLength(), 32767);
    }
}

// Works in the opposite direction to the row-by-row test: it starts from the widgets in the window
// and looks for each in the layout.
void TestMainWnd::everyControlAccountedFor()
{
    // 54 controls: nothing more, nothing less, and no control sits on the
    // window without being in the layout.
    MainWnd w;
    QCOMPARE(int(std::size(kLayout)), 54);
    // The set holds 50 names for the 54 rows, because the five class boxes share one. Names alone
    // would not notice a missing box; the count below does, as it would come to 53.
    QSet<QString> names;
    for (const Expected& e : kLayout) names.insert(QString::fromLatin1(e.name));
    int count = 0;
    const auto children = w.centralWidget()->findChildren<QWidget*>();
    for (QWidget* c : children) {
        // findChildren goes down through all levels. Widgets that a control makes for its own use
        // are skipped, while children of PlanPict count, since a label may lie on the picture.
        if (c->parentWidget() != w.centralWidget() && c->parentWidget() != w.PlanPict) continue;
        QVERIFY2(names.contains(c->objectName()), qPrintable(c->objectName()));
        ++count;
    }
    QCOMPARE(count, 54);
    // The valid indexes are 0 to 4. One step outside at either end must throw and not return a
    // null or a neighbouring control.
    QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, w.TypeBtn(5));
    QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, w.TypeBtn(-1));
}

// Covers the window before and after it is first shown, since showing it lays out the menu bar and
// the frame and could change the size of the content.
void TestMainWnd::windowFrame()
{
    MainWnd w;
    gMainWnd.set(&w);
    QVERIFY(!w.isVisible());
    QCOMPARE(w.Title(), QStringLiteral("Quellspan"));
    QCOMPARE(w.centralWidget()->size(), QSize(940, 545));
    // The menu bar is part of the window on every platform. It lies outside the central widget, so
    // the layout coordinates do not depend on its height.
    QVERIFY(!w.menuBar()->isNativeMenuBar());
    const Qt::WindowFlags f = w.windowFlags();
    // The window has one fixed size, so it offers no way to enlarge it, while minimizing and
    // closing stay available.
    QVERIFY(!(f & Qt::WindowMaximizeButtonHint));
    QVERIFY(!(f & Qt::WindowFullscreenButtonHint));
    QVERIFY(f & Qt::WindowMinimizeButtonHint);
    QVERIFY(f & Qt::WindowCloseButtonHint);
    QVERIFY(!w.DraggingLtSource);

    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.centralWidget()->size(), QSize(940, 545));
    // Equal limits pin the size, so the resize to 1200 by 800 below is held back and the content
    // remains 940 by 545.
    QCOMPARE(w.minimumSize(), w.maximumSize()); // not resizable
    w.resize(1200, 800);
    QCOMPARE(w.centralWidget()->size(), QSize(940, 545));
    // Centred on the main screen when first shown; on a screen narrower or
    // lower than the window its top-left corner stays on the screen.
    const QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
    // Includes the title bar and borders, as it is the whole frame that is centred and not just
    // the content.
    const QRect frame = w.frameGeometry();
    // On a screen 1920 wide, a frame of 940 starts at (1920 - 940) / 2 = 490. On one 800 wide the
    // half difference is -70, which max() raises to 0, so the frame starts at the screen's edge.
    // Two pixels are allowed for rounding.
    QVERIFY(qAbs(frame.x() - (avail.x() + std::max(0, (avail.width() - frame.width()) / 2))) <= 2);
    QVERIFY(qAbs(frame.y() - (avail.y() + std::max(0, (avail.height() - frame.height()) / 2))) <= 2);
    QVERIFY(avail.contains(frame.topLeft()));
    // The open window keeps no cursor of its own.
    QVERIFY(!w.testAttribute(Qt::WA_SetCursor));
}

// Follows Qt's focus chain once round and keeps the controls the Tab key would stop at.
void TestMainWnd::focusOrder()
{
    MainWnd w;
    QStringList order;
    QWidget* c = w.TrimHeightEF;
    // The chain is a ring and normally ends at the second sight of the first name. The limit ends
    // the loop if that name never comes round again or no widget qualifies.
    for (int guard = 0; guard < 500; ++guard) {
        // The chain also holds labels and canvases. The TabFocus bit sorts them out: ClickFocus
        // does not contain it, so SectionPict is passed over. isVisibleTo() is used because the
        // window itself is not shown.
        if (c->window() == &w && (c->focusPolicy() & Qt::TabFocus) && c->isVisibleTo(&w) && c->isEnabled()) {
            QString n = c->objectName();
            // The boxes share a name, so their "index" property is appended to tell them apart,
            // giving "TypeBtn0" to "TypeBtn4".
            if (n == QLatin1String("TypeBtn")) n += QString::number(c->property("index").toInt());
            if (!order.isEmpty() && n == order.first()) break;
            order << n;
        }
        c = c->nextInFocusChain();
    }
    const QStringList expected = {
        "TrimHeightEF", "FloorDistanceEF", "DesiredWidthEF", "DesiredHeightEF", "FieldAngleEF", "BeamAngleEF",
        "FindBtn", "FindOthersBtn", "BrowseBtn", "CalcBtn", "InstrumentNameBtn", "TypeBtn0", "TypeBtn1",
        "TypeBtn2", "TypeBtn3", "TypeBtn4", "HScroll", "VScroll", "ZoomScroll", "PickySliderBtn"};
    QCOMPARE(order, expected);
    QCOMPARE(w.PlanPict->focusPolicy(), Qt::NoFocus);
    // A click can give SectionPict the keyboard although Tab does not stop there; PlanPict never
    // takes it.
    QCOMPARE(w.SectionPict->focusPolicy(), Qt::ClickFocus);
}

// Return and Escape typed in a field must not act as they would in a dialog, where they can press
// the default button or cancel.
void TestMainWnd::returnAndEscapePressNoButton()
{
    MainWnd w;
    gMainWnd.set(&w);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    int pressed = 0;
    for (QPushButton* b : {w.FindBtn, w.FindOthersBtn, w.BrowseBtn, w.CalcBtn}) {
        // Both properties matter: an autoDefault button may become the default one when it gets
        // the focus, even if it was not before.
        QVERIFY(!b->isDefault());
        QVERIFY(!b->autoDefault());
        connect(b, &QPushButton::clicked, this, [&] { ++pressed; });
    }
    w.TrimHeightEF->setFocus();
    QTest::keyClick(w.TrimHeightEF, Qt::Key_Return);
    QTest::keyClick(w.TrimHeightEF, Qt::Key_Escape);
    // The digits follow the two keys in the same field, so the exact text "12" below also shows
    // that Return and Escape left the field editable and added nothing to it.
    QTest::keyClicks(w.TrimHeightEF, QStringLiteral("12"));
    QCOMPARE(pressed, 0);
    QCOMPARE(w.TrimHeightEF->text(), QStringLiteral("12"));
    QVERIFY(qs::reportedFailures().empty());
}

void TestMainWnd::pointerFeedback_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("index");
    for (const char* n : {"FindBtn", "FindOthersBtn", "BrowseBtn", "CalcBtn", "InstrumentNameBtn", "HScroll",
                          "VScroll", "ZoomScroll"})
        QTest::newRow(n) << QString::fromLatin1(n) << -1;
    // For these rows the index picks the control; the name serves only to fill the column.
    for (int i = 0; i < 5; ++i) QTest::newRow(qPrintable(QStringLiteral("TypeBtn(%1)").arg(i))) << "TypeBtn" << i;
}

// Sends the enter and leave events directly, so neither a visible window nor a real pointer is
// needed. sendEvent returns after the handler has run, and the cursor can be checked at once.
void TestMainWnd::pointerFeedback()
{
    QFETCH(QString, name);
    QFETCH(int, index);
    MainWnd w;
    QWidget* c = index >= 0 ? static_cast<QWidget*>(w.TypeBtn(index)) : w.findChild<QWidget*>(name);
    QVERIFY(c);
    // Whatever gIgnoreAction holds, and whatever set the cursor before.
    gIgnoreAction = true;
    // Starting from another shape shows that entering replaces a cursor that is already set.
    qs::setAppCursor(Qt::WaitCursor);
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QCoreApplication::sendEvent(c, &enter);
    QCOMPARE(qs::appCursor(), std::optional<Qt::CursorShape>(Qt::PointingHandCursor));
    // Set again before leaving, to show that the leave clears whatever cursor is there and not
    // only the pointing hand.
    qs::setAppCursor(Qt::WaitCursor);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(c, &leave);
    // An empty optional means that the application has no cursor of its own set.
    QCOMPARE(qs::appCursor(), std::optional<Qt::CursorShape>());
}

void TestMainWnd::noFeedbackOverOtherControls()
{
    MainWnd w;
    // The type is spelled out because the members have different pointer types, from which no
    // common one could be deduced. PickySliderBtn is the one slider without feedback.
    for (QWidget* c : std::initializer_list<QWidget*>{w.PickySliderBtn, w.PlanPict, w.TrimHeightEF, w.Label1,
                                                      w.FoundTxt, w.PlanLabelTxt}) {
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QCoreApplication::sendEvent(c, &enter);
        QCOMPARE(qs::appCursor(), std::optional<Qt::CursorShape>());
    }
}

void TestMainWnd::classBoxClickRunsItsHandler()
{
    // A click on box k toggles class k and nothing else.
    MainWnd w;
    gMainWnd.set(&w);
    // In this array -1 means that the class is listed and 0 that it is not, so the window starts
    // with class 0 alone.
    gCurrentClass = QSArray<Integer>{-1, 0, 0, 0, 0};
    // The second argument is the type's class. This is the only type in the table, so the list has
    // one row as soon as class 3 is on.
    qs::test::addType(QStringLiteral("Spot"), 3, 10, 14, 1000);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Near the left end and halfway down the 18-pixel height, on the box's indicator. The default
    // point, the middle of the 200-pixel control, may lie beyond the caption, where a check box
    // need not react.
    QTest::mouseClick(w.TypeBtn(3), Qt::LeftButton, {}, QPoint(5, 9));
    QCOMPARE(gCurrentClass.raw(), (std::vector<Integer>{-1, 0, 0, -1, 0}));
    QCOMPARE(w.InstrumentNameBtn->listCount(), 1);
    QTest::mouseClick(w.TypeBtn(0), Qt::LeftButton, {}, QPoint(5, 9));
    // Class 0 goes from -1 to 0 and class 3 keeps its -1: a click flips its own class and leaves
    // the others as they were.
    QCOMPARE(gCurrentClass.raw(), (std::vector<Integer>{0, 0, 0, -1, 0}));
    QVERIFY(qs::reportedFailures().empty());
}

void TestMainWnd::captionsFit()
{
    // Every caption fits its box on one line with the fonts of this platform,
    // with the basics library that comes with the program shown.
    qs::test::ScriptedSeams seams;
    MainWnd w;
    gMainWnd.set(&w);
    gCurrentClass = QSArray<Integer>{-1, -1, -1, -1, -1};
    const QString basics = QStringLiteral(QS_SOURCE_RESOURCES "/Quellspan Libraries/Quellspan Basics Library.qs5");
    QVERIFY(QS1::FNGetQSLibrary(qs::FolderItem(basics)));
    QCOMPARE(w.Title(), QStringLiteral("Quellspan: Quellspan Basics Library.qs5"));
    QVERIFY(showEveryClass(w));
    QVERIFY(w.InstrumentNameBtn->listCount() > 0);
    QCOMPARE(w.FoundTxt->text(), QString::number(w.InstrumentNameBtn->listCount()) + QStringLiteral(" found"));
    for (QWidget* c : w.centralWidget()->findChildren<QWidget*>()) {
        const QString t = textOf(c);
        if (t.isEmpty() || c == w.MessagesEF) continue;
        const QFontMetrics fm(c->font());
        if (qobject_cast<QAbstractButton*>(c)) {
            QVERIFY2(c->sizeHint().width() <= c->width(), qPrintable(c->objectName()));
        } else if (auto* l = qobject_cast<QLabel*>(c)) {
            QVERIFY2(fm.horizontalAdvance(t) <= l->contentsRect().width(), qPrintable(c->objectName()));
            QVERIFY2(fm.height() <= l->contentsRect().height(), qPrintable(c->objectName()));
        }
    }
    QVERIFY(qs::reportedFailures().empty());
    QVERIFY(seams.messages.empty());
    const QByteArray dir = qgetenv("QS_GRAB_DIR");
    if (!dir.isEmpty()) w.grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/mainwnd.png"));
}

namespace {

// Where the label's text is painted: the box around every pixel that is not
// the background.
QRect ink(QLabel* l)
{
    const QImage img = l->grab().toImage();
    const QRgb bg = img.pixel(0, 0);
    QRect r;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) != bg) r |= QRect(x, y, 1, 1);
    return r;
}

} // namespace

// The wash spacing is a result like the five above it and is drawn in their
// font; the note of an empty list shows whole in the same label.
void TestMainWnd::washSpacingInResultsFont()
{
    qs::test::ScriptedSeams seams;
    MainWnd w;
    gMainWnd.set(&w);
    gCurrentClass = QSArray<Integer>{-1, -1, -1, -1, -1};
    qs::test::addType(QStringLiteral("Leko"), 0, 19, 26, 159000);
    QVERIFY(showEveryClass(w));
    const QString spacing = w.MessagesEF->text();
    QVERIFY2(spacing.endsWith(QLatin1Char('\'')), qPrintable(spacing));
    for (QLabel* r : {w.FieldDiameterEF, w.BeamDiameterEF, w.ThrowEF, w.AngleIncidenceEF, w.FootcandlesEF})
        QCOMPARE(w.MessagesEF->font(), r->font());
    // Painted as a result label paints the same figure.
    const QString throwText = w.ThrowEF->text();
    w.ThrowEF->setText(spacing);
    QCOMPARE(w.MessagesEF->grab().toImage(), w.ThrowEF->grab().toImage());
    w.ThrowEF->setText(throwText);
    const QByteArray dir = qgetenv("QS_GRAB_DIR");
    if (!dir.isEmpty()) w.grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/mainwnd-spacing.png"));

    // Nothing listed: the note, whole, on the label's one line and inside it.
    for (int k = 0; k < 5; ++k) w.TypeBtn(k)->setChecked(false);
    QCOMPARE(w.MessagesEF->text(), QStringLiteral("No matches found"));
    auto* fit = qobject_cast<qs::FitLabel*>(w.MessagesEF);
    QVERIFY(fit);
    const QFont shown = fit->shownFont();
    QVERIFY(QFontMetrics(shown).horizontalAdvance(w.MessagesEF->text()) <= w.MessagesEF->contentsRect().width());
    QVERIFY(shown.pointSizeF() <= w.MessagesEF->font().pointSizeF());
    QVERIFY(shown.pointSizeF() >= 6);
    // Right-aligned text too wide for the label would be cut at its left
    // edge, and a second line at its bottom.
    const QRect note = ink(w.MessagesEF);
    QVERIFY2(note.left() > 0 && note.top() > 0 && note.bottom() < w.MessagesEF->height() - 1,
             qPrintable(QStringLiteral("ink %1,%2 %3x%4 in %5x%6")
                            .arg(note.x()).arg(note.y()).arg(note.width()).arg(note.height())
                            .arg(w.MessagesEF->width()).arg(w.MessagesEF->height())));
    QVERIFY(note.height() <= QFontMetrics(shown).height());
    if (!dir.isEmpty()) w.grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/mainwnd-empty.png"));
    QVERIFY(qs::reportedFailures().empty());
}

namespace {

// Begins with "Estimate:" because the test of long texts compares that first word with the same
// word shown alone. The degree sign makes it non-ASCII, so it is read with fromUtf8.
const char* const kLongOther = "Estimate: 1 kW class, 10-20\u00B0 field zoom, a few hundred thousand cd at the"
                               " narrow end, the wide end scaled at constant flux, less 20 % for the optics.";

// The first row, from the top, where the two pictures differ; -1 for none.
int firstDifferingRow(const QImage& a, const QImage& b, int from = 0)
{
    // Compares only the area the two pictures share, so it says nothing about a difference in
    // size; the callers pass pictures of equal size.
    for (int y = from; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) return y;
    return -1;
}

// The label's picture as the window paints it.
QImage picture(QLabel* l) { return l->grab().toImage(); }

// What the label shows must be one whole line: nothing painted below the
// first line of text, the whole text (cut or not) in the tool tip.
void checkOneLine(qs::ElidedLabel* l, const QImage& blank, const QString& what)
{
    // A failed check leaves only this helper, not the test that called it. Callers therefore look
    // at currentTestFailed() before they go on.
    const QFontMetrics fm(l->font());
    // Rows 0 to height - 1 may hold the one line of text. With a font 14 high in the label of 18,
    // rows 14 to 17 must look the same as in the blank picture.
    const int below = firstDifferingRow(picture(l), blank, fm.height());
    QVERIFY2(below < 0, qPrintable(QStringLiteral("%1: ink at row %2").arg(what).arg(below)));
    // Worked out here from the font and the box, independently of the label, and then compared
    // with the label's own answer.
    const bool fits = fm.horizontalAdvance(l->text()) <= l->contentsRect().width();
    QCOMPARE(l->isCut(), !fits);
    QCOMPARE(l->toolTip(), fits ? QString() : l->text());
}

} // namespace

void TestMainWnd::otherInformationOnOneLine_data()
{
    QTest::addColumn<QString>("text");
    // An empty entry beside a non-empty text means that the text is too long. Where it is cut
    // depends on the font, so the test checks the cut by rules and not against a fixed string.
    QTest::addColumn<QString>("shown");
    QTest::newRow("fits") << "Estimate: 575W" << "Estimate: 575W";
    QTest::newRow("longer than the label") << QString::fromUtf8(kLongOther) << "";
    // Has no space to break at, so the cut must fall inside the word.
    QTest::newRow("one long word") << QString(120, QLatin1Char('W')) << "";
    // The carriage return and line feed together are shown as one space.
    QTest::newRow("a line break") << "Estimate:\r\n575W" << "Estimate: 575W";
    QTest::newRow("empty") << "" << "";
}

void TestMainWnd::otherInformationOnOneLine()
{
    // The line of other information comes from the library and may be longer
    // than its one-line box: it shows on that line, cut at the end with an
    // ellipsis, and the whole text is the tool tip.
    QFETCH(QString, text);
    QFETCH(QString, shown);
    MainWnd w;
    qs::ElidedLabel* l = w.TypeOtherTxt;
    // Taken before any text is set, as the reference for "nothing painted".
    const QImage blank = picture(l);
    l->setText(QStringLiteral("Estimate:"));
    const QImage start = picture(l);
    l->setText(text);
    QCOMPARE(l->text(), text); // the stored text as it is
    checkOneLine(l, blank, text);
    // Without this the test would carry on after a failure in the helper.
    if (QTest::currentTestFailed()) return;
    if (!shown.isEmpty()) {
        QCOMPARE(l->shownText(), shown);
        // A text that fits shows as a wrapping label shows it.
        QLabel plain(shown, w.centralWidget());
        // Set up like the label in format, alignment, font and place, so the pictures may be
        // compared pixel by pixel. It is a child of the same widget and so draws with the same
        // palette.
        plain.setTextFormat(Qt::PlainText);
        plain.setWordWrap(true);
        plain.setAlignment(l->alignment());
        plain.setFont(l->font());
        plain.setGeometry(l->geometry());
        QCOMPARE(picture(l), picture(&plain));
    } else if (!text.isEmpty()) {
        const QString cut = l->shownText();
        QVERIFY(cut.endsWith(QChar(0x2026)));
        // Without the ellipsis, what remains must be the beginning of the text, unchanged.
        QVERIFY(text.startsWith(cut.chopped(1)));
        QVERIFY(QFontMetrics(l->font()).horizontalAdvance(cut) <= l->contentsRect().width());
        // Its beginning shows as the same words alone do.
        if (text.startsWith(QLatin1String("Estimate:"))) {
            const int width = QFontMetrics(l->font()).horizontalAdvance(QStringLiteral("Estimate:"));
            // Only the strip as wide as the first word is compared, since the rest of the line
            // differs. A -1 means that cutting has not moved or altered how the text begins.
            QCOMPARE(firstDifferingRow(picture(l).copy(0, 0, width, l->height()), start.copy(0, 0, width, l->height())), -1);
        }
    }
    // Emptied: nothing shows and no tool tip is left behind.
    l->setText(QString());
    QCOMPARE(picture(l), blank);
    QCOMPARE(l->toolTip(), QString());
}

// Whether the text is cut depends on the font as well as the text, so a new font must bring the
// tool tip up to date without another setText.
void TestMainWnd::otherInformationFollowsTheFont()
{
    MainWnd w;
    qs::ElidedLabel* l = w.TypeOtherTxt;
    const QString text = QStringLiteral("Estimate: 1 kW class, 10-20\u00B0 field zoom");
    QFont f = l->font();
    // Sizes in pixels do not depend on the screen's resolution: at 6 the text fits the 299-pixel
    // label, at 20 it does not.
    f.setPixelSize(6);
    l->setFont(f);
    l->setText(text);
    QVERIFY(!l->isCut());
    QCOMPARE(l->toolTip(), QString());
    f.setPixelSize(20);
    l->setFont(f);
    QVERIFY(l->isCut());
    QCOMPARE(l->toolTip(), text);
    f.setPixelSize(6);
    l->setFont(f);
    QCOMPARE(l->toolTip(), QString());
    // A text set past the label's own setText still shows cut.
    f.setPixelSize(20);
    l->setFont(f);
    // QLabel::setText is not virtual, so a call through the base class goes past the label's own
    // version. The label then has to notice the new text by itself.
    static_cast<QLabel*>(l)->setText(text + QStringLiteral(", wide"));
    QVERIFY(l->isCut());
    // Grabbing paints the label at once, so this must come before the tool tip is compared.
    QCOMPARE(picture(l).isNull(), false); // the paint brings the tool tip up to date
    QCOMPARE(l->toolTip(), text + QStringLiteral(", wide"));
}

void TestMainWnd::otherInformationTipIsPlainText_data()
{
    // Each text is too long for the label, since a text that fits gets no tool tip. The picture
    // row names a file in the resources folder, and the last row has double spaces and entities
    // that HTML would collapse or decode.
    QTest::addColumn<QString>("text");
    QTest::newRow("markup") << "<b>Bold</b> 575 W lamp, a note long enough to be cut at the end of its line";
    QTest::newRow("a picture") << "<img src=\"" QS_SOURCE_RESOURCES "/BigQ.png\"> a note long enough to be cut at the end";
    QTest::newRow("entities and spaces") << "1 &lt; 2 &amp;  two  spaces, a note long enough to be cut at the end of it";
}

void TestMainWnd::otherInformationTipIsPlainText()
{
    // The other information comes from a library file: its tool tip shows
    // the text as it is, never as markup (which would also read pictures
    // from local files when the pointer rests on the label).
    QFETCH(QString, text);
    qs::test::ScriptedSeams seams;
    MainWnd w;
    gMainWnd.set(&w);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    qs::ElidedLabel* l = w.TypeOtherTxt;
    l->setText(text);
    QVERIFY(l->isCut());
    QCOMPARE(l->toolTip(), text); // also the screen reader's description
    const QPoint at = l->rect().center();
    // Stands in for the pointer resting on the label, so the test need not wait for the hover
    // delay.
    QHelpEvent help(QEvent::ToolTip, at, l->mapToGlobal(at));
    QApplication::sendEvent(l, &help);
    const QString tip = QToolTip::text();
    QVERIFY(!tip.isEmpty());
    // Read as Qt's tool tip reads it.
    QTextDocument shown;
    // QToolTip decides in the same way whether its text is markup. The label may thus escape the
    // text for display, as long as what is finally read equals the original.
    if (Qt::mightBeRichText(tip)) shown.setHtml(tip);
    else shown.setPlainText(tip);
    // The tip is hidden and the window unregistered before the last comparison, because a failing
    // QCOMPARE returns at once and would leave both behind.
    QToolTip::hideText();
    gMainWnd.clear();
    QCOMPARE(shown.toPlainText(), text);
}

void TestMainWnd::otherInformationOfEveryType_data()
{
    QTest::addColumn<bool>("basics");
    QTest::newRow("the basics library") << true;
    QTest::newRow("600 types") << false;
}

void TestMainWnd::otherInformationOfEveryType()
{
    // Every type shown in turn through the popup, as the user chooses them:
    // no type's other information shows a cut-off second line.
    QFETCH(bool, basics);
    // Collects messages, so that a question or an error while loading does not wait for a person.
    qs::test::ScriptedSeams seams;
    MainWnd w;
    gMainWnd.set(&w);
    if (basics) {
        const QString path = QStringLiteral(QS_SOURCE_RESOURCES "/Quellspan Libraries/Quellspan Basics Library.qs5");
        QVERIFY(QS1::FNGetQSLibrary(qs::FolderItem(path)));
    } else {
        const QString other = QString::fromUtf8(kLongOther);
        // Type i gets the first (7 * i) mod size characters, so type 1 has 7, type 2 has 14, and
        // lengths on both sides of the label's width occur. The class i % 5 puts 120 types in each
        // class, and the zero-padded number keeps every name different.
        for (int i = 1; i <= 600; ++i)
            qs::test::addType(QStringLiteral("Type %1").arg(i, 3, 10, QLatin1Char('0')), i % 5, 10, 20, 1000 * i,
                              false, 0, 0, 0, 0, other.left((i * 7) % other.size()));
    }
    gCurrentClass = QSArray<Integer>{-1, -1, -1, -1, -1};
    QVERIFY(showEveryClass(w));
    const int rows = w.InstrumentNameBtn->listCount();
    QCOMPARE(rows, basics ? int(gTypesTotal) : 600);
    qs::ElidedLabel* l = w.TypeOtherTxt;
    const QString first = l->text();
    l->setText(QString());
    const QImage blank = picture(l);
    // Put back so that row 0, which is already selected, has its own text when the loop reaches
    // it, even if selecting the same row again does nothing.
    l->setText(first);
    int cut = 0;
    for (int r = 0; r < rows; ++r) {
        // Runs the selection handler before it returns, so the label can be checked straight away.
        w.InstrumentNameBtn->setListIndex(r);
        checkOneLine(l, blank, w.InstrumentNameBtn->text());
        if (QTest::currentTestFailed()) return;
        if (l->isCut()) ++cut;
    }
    // Guards against a loop that passes only because no text was long enough to be cut.
    QVERIFY(cut > 0); // some texts are longer than the label
    // Refilled with nothing listed: the label is emptied, with no tool tip.
    for (int k = 0; k < 5; ++k) w.TypeBtn(k)->setChecked(false);
    QCOMPARE(l->text(), QString());
    QCOMPARE(l->toolTip(), QString());
    QVERIFY(qs::reportedFailures().empty());
    gMainWnd.clear();
}

void TestMainWnd::closeWithoutChangesQuits()
{
    qs::test::ScriptedSeams seams;
    // Created with new, since the window deletes itself after closing; one on the stack would be
    // destroyed twice.
    auto* w = new MainWnd;
    gMainWnd.set(w);
    gDirty = false;
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // Closes from inside the event loop. A quit requested before exec() has started would have no
    // effect on it.
    QTimer::singleShot(0, w, [w] { w->close(); });
    // Should the close not quit, this ends the loop with another code.
    QTimer::singleShot(3000, qApp, [] { QCoreApplication::exit(7); });
    QCOMPARE(QCoreApplication::exec(), 0);
    QVERIFY(seams.messages.empty());
    // The closed window is no longer registered as the main window.
    QVERIFY(!gMainWnd.get());
}

// gKissOfDeath outranks gDirty: with unsaved changes the window still closes without a question.
void TestMainWnd::killedWindowClosesWithoutAsking()
{
    qs::test::ScriptedSeams seams;
    // Were the question asked, either call below would be answered with Cancel and the window
    // would stay, so a wrong path shows in the results as well as in the messages.
    seams.messageAnswers = {qs::MessageButton::Cancel, qs::MessageButton::Cancel};
    QPointer<MainWnd> w = new MainWnd;
    gMainWnd.set(w);
    gDirty = true;
    gKissOfDeath = true;
    // True would mean that the close is refused.
    QVERIFY(!w->Event_CancelClose(true));
    QVERIFY(w->close());
    QVERIFY(seams.messages.empty());
    QVERIFY(!gMainWnd.get());
    // The window is deleted later, by the event loop, so the check is repeated while events are
    // processed. The QPointer becomes null when that happens.
    QTRY_VERIFY(w.isNull());
}

void TestMainWnd::saveQuestionDecides_data()
{
    // The button is passed as an int, which spares registering the enum as a meta type.
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closes");
    QTest::newRow("cancel stays") << int(qs::MessageButton::Cancel) << false;
    QTest::newRow("don't save closes") << int(qs::MessageButton::Alternate) << true;
}

void TestMainWnd::saveQuestionDecides()
{
    QFETCH(int, answer);
    QFETCH(bool, closes);
    qs::test::ScriptedSeams seams;
    // One answer for the one question that closing may ask.
    seams.messageAnswers = {qs::MessageButton(answer)};
    QPointer<MainWnd> w = new MainWnd;
    gMainWnd.set(w);
    gDirty = true;
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // The close box and a quit go through the same question, asked once.
    QCOMPARE(w->close(), closes);
    QCOMPARE(int(seams.messages.size()), 1);
    QCOMPARE(bool(gMainWnd.get()), !closes);
    if (closes) {
        QTRY_VERIFY(w.isNull());
    } else {
        QVERIFY(w->isVisible());
        // Cancel must not lose the mark for unsaved changes, or the next close would not ask.
        QVERIFY(gDirty);
        // A window that stayed open has not deleted itself, so the test does it.
        delete w.data();
    }
}

namespace {

// A close as the window system delivers it (the title bar's close button,
// Alt+F4, a window manager's close): a close event to the widget's QWindow.
// QWindow::close() is no stand-in: the window's own close() already runs
// through it, and a nested one returns at once.
bool systemClose(QWindow* h)
{
    QCloseEvent e;
    QCoreApplication::sendEvent(h, &e);
    return e.isAccepted();
}

} // namespace

// A close from the window system while the save question is up, whatever
// asked the question, does nothing: after Cancel the window is still on
// screen with its changes, and the other answers end the program as usual.
void TestMainWnd::systemCloseDuringSaveQuestion_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closes");
    for (const char* how : {"Ctrl+Q", "Ctrl+W", "title bar"}) {
        const QByteArray h(how);
        QTest::newRow(h + ", cancel stays") << QString(how) << int(qs::MessageButton::Cancel) << false;
        QTest::newRow(h + ", don't save closes") << QString(how) << int(qs::MessageButton::Alternate) << true;
        QTest::newRow(h + ", save closes") << QString(how) << int(qs::MessageButton::Action) << true;
    }
}

void TestMainWnd::systemCloseDuringSaveQuestion()
{
    QFETCH(QString, how);
    QFETCH(int, answer);
    QFETCH(bool, closes);
    qs::test::ScriptedSeams seams;
    seams.messageAnswers = {qs::MessageButton(answer), qs::MessageButton::Action};
    qs::test::addType(QStringLiteral("Spot"), 0, 10, 14, 1000);
    const QString file = qs::test::tempDir() + QStringLiteral("/Close ") + QTest::currentDataTag() + ".qs5";
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    }
    gDataFile = qs::FolderItem(file);
    QPointer<MainWnd> w = new MainWnd;
    gMainWnd.set(w);
    w->setTitle(QStringLiteral("Quellspan: Close.qs5"));
    gDirty = true;
    w->show();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));

    QVector<bool> inner;
    seams.onMessage = [&](const qs::MessageSpec& m) {
        if (!m.text.startsWith(QLatin1String("You made some changes!")) || !w || !w->windowHandle()) return;
        inner << systemClose(w->windowHandle());
    };
    if (how == QLatin1String("Ctrl+Q")) QTest::keyClick(w, Qt::Key_Q, Qt::ControlModifier);
    else if (how == QLatin1String("Ctrl+W")) QTest::keyClick(w, Qt::Key_W, Qt::ControlModifier);
    else QCOMPARE(systemClose(w->windowHandle()), closes);
    QCOMPARE(seams.messages.empty() ? QString() : seams.messages[0].text,
             QStringLiteral("You made some changes!\r\nDo you want to save them?"));
    QCOMPARE(inner.size(), 1);
    QCOMPARE(int(seams.messages.size()), answer == int(qs::MessageButton::Action) ? 2 : 1);
    QCOMPARE(bool(gMainWnd.get()), !closes);
    QCOMPARE(QFileInfo(file).size() > 0, answer == int(qs::MessageButton::Action));
    if (closes) {
        QTRY_VERIFY(w.isNull());
        QCOMPARE(inner, QVector<bool>{false}); // refused while the question was up
        return;
    }
    // Still on screen, as it was, with its changes.
    QVERIFY(w);
    QVERIFY(w->isVisible());
    QVERIFY(w->windowHandle());
    QVERIFY(w->windowHandle()->handle());
    QVERIFY(w->windowHandle()->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QCOMPARE(w->Title(), QStringLiteral("Quellspan: Close.qs5"));
    QVERIFY(gDirty);
    QCOMPARE(inner, QVector<bool>{false});
    // And the program can still be ended from it.
    seams.onMessage = nullptr;
    seams.messageAnswers = {qs::MessageButton::Alternate};
    QVERIFY(systemClose(w->windowHandle()));
    QTRY_VERIFY(w.isNull());
}

// Supplies main() with a QApplication, which widgets need, and runs the slots of the class.
QTEST_MAIN(TestMainWnd)
#include "tst_mainwnd.moc"
