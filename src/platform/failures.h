#pragma once
// The failure kinds the error handler names. Each one captures the call stack
// where it is raised, so the bug report can show where things went wrong.
#include <QString>
#include <exception>
#include <string>
#include <vector>

class RuntimeException : public std::exception {
public:
    explicit RuntimeException(QString message = {});
    ~RuntimeException() override = default;
    const char* what() const noexcept override { return what_.c_str(); }
    const QString& message() const { return message_; }
    // Return addresses captured in the constructor (innermost first).
    const std::vector<void*>& frames() const { return frames_; }
    void setFrames(std::vector<void*> f) { frames_ = std::move(f); }
    // The captured frames of the program's own code in the frame-text form
    // the stack cleaner reads (see platform/stackframes.h).
    std::vector<QString> stack() const;
    // The class name, for reports and tests.
    virtual const char* kindName() const { return "RuntimeException"; }
    // The failure's error number (0 unless the raiser gave one).
    int errorNumber() const { return errorNumber_; }
    void setErrorNumber(int n) { errorNumber_ = n; }

private:
    QString message_;
    std::string what_;
    std::vector<void*> frames_;
    int errorNumber_ = 0;
};

// Captures the current call stack (innermost first), at most maxFrames deep.
std::vector<void*> captureStack(int skip = 1, int maxFrames = 64);

#define QS_DECLARE_FAILURE(Name, Base)                                   \
    class Name : public Base {                                           \
    public:                                                              \
        explicit Name(QString message = {}) : Base(std::move(message)) {} \
        const char* kindName() const override { return #Name; }         \
    };

QS_DECLARE_FAILURE(EndException, RuntimeException)
QS_DECLARE_FAILURE(ThreadEndException, RuntimeException)
QS_DECLARE_FAILURE(FunctionNotFoundException, RuntimeException)
QS_DECLARE_FAILURE(IllegalCastException, RuntimeException)
QS_DECLARE_FAILURE(IllegalLockingException, RuntimeException)
QS_DECLARE_FAILURE(InvalidParentException, RuntimeException)
QS_DECLARE_FAILURE(KeychainException, RuntimeException)
QS_DECLARE_FAILURE(KeyNotFoundException, RuntimeException)
QS_DECLARE_FAILURE(NilObjectException, RuntimeException)
QS_DECLARE_FAILURE(NoOpenTransportException, RuntimeException)
QS_DECLARE_FAILURE(OLEException, RuntimeException)
QS_DECLARE_FAILURE(OutOfBoundsException, RuntimeException)
QS_DECLARE_FAILURE(OutOfMemoryException, RuntimeException)
QS_DECLARE_FAILURE(RegExException, RuntimeException)
QS_DECLARE_FAILURE(RegExSearchPatternException, RegExException)
QS_DECLARE_FAILURE(RegistryAccessErrorException, RuntimeException)
QS_DECLARE_FAILURE(ServiceNotAvailableException, RuntimeException)
QS_DECLARE_FAILURE(ShellNotAvailableException, RuntimeException)
QS_DECLARE_FAILURE(ShellNotRunningException, RuntimeException)
QS_DECLARE_FAILURE(SpotlightException, RuntimeException)
QS_DECLARE_FAILURE(StackOverflowException, RuntimeException)
QS_DECLARE_FAILURE(ThreadAlreadyRunningException, RuntimeException)
QS_DECLARE_FAILURE(TypeMismatchException, RuntimeException)
QS_DECLARE_FAILURE(UnsupportedFormatException, RuntimeException)
QS_DECLARE_FAILURE(XmlDomException, RuntimeException)
QS_DECLARE_FAILURE(XmlException, RuntimeException)
QS_DECLARE_FAILURE(XmlReaderException, RuntimeException)
// A failure of the file system or a stream (named "Unknown Error": it is in
// no row of the handler's table).
QS_DECLARE_FAILURE(IOException, RuntimeException)
