#include "messages/guardedapplication.h"
#include "platform/guard.h"
#include <QDebug>

namespace qs {

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const EndException&) {
        // The end-of-program and end-of-thread kinds are never reported.
    } catch (const ThreadEndException&) {
    } catch (...) {
        try {
            reportFailure(QString::fromLatin1(kLocation), 0, std::current_exception());
        } catch (...) {
            // The handler has no guard of its own; a failure inside it must
            // still not unwind through Qt.
            qWarning("failure while reporting a failure");
        }
    }
    return false;
}

} // namespace qs
