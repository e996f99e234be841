/*
 * Swaps the seams for lambdas that record each request and answer from queues, and puts the global
 * data model into a known state between cases. The seams are shared by the whole process, and the
 * lambdas hold a pointer to their ScriptedSeams object. Nested objects must therefore end in
 * reverse order of creation.
 */
#include "support/testsupport.h"
#include "library/globals.h"
#include "messages/errorhandler.h"
#include "messages/reporterrorwnd.h"
#include "platform/folders.h"
#include <QTemporaryDir>
#include <QWidget>
#include <memory>

namespace qs::test {

void installErrorWindowForTests() { installErrorWindow(); }

// Runs as the application object is made, in every test that links this
// file. Tests never write to the machine's system log.
static void startTestProcess()
{
    installErrorWindow();
    systemLogWriter() = [](const QString&) {};
}
Q_COREAPP_STARTUP_FUNCTION(startTestProcess)

ScriptedSeams::ScriptedSeams() : saved_(seams())
{
    installErrorWindowForTests();
    Seams& s = seams();
    s.messageBox = [this](const MessageSpec& m) {
        messages.push_back(m);
        // Runs before the queue is looked at, so onMessage can still push the answer to this very
        // box.
        if (onMessage) onMessage(m);
        // With no answer queued, a box without a Cancel button gets Action.
        if (messageAnswers.empty()) return m.cancelVisible ? MessageButton::Cancel : MessageButton::Action;
        MessageButton b = messageAnswers.front();
        messageAnswers.pop_front();
        return b;
    };
    s.openFile = [this](const FileDialogSpec& f) {
        openDialogs.push_back(f);
        if (openAnswers.empty()) return QString();
        QString p = openAnswers.front();
        openAnswers.pop_front();
        return p;
    };
    s.saveFile = [this](const FileDialogSpec& f) {
        saveDialogs.push_back(f);
        if (saveAnswers.empty()) return QString();
        QString p = saveAnswers.front();
        saveAnswers.pop_front();
        return p;
    };
    s.pageSetup = [this](QPrinter*, QWidget*) {
        if (pageSetupAnswers.empty()) return false;
        bool b = pageSetupAnswers.front();
        pageSetupAnswers.pop_front();
        return b;
    };
    s.printDialog = [this](QPrinter* p, QWidget*) {
        if (printAnswers.empty()) return false;
        bool b = printAnswers.front();
        printAnswers.pop_front();
        // A refused print dialog leaves the printer as it was.
        if (b && configurePrinter) configurePrinter(p);
        return b;
    };
    s.runModal = [this](QWidget* w) {
        ++modalCount;
        // No event loop runs here: once onModal is set, closing the window is its job.
        if (onModal) onModal(w);
        else if (w) w->close();
    };
    s.openUrl = [this](const QUrl& u) {
        openedUrls.push_back(u);
        return openUrlResult;
    };
    s.now = [this] { return nowValue; };
    s.ticksMs = [this] { return ticks; };
}

ScriptedSeams::~ScriptedSeams() { seams() = saved_; }

QStringList ScriptedSeams::messageTexts() const
{
    QStringList out;
    for (const auto& m : messages) out << m.text;
    return out;
}

void resetModel()
{
    installErrorWindowForTests();
    Globals::resetToInitialValues();
    QS2::ResizeArrays(600);
    // Cleared last, so failures reported by the reset itself are forgotten too.
    qs::reportedFailures().clear();
}

long long addType(const QString& name, long long cls, long long beam, long long field, long long cp,
                  bool zoom, long long beamWide, long long fieldWide, long long cpWide, long long groups,
                  const QString& other)
{
    using namespace Globals;
    const Integer i = gTypesTotal + 1;
    storeType(i, {name, other, cls, beam, field, cp, zoom ? kTrue : kFalse, beamWide, fieldWide, cpWide, groups});
    // Raised only after the store: if storeType throws, the total still matches the table. With 4
    // types, the new one gets index 5.
    gTypesTotal = i;
    return i;
}

QString tempDir()
{
    // QTemporaryDir deletes its folder when destroyed, so the objects are kept until exit; a local
    // one would leave the caller a path to nothing.
    static std::vector<std::unique_ptr<QTemporaryDir>> dirs;
    dirs.push_back(std::make_unique<QTemporaryDir>());
    return dirs.back()->path();
}

} // namespace qs::test
