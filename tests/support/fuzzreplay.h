#pragma once
// Replaying a committed fuzz corpus as a data-driven test: one row per
// input, each run through the fuzz target's own function and checks.
#include <QtTest>
#include <cstddef>
#include <cstdint>

namespace qs::test {

using FuzzInput = bool (*)(const uint8_t* data, size_t size, QString* whyNot);

// One row ("path") per file of the corpus folder; a folder without inputs fails.
inline void addFuzzCorpusRows(const QString& folder)
{
    QTest::addColumn<QString>("path");
    const QDir corpus(folder);
    const QStringList files = corpus.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    QVERIFY(!files.isEmpty());
    for (const QString& f : files) QTest::newRow(qPrintable(f)) << corpus.filePath(f);
}

// Runs the row's input; a failed check fails the test with its reason.
inline void replayFuzzInput(FuzzInput run)
{
    QFETCH(QString, path);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    QString why;
    QVERIFY2(run(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()), &why), qPrintable(why));
}

} // namespace qs::test
