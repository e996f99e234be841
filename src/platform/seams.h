#pragma once
// Everything that would block a headless test or leave the process goes
// through one of these seams: the program's message boxes, the file dialogs,
// the page-setup and printer dialogs, the program's own modal windows, opening
// a URL or document with the system, and the clock. The program installs the
// real implementations at start-up (installRealSeams, in the widget library);
// tests install scripted answers (tests/support).
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

class QWidget;
class QPrinter;

namespace qs {

// A message dialog as the program's message box builds it.
struct MessageSpec {
    enum Icon { NoIcon = -1, Note = 0, Caution = 1, Stop = 2, Question = 3 };
    QString text;
    int icon = NoIcon;
    QString actionCaption = QStringLiteral("OK");
    bool actionVisible = true;
    QString alternateCaption;
    bool alternateVisible = false;
    bool cancelVisible = false;  // caption is the platform's own
    enum Default { ActionDefault, AlternateDefault };
    Default defaultButton = ActionDefault;
    QWidget* parent = nullptr;
    // The window the box belongs to, when it belongs to one: the box is
    // shown over that window and ends with it, answering None, when the
    // window closes (or is hidden) while the box is up; a box asked for once
    // the window has closed, or while it is not on the screen, is not shown
    // at all. The parent only places a box.
    QWidget* owner = nullptr;
    // Shown as it stands: never read as rich text (texts from outside).
    bool plainText = false;
};

enum class MessageButton { None, Action, Alternate, Cancel };

struct FileDialogSpec {
    QWidget* parent = nullptr;
    QString caption;
    QString prompt;         // the line asking the user for a file
    QString directory;      // folder to start in, or a suggested file path
    QString filter;         // Qt name filter, e.g. "QS Data File 5 (*.qs5)"
    QString defaultSuffix;  // save dialogs: appended when the user types none
};

struct Seams {
    std::function<MessageButton(const MessageSpec&)> messageBox;
    // Return the chosen path, or an empty text when cancelled.
    std::function<QString(const FileDialogSpec&)> openFile;
    std::function<QString(const FileDialogSpec&)> saveFile;
    std::function<bool(QPrinter*, QWidget* parent)> pageSetup;
    std::function<bool(QPrinter*, QWidget* parent)> printDialog;
    // Shows one of the program's own windows modally and returns when it has
    // closed. Production runs a nested event loop (timers keep running).
    std::function<void(QWidget* window)> runModal;
    std::function<bool(const QUrl&)> openUrl;
    std::function<QDateTime()> now;
    // Milliseconds since some fixed point; monotonic.
    std::function<qint64()> ticksMs;
};

// The installed seams. Every member is set: until someone installs their
// own, a call records nothing and answers as if the user cancelled (and
// warns once), so a forgotten script never blocks a test.
Seams& seams();

// A box with one OK button whose text is shown as it stands, never as rich
// text: for texts that hold what came from outside (a server, a file name).
// With an owner the box belongs to that window (MessageSpec::owner).
void plainMessage(const QString& text, int icon = MessageSpec::NoIcon, QWidget* owner = nullptr);

} // namespace qs
