#include <QtTest>
#include "updatelistfuzz.h"

// Every committed fuzz input of the update list, replayed through the
// reception with the fuzz target's own checks.
class TstUpdateListCorpus : public QObject {
    Q_OBJECT
private slots:
    void replay_data()
    {
        QTest::addColumn<QString>("path");
        const QDir corpus(QS_FUZZ_CORPUS "/updatelist");
        const QStringList files = corpus.entryList(QDir::Files | QDir::Hidden, QDir::Name);
        QVERIFY(!files.isEmpty());
        for (const QString& f : files) QTest::newRow(qPrintable(f)) << corpus.filePath(f);
    }
    void replay()
    {
        QFETCH(QString, path);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QString why;
        QVERIFY2(qsfuzz::runUpdateListInput(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()), &why),
                 qPrintable(why));
    }
};

QTEST_GUILESS_MAIN(TstUpdateListCorpus)
#include "tst_updatelistcorpus.moc"
