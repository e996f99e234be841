// The stored pictures: opened once by name from the resources and kept; a
// picture that cannot be opened raises and is tried again next time.
#include <QDir>
#include <QFile>
#include <QtTest>
#include "platform/failures.h"
#include "platform/folders.h"
#include "shell/pictures.h"
#include "support/testsupport.h"

class TestPictures : public QObject {
    Q_OBJECT

private slots:
    // Before any other case: the picture has not been opened yet.
    void missingRaisesAndIsTriedAgain()
    {
        const QString dir = qs::test::tempDir();
        qs::folders::setResources(dir);
        QVERIFY_THROWS_EXCEPTION(IOException, CheckMark());
        QVERIFY(QFile::copy(QStringLiteral(QS_SOURCE_RESOURCES "/CheckMark.png"), dir + "/CheckMark.png"));
        const QImage& first = CheckMark();
        QVERIFY(!first.isNull());
        // Kept: the file is no longer needed, and the same image comes back.
        QVERIFY(QFile::remove(dir + "/CheckMark.png"));
        QCOMPARE(&CheckMark(), &first);
        qs::folders::setResources(QStringLiteral(QS_SOURCE_RESOURCES));
    }

    void allFive_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QSize>("size"); // empty: any
        QTest::newRow("kRight") << 0 << QSize();
        QTest::newRow("BeamFieldDiagram") << 1 << QSize();
        QTest::newRow("BigQ") << 2 << QSize(131, 140);
        QTest::newRow("CheckMark") << 3 << QSize();
        QTest::newRow("CheckMarkLtGrey") << 4 << QSize();
    }

    void allFive()
    {
        QFETCH(int, which);
        QFETCH(QSize, size);
        qs::folders::setResources(QStringLiteral(QS_SOURCE_RESOURCES));
        const QImage& (*accessors[])() = {kRight, BeamFieldDiagram, BigQ, CheckMark, CheckMarkLtGrey};
        const QImage& img = accessors[which]();
        QVERIFY(!img.isNull());
        QCOMPARE(&accessors[which](), &img);
        if (size.isValid()) QCOMPARE(img.size(), size);
    }

    // The figure stands about six feet tall at 165 pixels to the foot, on a
    // transparent ground.
    void figure()
    {
        qs::folders::setResources(QStringLiteral(QS_SOURCE_RESOURCES));
        const QImage& img = kRight();
        QVERIFY(img.hasAlphaChannel());
        QVERIFY(std::abs(img.height() - 6 * 165) <= 165 / 2);
        QCOMPARE(qAlpha(img.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(img.pixel(img.width() / 2, img.height() / 2)), 255);
    }
};

QTEST_MAIN(TestPictures)
#include "tst_pictures.moc"
