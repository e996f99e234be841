// The File menu's library commands (Open, Merge, Save, Save As, Close
// Window) and Edit > Delete Instrument.
#include "mainwindow/mainwnd.h"
#include "library/filetests.h"
#include "library/globals.h"
#include "library/instrumentlist.h"
#include "library/libraryfiles.h"
#include "messages/msgbox.h"
#include "platform/guard.h"
#include "shell/menubar.h"
#include <QPushButton>

using namespace Globals;
using VBMsgBoxNew::vbCancel;
using VBMsgBoxNew::vbMsgBox;
using VBMsgBoxNew::vbYes;

namespace {

// The question before Open and Merge, asked only with unsaved changes. Yes
// saves, and the command then ends: the user chooses it again to go on.
Integer askToSaveFirst()
{
    if (!gDirty) return 0;
    const Integer answer = QS1::AskToSaveChanges(VBMsgBoxNew::vbYesNoCancel + VBMsgBoxNew::vbExclamation);
    if (answer == vbYes) QS1::SaveFile();
    return answer;
}

} // namespace

void MainWnd::AddLibraryMenuHandlers()
{
    auto bind = [this](const char* name, std::function<bool(int)> h) {
        ::mnuWorkspace::bindWindowHandler(this, QString::fromLatin1(name), std::move(h));
    };
    bind("OpenItem", [this](int) { return _OpenItem_Action(); });
    bind("MergeItem", [this](int) { return _MergeItem_Action(); });
    bind("SaveItem", [this](int) { return _SaveItem_Action(); });
    bind("SaveAsItem", [this](int) { return _SaveAsItem_Action(); });
    bind("CloseWndItem", [this](int) { return _CloseWndItem_Action(); });
    bind("DeleteInstrumentItem", [this](int) { return _DeleteInstrumentItem_Action(); });
}

bool MainWnd::_OpenItem_Action()
{
    const Integer answer = askToSaveFirst();
    if (answer == vbYes) return true;
    if (answer == vbCancel) return false;
    const qs::FolderItem f = QS2::FNDoOpenFileDialog();
    // A file in the trash is passed over without a word.
    if (!f.isNone() && !QS2::FNInTrash(f) && !QS1::TellIfEmpty(f)) {
        if (QS1::FNGetQSLibrary(f)) BrowseBtn->setEnabled(true);
    }
    DoShowAll();
    // Said of a file kept in part once the window shows what was kept.
    QS1::TellKeptPart();
    return false;
}

bool MainWnd::_MergeItem_Action()
{
    const Integer answer = askToSaveFirst();
    if (answer == vbYes || answer == vbCancel) return true;
    const qs::FolderItem f = QS2::FNDoOpenFileDialog();
    if (f.isNone()) return false;
    QS1::MergeFile(f);
    BrowseBtn->setEnabled(true);
    // The list keeps its rows: merged types appear at the next Show All,
    // search or filter change.
    return false;
}

bool MainWnd::_SaveItem_Action()
{
    if (!gDataFile.isNone() && !QS1::IsUntitled(gDataFile)) QS1::SaveFile();
    else QS1::SaveAsDialog();
    return false;
}

bool MainWnd::_SaveAsItem_Action()
{
    QS1::SaveAsDialog();
    return false;
}

bool MainWnd::_CloseWndItem_Action()
{
    // The close sequence asks about unsaved changes; closing the main window
    // ends the program, and a cancelled question keeps it open.
    close();
    return true;
}

bool MainWnd::_DeleteInstrumentItem_Action()
{
    bool finished = false;
    float marker = 0;
    auto body = [&] {
        marker = 1;
        // Only a real, named type: index 0 names none.
        if (gCurrentInst < 1 || gCurrentInst > gTypesTotal || gTypeNameStr(gCurrentInst).isEmpty()) return;
        marker = 2;
        // The type the user sees: a merge or an earlier delete can leave the
        // index on another type, so the popup's name decides.
        const QString shown = InstrumentNameBtn->text();
        gCurrentInst = shown.isEmpty() ? -1 : findType(shown);
        if (gCurrentInst < 1) return;
        marker = 3;
        const Integer answer = vbMsgBox(QStringLiteral("Okay to DELETE ") + gTypeNameStr(gCurrentInst) + QStringLiteral(" ?"),
                                        VBMsgBoxNew::vbYesNo + VBMsgBoxNew::vbQuestion + VBMsgBoxNew::vbDefaultButton2);
        if (answer != vbYes) return;
        marker = 4;
        gDirty = true;
        for (Integer i = gCurrentInst; i <= gTypesTotal - 1; ++i) {
            const Integer n = i + 1;
            marker = 5;  gTypeNameStr(i) = gTypeNameStr(n);
            marker = 6;  gTypeOtherStr(i) = gTypeOtherStr(n);
            marker = 7;  gTypeBeam(i) = gTypeBeam(n);
            marker = 8;  gTypeField(i) = gTypeField(n);
            marker = 9;  gTypeFC(i) = gTypeFC(n);
            marker = 10; gTypeSuitable(i) = gTypeSuitable(n);
            marker = 11; gTypeHowClose(i) = gTypeHowClose(n);
            marker = 12; gTypeHowBright(i) = gTypeHowBright(n);
            marker = 13; gTypeZoomFlag(i) = gTypeZoomFlag(n);
            marker = 14; gZoomBeam(i) = gZoomBeam(n);
            marker = 15; gZoomField(i) = gZoomField(n);
            marker = 16; gTypeBeamWide(i) = gTypeBeamWide(n);
            marker = 17; gTypeFieldWide(i) = gTypeFieldWide(n);
            marker = 18; gTypeFCWide(i) = gTypeFCWide(n);
            marker = 19; gTypeGroup(i) = gTypeGroup(n);
            marker = 20; gTypeClass(i) = gTypeClass(n);
        }
        const Integer last = gTypesTotal;
        marker = 21; gTypeNameStr(last) = QString();
        marker = 22; gTypeOtherStr(last) = QString();
        marker = 23; gTypeBeam(last) = 0;
        marker = 24; gTypeField(last) = 0;
        marker = 25; gTypeFC(last) = 0;
        marker = 26; gTypeSuitable(last) = 0;
        marker = 27; gTypeHowClose(last) = 0;
        marker = 28; gTypeHowBright(last) = 0;
        marker = 29; gTypeZoomFlag(last) = 0;
        marker = 30; gZoomBeam(last) = 0;
        marker = 31; gZoomField(last) = 0;
        marker = 32; gTypeBeamWide(last) = 0;
        marker = 33; gTypeFieldWide(last) = 0;
        marker = 34; gTypeFCWide(last) = 0;
        marker = 35; gTypeGroup(last) = 0;
        marker = 36; gTypeClass(last) = 0;
        marker = 37;
        gTypesTotal = gTypesTotal - 1;
        if (gTypesTotal < -1) gTypesTotal = -1;
        marker = 44;
        QS1::ClearTheList();
        QS1::FillTheList();
        showFirstListed();
    };
    qs::guarded("MainWnd.DeleteInstrumentItem", marker, [&] {
        body();
        finished = true;
    });
    return finished;
}
