#include "library/libraryfiles.h"
#include "library/globals.h"
#include "library/libraryformat.h"
#include "library/libraryui.h"
#include "library/ordering.h"
#include "messages/msgbox.h"
#include "platform/cursor.h"
#include "platform/guard.h"

using namespace Globals;
using namespace qs::library;
using VBMsgBoxNew::vbMsgBox;

namespace QS1 {

void MergeFile(const qs::FolderItem& f)
{
    float marker = 0; // the merge keeps no step count
    qs::guarded("QS1.MergeFile", marker, [&] {
        if (f.isNone()) return;
        qs::setAppCursor(Qt::WaitCursor);
        // A file larger than any real library is damaged: nothing is merged.
        const std::optional<QByteArray> data = readLibraryBytes(f);
        const MergeStatus status = data ? mergeIntoTable(*data) : MergeStatus::Damaged;
        qs::clearAppCursor();
        if (status == MergeStatus::Incompatible) {
            vbMsgBox(QStringLiteral("Sorry!\r\n\r\nLibrary file is incompatible."), VBMsgBoxNew::vbCritical);
            return;
        }
        if (status == MergeStatus::Damaged)
            vbMsgBox(QStringLiteral("Sorry! ") + f.name() + QStringLiteral(" is damaged."), VBMsgBoxNew::vbCritical);
        vbMsgBox(QStringLiteral("Merge is complete"), VBMsgBoxNew::vbOKOnly);
        SortTypesList();
    });
    // Stored records make the library dirty; a merge that stored none leaves
    // the unsaved changes of before. The mark shows which.
    showModifiedMark();
}

} // namespace QS1
