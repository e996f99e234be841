#include "shell/helpmenu.h"
#include "library/globals.h"
#include "messages/msgbox.h"
#include "platform/folders.h"
#include "platform/guard.h"
#include "platform/seams.h"
#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <algorithm>
#include <numeric>

namespace {

// A document's name as a desktop shows it in a list of documents: without
// its extension ("Getting started.html" is "Getting started").
QString documentTitle(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? fileName.left(dot) : fileName;
}

} // namespace

namespace QS5 {

void GetHelpList()
{
    using Globals::gHelpList;
    using Globals::gHelpSpecs;
    float marker = 0;
    qs::guarded("QS5.GetHelpList", marker, [&] {
        marker = 1;
        gHelpSpecs.clear();
        gHelpList.clear();
        // What is listed here is handed to the system opener, so the folder
        // is the program's own, never one found from the current directory.
        marker = 2;
        const QString path = QDir(qs::folders::resources()).filePath(QStringLiteral("Help"));
        const qs::FolderItem help(path);
        marker = 3;
        if (QFileInfo(path).isDir()) {
            const QStringList names = QDir(path).entryList(
                QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
            for (const QString& name : names) {
                marker = 4;
                if (name.startsWith(QLatin1Char('.'))) continue;
                const qs::FolderItem item = help.child(name);
                gHelpSpecs.append(item);
                gHelpList.append(documentTitle(item.displayName()));
            }
        }
        marker = 5;
        std::vector<qsizetype> order(size_t(gHelpList.size()));
        std::iota(order.begin(), order.end(), qsizetype(0));
        std::stable_sort(order.begin(), order.end(),
                         [](qsizetype a, qsizetype b) { return gHelpList[a] < gHelpList[b]; });
        QVector<QString> names;
        QVector<qs::FolderItem> specs;
        for (qsizetype i : order) {
            names.append(gHelpList[i]);
            specs.append(gHelpSpecs[i]);
        }
        gHelpList = names;
        gHelpSpecs = specs;
    });
}

} // namespace QS5

HelpDocMenuItem::HelpDocMenuItem(QObject* parent) : QAction(parent)
{
    connect(this, &QAction::triggered, this, [this] { Event_Action(); });
}

bool HelpDocMenuItem::Event_Action()
{
    float marker = 0;
    try {
        qs::guarded("HelpDocMenuItem.Action", marker, [&] {
            marker = 1;
            if (Fspec.isNone() || !Fspec.exists() || !Fspec.isReadable()) return;
            marker = 2;
            if (!qs::seams().openUrl(QUrl::fromLocalFile(Fspec.path()))) {
                // No program of the system could open it: say so, naming it.
                VBMsgBoxNew::vbMsgBox(QStringLiteral("Sorry! No program on this computer could open the help document \"")
                                          + Fspec.name() + QStringLiteral("\"."),
                                      VBMsgBoxNew::vbExclamation);
            }
        });
    } catch (...) {
        // This runs inside a Qt signal: nothing may leave it.
    }
    return false;
}
