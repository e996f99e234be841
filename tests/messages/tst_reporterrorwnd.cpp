/*
 * Tests the error report window by itself and together with the guarded error handler. Most
 * behaviour tests fill a window registered in Globals::gReportErrorWnd, press one of its buttons,
 * then look at the clipboard, the captured system log, the global flags or the recorded mail link.
 * ScriptedSeams stands in for the printer dialog, the modal wait, the clock and the opening of
 * links, so its answers have to be in place before the click. The globals and the clipboard are
 * shared by all tests and are set up again before each one.
 */
#include <QtTest>
#include <QClipboard>
#include <QEventLoop>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>
#include "library/globals.h"
#include "mainwindow/mainwnd.h"
#include "messages/errorhandler.h"
#include "messages/reporterrorwnd.h"
#include "platform/guard.h"
#include "shell/appversion.h"
#include "support/testsupport.h"

namespace {

// The report's lines are joined with this pair, while line breaks typed into the description stay
// a single line feed.
const QString CRLF = QStringLiteral("\r\n");

// Version data unlike the defaults, so a report that does not read the
// application's own shows it.
qs::VersionData reportedVersion()
{
    qs::VersionData v;
    // The report must show this text unchanged on its Version line; the number below does not
    // appear in the expected report.
    v.LongVersion = QStringLiteral("7.2.1 beta 3");
    v.NonReleaseVersion = 4711;
    return v;
}

QString clipboardText() { return QGuiApplication::clipboard()->text(); }

// A window as the handler fills it.
ReportErrorWnd* filledWindow()
{
    // Registering the window at once lets cleanup find and close it even if a test stops halfway.
    // Closing it empties the global again, so a test must not use the pointer after a click that
    // closes the window.
    auto* w = new ReportErrorWnd;
    Globals::gReportErrorWnd.set(w);
    w->ErrDescTxt->setText(QStringLiteral("Nil Object"));
    w->ModuleTxt->setText(QStringLiteral("QS1"));
    w->MethodTxt->setText(QStringLiteral("SaveFile"));
    w->LineNumberTxt->setText(QStringLiteral("142"));
    return w;
}

// Counts page objects in the raw bytes of the file, which works only while those objects are
// stored uncompressed. A file that cannot be opened gives -1, which fails the caller's check for
// at least one page.
int pdfPageCount(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QByteArray pdf = f.readAll();
    // The character after the word Page is part of each pattern, so that the page tree node, whose
    // type is Pages, is not counted as a page.
    return int(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page ")
               + pdf.count("/Type /Page/") + pdf.count("/Type /Page>"));
}

} // namespace

class TstReportErrorWnd : public QObject {
    Q_OBJECT
private:
    // Filled by the log writer installed in init, one entry for each write.
    std::vector<QString> logged_;

private slots:
    // Qt Test runs this before each test function and again before each data row, so no row sees
    // the clipboard or log of the one before.
    void init()
    {
        qs::test::resetModel();
        logged_.clear();
        qs::systemLogWriter() = [this](const QString& s) { logged_.push_back(s); };
        // An empty clipboard lets a test conclude that no report was copied.
        QGuiApplication::clipboard()->clear();
        Globals::gStackList = QStringLiteral("Sub QS1.SaveFile()\r\n");
    }
    void cleanup()
    {
        // Runs after failed tests too. The global is null when the test has already closed its
        // window. Closing here counts as Continue working and so writes a report, which the next
        // init clears away.
        if (ReportErrorWnd* w = Globals::gReportErrorWnd.get()) w->close();
    }

    // The four value labels are expected to be empty because layout looks at a window that no
    // handler has filled.
    void layout_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("right");
        QTest::newRow("lblErrDesc") << "lblErrDesc" << QRect(40, 14, 121, 18) << "Error Description:" << true << true;
        QTest::newRow("ErrDescTxt") << "ErrDescTxt" << QRect(166, 14, 381, 33) << "" << true << false;
        QTest::newRow("lblModule") << "lblModule" << QRect(12, 54, 93, 18) << "Module:" << false << true;
        QTest::newRow("ModuleTxt") << "ModuleTxt" << QRect(110, 54, 433, 18) << "" << false << false;
        QTest::newRow("lblProc") << "lblProc" << QRect(12, 74, 93, 18) << "Method:" << false << true;
        QTest::newRow("MethodTxt") << "MethodTxt" << QRect(110, 74, 433, 18) << "" << false << false;
        QTest::newRow("lblLineNum") << "lblLineNum" << QRect(12, 94, 93, 18) << "Line Number:" << false << true;
        QTest::newRow("LineNumberTxt") << "LineNumberTxt" << QRect(110, 94, 433, 18) << "" << false << false;
        QTest::newRow("Label1") << "Label1" << QRect(26, 124, 525, 40)
                                << "If the cause of the problem is not obvious (such as a full floppy disk), you can help by "
                                   "filling out the description area below and emailing a bug report to Tolm Vardello Software."
                                << true << false;
        QTest::newRow("lblDesc") << "lblDesc" << QRect(18, 171, 160, 61)
                                 << "Please enter a description of what you were doing when the error happened." << false << true;
    }
    void layout()
    {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QFETCH(QString, text);
        QFETCH(bool, bold);
        QFETCH(bool, right);
        ReportErrorWnd w;
        auto* l = w.findChild<QLabel*>(name);
        // Returns from the test on a missing label, before the pointer is used.
        QVERIFY(l);
        QCOMPARE(l->geometry(), geometry);
        QCOMPARE(l->text(), text);
        QCOMPARE(l->font().bold(), bold);
        QCOMPARE(bool(l->alignment() & Qt::AlignRight), right);
        QVERIFY(l->wordWrap());
    }

    void windowAndButtons()
    {
        ReportErrorWnd w;
        QCOMPARE(w.size(), QSize(571, 342));
        // Equal minimum and maximum sizes mean that the user cannot resize the window, which the
        // absolute positions below depend on.
        QCOMPARE(w.minimumSize(), w.maximumSize());
        QCOMPARE(w.windowTitle(), QStringLiteral("Sorry! An Error has occurred!"));
        QVERIFY(!(w.windowFlags() & Qt::WindowCloseButtonHint));
        QVERIFY(!(w.windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(w.windowFlags() & Qt::WindowMinimizeButtonHint);
        const struct { QPushButton* b; QRect r; const char* text; const char* tip; } buttons[] = {
            {w.EmailBugReportBtn, {26, 253, 180, 24}, "Email Bug Report", ""},
            {w.PrintBugReportBtn, {26, 285, 180, 24}, "Print Bug Report", "Print the error data on your printer"},
            {w.cmdContinueBtn, {363, 253, 180, 24}, "Continue working", "Continue program operation."},
            {w.cmdTerminateBtn, {363, 285, 180, 24}, "Terminate", "End the program."},
        };
        for (const auto& b : buttons) {
            QCOMPARE(b.b->geometry(), b.r);
            QCOMPARE(b.b->text(), QString::fromLatin1(b.text));
            QCOMPARE(b.b->toolTip(), QString::fromLatin1(b.tip));
            // In a dialog, an automatic default button would react to Return; both properties are
            // off so that a stray key cannot end the program or send a report.
            QVERIFY(!b.b->isDefault() && !b.b->autoDefault());
        }
        QCOMPARE(w.UserDescEF->geometry(), QRect(190, 171, 353, 61));
        // Without this the editor would keep the Tab key as text and the focus could not move on,
        // which focusOrder relies on.
        QVERIFY(w.UserDescEF->tabChangesFocus());
        QVERIFY(!w.UserDescEF->isReadOnly());
        // The text contains an HTML entity. Plain text format makes the label show it letter by
        // letter; automatic detection could treat error data as markup.
        w.ModuleTxt->setText(QStringLiteral("A&amp;B"));
        QCOMPARE(w.ModuleTxt->textFormat(), Qt::PlainText);
    }

    void focusOrder()
    {
        ReportErrorWnd* w = filledWindow();
        w->show();
        // Keyboard focus needs a window that is really on the screen, so the test waits before it
        // sets any.
        QVERIFY(QTest::qWaitForWindowExposed(w));
        w->activateWindow();
        w->PrintBugReportBtn->setFocus();
        QList<QWidget*> order;
        // Each pass notes the focused widget before pressing Tab. Five passes therefore record
        // five widgets and press Tab five times, and the last press must wrap round to the Print
        // button, as checked after the list.
        for (int i = 0; i < 5; ++i) {
            order << QApplication::focusWidget();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(order, (QList<QWidget*>{w->PrintBugReportBtn, w->cmdContinueBtn, w->cmdTerminateBtn, w->UserDescEF,
                                         w->EmailBugReportBtn}));
        QCOMPARE(QApplication::focusWidget(), w->PrintBugReportBtn);
    }

    void look()
    {
        ReportErrorWnd* w = filledWindow();
        w->UserDescEF->setPlainText(QStringLiteral("I saved the library."));
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        const QImage shot = w->grab().toImage();
        // A grabbed picture is measured in device pixels: at a ratio of 2 the 571 by 342 window
        // gives 1142 by 684.
        QCOMPARE(shot.size(), w->size() * w->devicePixelRatio());
        // QS_GRAB_DIR keeps a picture of the window to look at.
        const QByteArray dir = qgetenv("QS_GRAB_DIR");
        if (!dir.isEmpty()) QVERIFY(shot.save(QString::fromLocal8Bit(dir) + QStringLiteral("/reporterrorwnd.png")));
    }

    // Return and Escape press no button; Return in the description is a line break.
    void returnAndEscapePressNothing()
    {
        qs::test::ScriptedSeams seams;
        ReportErrorWnd* w = filledWindow();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        for (QWidget* focus : {static_cast<QWidget*>(w->cmdContinueBtn), static_cast<QWidget*>(w->cmdTerminateBtn),
                               static_cast<QWidget*>(w->EmailBugReportBtn)}) {
            focus->setFocus();
            QTest::keyClick(focus, Qt::Key_Escape);
            QTest::keyClick(focus, Qt::Key_Return);
            // Qt reports the keypad's Enter as a different key from Return, so both are sent.
            QTest::keyClick(focus, Qt::Key_Enter);
        }
        // Each of the three buttons would leave a trace: Continue closes the window and fills the
        // clipboard, Terminate sets gKissOfDeath, and Email records a link.
        QVERIFY(Globals::gReportErrorWnd.get() == w);
        QVERIFY(!Globals::gKissOfDeath);
        QVERIFY(seams.openedUrls.empty());
        QCOMPARE(clipboardText(), QString());
        w->UserDescEF->setFocus();
        QTest::keyClicks(w->UserDescEF, QStringLiteral("one"));
        QTest::keyClick(w->UserDescEF, Qt::Key_Return);
        QTest::keyClicks(w->UserDescEF, QStringLiteral("two"));
        QCOMPARE(w->UserDescEF->toPlainText(), QStringLiteral("one\ntwo"));
        QVERIFY(Globals::gReportErrorWnd.get() == w);
    }

    // The window report, line by line; it also goes to the system log.
    void windowReport()
    {
        qs::test::ScriptedSeams seams;
        qs::setAppVersion(reportedVersion());
        // Set so that the later check for a missing user name line means something; with no name
        // the line might be absent anyway.
        Globals::gUserNameStr = QStringLiteral("Jane Doe");
        ReportErrorWnd* w = filledWindow();
        w->UserDescEF->setPlainText(QStringLiteral("first\nsecond"));
        // This one click builds the report, copies it, logs it and closes the window, so w is not
        // touched again below.
        w->cmdContinueBtn->click();

        const QString d(70, u'-');
        const QLocale loc = QLocale::system();
        // Built from the scripted clock and the system locale, so the expected text depends
        // neither on the moment of the run nor on the machine's language.
        const QString when = loc.toString(seams.nowValue.date(), QLocale::LongFormat) + u' '
                             + loc.toString(seams.nowValue.time(), QLocale::ShortFormat);
        const QString exe = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
        // The stack list already ends with a line break and the join adds another, which leaves a
        // blank line before Variables. The empty last element makes the report end with a line
        // break after the dashes.
        const QStringList lines = {
            "TOLM VARDELLO SOFTWARE", "BUG REPORT", d, "Error in: " + exe, "Version: 7.2.1 beta 3",
            "Time + Date: \t" + when, "Operating System: " + qs::reportOperatingSystem(), "Error: Nil Object",
            "Form Name: QS1", "Method: SaveFile", "Line Number: 142", "", "User Description: ", "first\nsecond", "",
            "Stack List: ", "Sub QS1.SaveFile()\r\n", "Variables:", d, ""};
        QCOMPARE(clipboardText(), lines.join(CRLF));
        QCOMPARE(logged_.size(), size_t(1));
        QCOMPARE(logged_[0], clipboardText());
        QVERIFY(!clipboardText().contains(QStringLiteral("User Name")));
        QVERIFY(Globals::gReportErrorWnd.get() == nullptr);
        QVERIFY(!Globals::gKissOfDeath && !Globals::DoNotSaveSettingsOnQuit);
    }

    // A close from the window manager counts as Continue working.
    void windowManagerCloseIsContinue()
    {
        ReportErrorWnd* w = filledWindow();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // Sending the event directly runs the window's close handling before sendEvent returns, so
        // the results can be checked straight away.
        QCloseEvent close;
        QCoreApplication::sendEvent(w, &close);
        QVERIFY(close.isAccepted());
        QVERIFY(Globals::gReportErrorWnd.get() == nullptr);
        QVERIFY(clipboardText().endsWith(QStringLiteral("Variables:\r\n") + QString(70, u'-') + CRLF));
        QVERIFY(!Globals::gKissOfDeath);
    }

    // Terminate ends the program through the main window's close, without
    // the save question and with the preferences left alone.
    void terminate()
    {
        qs::test::ScriptedSeams seams;
        auto* main = new MainWnd;
        Globals::gMainWnd.set(main);
        main->show();
        // With unsaved changes a normal close would ask about saving. The empty message record
        // checked at the end proves that the question was skipped.
        Globals::gDirty = true;
        QS5::SetWindowModified(main, true);
        seams.onModal = [](QWidget* w) {
            // The click is queued rather than made at once, so that it arrives while the nested
            // loop below is running, as a user's click would.
            QTimer::singleShot(0, qobject_cast<ReportErrorWnd*>(w)->cmdTerminateBtn, &QPushButton::click);
            // The production wait: a nested loop until the window has gone.
            QEventLoop wait;
            QObject::connect(w, &QObject::destroyed, &wait, &QEventLoop::quit);
            // Ends the wait after three seconds if the window is never destroyed, so that a
            // failure does not hang the test.
            QTimer::singleShot(3000, &wait, &QEventLoop::quit);
            wait.exec();
        };
        // Plays the part of the application's event loop. The error is raised from a timer inside
        // it, because a request to quit made before exec has started would have no effect.
        QEventLoop program;
        bool finished = false;
        QTimer::singleShot(0, [&] {
            float marker = 0;
            qs::guarded("QS1.SaveFile", marker, [&] {
                marker = 3;
                throw NilObjectException();
            });
            // Reached only if guarded swallows the exception and returns normally, even though the
            // program is already ending.
            finished = true;
        });
        // A watchdog: exit code 99 marks a program that did not end by itself, while the expected
        // 0 comes from a regular quit. Naming the loop as context drops the timer along with it.
        QTimer::singleShot(5000, &program, [&] { program.exit(99); });
        QCOMPARE(program.exec(), 0);
        QVERIFY(finished);
        QVERIFY(Globals::gKissOfDeath);
        QVERIFY(Globals::DoNotSaveSettingsOnQuit);
        QVERIFY(seams.messages.empty());
        QVERIFY(!main->isVisible());
        QVERIFY(clipboardText().contains(QStringLiteral("Form Name: QS1\r\n")));
        // The global is emptied before the delete so that it never points to a destroyed window.
        Globals::gMainWnd.clear();
        delete main;
    }

    // An address is used only when it is a single bare one. Anything else is replaced as a whole
    // by the built-in address, not trimmed or repaired: even one leading blank is enough.
    void mailAddress_data()
    {
        QTest::addColumn<QString>("requested");
        QTest::addColumn<QString>("used");
        const QString builtIn = QString::fromLatin1(ReportErrorWnd::kBuiltInSupportAddress);
        QTest::newRow("empty") << "" << builtIn;
        QTest::newRow("plain") << "help@example.org" << "help@example.org";
        QTest::newRow("plus and dots") << "first.last+qs@mail.example.org" << "first.last+qs@mail.example.org";
        // In a mailto link a question mark or ampersand begins further header fields, so such an
        // address could add recipients.
        QTest::newRow("query") << "a@b.example?cc=evil@x.example" << builtIn;
        QTest::newRow("ampersand") << "a@b.example&bcc=evil@x.example" << builtIn;
        QTest::newRow("percent") << "a@b.example%0ABcc:evil@x.example" << builtIn;
        QTest::newRow("slash") << "a@b.example/path" << builtIn;
        QTest::newRow("space") << "a b@c.example" << builtIn;
        QTest::newRow("line break") << "a@b.example\r\nBcc: evil@x.example" << builtIn;
        // Has its own row because the dollar sign of a regular expression also matches just before
        // a final line feed, so a simple pattern would let this one through.
        QTest::newRow("trailing line break") << "a@b.example\n" << builtIn;
        QTest::newRow("two addresses") << "a@b.example,evil@x.example" << builtIn;
        QTest::newRow("no at sign") << "support" << builtIn;
        QTest::newRow("leading blank") << " a@b.example" << builtIn;
    }
    void mailAddress()
    {
        QFETCH(QString, requested);
        QFETCH(QString, used);
        qs::test::ScriptedSeams seams;
        Globals::gEmailStr = requested;
        ReportErrorWnd* w = filledWindow();
        // Holds the characters that have a meaning in a link, plus a line break, so that missing
        // encoding shows up in the checks below.
        w->UserDescEF->setPlainText(QStringLiteral("a & b = c? 100%\nnext line"));
        QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
        w->EmailBugReportBtn->click();
        QCOMPARE(seams.openedUrls.size(), size_t(1));
        const QUrl url = seams.openedUrls[0];
        const QByteArray link = url.toEncoded();
        QCOMPARE(url.scheme(), QStringLiteral("mailto"));
        QCOMPARE(url.path(), used);
        QVERIFY(link.startsWith("mailto:" + used.toLatin1() + "?subject=Bug%20Report&body="));
        // Skips the six characters of the field name and its equals sign, leaving the encoded body
        // alone.
        const QByteArray body = link.mid(link.indexOf("&body=") + 6);
        // Any of these left bare would break the link or cut the body short at that point.
        for (char c : {' ', '\r', '\n', '&', '=', '?'}) QVERIFY2(!body.contains(c), link.constData());
        // The body decodes back to the report with the platform's line ends.
        QString expected = w->gErrorInfoStr;
        // The report's paired line ends become single line feeds before the comparison, since the
        // decoded body carries only those.
        expected.replace(CRLF, QStringLiteral("\n"));
        QCOMPARE(QUrl::fromPercentEncoding(body), expected);
        QVERIFY(body.contains("a%20%26%20b%20%3D%20c%3F%20100%25%0Anext%20line"));
        // The window stays open and the clipboard is left alone.
        QVERIFY(Globals::gReportErrorWnd.get() == w);
        QCOMPARE(clipboardText(), QStringLiteral("kept"));
    }

    void printCancelled()
    {
        qs::test::ScriptedSeams seams;
        seams.printAnswers = {false};
        ReportErrorWnd* w = filledWindow();
        // A marker text: if it survives, a cancelled print has not even rebuilt the report.
        w->gErrorInfoStr = QStringLiteral("before");
        QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
        w->PrintBugReportBtn->click();
        QCOMPARE(w->gErrorInfoStr, QStringLiteral("before"));
        QCOMPARE(clipboardText(), QStringLiteral("kept"));
        QVERIFY(logged_.empty());
        QVERIFY(Globals::gReportErrorWnd.get() == w);
    }

    void print_data()
    {
        QTest::addColumn<int>("descriptionLines");
        QTest::newRow("short report") << 1;
        QTest::newRow("long report") << 150;
    }
    // N copies give N complete printouts, each after the first on a new
    // page; a report longer than a page continues on the next.
    void print()
    {
        QFETCH(int, descriptionLines);
        qs::test::ScriptedSeams seams;
        const QString dir = qs::test::tempDir();
        QStringList desc;
        for (int i = 1; i <= descriptionLines; ++i) desc << QStringLiteral("typed line %1").arg(i);

        auto printWith = [&](int copies, const QString& file) {
            seams.printAnswers = {true};
            // The lambda refers to this call's file and copies, which is sound because the click
            // below uses it before the call returns; the next call installs a new one.
            seams.configurePrinter = [&](QPrinter* p) {
                p->setOutputFormat(QPrinter::PdfFormat);
                p->setOutputFileName(file);
                p->setCopyCount(copies);
            };
            ReportErrorWnd* w = filledWindow();
            w->UserDescEF->setPlainText(desc.join(u'\n'));
            w->PrintBugReportBtn->click();
            // A single typed line is followed by the report's CR LF rather than a bare line feed,
            // so the search cannot match then and the second condition lets that row pass.
            QVERIFY(w->gErrorInfoStr.contains(QStringLiteral("typed line 1\n")) || descriptionLines == 1);
            // Closes this window before the next call creates and registers another.
            w->close();
        };
        printWith(1, dir + "/one.pdf");
        printWith(3, dir + "/three.pdf");
        const int onePages = pdfPageCount(dir + "/one.pdf");
        QVERIFY(onePages >= 1);
        if (descriptionLines > 100) QVERIFY2(onePages >= 2, qPrintable(QString::number(onePages)));
        else QCOMPARE(onePages, 1);
        // Holds only if every copy starts on a fresh page: a report of two pages in three copies
        // must give six, with no copy sharing a page with the one before.
        QCOMPARE(pdfPageCount(dir + "/three.pdf"), 3 * onePages);
    }

    // The error handler and the window together: the report built by the
    // window carries the handler's stack text.
    void handlerFillsAndWindowReports()
    {
        qs::test::ScriptedSeams seams;
        // The click can be made directly here, without a nested loop, because Continue only has to
        // write the report and close the window.
        seams.onModal = [](QWidget* w) { qobject_cast<ReportErrorWnd*>(w)->cmdContinueBtn->click(); };
        float marker = 0;
        // The name is split at its first dot: MainWnd becomes the form name and FindBtn.Action,
        // with its own dot, the method. The marker's value when the exception is thrown, 46,
        // becomes the line number.
        qs::guarded("MainWnd.FindBtn.Action", marker, [&] {
            marker = 46;
            throw OutOfBoundsException();
        });
        QVERIFY(clipboardText().contains(QStringLiteral("Error: Out of Bounds\r\nForm Name: MainWnd\r\nMethod: FindBtn.Action\r\nLine Number: 46\r\n")));
        QVERIFY(clipboardText().contains(QStringLiteral("Stack List: \r\n") + Globals::gStackList + CRLF + "Variables:"));
    }
};

QS_TEST_MAIN(TstReportErrorWnd)
#include "tst_reporterrorwnd.moc"
