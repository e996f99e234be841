#pragma once
// A reference to one of the program's windows that does not keep it alive and
// reads none as soon as the window has closed (deleteLater is deferred, longer
// still inside nested modal loops, so a closed flag is checked as well).
#include <QObject>
#include <QPointer>
#include <QVariant>

namespace qs {

// Windows call this from an accepted closeEvent.
inline void markWindowClosed(QObject* w) { if (w) w->setProperty("qsClosed", true); }
inline bool isWindowClosed(const QObject* w) { return !w || w->property("qsClosed").toBool(); }

template <class W>
class WindowRef {
public:
    W* get() const {
        QObject* o = p_.data();
        if (!o || isWindowClosed(o)) return nullptr;
        return static_cast<W*>(o);
    }
    void set(W* w) { p_ = static_cast<QObject*>(w); }
    void clear() { p_ = nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    W* operator->() const { return get(); }

private:
    QPointer<QObject> p_;
};

} // namespace qs
