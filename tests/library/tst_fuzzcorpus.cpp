#include <QtTest>
#include "libraryfuzz.h"
#include "support/testsupport.h"

// Every committed fuzz input, replayed through the reader, the merge and the
// main window with the fuzz target's own checks.
class TstFuzzCorpus : public QObject {
    Q_OBJECT
private slots:
    void replay_data()
    {
        QTest::addColumn<QString>("path");
        const QDir corpus(QS_FUZZ_CORPUS "/library");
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
        QVERIFY2(qsfuzz::runLibraryInput(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()), &why),
                 qPrintable(why));
    }
};

QS_TEST_MAIN(TstFuzzCorpus)
#include "tst_fuzzcorpus.moc"
