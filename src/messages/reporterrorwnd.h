#pragma once
// The window that tells the user something went wrong and offers to mail or
// print a bug report, go on working, or end the program.
#include <QString>
#include <QUrl>
#include <QWidget>

class QLabel;
class QPainter;
class QPlainTextEdit;
class QPrinter;
class QPushButton;

class ReportErrorWnd : public QWidget {
    Q_OBJECT
public:
    // The address the mail link uses when gEmailStr holds no plain address.
    static constexpr const char* kBuiltInSupportAddress = "support@quellspan.example";

    explicit ReportErrorWnd(QWidget* parent = nullptr);

    QLabel* lblErrDesc = nullptr;
    QLabel* ErrDescTxt = nullptr;
    QLabel* lblModule = nullptr;
    QLabel* ModuleTxt = nullptr;
    QLabel* lblProc = nullptr;
    QLabel* MethodTxt = nullptr;
    QLabel* lblLineNum = nullptr;
    QLabel* LineNumberTxt = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* lblDesc = nullptr;
    QPlainTextEdit* UserDescEF = nullptr;
    QPushButton* EmailBugReportBtn = nullptr;
    QPushButton* PrintBugReportBtn = nullptr;
    QPushButton* cmdContinueBtn = nullptr;
    QPushButton* cmdTerminateBtn = nullptr;

    // The window report, rebuilt by every button.
    QString gErrorInfoStr;

    void PrintBugReportBtn_Action();
    void cmdContinueBtn_Action();
    void cmdTerminateBtn_Action();
    void EmailBugReportBtn_Action();

    // Rebuilds the window report and writes it to the system log.
    void AssembleBugReport(const QString& method, const QString& module, float line);
    // Prints the report `copies` times, each copy after the first on a new
    // page. Nothing happens without a painter or printer.
    void DoBugReportPrinting(QPainter* g, QPrinter* setup, int copies);
    void PrintOneBugReport(QPainter& g, QPrinter& setup);

    // The mail link for a report (every part percent-encoded); the address is
    // `requested` when it is one plain address, else the built-in one.
    static QUrl mailLink(const QString& requested, const QString& report);
    static bool isPlainAddress(const QString& address);

protected:
    void closeEvent(QCloseEvent* e) override;
    bool event(QEvent* e) override;

private:
    void assembleFromLabels();
    void copyReportToClipboard();
    bool closingByButton_ = false;
};

namespace qs {
// Plugs the error window into the error handler. Called once by the program
// at start-up (and by the test support); calling it again does no harm.
void installErrorWindow();
} // namespace qs
