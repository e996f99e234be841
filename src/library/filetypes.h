#pragma once
// The two document types through which the open and save dialogs offer
// library files. On Linux the classic type and creator codes are kept as data
// only; the dialogs filter on the extensions.
#include <QString>
#include <QStringList>
#include <QVector>

namespace FileTypes {

struct FileType {
    QString Name;
    QStringList Extensions;   // without the dot
    QString MacType;
    QString MacCreator;
    QString MimeType;
    bool Imported = false;
    QStringList ConformsTo;
    QString UTI;

    // The dialog filter of this type alone, e.g. "QS Data File 5 (*.qs5)".
    QString filter() const;
};

// Creates the two types (version 1 first) and appends each to pAllFileTypes.
// Running it again changes nothing.
void _Initialize();

// The types made by _Initialize (which they run first if nobody has).
const FileType& qsdatafiles();
const FileType& qsdatafile5();

// Every file type of the program, in the order made.
extern QVector<FileType> pAllFileTypes;

// One dialog filter that offers the files of all the given types together.
QString joinedFilter(const QVector<FileType>& types);

} // namespace FileTypes
