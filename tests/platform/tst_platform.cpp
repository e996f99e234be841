#include <QtTest>
#include <QWidget>
#include "platform/cursor.h"
#include "platform/folderitem.h"
#include "platform/guard.h"
#include "platform/numbers.h"
#include "platform/realseams.h"
#include "platform/seams.h"
#include "platform/text.h"
#include "messages/msgbox.h"
#include <QMessageBox>
#include <QTimer>
#include <QPointer>
#include <QElapsedTimer>
#include "platform/windowref.h"
#include "messages/errorhandler.h"
#include "support/testsupport.h"

class TstPlatform : public QObject {
    Q_OBJECT
private slots:
    void leadingNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("unit mark") << "12'" << 12.0;
        QTest::newRow("blanks") << "  7.25 " << 7.25;
        QTest::newRow("no number") << "abc" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("negative") << "-3" << -3.0;
        // Reading stops at the first character that can't continue the number, so a thousands
        // comma cuts 1,250' down to 1.
        QTest::newRow("comma ends it") << "1,250'" << 1.0;
        QTest::newRow("leading point") << ".5" << 0.5;
        QTest::newRow("metres") << "3.5m" << 3.5;
        QTest::newRow("degree sign") << "25°" << 25.0;
        QTest::newRow("trailing point") << "12." << 12.0;
        QTest::newRow("lone minus") << "-" << 0.0;
        QTest::newRow("minus point") << "-.25" << -0.25;
        QTest::newRow("plus not read") << "+4" << 0.0;
        QTest::newRow("exponent ignored") << "2e5" << 2.0;
        QTest::newRow("leading zeros") << "000012.5" << 12.5;
        // Four hundred nines lie beyond the range of a double; the result expected is the largest
        // finite double, not infinity.
        QTest::newRow("huge saturates") << QString(400, QChar('9')) << 1.7976931348623157e308;
        QTest::newRow("tiny is zero") << "0." + QString(400, QChar('0')) + "1" << 0.0;
    }
    void leadingNumber()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        // QCOMPARE lets doubles differ by about one part in 10^12, but that leaves no room when 0
        // is expected, so those rows must match exactly.
        QCOMPARE(qs::leadingNumber(text), value);
    }

    // Figures with thousands separators read whole where the commas part
    // groups of three; any other comma ends the number as in leadingNumber.
    void leadingGroupedNumber_data()
    {
        constexpr qint64 max = std::numeric_limits<qint64>::max();
        constexpr qint64 min = std::numeric_limits<qint64>::min();
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::addColumn<qint64>("whole");
        QTest::newRow("one separator") << "182,301" << 182301.0 << qint64(182301);
        QTest::newRow("two separators") << "1,350,000" << 1350000.0 << qint64(1350000);
        QTest::newRow("three digits first") << "999,999" << 999999.0 << qint64(999999);
        QTest::newRow("blanks around") << "  25,000 " << 25000.0 << qint64(25000);
        QTest::newRow("negative") << "-1,350" << -1350.0 << qint64(-1350);
        QTest::newRow("a fraction after the groups") << "1,350.75" << 1350.75 << qint64(1350);
        QTest::newRow("a unit after the groups") << "182,301 cd" << 182301.0 << qint64(182301);
        QTest::newRow("a comma after the groups") << "1,234," << 1234.0 << qint64(1234);
        QTest::newRow("no separator") << "182301" << 182301.0 << qint64(182301);
        QTest::newRow("a group of two") << "1,35" << 1.0 << qint64(1);
        QTest::newRow("a group of four") << "12,3456" << 12.0 << qint64(12);
        QTest::newRow("a short last group") << "1,234,56" << 1.0 << qint64(1);
        QTest::newRow("a long last group") << "1,234,5678" << 1.0 << qint64(1);
        QTest::newRow("four digits first") << "1234,567" << 1234.0 << qint64(1234);
        QTest::newRow("a zero first") << "0,123" << 0.0 << qint64(0);
        QTest::newRow("leading zeros") << "01,234" << 1.0 << qint64(1);
        QTest::newRow("comma first") << ",123" << 0.0 << qint64(0);
        QTest::newRow("two commas") << "1,,234" << 1.0 << qint64(1);
        QTest::newRow("a blank after the comma") << "1, 234" << 1.0 << qint64(1);
        QTest::newRow("decimal comma") << "1.350,000" << 1.35 << qint64(1);
        QTest::newRow("point first, then a comma") << "12.5,000" << 12.5 << qint64(12);
        QTest::newRow("degree sign") << "24\u00B0" << 24.0 << qint64(24);
        QTest::newRow("no number") << "bright" << 0.0 << qint64(0);
        QTest::newRow("empty") << "" << 0.0 << qint64(0);
        QTest::newRow("lone minus and comma") << "-,123" << 0.0 << qint64(0);
        // Limits hold for the grouped form as for plain digits.
        QTest::newRow("the largest whole number") << "9,223,372,036,854,775,807" << 9223372036854775807.0 << max;
        QTest::newRow("beyond 64 bits") << "99,999,999,999,999,999,999" << 99999999999999999999.0 << max;
        QTest::newRow("beyond 64 bits, negative") << "-99,999,999,999,999,999,999" << -99999999999999999999.0
                                                  << min;
        QString huge = QStringLiteral("999");
        for (int i = 0; i < 140; ++i) huge += QStringLiteral(",999");
        QTest::newRow("beyond a double saturates") << huge << 1.7976931348623157e308 << max;
    }
    void leadingGroupedNumber()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QFETCH(qint64, whole);
        QCOMPARE(qs::leadingGroupedNumber(text), value);
        QCOMPARE(qs::leadingGroupedInteger(text), whole);
    }

    void truncation_data()
    {
        QTest::addColumn<double>("in");
        QTest::addColumn<qint64>("out");
        QTest::newRow("toward zero +") << 2.9 << qint64(2);
        QTest::newRow("toward zero -") << -2.9 << qint64(-2);
        // C++ leaves the conversion of NaN or an out-of-range double to an integer undefined, so
        // these rows pin the results: 0 for NaN, the nearer end of qint64 for the others.
        QTest::newRow("nan") << std::nan("") << qint64(0);
        QTest::newRow("inf") << HUGE_VAL << std::numeric_limits<qint64>::max();
        QTest::newRow("-inf") << -HUGE_VAL << std::numeric_limits<qint64>::min();
        QTest::newRow("huge") << 1e300 << std::numeric_limits<qint64>::max();
    }
    void truncation()
    {
        QFETCH(double, in);
        QFETCH(qint64, out);
        QCOMPARE(qs::truncToInteger(in), out);
    }

    // The zoom's part-way figures, exact in the ordinary range and held at
    // the ends where the integers would overflow.
    void partWay_data()
    {
        constexpr qint64 max = std::numeric_limits<qint64>::max();
        constexpr qint64 min = std::numeric_limits<qint64>::min();
        QTest::addColumn<qint64>("a");
        QTest::addColumn<qint64>("b");
        QTest::addColumn<double>("f");
        QTest::addColumn<qint64>("out");
        QTest::newRow("half way") << qint64(10) << qint64(30) << 0.5 << qint64(20);
        QTest::newRow("step truncated") << qint64(10) << qint64(13) << 0.5 << qint64(11);
        // The step is -3 * 0.5 = -1.5, cut to -1, which gives 12; rounding down would make it -2
        // and give 11.
        QTest::newRow("downwards truncated toward zero") << qint64(13) << qint64(10) << 0.5 << qint64(12);
        // The span max - 1 becomes 2^63 as a double, one past the largest qint64, so a plain cast
        // and sum would overflow here.
        QTest::newRow("at the wide end") << qint64(1) << max << 1.0 << max;
        QTest::newRow("span beyond 64 bits") << min << max << 1.0 << max;
        QTest::newRow("span beyond 64 bits, down") << max << min << 1.0 << min;
        QTest::newRow("nowhere") << min << max << 0.0 << min;
    }
    void partWay()
    {
        QFETCH(qint64, a);
        QFETCH(qint64, b);
        QFETCH(double, f);
        QFETCH(qint64, out);
        QCOMPARE(qs::partWay(a, b, f), out);
    }
    void addSaturating()
    {
        constexpr qint64 max = std::numeric_limits<qint64>::max();
        constexpr qint64 min = std::numeric_limits<qint64>::min();
        QCOMPARE(qs::addSaturating(2, 3), qint64(5));
        QCOMPARE(qs::addSaturating(max, 1), max);
        QCOMPARE(qs::addSaturating(min, -1), min);
        // Operands of opposite sign can't overflow, so this sum is exact: (2^63 - 1) - 2^63 = -1.
        QCOMPARE(qs::addSaturating(max, min), qint64(-1));
    }

    void windowRefReadsNoneAfterClose()
    {
        qs::WindowRef<QWidget> ref;
        QVERIFY(!ref.get());
        auto* w = new QWidget;
        w->setAttribute(Qt::WA_DeleteOnClose);
        ref.set(w);
        QCOMPARE(ref.get(), w);
        // A plain QWidget doesn't mark itself, so the case does it by hand; close() then posts the
        // deferred delete, and the object is still alive at the next check.
        qs::markWindowClosed(w);   // what an accepted closeEvent does
        w->close();
        QVERIFY(!ref.get());        // at once, before the deferred delete
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!ref.get());

        auto* a = new QWidget;
        auto* b = new QWidget;
        ref.set(a);
        ref.set(b);
        QCOMPARE(ref.get(), b);
        ref.clear();
        QVERIFY(!ref.get());
        delete a;
        delete b;
    }

    void cursorHoldsOneOverride()
    {
        qs::setAppCursor(Qt::WaitCursor);
        // Qt keeps override cursors on a stack. One clear after these two sets must leave none, so
        // the second set has to replace the first rather than pile up on it.
        qs::setAppCursor(Qt::OpenHandCursor);
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::OpenHandCursor);
        qs::clearAppCursor();
        QVERIFY(!QGuiApplication::overrideCursor());
        qs::clearAppCursor();
        QVERIFY(!QGuiApplication::overrideCursor());
        { qs::WaitCursor w; QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor); }
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void folderItem()
    {
        const QString dir = qs::test::tempDir();
        qs::FolderItem none;
        QVERIFY(none.isNone());
        QVERIFY(!none.exists());
        qs::FolderItem f(dir + "/a.qs5");
        QVERIFY(!f.exists());
        // The same item reads 101 while the file is missing and 0 once it has been made, so
        // exists() must look at the disk again.
        QCOMPARE(f.lastErrorCode(), 101);
        QFile file(f.path());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("x");
        file.close();
        QVERIFY(f.exists());
        QCOMPARE(f.lastErrorCode(), 0);
        QCOMPARE(f.name(), QString("a.qs5"));
        QCOMPARE(f.parent().path(), QDir(dir).canonicalPath().isEmpty() ? dir : qs::FolderItem(dir).path());
        QVERIFY(!f.isDirectory());
        QVERIFY(qs::FolderItem(dir).isDirectory());
        QVERIFY(QFile::link(f.path(), dir + "/link"));
        QVERIFY(!qs::FolderItem(dir + "/link").isDirectory());
        QVERIFY(QFile::link(dir, dir + "/dirlink"));
        QVERIFY(!qs::FolderItem(dir + "/dirlink").isDirectory()); // a link is not followed
    }

    void guardReportsAndContinues()
    {
        qs::test::resetModel();
        float marker = 0;
        bool after = false;
        // The report has to carry 142, the value set just before the throw, so guarded must read
        // the marker after the failure and not on entry.
        qs::guarded("QS1.SaveFile", marker, [&] {
            marker = 142;
            throw NilObjectException();
        });
        after = true;
        QVERIFY(after);
        QCOMPARE(qs::reportedFailures().size(), size_t(1));
        QCOMPARE(qs::reportedFailures()[0].location, QString("QS1.SaveFile"));
        QCOMPARE(qs::reportedFailures()[0].kind, QString("NilObjectException"));
        QCOMPARE(qs::reportedFailures()[0].marker, 142.f);

        qs::guarded("X.Y", marker, [&] { std::vector<int> v; (void)v.at(3); });
        QCOMPARE(qs::reportedFailures().back().kind, QString("OutOfBoundsException"));

        bool rethrown = false;
        try {
            // EndException passes through the guard and adds no report: the count below stays at
            // 2.
            qs::guarded("X.Z", marker, [&] { throw EndException(); });
        } catch (const EndException&) {
            rethrown = true;
        }
        QVERIFY(rethrown);
        QCOMPARE(qs::reportedFailures().size(), size_t(2));
    }

    // The real message box shows each line of a message on a line of its
    // own, whichever break the program used.
    void messageBoxLines()
    {
        const qs::Seams saved = qs::seams();
        qs::installRealSeams();
        QString shown;
        // vbMsgBox blocks in the box's own event loop, so the timer is queued first; it fires
        // inside that loop, copies the text and closes the box.
        QTimer::singleShot(0, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                shown = box->text();
                box->done(0);
            }
        });
        VBMsgBoxNew::vbMsgBox("Zoom\rHas no wide beam or field angles,\rso it can't be a zoom unit", 0);
        // Restored before the comparisons, since a failing QCOMPARE leaves the function at once.
        qs::seams() = saved;
        QCOMPARE(shown, QString("Zoom\nHas no wide beam or field angles,\nso it can't be a zoom unit"));
        QCOMPARE(qs::withLineFeeds("Sorry!\r\n\r\nStorage space is full"), QString("Sorry!\n\nStorage space is full"));
        // A carriage return followed by a line feed is one break, but in this order they are two.
        QCOMPARE(qs::withLineFeeds("a\n\rb"), QString("a\n\nb"));
    }

    // A box that belongs to a window goes with it: closed or deleted while
    // the box is up, the window takes the box along and the box answers
    // None; a box asked for once its window has closed is not shown. A box
    // left behind is closed after three seconds, so that the test ends.
    void boxEndsWithItsWindow_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("closed while the box is up") << "close";
        QTest::newRow("deleted while the box is up") << "delete";
        QTest::newRow("closed before the box") << "before";
    }
    void boxEndsWithItsWindow()
    {
        QFETCH(QString, how);
        const qs::Seams saved = qs::seams();
        qs::installRealSeams();
        QPointer<QWidget> window = new QWidget;
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        if (how == "before") window->close();
        bool overItsWindow = false;
        bool shown = false;
        bool leftBehind = false;
        QTimer::singleShot(50, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            shown = box != nullptr;
            overItsWindow = box && window && box->parentWidget() == window;
            if (how == "delete") delete window.data();
            else if (window) window->close();
        });
        QTimer::singleShot(3000, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                    leftBehind = true;
                    box->done(0);
                }
        });
        QElapsedTimer took;
        took.start();
        const qs::MessageButton answer = [&] {
            qs::MessageSpec m;
            m.text = QStringLiteral("\"Quellspan 64.1\" will not be installed");
            m.owner = window;
            return qs::seams().messageBox(m);
        }();
        QTest::qWait(100);   // the timer above, when no box was shown
        qs::seams() = saved;
        QVERIFY(!leftBehind);
        QVERIFY(took.elapsed() < 2000);
        QCOMPARE(answer, qs::MessageButton::None);
        QCOMPARE(shown, how != "before");
        QCOMPARE(overItsWindow, how != "before");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!window);
        for (QWidget* w : QApplication::topLevelWidgets()) QVERIFY(!qobject_cast<QMessageBox*>(w));
    }
};

QTEST_MAIN(TstPlatform)
#include "tst_platform.moc"
