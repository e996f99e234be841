#pragma once
// The update list: the reply of the update server to the request for
// /VersionCheck/verfileall.txt. One XML document, plain or scrambled as a
// whole, naming the update files offered, messages from the maker and the
// support contact. Everything it holds comes from outside: it is read as
// bytes, checked, and never trusted beyond what is read out of it here.
#include <QByteArray>
#include <QDate>
#include <QStringList>
#include <vector>
#include "shell/appversion.h"
#include "updates/updaterecords.h"

namespace VersionChecking {

// The one byte a scrambled list is combined with, byte by byte, by
// exclusive-or. Whoever runs the update server produces the scrambled form
// of a list with the same operation and this byte:
//     scrambled[i] = plain[i] ^ 0xA5
// (in Python: bytes(b ^ 0xA5 for b in plain)). It must never be 0, which
// would make the scrambled form the plain one.
constexpr unsigned char kScrambleByte = 0xA5;
static_assert(kScrambleByte != 0);

// A list body larger than this is not read at all.
constexpr qsizetype kMaxListBytes = 1024 * 1024;

// An entry is offered only for this build's platform and product (letter
// case ignored, nothing else).
inline constexpr char kThisPlatform[] = "Linux";
inline constexpr char kThisProduct[] = "Quellspan";

// Scrambles and equally unscrambles: every byte combined with kScrambleByte.
QByteArray ConvertString(QByteArrayView s);

// How a reply body is taken: ignored (empty, under 14 bytes, or an HTML page
// beginning "<!DOCTYPE HTML"), plain (beginning "<?xml versio") or scrambled
// (anything else). Letter case is ignored.
enum class ListForm { Ignored, Plain, Scrambled };
ListForm classifyList(QByteArrayView body);

// Whether an entry's version may be offered to the running version: the same
// major version, a higher build number, and a higher minor version or the
// same minor version with a bug version not lower.
bool passesVersionRule(const UpdateObj& e, const qs::VersionData& app);

// What one reply body gave.
struct ListReading {
    enum Outcome { Ignored, Read, Failed };
    Outcome outcome = Ignored;
    // How far the reading came before it ended: once the document has parsed
    // the entries are replaced (by those read so far), once the messages are
    // reached the messages are too.
    bool updatesReached = false;
    bool messagesReached = false;
    std::vector<UpdateObj> updates;
    std::vector<MessageObj> messages;
    // The contact texts, line breaks made spaces; empty when the element is
    // missing, repeated or empty.
    QString contactEmail;
    QString contactPhone;
    QString failure;       // why a reading failed, for the log
    QStringList notes;     // the XML routines' own failure texts, in order
};

// Reads one reply body. Needs no window and shows nothing.
ListReading readUpdateList(QByteArrayView body, const qs::VersionData& app = qs::appVersion());

// Puts a reading into the module state: the entries and messages as far as
// the reading reached them; for a complete reading also the contact (the
// e-mail address only when it is one plain address) and today as the date of
// the last check. True when the reading was complete.
bool applyListReading(const ListReading& r, QDate today);


} // namespace VersionChecking
