#pragma once
// Shared helpers for the tests: scripted answers for every seam, and a clean
// data model for each case.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <deque>
#include <functional>
#include <vector>
#include "platform/seams.h"

namespace qs::test {

// Installs scripted seams for its lifetime and restores the previous ones.
// Each queue is consumed front first; an empty queue answers as a cancel.
class ScriptedSeams {
public:
    ScriptedSeams();
    ~ScriptedSeams();

    std::deque<MessageButton> messageAnswers;
    std::vector<MessageSpec> messages;          // every box shown, in order
    // Called with each box while it is "shown", after it has been recorded:
    // what runs in the box's nested event loop (a window that closes, a
    // list that is replaced).
    std::function<void(const MessageSpec&)> onMessage;
    // For each box in messages: whether the window it belongs to
    // (MessageSpec::owner) closed while it was "shown", which ends the box
    // with the answer None, as the real box ends with its window. A box
    // asked for once its window has closed is not shown, nor recorded.
    std::vector<bool> endedWithOwner;

    std::deque<QString> openAnswers;            // path or empty (cancel)
    std::deque<QString> saveAnswers;
    std::vector<FileDialogSpec> openDialogs;
    std::vector<FileDialogSpec> saveDialogs;

    std::deque<bool> pageSetupAnswers;
    std::deque<bool> printAnswers;
    // Called with the printer when the print dialog is accepted, to set the
    // output file, copy count and so on.
    std::function<void(QPrinter*)> configurePrinter;

    // Called with each modal window; by default it closes the window at once.
    std::function<void(QWidget*)> onModal;
    int modalCount = 0;

    std::vector<QUrl> openedUrls;
    bool openUrlResult = true;

    // The clock: fixed unless advanced.
    QDateTime nowValue = QDateTime(QDate(2026, 1, 15), QTime(10, 30, 0));
    qint64 ticks = 0;

    // Texts of the message boxes shown so far.
    QStringList messageTexts() const;

private:
    Seams saved_;
};

// Plugs the error window into the error handler. ScriptedSeams and
// resetModel call it; so does the start of every test that links this
// support library, which also silences the system log. With ScriptedSeams a failure's error
// window closes at once (Continue working) unless onModal says otherwise.
void installErrorWindowForTests();

// Puts the data model back to its start-up state with a table of 600 entries,
// and forgets the failures reported so far.
void resetModel();

// Appends a type to the table (index gTypesTotal + 1) and returns its index.
long long addType(const QString& name, long long cls, long long beam, long long field, long long cp,
                  bool zoom = false, long long beamWide = 0, long long fieldWide = 0,
                  long long cpWide = 0, long long groups = 0, const QString& other = QString());

// A fresh empty temporary folder for this test process (removed at exit).
QString tempDir();

} // namespace qs::test

// Like QTEST_MAIN, with the program's guarded application object (failures
// that reach the event dispatch go to the error handler).
#include "messages/guardedapplication.h"
#define QS_TEST_MAIN(TestObject)                                   \
    int main(int argc, char** argv)                                \
    {                                                              \
        qs::GuardedApplication app(argc, argv);                    \
        app.setAttribute(Qt::AA_Use96Dpi, true);                   \
        TestObject tc;                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                 \
        return QTest::qExec(&tc, argc, argv);                      \
    }
