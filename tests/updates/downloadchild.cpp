// A program that downloads one update file into a desktop folder the way
// Quellspan does (the 723 of a Download Now, the update socket, the progress
// window), for the test that ends such a program from outside in the middle
// of a download. It tells on its standard output what it shows:
//   progress <the window's byte line>   each time the line changes
//   message <text>                      each box, once the run is over
// and ends with 0 once the download is over.
//
// Arguments: the server root, the desktop folder, the file's name on the
// server (in the folder "d") and on the desktop, and optionally "named": the
// kernel then refuses unnamed temporary files to this process, as a file
// system without them does.
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include "library/globals.h"
#include "platform/folders.h"
#include "platform/windowref.h"
#include "support/nounnamedfiles.h"
#include "support/testsupport.h"
#include "updates/commandqueue.h"
#include "updates/download.h"
#include "updates/ftprogresswnd.h"
#include "updates/updatecheck.h"
#include "updates/updateserver.h"
#include "updates/updatesettings.h"
#include "updates/versioncheckingclass.h"

using namespace VersionChecking;

namespace {
void say(const QByteArray& what, const QString& text)
{
    QString line = text;
    line.replace(QStringLiteral("\r\n"), QStringLiteral(" | "));
    std::printf("%s %s\n", what.constData(), line.toUtf8().constData());
    std::fflush(stdout);
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 4) return 2;
    if (argc >= 5 && std::strcmp(argv[4], "named") == 0 && !qs::test::refuseUnnamedFiles()) return 3;
    QApplication app(argc, argv);
    // As in the program: a progress window that closes does not end it.
    QApplication::setQuitOnLastWindowClosed(false);
    qs::test::resetModel();
    resetToInitialValues();
    qs::test::ScriptedSeams seams;
    if (!setServerRootForTests(QString::fromLocal8Bit(argv[1]))) return 4;
    qs::folders::setDesktop(QString::fromLocal8Bit(argv[2]));
    installUpdateActions();
    installDownloadActions();
    UpdateObj e;
    e.Title = QString::fromLocal8Bit(argv[3]);
    e.WebFolder = QStringLiteral("d");
    e.WebFilename = QString::fromLocal8Bit(argv[3]);
    gUpdatesAvail.append(e);
    QS2::PushSpecial(Globals::kSpecialDownloadUpdate);

    QString shown;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        if (Globals::gSpecialCmd(0) > 0) QS2::CheckNulls();
        if (gDownCheckClass && gDownCheckClass->MyProgressWnd && !qs::isWindowClosed(gDownCheckClass->MyProgressWnd)) {
            const QString line = gDownCheckClass->MyProgressWnd->ByteStatusTxt->text();
            if (line != shown) say("progress", shown = line);
        }
        if (gDownCheckClass && !gDownCheckClass->isRunning() && Globals::gSpecialCmd(0) == 0) {
            for (const QString& text : seams.messageTexts()) say("message", text);
            QCoreApplication::exit(0);
        }
    });
    tick.start(5);
    return app.exec();
}
