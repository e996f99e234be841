#include "updatelistfuzz.h"
#include "library/globals.h"
#include "messages/mailaddress.h"
#include "updates/updatelist.h"
#include "updates/updatesettings.h"
#include "updates/xmlwellformed.h"
#include <QRegularExpression>
#include <string>

using namespace VersionChecking;

namespace qsfuzz {

namespace {

bool fail(QString* whyNot, const QString& why)
{
    if (whyNot) *whyNot = why;
    return false;
}

// The notes are compared too, so two readings that fail must also fail with the same remarks.
bool sameReading(const ListReading& a, const ListReading& b)
{
    return a.outcome == b.outcome && a.updatesReached == b.updatesReached && a.messagesReached == b.messagesReached
           && a.updates == b.updates && a.messages == b.messages && a.contactEmail == b.contactEmail
           && a.contactPhone == b.contactPhone && a.notes == b.notes;
}

bool hasLineBreak(const QString& s)
{
    return s.contains(QLatin1Char('\n')) || s.contains(QLatin1Char('\r'));
}

// Only characters an XML document can hold: no NUL or other control
// character but tab and the line ends, no U+FFFE or U+FFFF, no lone
// surrogate.
bool onlyXmlCharacters(const QString& s)
{
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        if (c < 0x20 && c != 0x9 && c != 0xA && c != 0xD) return false;
        if (c == 0xFFFE || c == 0xFFFF) return false;
        // A valid pair is stepped over as one character: the inner increment passes the low half,
        // which would otherwise be taken for a lone surrogate on the next round. A high half at
        // the very end fails on the size test, before s[i + 1] is touched.
        if (QChar::isHighSurrogate(c)) {
            if (i + 1 >= s.size() || !s[i + 1].isLowSurrogate()) return false;
            ++i;
        } else if (QChar::isLowSurrogate(c)) {
            return false;
        }
    }
    return true;
}

bool readingHoldsOnlyXmlCharacters(const ListReading& r)
{
    for (const UpdateObj& u : r.updates)
        for (const QString* s : {&u.App, &u.Platform, &u.Title, &u.Description, &u.WebFolder, &u.WebFilename, &u.InstalledName})
            if (!onlyXmlCharacters(*s)) return false;
    for (const MessageObj& m : r.messages)
        if (!onlyXmlCharacters(m.IDStamp) || !onlyXmlCharacters(m.Message)) return false;
    return onlyXmlCharacters(r.contactEmail) && onlyXmlCharacters(r.contactPhone);
}

// A document the check accepted, read apart from the check: for an 8-bit
// one the UTF-8 it must give (the bytes after a UTF-8 byte-order mark as
// they stand; Latin-1 bytes one character each; US-ASCII and UTF-8 bytes as
// they stand, none above 0x7F in US-ASCII) and, when the declaration names
// Latin-1 or US-ASCII, that UTF-8 with the declaration naming UTF-8. A
// UTF-16 or UTF-32 document is not looked at.
struct Transcoded {
    bool eightBit = false;
    QByteArray utf8;           // what the check must give
    QByteArray declaredUtf8;   // utf8 declared UTF-8; empty when the same as utf8
};

bool transcode(QByteArrayView doc, Transcoded& t, QString* whyNot)
{
    if (doc.startsWith("\xEF\xBB\xBF")) {
        t.eightBit = true;
        t.utf8 = doc.sliced(3).toByteArray();
        return true;
    }
    // The wider forms have a NUL in their first two bytes or begin with a
    // byte-order mark; an 8-bit document holds no NUL at all.
    if (doc.size() < 2 || doc[0] == '\0' || doc[1] == '\0' || doc.startsWith("\xFE\xFF") || doc.startsWith("\xFF\xFE"))
        return true;
    t.eightBit = true;
    t.utf8 = doc.toByteArray();
    static const QRegularExpression declaration(QStringLiteral(
        "^<\\?xml[ \\t\\r\\n]+version[ \\t\\r\\n]*=[ \\t\\r\\n]*([\"'])1\\.[0-9]+\\1[ \\t\\r\\n]+encoding[ \\t\\r\\n]*=[ \\t\\r\\n]*"
        "([\"'])([A-Za-z][A-Za-z0-9._-]*)\\2"));
    const qsizetype end = doc.indexOf("?>");
    const QRegularExpressionMatch m = declaration.match(QString::fromLatin1(end < 0 ? doc : doc.first(end)));
    if (!m.hasMatch()) return true;
    static const QStringList latin1{"iso-8859-1", "iso_8859-1", "iso8859-1", "iso-ir-100", "latin1", "l1", "ibm819", "cp819",
                                    "csisolatin1"};
    static const QStringList ascii{"us-ascii", "ascii", "ansi_x3.4-1968", "ansi_x3.4-1986", "iso-ir-6", "iso646-us", "us",
                                   "ibm367", "cp367", "csascii"};
    const QString name = m.captured(3).toLower();
    if (latin1.contains(name)) {
        t.utf8 = QString::fromLatin1(doc).toUtf8();
    } else if (ascii.contains(name)) {
        for (const char c : doc)
            if (quint8(c) > 0x7F) return fail(whyNot, QStringLiteral("a byte above 0x7F accepted in US-ASCII"));
    } else {
        return true;
    }
    // The declaration is ASCII up to the name's end: the same offsets.
    t.declaredUtf8 = QByteArray(t.utf8).replace(m.capturedStart(3), m.capturedLength(3), "UTF-8");
    return true;
}

} // namespace

bool runUpdateListInput(const uint8_t* data, size_t size, QString* whyNot)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    if (ConvertString(ConvertString(bytes)) != bytes) return fail(whyNot, QStringLiteral("unscrambling is not its own inverse"));

    const ListReading r = readUpdateList(bytes);
    const ListForm form = classifyList(bytes);
    if (bytes.size() <= kMaxListBytes && (form == ListForm::Ignored) != (r.outcome == ListReading::Ignored))
        return fail(whyNot, QStringLiteral("ignored replies and the classification disagree"));
    if (r.outcome == ListReading::Ignored && (r.updatesReached || !r.updates.empty() || !r.messages.empty()))
        return fail(whyNot, QStringLiteral("an ignored reply gave something"));
    if (!r.updatesReached && !r.updates.empty()) return fail(whyNot, QStringLiteral("entries before the parse"));
    if (!r.messagesReached && !r.messages.empty()) return fail(whyNot, QStringLiteral("messages before their list"));
    if (r.outcome == ListReading::Read && r.updatesReached != r.messagesReached)
        return fail(whyNot, QStringLiteral("a complete reading skipped the messages"));

    for (const UpdateObj& u : r.updates) {
        if (!passesVersionRule(u, qs::appVersion())) return fail(whyNot, QStringLiteral("an entry fails the version rule"));
        if (u.Platform.compare(QLatin1String(kThisPlatform), Qt::CaseInsensitive) != 0
            || u.App.compare(QLatin1String(kThisProduct), Qt::CaseInsensitive) != 0)
            return fail(whyNot, QStringLiteral("an entry for another platform or product"));
        if (u.Installed) return fail(whyNot, QStringLiteral("an entry marked installed"));
    }
    for (const MessageObj& m : r.messages)
        if (hasLineBreak(m.IDStamp)) return fail(whyNot, QStringLiteral("a stamp with a line break"));
    if (hasLineBreak(r.contactEmail) || hasLineBreak(r.contactPhone))
        return fail(whyNot, QStringLiteral("a contact with a line break"));
    if (!readingHoldsOnlyXmlCharacters(r)) return fail(whyNot, QStringLiteral("a text with a character XML does not allow"));
    // A plain list is in an 8-bit encoding, where a NUL byte is a NUL
    // character: no list holds one.
    if (form == ListForm::Plain && bytes.contains('\0') && r.outcome != ListReading::Failed)
        return fail(whyNot, QStringLiteral("a list with a NUL read"));

    // A plain list and its scrambled form read alike.
    if (form == ListForm::Plain) {
        const QByteArray scrambled = ConvertString(bytes);
        if (classifyList(scrambled) != ListForm::Scrambled) return fail(whyNot, QStringLiteral("a scrambled list not taken as scrambled"));
        if (!sameReading(r, readUpdateList(scrambled))) return fail(whyNot, QStringLiteral("plain and scrambled forms differ"));
    }

    // The document the reader parsed: one in an 8-bit encoding gives the
    // check the UTF-8 its bytes stand for, and a Latin-1 or US-ASCII list
    // reads as that UTF-8 declared so.
    if (form != ListForm::Ignored && bytes.size() <= kMaxListBytes) {
        const QByteArray doc = form == ListForm::Plain ? bytes.toByteArray() : ConvertString(bytes);
        std::string utf8;
        if (XML_Utilities::checkWellFormed(doc, utf8)) {
            Transcoded t;
            if (!transcode(doc, t, whyNot)) return false;
            if (t.eightBit && t.utf8 != QByteArrayView(utf8.data(), qsizetype(utf8.size())))
                return fail(whyNot, QStringLiteral("an 8-bit list decoded to other text than its bytes stand for"));
            if (!t.declaredUtf8.isEmpty() && t.declaredUtf8.size() <= kMaxListBytes
                && classifyList(t.declaredUtf8) == ListForm::Plain && !sameReading(r, readUpdateList(t.declaredUtf8)))
                return fail(whyNot, QStringLiteral("a Latin-1 or US-ASCII list reads otherwise than in UTF-8"));
        }
    }

    // Into the module state: the date and the contact only for a complete
    // reading, the address only when it is a plain one.
    resetToInitialValues();
    Globals::gEmailStr = QStringLiteral("kept@example.org");
    Globals::gPhoneStr = QStringLiteral("kept");
    const bool complete = applyListReading(r, QDate(2026, 12, 22));
    if (complete != (r.outcome == ListReading::Read)) return fail(whyNot, QStringLiteral("applied as complete when it was not"));
    if ((gLastUpdateCheckDate == 20261222) != complete) return fail(whyNot, QStringLiteral("the date of the check"));
    if (!qs::isPlainMailAddress(Globals::gEmailStr)) return fail(whyNot, QStringLiteral("a support address that is not plain"));
    if (!complete && (Globals::gEmailStr != QLatin1String("kept@example.org") || Globals::gPhoneStr != QLatin1String("kept")))
        return fail(whyNot, QStringLiteral("a failed reading changed the contact"));
    if (gUpdatesAvail.ubound() + 1 != Integer(r.updatesReached ? r.updates.size() : 0))
        return fail(whyNot, QStringLiteral("entries not taken over"));
    return true;
}

} // namespace qsfuzz
