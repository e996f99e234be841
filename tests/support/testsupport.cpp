#include "support/testsupport.h"
#include "library/globals.h"
#include "messages/errorhandler.h"
#include "messages/reporterrorwnd.h"
#include "platform/folders.h"
#include "platform/windowref.h"
#include <QPointer>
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
        // As the real box: one whose window has closed (or is off the
        // screen) is not shown, and one whose window closes goes with it.
        const QPointer<QWidget> owner(m.owner);
        const auto ownerGone = [&owner] { return !owner || isWindowClosed(owner) || !owner->isVisible(); };
        if (m.owner && ownerGone()) return MessageButton::None;
        // Indexed: a box shown inside onMessage is recorded after this one.
        const std::size_t index = endedWithOwner.size();
        messages.push_back(m);
        endedWithOwner.push_back(false);
        if (onMessage) onMessage(m);
        if (m.owner && ownerGone()) {
            endedWithOwner[index] = true;
            return MessageButton::None;
        }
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
        if (b && configurePrinter) configurePrinter(p);
        return b;
    };
    s.runModal = [this](QWidget* w) {
        ++modalCount;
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
