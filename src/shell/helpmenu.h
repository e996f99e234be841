#pragma once
// The help documents under Help > Quellspan Help: the folder "Help" next to
// the program is read again at every menu refresh, and each document gets an
// entry that opens it with the system.
#include <QAction>
#include "platform/folderitem.h"

namespace QS5 {
// Rebuilds gHelpList and gHelpSpecs from the folder "Help" among the
// program's resources: every item whose name does not begin with ".",
// documents and sub-folders alike, sorted by display name.
void GetHelpList();
} // namespace QS5

class HelpDocMenuItem : public QAction {
    Q_OBJECT
public:
    explicit HelpDocMenuItem(QObject* parent = nullptr);

    // The document this entry opens; none at creation.
    qs::FolderItem Fspec;

    // Opens Fspec with the system when it is set, exists and may be read;
    // otherwise does nothing. Always returns False.
    bool Event_Action();
};
