#include <QtTest>
#include "support/fuzzreplay.h"
#include "updatelistfuzz.h"

// Every committed fuzz input of the update list, replayed through the
// reception with the fuzz target's own checks.
class TstUpdateListCorpus : public QObject {
    Q_OBJECT
private slots:
    void replay_data() { qs::test::addFuzzCorpusRows(QStringLiteral(QS_FUZZ_CORPUS "/updatelist")); }
    void replay() { qs::test::replayFuzzInput(qsfuzz::runUpdateListInput); }
};

QTEST_GUILESS_MAIN(TstUpdateListCorpus)
#include "tst_updatelistcorpus.moc"
