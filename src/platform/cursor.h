#pragma once
// The application-wide mouse cursor as one value: whoever sets it last wins,
// and none shows the standard arrow. (Qt's override cursor is a stack; this
// keeps at most one override on it.)
#include <QCursor>
#include <optional>

namespace qs {

void setAppCursor(std::optional<Qt::CursorShape> shape);
inline void setAppCursor(Qt::CursorShape shape) { setAppCursor(std::optional<Qt::CursorShape>(shape)); }
inline void clearAppCursor() { setAppCursor(std::nullopt); }
// The shape set last, or none.
std::optional<Qt::CursorShape> appCursor();

// Sets the wait cursor for the lifetime of the object and the standard arrow
// at its end, on every path out of the scope.
class WaitCursor {
public:
    WaitCursor() { setAppCursor(Qt::WaitCursor); }
    ~WaitCursor() { clearAppCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace qs
