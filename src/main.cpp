// Provisional start-up: the start-up values, the table, the hidden main
// window, the first display. The application object replaces it.
#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include "library/globals.h"
#include "library/libraryfiles.h"
#include "mainwindow/mainwnd.h"
#include "messages/guardedapplication.h"
#include "messages/reporterrorwnd.h"
#include "platform/folders.h"
#include "platform/realseams.h"

using namespace Globals;

int main(int argc, char** argv)
{
    qs::GuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quellspan"));
    QApplication::setQuitOnLastWindowClosed(false);
    qs::installRealSeams();
    qs::installErrorWindow();

    auto* w = new MainWnd;
    gMainWnd.set(w);
    gUseBeamAngles = 0;
    gPicky = 20;
    gViewGroups = 0;
    gUseMetric = 0;
    const char* const groups[] = {"Favorites", "Stock", "Video & Film", "Domestic", "Overseas", "Other"};
    for (int g = 1; g <= 6; ++g) gGroupNameStr(g) = QString::fromLatin1(groups[g - 1]);
    gTypesTotal = 0;
    gCurrentInst = 1;
    gZoomAmt = 50;
    gCurrentClass = QSArray<Integer>{-1, 0, 0, 0, 0};
    gDirty = false;
    kMaxTypes = 600;
    QS2::ResizeArrays(600);

    // The basics library that comes with the program.
    const QString basics = QDir(qs::folders::resources())
                               .filePath(QStringLiteral("Quellspan Libraries/Quellspan Basics Library.qs5"));
    QS1::FNGetQSLibrary(qs::FolderItem(basics));

    // The first display.
    gIgnoreAction = true;
    for (Integer k = 0; k <= 4; ++k) w->TypeBtn(k)->setChecked(gCurrentClass(k) == -1);
    w->BrowseBtn->setEnabled(true);
    gIgnoreAction = false;
    gInited = false;
    w->Init();
    w->show();
    return app.exec();
}
