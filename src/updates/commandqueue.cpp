#include "updates/commandqueue.h"
#include "library/globals.h"
#include "platform/seams.h"
#include <QMetaObject>
#include <map>
#include <new>

TVTimer::TVTimer(QObject* parent) : QTimer(parent)
{
    connect(this, &QTimer::timeout, this, &TVTimer::Event_Action);
}

void TVTimer::Event_Action()
{
    // An action may open a modal window and wait in its loop. Qt does not
    // fire a timer again while that timer's own slot is still running, so
    // the command runs as a queued call: this slot returns at once and the
    // following ticks keep taking commands inside the modal loop.
    QMetaObject::invokeMethod(this, [] { QS2::CheckNulls(); }, Qt::QueuedConnection);
}

namespace QS2 {

namespace {
constexpr Integer kQueueSize = 10;

bool hasAction(Integer code)
{
    using namespace Globals;
    switch (code) {
    case kSpecialCheckForUpdate:
    case kSpecialShowMessages:
    case kSpecialShowUpdates:
    case kSpecialCloseUpdates:
    case kSpecialDownloadUpdate:
    case kSpecialEndDownload:
        return true;
    default:
        return false;
    }
}

std::map<Integer, std::function<void()>>& actions()
{
    static std::map<Integer, std::function<void()>> a;
    return a;
}

void showError(Integer number)
{
    qs::MessageSpec m;
    m.text = QStringLiteral("CheckNulls Error#") + QString::number(number);
    qs::seams().messageBox(m);
}
} // namespace

bool PushSpecial(Integer code)
{
    auto& q = Globals::gSpecialCmd;
    const Integer n = q(0);
    if (n < 0 || n >= kQueueSize) return false;
    q(n + 1) = code;
    q(0) = n + 1;
    return true;
}

Integer FNPopSpecial()
{
    auto& q = Globals::gSpecialCmd;
    const Integer n = q(0);
    if (n <= 0) return 0;
    const Integer first = q(1);
    for (Integer i = 1; i <= n - 1 && i < kQueueSize; ++i) q(i) = q(i + 1);
    q(0) = n - 1;
    return first;
}

void CheckNulls()
{
    try {
        const Integer code = FNPopSpecial();
        if (code < 1 || !hasAction(code)) return;
        auto it = actions().find(code);
        if (it == actions().end() || !it->second) return;
        // A copy: the action may rebind its own code.
        const std::function<void()> action = it->second;
        action();
    } catch (const EndException&) {
        throw;
    } catch (const ThreadEndException&) {
        throw;
    } catch (const RuntimeException& e) {
        showError(e.errorNumber());
    } catch (...) {
        showError(0);
    }
}

void SetSpecialAction(Integer code, std::function<void()> action)
{
    if (!hasAction(code))
        throw OutOfBoundsException(QStringLiteral("no command %1").arg(code));
    if (action) actions()[code] = std::move(action);
    else actions().erase(code);
}

} // namespace QS2
