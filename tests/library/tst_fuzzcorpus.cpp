#include <QtTest>
#include "libraryfuzz.h"
#include "support/fuzzreplay.h"
#include "support/testsupport.h"

// Every committed fuzz input, replayed through the reader, the merge and the
// main window with the fuzz target's own checks.
class TstFuzzCorpus : public QObject {
    Q_OBJECT
private slots:
    void replay_data() { qs::test::addFuzzCorpusRows(QStringLiteral(QS_FUZZ_CORPUS "/library")); }
    void replay() { qs::test::replayFuzzInput(qsfuzz::runLibraryInput); }
};

QS_TEST_MAIN(TstFuzzCorpus)
#include "tst_fuzzcorpus.moc"
