/*
 * Checks the software update dialog: its layout, how it shows and stores the update frequency, and
 * what Check Now starts. The dialog and the tests meet in global settings such as
 * gUpdateFrequency, which init puts back before every test. ScriptedSeams stands in for message
 * boxes and modal display, so nothing waits for a user. Tests that close the dialog create it on
 * the heap and watch it through a QPointer, because it deletes itself after closing.
 */
#include <QtTest>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include "platform/windowref.h"
#include "shell/app.h"
#include "support/testhttpserver.h"
#include "support/testsupport.h"
#include "updates/ftprogresswnd.h"
#include "updates/updatecheck.h"
#include "updates/updateserver.h"
#include "updates/updatesettings.h"
#include "updates/versioncheckwnd.h"

using namespace VersionChecking;
using qs::test::TestHttpServer;

namespace {
// The index of the selected radio button, -1 for none.
int selected(const VersionCheckWnd& w)
{
    // Goes through all four buttons instead of stopping at the first checked one, so that two
    // checked at once are noticed.
    int found = -1;
    for (int i = 0; i < 4; ++i)
        if (w.UpdatesCheckBtn[std::size_t(i)]->isChecked()) {
            // -2 is no expected value in any test, so the caller's comparison fails.
            if (found >= 0) return -2;   // two at once: never
            found = i;
        }
    return found;
}
} // namespace

class TstVersionCheckWnd : public QObject {
    Q_OBJECT
    std::unique_ptr<qs::test::ScriptedSeams> seams;

private slots:
    void init()
    {
        qs::test::resetModel();
        // The tests build on the values set here: clicksWriteAtOnce expects frequency 2 when
        // nothing was clicked, and a last check date of 1.
        resetToInitialValues();
        seams = std::make_unique<qs::test::ScriptedSeams>();
    }
    // QtTest calls this after a failed test too, so one test's scripted answers do not reach the
    // next.
    void cleanup() { seams.reset(); }

    void layout()
    {
        VersionCheckWnd w;
        QCOMPARE(w.windowTitle(), QStringLiteral("Software Updates"));
        QCOMPARE(w.size(), QSize(363, 255));
        // Equal minimum and maximum sizes mean that the user cannot resize the window.
        QCOMPARE(w.minimumSize(), w.maximumSize());
        QVERIFY(w.windowFlags() & Qt::WindowCloseButtonHint);
        QVERIFY(w.windowFlags() & Qt::WindowMinimizeButtonHint);
        QVERIFY(!(w.windowFlags() & Qt::WindowMaximizeButtonHint));
        QCOMPARE(w.windowModality(), Qt::ApplicationModal);
        struct Place {
            QWidget* control;
            QRect rect;
            QString text;
        };
        // The push buttons have their final height: 20 pixels, 2 lower.
        const QList<Place> places = {
            {w.UpdatesCheckBtn[0], {53, 50, 217, 20}, "Never"},
            {w.UpdatesCheckBtn[1], {53, 75, 217, 20}, "Daily"},
            {w.UpdatesCheckBtn[2], {53, 100, 217, 20}, "Weekly"},
            {w.UpdatesCheckBtn[3], {53, 126, 217, 20}, "Monthly"},
            {w.StaticText1, {20, 18, 329, 20}, "Automatically check for software updates:"},
            {w.CheckNowBtn, {20, 169, 323, 20}, "Check Now for Updates"},
            {w.OKBtn, {141, 213, 80, 20}, "OK"},
        };
        for (const Place& p : places) {
            QCOMPARE(p.control->geometry(), p.rect);
            // QLabel and QAbstractButton have no common base with a text() method, so the label is
            // tried first. A control added to the table has to be one of the two, or the second
            // cast gives null.
            const QString text = qobject_cast<QLabel*>(p.control) ? qobject_cast<QLabel*>(p.control)->text()
                                                                   : qobject_cast<QAbstractButton*>(p.control)->text();
            QCOMPARE(text, p.text);
        }
        // The default button is the one that Return presses, which the "daily, Return" row of
        // clicksWriteAtOnce depends on.
        QVERIFY(w.OKBtn->isDefault());
        QVERIFY(!w.CheckNowBtn->isDefault());
        QCOMPARE(w.UpdatesCheckBtn[0]->objectName(), QStringLiteral("UpdatesCheckBtn"));
        // The picture is written to the current directory, and only on request, for comparing the
        // layout by eye.
        if (qEnvironmentVariableIsSet("QS_SAVE_PICTURES")) w.grab().save(QStringLiteral("versioncheckwnd.png"));
    }

    // The stored frequency, not the layout's Weekly, is what the dialog
    // shows; a damaged one shows no choice and stays until a click.
    void opensOnTheStoredFrequency_data()
    {
        QTest::addColumn<Integer>("frequency");
        QTest::addColumn<int>("shown");
        QTest::newRow("never") << Integer(0) << 0;
        QTest::newRow("daily") << Integer(1) << 1;
        QTest::newRow("weekly, the first start") << Integer(2) << 2;
        QTest::newRow("monthly") << Integer(3) << 3;
        QTest::newRow("damaged, too large") << Integer(7) << -1;
        QTest::newRow("damaged, negative") << Integer(-5) << -1;
    }
    void opensOnTheStoredFrequency()
    {
        QFETCH(Integer, frequency);
        QFETCH(int, shown);
        // Set before the dialog is built, because the constructor is where the stored value is
        // read.
        gUpdateFrequency = frequency;
        VersionCheckWnd w;
        QCOMPARE(selected(w), shown);
        // Opening must not write. Checking a radio button from code emits signals as a click does,
        // and a damaged 7 has to be still 7 afterwards.
        QCOMPARE(gUpdateFrequency, frequency);
    }

    // Each click writes at once; neither OK nor closing is needed, and
    // closing undoes nothing.
    void clicksWriteAtOnce_data()
    {
        QTest::addColumn<QList<int>>("clicks");
        QTest::addColumn<QString>("close");   // "box", "ok", "return", "escape"
        QTest::addColumn<Integer>("frequency");
        QTest::newRow("daily, close box") << QList<int>{1} << "box" << Integer(1);
        QTest::newRow("monthly then never, OK") << QList<int>{3, 0} << "ok" << Integer(0);
        QTest::newRow("daily, Return") << QList<int>{1} << "return" << Integer(1);
        QTest::newRow("monthly, Escape") << QList<int>{3} << "escape" << Integer(3);
        QTest::newRow("nothing clicked, Escape") << QList<int>{} << "escape" << Integer(2);
    }
    void clicksWriteAtOnce()
    {
        QFETCH(QList<int>, clicks);
        QFETCH(QString, close);
        QFETCH(Integer, frequency);
        // On the heap, since the dialog deletes itself once closed; an object on the stack would
        // be destroyed twice.
        auto* w = new VersionCheckWnd;
        QPointer<VersionCheckWnd> alive(w);
        w->show();
        for (int i : clicks) {
            // Clicks near the left edge, on the round indicator. The button is 217 pixels wide but
            // reacts only over its indicator and text, so a click in the middle could miss.
            QTest::mouseClick(w->UpdatesCheckBtn[std::size_t(i)], Qt::LeftButton, {}, QPoint(8, 10));
            // The button's index is the stored number. With clicks 3 and 0 the setting is 3 after
            // the first and 0 after the second, while the dialog is still open.
            QCOMPARE(gUpdateFrequency, Integer(i));
        }
        if (close == "box") w->close();
        if (close == "ok") w->OKBtn->click();
        if (close == "return") QTest::keyClick(w, Qt::Key_Return);
        if (close == "escape") QTest::keyClick(w, Qt::Key_Escape);
        // Closing takes effect at once, but the deletion is left to the event loop, hence the
        // waiting check on the next line.
        QVERIFY(qs::isWindowClosed(alive.data()));
        QTRY_VERIFY(!alive);
        QCOMPARE(gUpdateFrequency, frequency);
        // OK and the keys store nothing else and start no check.
        QCOMPARE(gLastUpdateCheckDate, Integer(1));
        QVERIFY(!gShowAllUpdateResults);
        QVERIFY(seams->messages.empty());

        // Opened again, it shows what was chosen last.
        VersionCheckWnd again;
        QCOMPARE(selected(again), int(frequency));
    }

    // Check Now asks the server even with Never chosen, and closes at once.
    void checkNowWithNever()
    {
        TestHttpServer server;
        // Has to come before the click, so that the check asks the local server and not the real
        // one.
        QVERIFY(setServerRootForTests(server.root()));
        gUpdateFrequency = 0;
        auto* w = new VersionCheckWnd;
        QPointer<VersionCheckWnd> alive(w);
        w->show();
        w->CheckNowBtn->click();
        QVERIFY(qs::isWindowClosed(alive.data()));
        QCOMPARE(gUpdateFrequency, Integer(0));
        // The check changes the date and asks for all results as soon as it starts. Both are read
        // right after the click, before the reply can have been handled.
        QCOMPARE(gLastUpdateCheckDate, Integer(-1));
        QVERIFY(gShowAllUpdateResults);
        QTRY_COMPARE(server.requestLines(), QList<QByteArray>{"GET /VersionCheck/verfileall.txt HTTP/1.1"});
        // The check's own window closes once the reply is read.
        QTRY_VERIFY([] {
            // Repeated by QTRY_VERIFY until no open progress window is left. Other top-level
            // widgets are passed over.
            for (QWidget* t : QApplication::topLevelWidgets())
                if (qobject_cast<FTProgressWnd*>(t) && !qs::isWindowClosed(t)) return false;
            return true;
        }());
        setServerRootForTests({});
    }

    // Help > Software Updates...: a new dialog each time, shown modally,
    // the first gone before the second opens.
    void menuItemMakesAFreshDialog()
    {
        // QPointer turns null when its dialog is deleted, so the loop below can look at earlier
        // dialogs without touching freed memory.
        QList<QPointer<QWidget>> shown;
        seams->onModal = [&](QWidget* w) {
            QVERIFY(qobject_cast<VersionCheckWnd*>(w));
            for (const auto& earlier : shown) QVERIFY(!earlier || qs::isWindowClosed(earlier.data()));
            shown << w;
            // Closing the dialog here ends its modal turn, so that the menu action can return.
            w->close();
        };
        QVERIFY(App::_UpdatesItem_Action());
        QVERIFY(App::_UpdatesItem_Action());
        QCOMPARE(seams->modalCount, 2);
        QCOMPARE(shown.size(), 2);
        // Two deleted dialogs both read as null and would compare equal, so a null first entry is
        // accepted as well: it shows that the first dialog is gone.
        QVERIFY(shown[0] != shown[1] || !shown[0]);
    }
};

QS_TEST_MAIN(TstVersionCheckWnd)
#include "tst_versioncheckwnd.moc"
