#pragma once
// The guard every guarded routine runs its body in: the end-of-program and
// end-of-thread kinds pass on to the caller, every other failure goes to the
// error handler with the routine's location and progress marker, and the
// routine then ends normally.
#include <QString>
#include <exception>
#include "platform/failures.h"

namespace qs {

// Hands the failure p to QS5::OopsMsg. EndException and ThreadEndException
// are rethrown. Exceptions that are not the program's own failure kinds are
// named by the nearest kind: std::out_of_range → OutOfBoundsException,
// std::bad_alloc → OutOfMemoryException, anything else a plain
// RuntimeException ("Unknown Error"); their stack is captured here.
void reportFailure(const QString& location, float marker, std::exception_ptr p);

template <class Body>
void guarded(const char* location, float& marker, Body&& body)
{
    try {
        body();
    } catch (const EndException&) {
        throw;
    } catch (const ThreadEndException&) {
        throw;
    } catch (...) {
        reportFailure(QString::fromLatin1(location), marker, std::current_exception());
    }
}

} // namespace qs
