#include "library/libraryfiles.h"
#include "library/filetypes.h"
#include "library/globals.h"
#include "library/libraryformat.h"
#include "library/libraryui.h"
#include "mainwindow/mainwnd.h"
#include "messages/msgbox.h"
#include "platform/cursor.h"
#include "platform/guard.h"
#include "platform/safesave.h"
#include "platform/seams.h"
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

using namespace Globals;
using namespace qs::library;
using VBMsgBoxNew::vbMsgBox;

namespace {

const QString kCouldNotSave = QStringLiteral("Could not save Quellspan library");
const QString kNoWritePermission = QStringLiteral("You do not have permission to write to ");
const QString kSaveTitle = QStringLiteral("Save Quellspan Library");
const QString kUntitled = QStringLiteral("Untitled");

enum class Outcome { Saved, CannotCreate, NotWritable, Failed };

// Writes the table as a version 5 file to target. The lines go to a
// temporary file in the same folder that replaces target only once every
// line has been written, so a save that cannot be completed leaves target
// byte for byte as it was. Save writes each line through WriteTheLine and
// stops at the first that fails; Save As writes directly and a failing line
// raises.
Outcome writeLibraryFile(const qs::FolderItem& target, bool throughWriteTheLine)
{
    const QFileInfo fi(target.path());
    if (fi.isDir()) return Outcome::CannotCreate;
    if (fi.exists() && !fi.isWritable()) return Outcome::NotWritable;
    qs::SafeSave file(target.path());
    if (!file.open(QIODevice::WriteOnly)) return Outcome::CannotCreate;
    LineWriter out(&file);
    out.setDelimiter(QByteArrayLiteral("\r\n"));
    emitTableLines([&](const QString& line) {
        if (throughWriteTheLine) {
            QS1::WriteTheLine(line, &out);
            return !out.failed();
        }
        if (!out.writeLine(line)) throw IOException(QStringLiteral("could not write %1").arg(target.path()));
        return true;
    });
    return file.commit() ? Outcome::Saved : Outcome::Failed;
}

// Tells the user why nothing was saved; true when there was a reason.
bool reportRefusal(Outcome o, const qs::FolderItem& target)
{
    if (o == Outcome::Saved) return false;
    qs::clearAppCursor();
    vbMsgBox(o == Outcome::NotWritable ? kNoWritePermission + target.name() : kCouldNotSave,
             VBMsgBoxNew::vbOKOnly);
    return true;
}

// The file a save writes: item under its ".qs5" name.
qs::FolderItem qs5ItemOf(const qs::FolderItem& item)
{
    return item.parent().child(QS1::FNFixFileExtStr(item.name()));
}

// Giving a file its ".qs5" name replaces the file of the old name: it goes
// once the new one is safely written.
void dropOldName(const qs::FolderItem& old, const qs::FolderItem& saved)
{
    if (old != saved && old.exists()) QFile::remove(old.path());
}

qs::FileDialogSpec saveDialogSpec(QWidget* parent, const QString& prompt, const QString& suggested)
{
    qs::FileDialogSpec spec;
    spec.parent = parent;
    spec.caption = kSaveTitle;
    spec.prompt = prompt;
    spec.directory = suggested;
    spec.filter = FileTypes::qsdatafile5().filter();
    // The dialog then asks about replacing the file that is really written.
    spec.defaultSuffix = QStringLiteral("qs5");
    return spec;
}

qs::FolderItem askForFile(const qs::FileDialogSpec& spec)
{
    const QString path = qs::seams().saveFile(spec);
    return path.isEmpty() ? qs::FolderItem() : qs::FolderItem(path);
}

} // namespace

namespace QS1 {

QString FNFixFileExtStr(const QString& s)
{
    float marker = 0;
    QString result;
    qs::guarded("QS1.FNFixFileExtStr", marker, [&] {
        marker = 1;
        if (s.isEmpty()) return;
        marker = 2;
        qsizetype dot = 0; // 1-based position of the extension dot, 0 for none
        for (qsizetype i = s.size(); i >= 1; --i) {
            const QChar c = s[i - 1];
            if (c == u'\\' || c == u':') break;
            if (c == u'.') { dot = i; break; }
        }
        marker = 3;
        const QString base = (dot > 1 && dot < s.size()) ? s.left(dot - 1) : s;
        result = base + QStringLiteral(".qs5");
    });
    return s.isEmpty() ? s : result;
}

void WriteTheLine(const QString& text, qs::library::LineWriter* stream)
{
    float marker = 2;
    qs::guarded("QS1.WriteTheLine", marker, [&] {
        if (!stream) return;
        if (!stream->writeLine(text)) throw IOException(QStringLiteral("could not write a line"));
    });
}

void SetPermissions(const qs::FolderItem& item)
{
    float marker = 0;
    qs::guarded("QS1.SetPermissions", marker, [&] {
        marker = 1;
        if (item.isNone()) return;
        marker = 2;
        // Through stat and chmod: the special bits must stay as they are.
        const QByteArray path = QFile::encodeName(item.path());
        struct stat st {};
        if (::stat(path.constData(), &st) != 0)
            throw IOException(QStringLiteral("cannot read the permissions of %1").arg(item.path()));
        mode_t mode = (st.st_mode & 07777) | S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH;
        if (S_ISDIR(st.st_mode)) mode |= S_IXUSR | S_IXGRP | S_IXOTH;
        marker = 3;
        if (::chmod(path.constData(), mode) != 0)
            throw IOException(QStringLiteral("cannot set the permissions of %1").arg(item.path()));
    });
}

void SaveFile()
{
    float marker = 0;
    qs::guarded("QS1.SaveFile", marker, [&] {
        marker = 1;
        // An empty table is written only when it has changes to keep: after
        // the last type was deleted, the file must not keep the old types.
        if (gTypesTotal < 1 && !gDirty) return;
        marker = 2;
        // The file the title names: a save under another name moves it.
        const qs::FolderItem titled = gDataFile;
        if (gDataFile.isNone() || !gDataFile.exists()) {
            const QString suggested = gDataFile.isNone() ? QStringLiteral("QS Library") : FNFixFileExtStr(gDataFile.name());
            gDataFile = askForFile(saveDialogSpec(gMainWnd.get(), QStringLiteral("Enter a filename for the Quellspan Library"),
                                                  suggested));
        }
        marker = 3;
        if (!gDataFile.isNone()) {
            marker = 4;
            const qs::FolderItem old = gDataFile;
            const qs::FolderItem target = qs5ItemOf(old);
            if (target != old && target.exists()) {
                // The ".qs5" name belongs to another file: let the user choose.
                SaveAsDialog();
                return;
            }
            marker = 5;
            if (reportRefusal(writeLibraryFile(target, true), target)) return;
            marker = 7;
            gDataFile = target;
            // The library used last is the same file under its new name.
            if (gLastFileUsed == old) gLastFileUsed = target;
            dropOldName(old, target);
            SetPermissions(gDataFile);
            marker = 8;
            gDirty = false;
            if (gDataFile != titled) showLibraryTitle(gDataFile);
            qs::clearAppCursor();
            vbMsgBox(gDataFile.name() + QStringLiteral(" saved"), VBMsgBoxNew::vbOKOnly + VBMsgBoxNew::vbInformation);
        }
        marker = 9;
        qs::clearAppCursor();
        marker = 10;
        showModifiedMark();
    });
}

void SaveAsDialog()
{
    float marker = 1;
    qs::guarded("QS1.SaveAsDialog", marker, [&] {
        // An empty table is written only when it has changes to keep: after
        // the last type was deleted, the file must not keep the old types.
        if (gTypesTotal < 1 && !gDirty) return;
        qs::FileDialogSpec spec = saveDialogSpec(
            nullptr, QStringLiteral("Enter a filename for the new library"),
            gDataFile.isNone() ? QStringLiteral("QS Library")
                               : gDataFile.parent().child(FNFixFileExtStr(QStringLiteral("New ") + gDataFile.name())).path());
        qs::FolderItem chosen, target;
        for (;;) {
            chosen = askForFile(spec);
            if (chosen.isNone()) {
                showModifiedMark();
                return;
            }
            target = qs5ItemOf(chosen);
            if (target == chosen || !target.exists()) break;
            // Its ".qs5" name is another file's, which the dialog did not ask
            // about: ask again with that name.
            spec.directory = target.path();
        }
        gDataFile = target;
        if (reportRefusal(writeLibraryFile(target, false), target)) return;
        dropOldName(chosen, target);
        gDirty = false;
        qs::clearAppCursor();
        gLastFileUsed = gDataFile;
        showLibraryTitle(gDataFile);
        vbMsgBox(gDataFile.name() + QStringLiteral(" saved"), VBMsgBoxNew::vbOKOnly + VBMsgBoxNew::vbInformation);
        qs::clearAppCursor();
        showModifiedMark();
    });
}

bool IsUntitled(const qs::FolderItem& f)
{
    return QString::compare(f.name(), kUntitled, Qt::CaseInsensitive) == 0;
}

Integer AskToSaveChanges(Integer style)
{
    return vbMsgBox(QStringLiteral("You made some changes!\r\nDo you want to save them?"), style);
}

bool FNQuitting()
{
    float marker = 0;
    bool keepOpen = true; // a failure in the question keeps the window open
    qs::guarded("QS1.FNQuitting", marker, [&] {
        marker = 1;
        if (!gDirty) {
            keepOpen = false;
            return;
        }
        marker = 2;
        const Integer answer = AskToSaveChanges(VBMsgBoxNew::vbYesNoCancel + VBMsgBoxNew::vbCritical);
        if (answer == VBMsgBoxNew::vbCancel) return;
        if (answer != VBMsgBoxNew::vbYes) {
            keepOpen = false;
            return;
        }
        marker = 5;
        if (!gDataFile.isNone() && !IsUntitled(gDataFile)) SaveFile();
        else SaveAsDialog();
        marker = 6;
        if (!gDirty) {
            keepOpen = false;
            return;
        }
        // Whatever kept the save from happening, the changes are still only
        // in memory: closing now must be the user's choice.
        marker = 7;
        const Integer quit = vbMsgBox(QStringLiteral("Do you want to quit?\r\nYour changes have NOT been saved!"),
                                      VBMsgBoxNew::vbYesNo + VBMsgBoxNew::vbCritical + VBMsgBoxNew::vbDefaultButton2);
        keepOpen = quit != VBMsgBoxNew::vbYes;
    });
    return keepOpen;
}

} // namespace QS1
