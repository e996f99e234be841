#include <QtTest>
#include <QDir>
#include <optional>
#include "platform/safesave.h"
#include "support/filefixture.h"
#include "support/testsupport.h"

using qs::test::entriesOf;
using qs::test::fileBytes;

class TstSafeSave : public QObject {
    Q_OBJECT
private slots:
    // The step that falls short, each for real: the disk has no room for
    // the write itself, takes it only in part, or has none left for the
    // flush at the end; or the target has become a folder, which the rename
    // cannot replace. Whatever stood at the target stays, nothing is left
    // beside it, and the save says it failed.
    void stepThatFallsShort_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<bool>("earlier");   // a file stands at the target
        QTest::newRow("nothing falls short") << "none" << true;
        QTest::newRow("nothing falls short, no earlier file") << "none" << false;
        QTest::newRow("write") << "write" << true;
        QTest::newRow("write, part-way") << "part-way" << true;
        QTest::newRow("flush") << "flush" << true;
        QTest::newRow("flush, no earlier file") << "flush" << false;
        QTest::newRow("rename") << "rename" << true;
    }
    void stepThatFallsShort()
    {
        QFETCH(QString, step);
        QFETCH(bool, earlier);
        const QString dir = qs::test::tempDir();
        const QString target = dir + "/settings";
        const QByteArray before = "earlier\n";
        if (earlier) QVERIFY(qs::test::writeBytes(target, before));
        // More than the file keeps in its buffer: the write itself reaches
        // the disk.
        const bool large = step == "write" || step == "part-way";
        const QByteArray bytes = large ? QByteArray(256 * 1024, 'n') : QByteArray("new\n");
        // What stood at the target: for the rename, a folder with a file.
        QString kept = target;
        bool wrote = false, committed = false;
        {
            qs::SafeSave save(target);
            QVERIFY(save.open(QIODevice::WriteOnly));
            if (step == "rename") {
                QVERIFY(QFile::remove(target));
                QVERIFY(QDir().mkdir(target));
                kept = target + "/inside";
                QVERIFY(qs::test::writeBytes(kept, before));
            }
            std::optional<qs::test::FileSizeLimit> room;
            if (step == "write" || step == "flush") room.emplace(0);
            if (step == "part-way") room.emplace(10);
            wrote = save.write(bytes) == bytes.size();
            committed = save.commit();
        }
        QCOMPARE(wrote, !large);
        QCOMPARE(committed, step == "none");
        QCOMPARE(fileBytes(kept), step == "none" ? bytes : earlier ? before : QByteArray("<none>"));
        QCOMPARE(entriesOf(dir), earlier || step == "none" ? QStringList{"settings"} : QStringList());
    }
};

QTEST_MAIN(TstSafeSave)
#include "tst_safesave.moc"
