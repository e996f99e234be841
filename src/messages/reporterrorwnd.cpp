#include "messages/reporterrorwnd.h"
#include "library/globals.h"
#include "mainwindow/mainwnd.h"
#include "messages/errorhandler.h"
#include "messages/msgbox.h"
#include "platform/numbers.h"
#include "platform/seams.h"
#include "platform/windowref.h"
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

enum class Face { System, SystemBold, Small, SmallBold };

QFont faceFont(Face f)
{
    QFont font = QApplication::font();
    if (f == Face::Small || f == Face::SmallBold) {
        // The small system font is a notch below the regular one.
        const qreal pt = font.pointSizeF() > 0 ? font.pointSizeF() : 10.0;
        font.setPointSizeF(std::max(8.0, pt * 11.0 / 13.0));
    }
    font.setBold(f == Face::SystemBold || f == Face::SmallBold);
    return font;
}

// Every line end of the text as the platform's own (LF).
QString withPlatformLineEnds(QString s)
{
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(u'\r', u'\n');
    return s;
}

} // namespace

ReportErrorWnd::ReportErrorWnd(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("ReportErrorWnd"));
    setFixedSize(571, 342);

    struct LabelRow {
        QLabel* ReportErrorWnd::*member;
        const char* name;
        int x, y, w, h;
        const char* text;
        Face face;
        bool right;
    };
    static const LabelRow labels[] = {
        {&ReportErrorWnd::lblErrDesc, "lblErrDesc", 40, 14, 121, 18, "Error Description:", Face::SystemBold, true},
        {&ReportErrorWnd::ErrDescTxt, "ErrDescTxt", 166, 14, 381, 33, "", Face::SystemBold, false},
        {&ReportErrorWnd::lblModule, "lblModule", 12, 54, 93, 18, "Module:", Face::Small, true},
        {&ReportErrorWnd::ModuleTxt, "ModuleTxt", 110, 54, 433, 18, "", Face::Small, false},
        {&ReportErrorWnd::lblProc, "lblProc", 12, 74, 93, 18, "Method:", Face::Small, true},
        {&ReportErrorWnd::MethodTxt, "MethodTxt", 110, 74, 433, 18, "", Face::Small, false},
        {&ReportErrorWnd::lblLineNum, "lblLineNum", 12, 94, 93, 18, "Line Number:", Face::Small, true},
        {&ReportErrorWnd::LineNumberTxt, "LineNumberTxt", 110, 94, 433, 18, "", Face::Small, false},
        {&ReportErrorWnd::Label1, "Label1", 26, 124, 525, 40,
         "If the cause of the problem is not obvious (such as a full floppy disk), you can help by filling out "
         "the description area below and emailing a bug report to Tolm Vardello Software.",
         Face::SmallBold, false},
        {&ReportErrorWnd::lblDesc, "lblDesc", 18, 171, 160, 61,
         "Please enter a description of what you were doing when the error happened.", Face::Small, true},
    };
    for (const LabelRow& r : labels) {
        auto* l = new QLabel(QString::fromLatin1(r.text), this);
        l->setObjectName(QString::fromLatin1(r.name));
        l->setGeometry(r.x, r.y, r.w, r.h);
        l->setFont(faceFont(r.face));
        // Locations may hold "&lt;" and the like: show them as they are.
        l->setTextFormat(Qt::PlainText);
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignTop | (r.right ? Qt::AlignRight : Qt::AlignLeft));
        this->*r.member = l;
    }

    UserDescEF = new QPlainTextEdit(this);
    UserDescEF->setObjectName(QStringLiteral("UserDescEF"));
    UserDescEF->setGeometry(190, 171, 353, 61);
    UserDescEF->setFont(faceFont(Face::Small));
    UserDescEF->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    UserDescEF->setTabChangesFocus(true);

    struct ButtonRow {
        QPushButton* ReportErrorWnd::*member;
        const char* name;
        int x, y, w, h;
        const char* text;
        const char* tip;
        void (ReportErrorWnd::*action)();
    };
    static const ButtonRow buttons[] = {
        {&ReportErrorWnd::EmailBugReportBtn, "EmailBugReportBtn", 26, 253, 180, 24, "Email Bug Report", nullptr,
         &ReportErrorWnd::EmailBugReportBtn_Action},
        {&ReportErrorWnd::PrintBugReportBtn, "PrintBugReportBtn", 26, 285, 180, 24, "Print Bug Report",
         "Print the error data on your printer", &ReportErrorWnd::PrintBugReportBtn_Action},
        {&ReportErrorWnd::cmdContinueBtn, "cmdContinueBtn", 363, 253, 180, 24, "Continue working",
         "Continue program operation.", &ReportErrorWnd::cmdContinueBtn_Action},
        {&ReportErrorWnd::cmdTerminateBtn, "cmdTerminateBtn", 363, 285, 180, 24, "Terminate", "End the program.",
         &ReportErrorWnd::cmdTerminateBtn_Action},
    };
    for (const ButtonRow& r : buttons) {
        auto* b = new QPushButton(QString::fromLatin1(r.text), this);
        b->setObjectName(QString::fromLatin1(r.name));
        b->setGeometry(r.x, r.y, r.w, r.h);
        b->setFont(faceFont(Face::System));
        if (r.tip) b->setToolTip(QString::fromLatin1(r.tip));
        // No default button: Return and Escape press nothing.
        b->setAutoDefault(false);
        b->setDefault(false);
        connect(b, &QPushButton::clicked, this, r.action);
        this->*r.member = b;
    }

    setTabOrder(PrintBugReportBtn, cmdContinueBtn);
    setTabOrder(cmdContinueBtn, cmdTerminateBtn);
    setTabOrder(cmdTerminateBtn, UserDescEF);
    setTabOrder(UserDescEF, EmailBugReportBtn);

    setWindowTitle(QStringLiteral("Sorry! An Error has occurred!"));
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect avail = screen->availableGeometry();
        move(avail.center() - QPoint(width() / 2, height() / 2));
    }
}

bool ReportErrorWnd::event(QEvent* e)
{
    // The standard arrow over the window, whatever the routine that failed
    // had set.
    if (e->type() == QEvent::WindowActivate) unsetCursor();
    return QWidget::event(e);
}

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
    line = std::clamp(line, -double(FLT_MAX), double(FLT_MAX));
    AssembleBugReport(MethodTxt->text(), ModuleTxt->text(), float(line));
}

void ReportErrorWnd::copyReportToClipboard()
{
    if (QClipboard* cb = QGuiApplication::clipboard()) cb->setText(gErrorInfoStr);
}

void ReportErrorWnd::AssembleBugReport(const QString& method, const QString& module, float line)
{
    gErrorInfoStr.clear();
    const QString when = qs::reportDateTime();
    const QString os = qs::reportOperatingSystem();
    const QString d = qs::reportDivider();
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
    gErrorInfoStr = QS5::MakeUTF8(gErrorInfoStr);
    qs::systemLogWriter()(gErrorInfoStr);
}

void ReportErrorWnd::cmdContinueBtn_Action()
{
    assembleFromLabels();
    copyReportToClipboard();
    closingByButton_ = true;
    close();
}

void ReportErrorWnd::cmdTerminateBtn_Action()
{
    assembleFromLabels();
    copyReportToClipboard();
    closingByButton_ = true;
    close();
    Globals::DoNotSaveSettingsOnQuit = true;
    Globals::gKissOfDeath = true;
    // Every quit goes through the main window's close; with the two flags it
    // asks nothing and the preferences are left as they were.
    if (MainWnd* m = Globals::gMainWnd.get()) m->close();
    QCoreApplication::exit(0);
}

bool ReportErrorWnd::isPlainAddress(const QString& address)
{
    // One address and nothing that could add recipients, headers or a path
    // to the link.
    // Anchored at the very end: "$" alone would also match before a final
    // line break.
    static const QRegularExpression plain(QRegularExpression::anchoredPattern(
        QStringLiteral("[A-Za-z0-9._+\\-]+@[A-Za-z0-9\\-]+(\\.[A-Za-z0-9\\-]+)*")));
    return plain.match(address).hasMatch();
}

QUrl ReportErrorWnd::mailLink(const QString& requested, const QString& report)
{
    const QString address = isPlainAddress(requested) ? requested : QString::fromLatin1(kBuiltInSupportAddress);
    const QByteArray subject = QUrl::toPercentEncoding(QStringLiteral("Bug Report"));
    const QByteArray body = QUrl::toPercentEncoding(withPlatformLineEnds(report));
    const QByteArray link = "mailto:" + address.toLatin1() + "?subject=" + subject + "&body=" + body;
    return QUrl::fromEncoded(link, QUrl::StrictMode);
}

void ReportErrorWnd::EmailBugReportBtn_Action()
{
    assembleFromLabels();
    qs::seams().openUrl(mailLink(Globals::gEmailStr, gErrorInfoStr));
}

void ReportErrorWnd::PrintBugReportBtn_Action()
{
    QPrinter printer(QPrinter::HighResolution);
    if (!qs::seams().printDialog(&printer, this)) return;
    assembleFromLabels();
    // The copies are printed here one after another; left at its count the
    // printer system would repeat each of them again.
    const int copies = printer.copyCount();
    printer.setCopyCount(1);
    if (copies <= 0) return;
    QPainter g;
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
    const QFontMetricsF fm(font, &setup);
    const qreal lineHeight = fm.height();
    const qreal x = 0;
    qreal y = 0;

    QStringList lines = report.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    for (const QString& line : lines) {
        // A line that would not fit whole goes to the next page.
        if (y > 0 && y + lineHeight > pageHeight) {
            setup.newPage();
            y = 0;
        }
        if (!line.isEmpty()) g.drawText(QPointF(x, y + fm.ascent()), line);
        y += lineHeight;
    }
}

namespace qs {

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
        Globals::gReportErrorWnd.set(w);
        w->ErrDescTxt->setText(fill.errorName);
        w->UserDescEF->setPlainText(QString());
        w->ModuleTxt->setText(fill.module);
        w->MethodTxt->setText(fill.method);
        w->LineNumberTxt->setText(fill.lineNumber);
        QPointer<ReportErrorWnd> guard(w);
        seams().runModal(w);
        // However the wait ended, the failed routine goes on only once the
        // window is gone (a window still open counts as Continue working).
        if (guard && !isWindowClosed(guard)) guard->close();
    };
}

} // namespace qs
