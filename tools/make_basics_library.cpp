// Writes the basics library with the program's own Save, so the shipped file
// is byte for byte what the program itself writes.
//   qs_make_basics_library "<resources>/Quellspan Libraries/Quellspan Basics Library.qs5"
#include <QCoreApplication>
#include <QFile>
#include <cstdio>
#include "basicslibrary.h"
#include "library/globals.h"
#include "library/libraryfiles.h"
#include "messages/errorhandler.h"
#include "platform/seams.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output.qs5>\n", argv[0]);
        return 2;
    }
    const QString path = QFile::decodeName(argv[1]);
    qs::seams().messageBox = [](const qs::MessageSpec&) { return qs::MessageButton::Action; };
    qs::seams().saveFile = [path](const qs::FileDialogSpec&) { return path; };

    Globals::resetToInitialValues();
    QS2::ResizeArrays(Globals::kMaxTypes);
    basics::fillBasicsLibrary();
    Globals::gDataFile = qs::FolderItem(path);
    Globals::gDirty = true;
    QS1::SaveFile();
    if (Globals::gDirty || !qs::reportedFailures().empty()) {
        std::fprintf(stderr, "could not write %s\n", argv[1]);
        return 1;
    }
    std::printf("%lld types written to %s\n", static_cast<long long>(Globals::gTypesTotal), argv[1]);
    return 0;
}
