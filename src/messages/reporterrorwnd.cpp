/*
 * Shows a failure to the user and builds a text report from the window's own labels and
 * description field. The error handler reaches the window through hooks: one opens it, fills it
 * and waits, the others ask whether it is open and what the user typed. Every action first
 * rebuilds gErrorInfoStr, which the clipboard, the mail link and the printer then read, so
 * assembling must come before any of them. Continue, Terminate and a plain close all end in
 * closeEvent, where a flag tells whether the report has already been made.
 */
#include "messages/reporterrorwnd.h"
#include "messages/mailaddress.h"
#include "library/globals.h"
#include "mainwindow/mainwnd.h"
#include "messages/errorhandler.h"
#include "messages/msgbox.h"
#include "platform/numbers.h"
#include "platform/seams.h"
#include "platform/text.h"
#include "platform/windowref.h"
#include "shell/windowbuilder.h"
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <algorithm>
#include <cfloat>

namespace {

const QString kCRLF = QStringLiteral("\r\n");

using namespace qs::ui;
using W = ReportErrorWnd;

// Texts of failures may hold "&lt;" and the like: the labels show them as
// they are. Return and Escape press no button.
const Row<W> kControls[] = {
    {"lblErrDesc", -1, Kind::Label, "Error Description:", 40, 14, 121, 18, -1, Bold | AlignTop | AlignRight,
     to<&W::lblErrDesc>},
    {"ErrDescTxt", -1, Kind::Label, "", 166, 14, 381, 33, -1, Bold | AlignTop, to<&W::ErrDescTxt>},
    {"lblModule", -1, Kind::Label, "Module:", 12, 54, 93, 18, -1, Small | AlignTop | AlignRight, to<&W::lblModule>},
    {"ModuleTxt", -1, Kind::Label, "", 110, 54, 433, 18, -1, Small | AlignTop, to<&W::ModuleTxt>},
    {"lblProc", -1, Kind::Label, "Method:", 12, 74, 93, 18, -1, Small | AlignTop | AlignRight, to<&W::lblProc>},
    {"MethodTxt", -1, Kind::Label, "", 110, 74, 433, 18, -1, Small | AlignTop, to<&W::MethodTxt>},
    {"lblLineNum", -1, Kind::Label, "Line Number:", 12, 94, 93, 18, -1, Small | AlignTop | AlignRight,
     to<&W::lblLineNum>},
    {"LineNumberTxt", -1, Kind::Label, "", 110, 94, 433, 18, -1, Small | AlignTop, to<&W::LineNumberTxt>},
    {"Label1", -1, Kind::Label,
     "If the cause of the problem is not obvious (such as a full floppy disk), you can help by filling out "
     "the description area below and emailing a bug report to Tolm Vardello Software.",
     26, 124, 525, 40, -1, Small | Bold | AlignTop, to<&W::Label1>},
    {"lblDesc", -1, Kind::Label, "Please enter a description of what you were doing when the error happened.", 18,
     171, 160, 61, -1, Small | AlignTop | AlignRight, to<&W::lblDesc>},
    {"UserDescEF", -1, Kind::TextArea, "", 190, 171, 353, 61, 3, Small | ScrollBarOn, to<&W::UserDescEF>},
    {"EmailBugReportBtn", -1, Kind::PushButton, "Email Bug Report", 26, 253, 180, 24, 4, 0,
     to<&W::EmailBugReportBtn>, on<&W::EmailBugReportBtn_Action>},
    {"PrintBugReportBtn", -1, Kind::PushButton, "Print Bug Report", 26, 285, 180, 24, 0, 0,
     to<&W::PrintBugReportBtn>, on<&W::PrintBugReportBtn_Action>, {}, nullptr, nullptr,
     "Print the error data on your printer"},
    {"cmdContinueBtn", -1, Kind::PushButton, "Continue working", 363, 253, 180, 24, 1, 0, to<&W::cmdContinueBtn>,
     on<&W::cmdContinueBtn_Action>, {}, nullptr, nullptr, "Continue program operation."},
    {"cmdTerminateBtn", -1, Kind::PushButton, "Terminate", 363, 285, 180, 24, 2, 0, to<&W::cmdTerminateBtn>,
     on<&W::cmdTerminateBtn_Action>, {}, nullptr, nullptr, "End the program."},
};

} // namespace

ReportErrorWnd::ReportErrorWnd(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint)
{
    // The window is created with new and has no other owner here. Qt defers this deletion, so the
    // object still exists when close() returns and the button handlers can finish.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("ReportErrorWnd"));
    setFixedSize(571, 342);

    // The label and field pointers are null until the table has been built, so nothing may use
    // them earlier.
    qs::ui::build(*this, this, kControls, QStringLiteral("ReportErrorWnd"));

    setWindowTitle(QStringLiteral("Sorry! An Error has occurred!"));
    qs::ui::centreOnScreen(this);
}

bool ReportErrorWnd::event(QEvent* e)
{
    // The standard arrow over the window, whatever the routine that failed
    // had set.
    if (e->type() == QEvent::WindowActivate) unsetCursor();
    return QWidget::event(e);
}

// The buttons set closingByButton_ after making their report, so this makes one only for other
// closes. The closed mark is what openAndWait checks, since the object can outlive its closing for
// a while.
void ReportErrorWnd::closeEvent(QCloseEvent* e)
{
    // A close from the window manager counts as Continue working.
    if (!closingByButton_) {
        assembleFromLabels();
        copyReportToClipboard();
    }
    qs::markWindowClosed(this);
    e->accept();
}

void ReportErrorWnd::assembleFromLabels()
{
    double line = qs::leadingNumber(LineNumberTxt->text());
    // Converting a double beyond the range of float is undefined, so the value is limited first:
    // 1e40 becomes FLT_MAX, about 3.4e38.
    line = std::clamp(line, -double(FLT_MAX), double(FLT_MAX));
    AssembleBugReport(MethodTxt->text(), ModuleTxt->text(), float(line));
}

void ReportErrorWnd::copyReportToClipboard()
{
    // Copies whatever gErrorInfoStr holds at this moment. Without a clipboard object the copy is
    // skipped.
    if (QClipboard* cb = QGuiApplication::clipboard()) cb->setText(gErrorInfoStr);
}

// Starts from an empty text, so repeated calls replace the report and do not append to it. Method,
// module and line come in as arguments, while the error text and the user's description are read
// from the window. Each call also writes one more entry to the system log, so call it once per
// action.
void ReportErrorWnd::AssembleBugReport(const QString& method, const QString& module, float line)
{
    gErrorInfoStr.clear();
    const QString when = qs::reportDateTime();
    const QString os = qs::reportOperatingSystem();
    const QString d = qs::reportDivider();
    // Every entry ends with a CRLF, the last one too; PrintOneBugReport relies on this when it
    // drops the empty piece after the final break.
    auto add = [this](const QString& l) { gErrorInfoStr += l + kCRLF; };
    add(QStringLiteral("TOLM VARDELLO SOFTWARE"));
    add(QStringLiteral("BUG REPORT"));
    add(d);
    add(QStringLiteral("Error in: ") + qs::reportExecutableName());
    add(QStringLiteral("Version: ") + qs::reportLongVersion());
    add(QStringLiteral("Time + Date: ") + VBMsgBoxNew::vbTab() + when);
    add(QStringLiteral("Operating System: ") + os);
    add(QStringLiteral("Error: ") + ErrDescTxt->text());
    add(QStringLiteral("Form Name: ") + module);
    add(QStringLiteral("Method: ") + method);
    add(QStringLiteral("Line Number: ") + qs::singleToText(line));
    add(QString());
    add(QStringLiteral("User Description: "));
    add(UserDescEF->toPlainText());
    add(QString());
    add(QStringLiteral("Stack List: "));
    add(Globals::gStackList);
    add(QStringLiteral("Variables:"));
    add(d);
    // Done once on the finished text, so the log, clipboard, mail and printer all get the same
    // converted report.
    gErrorInfoStr = QS5::MakeUTF8(gErrorInfoStr);
    qs::systemLogWriter()(gErrorInfoStr);
}

void ReportErrorWnd::cmdContinueBtn_Action()
{
    assembleFromLabels();
    copyReportToClipboard();
    // Must be set before close(), which runs closeEvent before it returns. Otherwise the report
    // would be assembled, logged and copied a second time.
    closingByButton_ = true;
    close();
}

void ReportErrorWnd::cmdTerminateBtn_Action()
{
    assembleFromLabels();
    copyReportToClipboard();
    closingByButton_ = true;
    close();
    // Both flags must stand before the main window is closed below, because its close reads them.
    Globals::DoNotSaveSettingsOnQuit = true;
    Globals::gKissOfDeath = true;
    // Every quit goes through the main window's close; with the two flags it
    // asks nothing and the preferences are left as they were.
    if (MainWnd* m = Globals::gMainWnd.get()) m->close();
    // Only asks the event loop to end; control still returns to the caller. It also covers the
    // case where there is no main window to close.
    QCoreApplication::exit(0);
}

bool ReportErrorWnd::isPlainAddress(const QString& address)
{
    return qs::isPlainMailAddress(address);
}

// Percent-encoding keeps report text from being read as link syntax: "a&b" becomes "a%26b", where
// a bare "&" would start another mail field. toLatin1 loses nothing, as an accepted address
// consists of ASCII characters. A requested text with a comma or a question mark fails the pattern
// and the built-in address is used.
QUrl ReportErrorWnd::mailLink(const QString& requested, const QString& report)
{
    const QString address = isPlainAddress(requested) ? requested : QString::fromLatin1(kBuiltInSupportAddress);
    const QByteArray subject = QUrl::toPercentEncoding(QStringLiteral("Bug Report"));
    const QByteArray body = QUrl::toPercentEncoding(qs::withLineFeeds(report));
    const QByteArray link = "mailto:" + address.toLatin1() + "?subject=" + subject + "&body=" + body;
    return QUrl::fromEncoded(link, QUrl::StrictMode);
}

void ReportErrorWnd::EmailBugReportBtn_Action()
{
    // Brings in what the user has typed so far. The window stays open and the clipboard is left
    // alone.
    assembleFromLabels();
    qs::seams().openUrl(mailLink(Globals::gEmailStr, gErrorInfoStr));
}

void ReportErrorWnd::PrintBugReportBtn_Action()
{
    QPrinter printer(QPrinter::HighResolution);
    // Cancelling returns before the report is assembled, so it adds no entry to the system log.
    if (!qs::seams().printDialog(&printer, this)) return;
    assembleFromLabels();
    // The copies are printed here one after another; left at its count the
    // printer system would repeat each of them again.
    const int copies = printer.copyCount();
    printer.setCopyCount(1);
    if (copies <= 0) return;
    QPainter g;
    // begin() opens the first page, which is why DoBugReportPrinting asks for a new page only from
    // the second copy on: 3 copies make 2 such calls. The painter must be ended before the printer
    // goes out of scope.
    if (!g.begin(&printer)) return;
    DoBugReportPrinting(&g, &printer, copies);
    g.end();
}

void ReportErrorWnd::DoBugReportPrinting(QPainter* g, QPrinter* setup, int copies)
{
    if (!g || !setup) return;
    for (int i = 0; i < copies; ++i) {
        if (i > 0) setup->newPage();
        PrintOneBugReport(*g, *setup);
    }
}

void ReportErrorWnd::PrintOneBugReport(QPainter& g, QPrinter& setup)
{
    const QString report = gErrorInfoStr;
    QFont font = g.font();
    font.setPointSize(10);
    font.setBold(false);
    g.setFont(font);

    const qreal pageHeight = setup.height();
    // Measured against the printer, since a 10 point font covers far more device pixels there than
    // on a screen. Page height, line height and y are all in those printer pixels.
    const QFontMetricsF fm(font, &setup);
    const qreal lineHeight = fm.height();
    const qreal x = 0;
    qreal y = 0;

    // The pair must be tried first, or each CRLF would count as two breaks and print a blank line
    // after every line.
    QStringList lines = report.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    // "A\r\nB\r\n" splits into "A", "B" and an empty piece; that last piece is no line of the
    // report.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    for (const QString& line : lines) {
        // A line that would not fit whole goes to the next page.
        if (y > 0 && y + lineHeight > pageHeight) {
            // Reached only with y above 0, so a line taller than the page is drawn at the top and
            // does not leave a blank page before it.
            setup.newPage();
            y = 0;
        }
        // drawText takes the baseline, so the ascent is added to keep the first line inside the
        // page. Blank lines draw nothing but still move y on.
        if (!line.isEmpty()) g.drawText(QPointF(x, y + fm.ascent()), line);
        y += lineHeight;
    }
}

namespace qs {

// Fills the hooks with functions that capture nothing and look the window up on each call, so
// installing again just assigns the same behaviour.
void installErrorWindow()
{
    ErrorWindowHooks& h = errorWindowHooks();
    h.isOpen = [] { return Globals::gReportErrorWnd.get() != nullptr; };
    h.userDescription = [] {
        ReportErrorWnd* w = Globals::gReportErrorWnd.get();
        return w ? w->UserDescEF->toPlainText() : QString();
    };
    h.openAndWait = [](const ErrorWindowFill& fill) {
        // A process without widgets (a command-line tool, a GUI-less test)
        // has the report and the clipboard, but no window to show.
        if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
        auto* w = new ReportErrorWnd;
        // Registered before the wait begins, so that isOpen and userDescription can find the
        // window while it is showing.
        Globals::gReportErrorWnd.set(w);
        w->ErrDescTxt->setText(fill.errorName);
        w->UserDescEF->setPlainText(QString());
        w->ModuleTxt->setText(fill.module);
        w->MethodTxt->setText(fill.method);
        w->LineNumberTxt->setText(fill.lineNumber);
        // The window may delete itself during the modal wait. The guard then turns null, where the
        // plain pointer w would dangle.
        QPointer<ReportErrorWnd> guard(w);
        seams().runModal(w);
        // However the wait ended, the failed routine goes on only once the
        // window is gone (a window still open counts as Continue working).
        if (guard && !isWindowClosed(guard)) guard->close();
    };
}

} // namespace qs
