#pragma once
// The shared table's stored part, and the table written the way Save writes
// a library and read back the way Open reads one: a text that a door let in
// must come back exactly.
#include <QBuffer>
#include <QString>
#include "library/globals.h"
#include "library/libraryformat.h"

namespace qs::test {

// The group names and the stored fields of types 1 to gTypesTotal.
inline qs::library::Library storedTable()
{
    qs::library::Library lib;
    for (int g = 0; g < 6; ++g) lib.groups[size_t(g)] = Globals::gGroupNameStr(g + 1);
    for (Integer i = 1; i <= Globals::gTypesTotal; ++i) {
        Globals::TypeRecord t = Globals::readType(i);
        t.suitable = t.howBright = t.zoomBeam = t.zoomField = 0;
        t.howClose = 0;
        lib.types.push_back(t);
    }
    return lib;
}

// The version 5 file of the shared table, read back.
inline qs::library::Library savedAndReadBack()
{
    QBuffer file;
    file.open(QIODevice::WriteOnly);
    qs::library::LineWriter out(&file);
    qs::library::emitTableLines([&](const QString& line) { return out.writeLine(line); });
    qs::library::Library lib;
    if (qs::library::parseLibrary(file.data(), qs::library::Version::V5, 600, lib) != qs::library::ReadStatus::Ok)
        lib = {};
    return lib;
}

// Texts of n UTF-16 units in letters of one, two, three and four UTF-8
// bytes; a four-byte letter takes two units. With offset 2 the n-th unit is
// the first half of a four-byte letter, so a cut after n units splits it.
inline QString mixedText(qsizetype n, int offset = 0)
{
    const QString cycle = QString::fromUtf8("A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"); // A é € 😀
    QString s = QString(offset, QLatin1Char('x'));
    while (s.size() < n) s += cycle;
    return s.left(n);
}

} // namespace qs::test
