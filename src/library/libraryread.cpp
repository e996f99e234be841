#include "library/libraryfiles.h"
#include "library/filetests.h"
#include "library/filetypes.h"
#include "library/globals.h"
#include "library/libraryformat.h"
#include "library/libraryui.h"
#include "mainwindow/mainwnd.h"
#include "messages/errorhandler.h"
#include "messages/msgbox.h"
#include "platform/cursor.h"
#include "platform/folders.h"
#include "platform/guard.h"
#include "platform/seams.h"
#include <QDir>
#include <QFileInfo>
#include <optional>
#include <utility>

using namespace Globals;
using namespace qs::library;
using VBMsgBoxNew::vbMsgBox;

namespace qs::library {

// Both do nothing while there is no main window: the state they show lives in
// Globals and is shown when the window comes.
void showLibraryTitle(const qs::FolderItem& f)
{
    if (MainWnd* w = gMainWnd.get()) w->setTitle(QStringLiteral("Quellspan: ") + f.displayName());
}

void showModifiedMark()
{
    if (MainWnd* w = gMainWnd.get()) QS5::SetWindowModified(w, gDirty);
}

} // namespace qs::library

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The tests made before a file is read. False when it is not to be read; for
// a file without read permission the user is told.
bool mayRead(const qs::FolderItem& f, float& marker)
{
    if (!QS2::FNDoesFileExist(f)) return false;
    marker = 212;
    if (!f.isReadable()) {
        marker = 214;
        qs::clearAppCursor();
        vbMsgBox(QStringLiteral("Sorry! You do not have permission to read ") + f.name(), VBMsgBoxNew::vbOKOnly);
        return false;
    }
    return true;
}

// What the last read said of the file it kept part of, for the caller to
// tell once the window shows what was kept.
QString gKeptPartNotice;

// Reads f (of version v) completely into a table of its own and, when it was
// read to its end, makes it the open library, also when it holds no named
// type (an emptied library that was saved). A file that ends before its
// count gives the types it holds whole, and one with more in it than its
// count the counted types; the user is to be told it is damaged. One that
// leaves no type that way changes nothing, like a refused file. True when the
// library was taken over.
bool readAndCommit(const qs::FolderItem& f, Version v)
{
    const bool v1 = v == Version::V1;
    float marker = v1 ? 208 : 206;
    bool committed = false;
    qs::guarded(v1 ? "QS1.GetOldFile" : "QS1.GetNewFile", marker, [&] {
        if (!mayRead(f, marker)) return;
        marker = 216;
        qs::WaitCursor wait;
        const std::optional<QByteArray> data = readLibraryBytes(f);
        Library lib;
        const ReadStatus status = data ? parseLibrary(*data, v, kMaxTypes, lib, &marker) : ReadStatus::Damaged;
        const auto damaged = [&](const QString& why) {
            marker = 480;
            qs::clearAppCursor();
            marker = 482;
            vbMsgBox(QStringLiteral("Sorry! ") + f.name() + why, VBMsgBoxNew::vbCritical);
            marker = 484;
        };
        QString partKept;
        switch (status) {
        case ReadStatus::Ok:
            break;
        case ReadStatus::EndsEarly:
            partKept = endsEarlyText(Integer(lib.types.size()), lib.fileCount);
            break;
        case ReadStatus::MoreThanCount:
            partKept = moreThanCountText(lib.fileCount);
            break;
        case ReadStatus::TooMany:
            qs::clearAppCursor();
            vbMsgBox(QStringLiteral("Sorry!") + kCrLf + kCrLf + QStringLiteral("Too many lights in the file."),
                     VBMsgBoxNew::vbCritical);
            return;
        case ReadStatus::Damaged:
            damaged(QStringLiteral(" is damaged."));
            return;
        }
        // Nothing would be gained by replacing the library with nothing.
        if (!partKept.isEmpty() && lib.types.empty()) {
            damaged(partKept);
            return;
        }
        marker = v1 ? 360 : 466;
        // Read again from its own file, the library stays the one it was:
        // an edit left open in it still belongs to it.
        commitToTable(lib, gDataFile.isSameFile(f));
        gDirty = false;
        committed = true;
        marker = 472;
        gDataFile = qs::FolderItem(f.path());
        gLastFileUsed = gDataFile;
        marker = 474;
        showLibraryTitle(gDataFile);
        marker = 476;
        showModifiedMark();
        marker = 478;
        if (!partKept.isEmpty()) gKeptPartNotice = QStringLiteral("Sorry! ") + f.name() + partKept;
    });
    return committed;
}

} // namespace

namespace QS1 {

bool FNGetQSLibrary(const qs::FolderItem& f)
{
    float marker = 206;
    bool result = false;
    gKeptPartNotice.clear();
    qs::guarded("QS1.FNGetQSLibrary", marker, [&] {
        if (!mayRead(f, marker)) return;
        marker = 216;
        qs::WaitCursor wait;
        marker = 218;
        // The header fits well inside the first bytes; a longer first line
        // names no version either way.
        const QByteArray start = readFileBytes(f, 4096);
        marker = 224;
        const QString line1 = QS5::MakeUTF8(decodeHeaderLine(LineReader(start).readLine()));
        marker = 226;
        const Version v = versionOfHeader(line1);
        if (v == Version::Unknown) {
            marker = 232;
            qs::clearAppCursor();
            marker = 236;
            vbMsgBox(QStringLiteral("Sorry!") + kCrLf + kCrLf +
                         QStringLiteral("Library file is incompatible with this version of Quellspan."),
                     VBMsgBoxNew::vbCritical);
            return;
        }
        marker = 242;
        result = readAndCommit(f, v) && QS2::FNLibraryHasData();
    });
    qs::clearAppCursor();
    // With no named type kept there is nothing to look at first.
    if (!result) TellKeptPart();
    return result;
}

void TellKeptPart()
{
    const QString notice = std::exchange(gKeptPartNotice, QString());
    if (!notice.isEmpty()) vbMsgBox(notice, VBMsgBoxNew::vbCritical);
}

void GetNewFile(const qs::FolderItem& f)
{
    (void)readAndCommit(f, Version::V5);
    TellKeptPart();
}

void GetOldFile(const qs::FolderItem& f)
{
    (void)readAndCommit(f, Version::V1);
    TellKeptPart();
}

bool TellIfEmpty(const qs::FolderItem& f)
{
    if (!QS2::FNIsEmptyFile(f)) return false;
    vbMsgBox(QStringLiteral("Sorry! ") + f.name() + QStringLiteral(" is empty."), VBMsgBoxNew::vbCritical);
    return true;
}

} // namespace QS1

namespace QS2 {

bool FNLibraryHasData()
{
    for (Integer i = 1; i <= gTypesTotal; ++i)
        if (!gTypeNameStr(i).isEmpty()) return true;
    return false;
}

qs::FolderItem FNDoOpenFileDialog()
{
    qs::FileDialogSpec spec;
    spec.caption = QStringLiteral("Quellspan");
    spec.prompt = QStringLiteral("Select a Quellspan library file");
    // The Documents folder, made when a fresh account has none yet; where it
    // cannot be made, the home folder: never the current working folder.
    QString folder = qs::folders::documents();
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir()) folder = QDir::homePath();
    spec.directory = QDir(folder).filePath(QStringLiteral("My Quellspan Library.qs5"));
    spec.filter = FileTypes::joinedFilter({FileTypes::qsdatafiles(), FileTypes::qsdatafile5()});
    const QString path = qs::seams().openFile(spec);
    return path.isEmpty() ? qs::FolderItem() : qs::FolderItem(path);
}

} // namespace QS2
