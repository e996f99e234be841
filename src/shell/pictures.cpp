/*
 * Ties each picture accessor to one file-level record, whose PNG a shared loader reads on first
 * use.
 */
#include "shell/pictures.h"
#include "platform/failures.h"
#include "platform/folders.h"
#include <QDir>

namespace {

struct StoredPicture {
    const char* name;
    QImage image; // null until it has been opened
};

const QImage& load(StoredPicture& p)
{
    if (p.image.isNull()) {
        // The record's name doubles as the file's base name: "BigQ" gives BigQ.png.
        const QString file = QDir(qs::folders::resources()).filePath(QString::fromLatin1(p.name) + QStringLiteral(".png"));
        QImage img(file);
        if (img.isNull())
            throw IOException(QStringLiteral("The picture \"%1\" cannot be opened.").arg(QString::fromLatin1(p.name)));
        // Stored only after the null check, so a failed load leaves the record null.
        p.image = std::move(img);
    }
    return p.image;
}

// These records have static storage, so returned references outlive the call.
StoredPicture gRight{"kRight", {}};
StoredPicture gBeamField{"BeamFieldDiagram", {}};
StoredPicture gBigQ{"BigQ", {}};
StoredPicture gCheck{"CheckMark", {}};
StoredPicture gCheckGrey{"CheckMarkLtGrey", {}};

} // namespace

const QImage& kRight() { return load(gRight); }
const QImage& BeamFieldDiagram() { return load(gBeamField); }
const QImage& BigQ() { return load(gBigQ); }
const QImage& CheckMark() { return load(gCheck); }
const QImage& CheckMarkLtGrey() { return load(gCheckGrey); }
