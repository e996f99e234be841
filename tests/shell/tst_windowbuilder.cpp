#include <QtTest>
#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <array>
#include "platform/canvas.h"
#include "messages/errorhandler.h"
#include "platform/failures.h"
#include "shell/windowbuilder.h"
#include "support/testsupport.h"

// A window made for the builder's tests: a few rows of each kind of handler.
class HolderWnd : public QWidget {
    Q_OBJECT
public:
    // The control pointers are null until build fills them through the to<> entry of each row, so
    // a test has to build before it touches one.
    QLineEdit* NameEF = nullptr;
    QPushButton* GoBtn = nullptr;
    QPushButton* FailBtn = nullptr;
    // Three rows share this array; a row's index, 0 to 2, picks the slot and is also what the
    // handler receives.
    std::array<QRadioButton*, 3> ChoiceBtns{};
    QCheckBox* ZoomBtn = nullptr;
    QSlider* AmountScroll = nullptr;
    qs::Canvas* Canvas1 = nullptr;
    QLabel* InCanvasTxt = nullptr;
    QStringList seen;

    void GoBtn_Action() { seen << "Go"; }
    // Throws instead of logging, so that a test can follow an exception out of a handler.
    void FailBtn_Action() { throw NilObjectException(QStringLiteral("nothing there")); }
    void ChoiceBtn_Action(Integer i) { seen << QStringLiteral("Choice %1").arg(i); }
    void ZoomBtn_Action() { seen << QStringLiteral("Zoom %1").arg(ZoomBtn->isChecked()); }
    void AmountScroll_ValueChanged() { seen << QStringLiteral("Amount %1").arg(AmountScroll->value()); }
    void Canvas1_Paint(QPainter& g) { seen << QStringLiteral("Paint %1").arg(g.device()->width()); }
    void GoBtn_MouseEnter() { seen << "Enter"; }
};

namespace {
using namespace qs::ui;
using W = HolderWnd;
// NameEF comes first here but has tab position 2, after GoBtn with 0 and FailBtn with 1, so row
// order and tab order can be told apart. The slider's {1, 50, 7, 5} is minimum, maximum, value and
// page step. InCanvasTxt names Canvas1 as its parent in the last field.
const Row<W> kRows[] = {
    {"NameEF", -1, Kind::TextField, "Fresnel", 10, 10, 100, 22, 2, Bold, to<&W::NameEF>},
    {"GoBtn", -1, Kind::PushButton, "Go", 10, 40, 80, 24, 0, 0, to<&W::GoBtn>, on<&W::GoBtn_Action>, {},
     on<&W::GoBtn_MouseEnter>, nullptr, "Goes"},
    {"FailBtn", -1, Kind::PushButton, "Fail", 100, 40, 80, 24, 1, 0, to<&W::FailBtn>, on<&W::FailBtn_Action>},
    {"ChoiceBtn", 0, Kind::RadioButton, "A", 10, 70, 60, 18, -1, Checked, to<&W::ChoiceBtns>,
     on<&W::ChoiceBtn_Action>},
    {"ChoiceBtn", 1, Kind::RadioButton, "B", 10, 90, 60, 18, -1, 0, to<&W::ChoiceBtns>, on<&W::ChoiceBtn_Action>},
    {"ChoiceBtn", 2, Kind::RadioButton, "C", 10, 110, 60, 18, -1, 0, to<&W::ChoiceBtns>, on<&W::ChoiceBtn_Action>},
    {"ZoomBtn", -1, Kind::CheckBox, "Zoom", 10, 130, 80, 18, -1, Small, to<&W::ZoomBtn>, on<&W::ZoomBtn_Action>},
    {"AmountScroll", -1, Kind::Slider, "", 10, 150, 100, 20, -1, 0, to<&W::AmountScroll>,
     on<&W::AmountScroll_ValueChanged>, {1, 50, 7, 5}},
    {"Canvas1", -1, Kind::Canvas, "", 200, 10, 60, 40, -1, NoFocus, to<&W::Canvas1>, on<&W::Canvas1_Paint>},
    {"InCanvasTxt", -1, Kind::Label, "x", 210, 15, 20, 10, -1, 0, to<&W::InCanvasTxt>, nullptr, {}, nullptr,
     nullptr, nullptr, 0, "Canvas1"},
};
} // namespace

class TstWindowBuilder : public QObject {
    Q_OBJECT
private slots:
    void controlsStandWhereTheRowsSay()
    {
        HolderWnd w;
        build(w, &w, kRows, QStringLiteral("HolderWnd"));
        QCOMPARE(w.NameEF->objectName(), QStringLiteral("NameEF"));
        QCOMPARE(w.NameEF->text(), QStringLiteral("Fresnel"));
        QVERIFY(w.NameEF->font().bold());
        QCOMPARE(w.GoBtn->geometry(), QRect(10, 40, 80, 24));
        QCOMPARE(w.GoBtn->toolTip(), QStringLiteral("Goes"));
        QVERIFY(!w.GoBtn->autoDefault());
        QCOMPARE(w.ChoiceBtns[2]->property("index").toInt(), 2);
        QVERIFY(w.ChoiceBtns[0]->isChecked());
        QCOMPARE(w.AmountScroll->minimum(), 1);
        QCOMPARE(w.AmountScroll->maximum(), 50);
        QCOMPARE(w.AmountScroll->value(), 7);
        QCOMPARE(w.AmountScroll->pageStep(), 5);
        // Compared with smallFont of the window's own font, not with a fixed size, so the check
        // holds whatever the platform's default font is.
        QCOMPARE(w.ZoomBtn->font().pointSizeF(), smallFont(w.font()).pointSizeF());
        // A control inside another is placed in window coordinates.
        QCOMPARE(w.InCanvasTxt->parentWidget(), static_cast<QWidget*>(w.Canvas1));
        // The row says 210, 15 in the window and the canvas stands at 200, 10, which leaves 10, 5
        // inside the canvas.
        QCOMPARE(w.InCanvasTxt->geometry(), QRect(10, 5, 20, 10));
        // Building checks the first radio button and sets the slider to 7, yet neither may run a
        // handler.
        QVERIFY(w.seen.isEmpty());
    }

    void tabOrderFollowsTheTabColumn()
    {
        HolderWnd w;
        build(w, &w, kRows, QStringLiteral("HolderWnd"));
        QCOMPARE(w.GoBtn->nextInFocusChain(), static_cast<QWidget*>(w.FailBtn));
        QCOMPARE(w.FailBtn->nextInFocusChain(), static_cast<QWidget*>(w.NameEF));
    }

    // A row of radio buttons goes at the keyboard as on the desktop: the
    // ticked button is the row's Tab stop, also when code ticked it, and an
    // arrow takes the tick along.
    void radioRowFollowsTheKeyboard()
    {
        HolderWnd w;
        build(w, &w, kRows, QStringLiteral("HolderWnd"));
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.ChoiceBtns[2]->setChecked(true);
        w.NameEF->setFocus(Qt::TabFocusReason);
        QTest::keyClick(w.NameEF, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.ChoiceBtns[2]));
        QTest::keyClick(w.ChoiceBtns[2], Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.ChoiceBtns[1]));
        QVERIFY(w.ChoiceBtns[1]->isChecked());
        QTest::keyClick(w.ChoiceBtns[1], Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.ZoomBtn));
        QTest::keyClick(w.ZoomBtn, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.ChoiceBtns[1]));
        QCOMPARE(w.seen.filter("Choice"), (QStringList{"Choice 2", "Choice 1"}));
    }

    void handlersGetWhatTheyTake()
    {
        HolderWnd w;
        build(w, &w, kRows, QStringLiteral("HolderWnd"));
        w.GoBtn->click();
        w.ChoiceBtns[1]->click(); // only the button that becomes selected acts
        // Set by code rather than clicked: the handler has to follow the change of state, whoever
        // causes it.
        w.ZoomBtn->setChecked(true);
        w.AmountScroll->setValue(9);
        w.AmountScroll->setValue(9); // no change, no event
        QImage img(60, 40, QImage::Format_ARGB32);
        // Paints at once into the image, so the window need not be shown. The image is as wide as
        // the canvas, which gives "Paint 60".
        w.Canvas1->render(&img);
        QCOMPARE(w.seen, (QStringList{"Go", "Choice 1", "Zoom 1", "Amount 9", "Paint 60"}));
        w.seen.clear();
        QEvent enter(QEvent::Enter);
        // Delivered directly, so the test needs neither a real pointer nor a visible window.
        QCoreApplication::sendEvent(w.GoBtn, &enter);
        QCOMPARE(w.seen, QStringList{"Enter"});
    }

    // A failure that leaves a handler goes to the error handler, named after
    // the window, the control and the event; it never reaches Qt.
    void failuresAreReportedWhereTheyHappen()
    {
        qs::test::ScriptedSeams seams;
        // The list outlives a single test; without clearing it, earlier failures would spoil the
        // count of one below.
        qs::reportedFailures().clear();
        HolderWnd w;
        build(w, &w, kRows, QStringLiteral("HolderWnd"));
        w.FailBtn->click();
        QCOMPARE(qs::reportedFailures().size(), size_t(1));
        // The window part is the name passed to build, the control part is the row's name.
        QCOMPARE(qs::reportedFailures()[0].location, QStringLiteral("HolderWnd.FailBtn.Action"));
    }

    // The small size is 11/13 of the regular one, but not below 6 points: 9 gives about 7.6, while
    // 6 would give about 5.1 and so stays 6.
    void smallFontRule_data()
    {
        QTest::addColumn<double>("regular");
        QTest::addColumn<double>("small");
        QTest::newRow("13 pt") << 13.0 << 11.0;
        QTest::newRow("9 pt") << 9.0 << 9.0 * 11.0 / 13.0;
        QTest::newRow("6 pt keeps its floor") << 6.0 << 6.0;
    }
    void smallFontRule()
    {
        QFETCH(double, regular);
        QFETCH(double, small);
        QFont f;
        f.setPointSizeF(regular);
        QCOMPARE(smallFont(f).pointSizeF(), small);
    }

    // A window is centred on the screen's available area; one larger than
    // that area keeps its top-left corner (title bar, menus) on it, centred
    // along the side where it fits. Centred before it is first shown, or as
    // it is shown (the main window), the same.
    void centreOnScreen_data()
    {
        // Negative means smaller than the available area by that many pixels, positive means
        // larger.
        QTest::addColumn<int>("dw"); // size against the available area
        QTest::addColumn<int>("dh");
        QTest::addColumn<bool>("whileShown");
        QTest::newRow("fits") << -500 << -300 << false;
        QTest::newRow("wider") << 140 << -36 << false;
        QTest::newRow("taller") << -500 << 100 << false;
        QTest::newRow("larger both ways") << 300 << 200 << false;
        QTest::newRow("fits, as it is shown") << -500 << -300 << true;
        QTest::newRow("wider, as it is shown") << 140 << -36 << true;
    }
    void centreOnScreen()
    {
        QFETCH(int, dw);
        QFETCH(int, dh);
        QFETCH(bool, whileShown);
        const QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
        struct Centred : QWidget {
            bool onShow = false;
            void showEvent(QShowEvent* e) override
            {
                // The qualification is needed: the test's own centreOnScreen slot would otherwise
                // hide the function under test.
                if (onShow) qs::ui::centreOnScreen(this);
                QWidget::showEvent(e);
            }
        } w;
        w.setFixedSize(avail.width() + dw, avail.height() + dh);
        // Has to be set before show, because the show event reads it.
        w.onShow = whileShown;
        if (!whileShown) qs::ui::centreOnScreen(&w);
        w.show();
        // The window system may place the window and add its frame only after show returns, so the
        // geometry is read once the window is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The frame counts where the platform knows it by then.
        const QRect f = w.frameGeometry();
        // On an area 1920 wide starting at 0, a frame of 1420 belongs at x = 250; one of 2060
        // would centre at -70, so it starts at 0 instead. Each side is decided on its own.
        const int x = dw < 0 ? avail.x() + (avail.width() - f.width()) / 2 : avail.x();
        const int y = dh < 0 ? avail.y() + (avail.height() - f.height()) / 2 : avail.y();
        QVERIFY2(qAbs(f.x() - x) <= 2 && qAbs(f.y() - y) <= 2,
                 qPrintable(QStringLiteral("at %1, %2 in %3, %4 %5 x %6").arg(f.x()).arg(f.y())
                                .arg(avail.x()).arg(avail.y()).arg(avail.width()).arg(avail.height())));
    }
};

// Creates the application object that widgets require. The moc output has to be included below
// because classes with Q_OBJECT are defined in a .cpp.
QTEST_MAIN(TstWindowBuilder)
#include "tst_windowbuilder.moc"
