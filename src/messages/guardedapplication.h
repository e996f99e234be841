#pragma once
// The application object's base: no failure ever leaves a Qt event handler.
// Whatever an event handler or slot lets through is handed to the error
// handler here (the program's application class derives from this one).
#include <QApplication>

namespace qs {

class GuardedApplication : public QApplication {
    Q_OBJECT
public:
    GuardedApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

    // The location text failures caught here are reported under.
    static constexpr const char* kLocation = "App.UnhandledException";
};

} // namespace qs
