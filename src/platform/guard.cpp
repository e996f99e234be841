/*
 * Rethrows a captured exception to learn its type, then gives the error handler one of the
 * program's own failure kinds.
 */
#include "platform/guard.h"
#include "messages/errorhandler.h"
#include <new>
#include <stdexcept>

namespace qs {

void reportFailure(const QString& location, float marker, std::exception_ptr p)
{
    try {
        std::rethrow_exception(p);
    } catch (const EndException&) {
        // Both end kinds derive from RuntimeException, so they must be caught before it or they
        // would be reported, not passed on.
        throw;
    } catch (const ThreadEndException&) {
        throw;
    } catch (const RuntimeException& e) {
        // Passed as it is, which keeps the stack captured at construction.
        QS5::OopsMsg(location, &e, marker, false);
    } catch (const std::out_of_range& e) {
        OutOfBoundsException f(QString::fromLocal8Bit(e.what()));
        QS5::OopsMsg(location, &f, marker, false);
    } catch (const std::bad_alloc&) {
        OutOfMemoryException f(QStringLiteral("out of memory"));
        QS5::OopsMsg(location, &f, marker, false);
    } catch (const std::exception& e) {
        RuntimeException f(QString::fromLocal8Bit(e.what()));
        QS5::OopsMsg(location, &f, marker, false);
    } catch (...) {
        RuntimeException f(QStringLiteral("unknown failure"));
        QS5::OopsMsg(location, &f, marker, false);
    }
}

} // namespace qs
