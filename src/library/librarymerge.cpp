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

namespace {

QString notAddedText(Integer n)
{
    const QString what = n == 1 ? QStringLiteral("1 instrument type was not added")
                                : QStringLiteral("%1 instrument types were not added").arg(n);
    return QStringLiteral("Sorry!\r\n\r\n") + what +
           QStringLiteral(": a library holds at most %1 types.").arg(kMaxTypes);
}

} // namespace

namespace QS1 {

void MergeFile(const qs::FolderItem& f)
{
    float marker = 0; // the merge keeps no step count
    qs::guarded("QS1.MergeFile", marker, [&] {
        if (f.isNone()) return;
        // Nothing to merge, and nothing merged or sorted.
        if (TellIfEmpty(f)) return;
        qs::setAppCursor(Qt::WaitCursor);
        // A file larger than any real library is damaged: nothing is merged.
        const std::optional<QByteArray> data = readLibraryBytes(f);
        MergeCounts counts;
        const MergeStatus status = data ? mergeIntoTable(*data, &counts) : MergeStatus::Damaged;
        const Integer notAdded = counts.notAdded;
        qs::clearAppCursor();
        if (status == MergeStatus::Incompatible) {
            vbMsgBox(QStringLiteral("Sorry!\r\n\r\nLibrary file is incompatible."), VBMsgBoxNew::vbCritical);
            return;
        }
        if (status == MergeStatus::Damaged)
            vbMsgBox(QStringLiteral("Sorry! ") + f.name() + QStringLiteral(" is damaged."), VBMsgBoxNew::vbCritical);
        // The types read whole are merged; the one the end cut short is not,
        // nor what follows the count.
        if (status == MergeStatus::EndsEarly)
            vbMsgBox(QStringLiteral("Sorry! ") + f.name() + endsEarlyText(counts.whole, counts.fileCount),
                     VBMsgBoxNew::vbCritical);
        if (status == MergeStatus::MoreThanCount)
            vbMsgBox(QStringLiteral("Sorry! ") + f.name() + moreThanCountText(counts.fileCount), VBMsgBoxNew::vbCritical);
        // Types that found no room are not in the library: the user must
        // know before being told the merge is complete.
        if (notAdded > 0)
            vbMsgBox(notAddedText(notAdded), VBMsgBoxNew::vbOKOnly + VBMsgBoxNew::vbExclamation);
        vbMsgBox(QStringLiteral("Merge is complete"), VBMsgBoxNew::vbOKOnly);
        SortTypesList();
    });
    // Stored records make the library dirty; a merge that stored none leaves
    // the unsaved changes of before. The mark shows which.
    showModifiedMark();
}

} // namespace QS1
