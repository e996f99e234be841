/*
 * Keeps one global list of document types and builds dialog filter strings from such types. Both
 * accessors run the initialiser first, so the list fills on first use and the name lookup that
 * follows finds its entry.
 */
#include "library/filetypes.h"

namespace FileTypes {

QVector<FileType> pAllFileTypes;

namespace {
FileType make(const QString& name, const QString& ext)
{
    FileType t;
    t.Name = name;
    t.Extensions = QStringList{ext};
    t.MacType = QStringLiteral("QSdt");
    t.MacCreator = QStringLiteral("QSTV");
    t.Imported = true;
    return t;
}

int indexOf(const QString& name)
{
    for (int i = 0; i < pAllFileTypes.size(); ++i)
        if (pAllFileTypes[i].Name == name) return i;
    return -1;
}

const QString kV1Name = QStringLiteral("QS Data Files");
const QString kV5Name = QStringLiteral("QS Data File 5");
} // namespace

QString FileType::filter() const { return joinedFilter({*this}); }

void _Initialize()
{
    // The test is by name, not by a flag, so a list that was emptied is filled again.
    if (indexOf(kV1Name) < 0) pAllFileTypes.append(make(kV1Name, QStringLiteral("qs1")));
    if (indexOf(kV5Name) < 0) pAllFileTypes.append(make(kV5Name, QStringLiteral("qs5")));
}

const FileType& qsdatafiles()
{
    _Initialize();
    // The reference points into pAllFileTypes and holds only until that list next changes.
    return pAllFileTypes[indexOf(kV1Name)];
}

const FileType& qsdatafile5()
{
    _Initialize();
    return pAllFileTypes[indexOf(kV5Name)];
}

QString joinedFilter(const QVector<FileType>& types)
{
    // The two types together give "QS Data Files, QS Data File 5 (*.qs1 *.qs5)".
    QStringList names, patterns;
    for (const FileType& t : types) {
        names << t.Name;
        for (const QString& e : t.Extensions) patterns << QStringLiteral("*.") + e;
    }
    return names.join(QStringLiteral(", ")) + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
           QLatin1Char(')');
}

} // namespace FileTypes
