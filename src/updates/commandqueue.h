#pragma once
// The command queue: window and socket handlers post a numeric command and
// return; the 50 ms timer gTim takes the oldest command at each tick and runs
// its action. At most 10 commands wait; a push to a full queue is dropped.
#include <QTimer>
#include <functional>
#include "platform/types.h"

namespace Globals {
constexpr Integer kSpecialCheckForUpdate = 700;
constexpr Integer kSpecialSplashDone = 702;     // posted after start-up; no action
constexpr Integer kSpecialShowMessages = 710;
constexpr Integer kSpecialShowUpdates = 720;
constexpr Integer kSpecialCloseUpdates = 721;
constexpr Integer kSpecialDownloadUpdate = 723;
constexpr Integer kSpecialEndDownload = 730;
} // namespace Globals

// The program's one repeating timer. Each tick hands one command of the
// queue to QS2::CheckNulls.
class TVTimer : public QTimer {
    Q_OBJECT
public:
    explicit TVTimer(QObject* parent = nullptr);
    void Event_Action();
};

namespace QS2 {

// Appends code to the queue; dropped silently when 10 codes already wait.
// Whether it was queued.
bool PushSpecial(Integer code);
// Removes and returns the oldest code; 0 when the queue is empty.
Integer FNPopSpecial();
// Takes at most one code and runs its action. A failure in the action is
// shown as "CheckNulls Error#<number>" and the queue goes on at the next tick.
void CheckNulls();

// Binds the action of one of the dispatcher's codes (700, 710, 720, 721, 723,
// 730; any other code has no action and is refused with
// OutOfBoundsException). An empty function removes the action.
void SetSpecialAction(Integer code, std::function<void()> action);

} // namespace QS2
