#include <QtTest>
#include <QWidget>
#include "platform/cursor.h"
#include "platform/folderitem.h"
#include "platform/guard.h"
#include "platform/numbers.h"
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
        QTest::newRow("huge saturates") << QString(400, QChar('9')) << 1.7976931348623157e308;
        QTest::newRow("tiny is zero") << "0." + QString(400, QChar('0')) + "1" << 0.0;
    }
    void leadingNumber()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(qs::leadingNumber(text), value);
    }

    void truncation_data()
    {
        QTest::addColumn<double>("in");
        QTest::addColumn<qint64>("out");
        QTest::newRow("toward zero +") << 2.9 << qint64(2);
        QTest::newRow("toward zero -") << -2.9 << qint64(-2);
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

    void windowRefReadsNoneAfterClose()
    {
        qs::WindowRef<QWidget> ref;
        QVERIFY(!ref.get());
        auto* w = new QWidget;
        w->setAttribute(Qt::WA_DeleteOnClose);
        ref.set(w);
        QCOMPARE(ref.get(), w);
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
            qs::guarded("X.Z", marker, [&] { throw EndException(); });
        } catch (const EndException&) {
            rethrown = true;
        }
        QVERIFY(rethrown);
        QCOMPARE(qs::reportedFailures().size(), size_t(2));
    }
};

QTEST_MAIN(TstPlatform)
#include "tst_platform.moc"
