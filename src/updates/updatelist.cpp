/*
 * Turns the body of a server reply into a ListReading and then into module state. readUpdateList
 * sorts the body by its first bytes, unscrambles it if needed, parses the XML and collects
 * entries, messages and contact texts in that order. It gathers these in the ListReading alone;
 * applyListReading then copies them to the shared lists and settings. Since a reading may fail
 * halfway, two flags record which lists it reached, and a list not reached keeps its former
 * content.
 */
#include "updates/updatelist.h"
#include "library/globals.h"
#include "messages/mailaddress.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "updates/updatesettings.h"
#include "updates/xmlutilities.h"
#include <cstring>
#include <exception>

namespace VersionChecking {

namespace {

using XML_Utilities::findOne;
using XML_Utilities::getText;

bool startsWithNoCase(QByteArrayView body, QByteArrayView prefix)
{
    // The size is compared first because first() requires a view at least as long as the prefix.
    return body.size() >= prefix.size()
           && body.first(prefix.size()).compare(prefix, Qt::CaseInsensitive) == 0;
}

// The child elements of an entry or a message that the reader looks for,
// found in one pass over the children: each counts only when the parent
// holds exactly one element of that name.
template <size_t N>
class SingleChildren {
public:
    // Goes over the children once and files each known element under the index of its name. Names
    // are matched with their letter case, and the first letters are compared before strcmp to pass
    // over most mismatches cheaply.
    SingleChildren(pugi::xml_node parent, const char* const (&names)[N]) : names_(names)
    {
        for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling()) {
            if (c.type() != pugi::node_element) continue;
            const char* name = c.name();
            for (size_t k = 0; k < N; ++k) {
                if (name[0] != names[k][0] || std::strcmp(name, names[k]) != 0) continue;
                // The first element of a name finds found_ empty and leaves this false; a second
                // finds it set and makes it true. found_ is never emptied, so a third keeps it
                // true. Two title elements therefore read as no title.
                repeated_[k] = bool(found_[k]);
                found_[k] = c;
                break;
            }
        }
    }
    // The one element of names[k], or none.
    pugi::xml_node operator[](size_t k) const { return repeated_[k] ? pugi::xml_node() : found_[k]; }

private:
    // A reference to the caller's array, which must outlive this object; the name tables used here
    // are constants of the file.
    const char* const (&names_)[N];
    pugi::xml_node found_[N];
    bool repeated_[N] = {};
};

constexpr const char* kEntryNames[] = {"platform", "appitappliesto", "title", "description", "websitename",
                                       "websitefolder", "installedname", "majorver", "minorver", "bugver",
                                       "buildnum"};
// These values index kEntryNames, so both must keep the same order: Title is 2, and kEntryNames[2]
// is "title". MessageChild and kMessageNames are paired in the same way.
enum EntryChild { Platform, Product, Title, Description, WebFilename, WebFolder, InstalledName, MajorVer,
                  MinorVer, BugVer, BuildNum };
constexpr const char* kMessageNames[] = {"messagestamp", "messageonce", "message"};
enum MessageChild { Stamp, Once, Text };

bool equalsNoCase(const QString& a, const char* b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

// Adds to r.updates the entries for this platform and product that pass the version rule. An entry
// whose platform or product is missing or repeated is skipped, as are text and comment nodes,
// which have no children.
void readEntries(pugi::xml_node list, ListReading& r, const qs::VersionData& app,
                 const XML_Utilities::Report& report)
{
    for (pugi::xml_node e = list.first_child(); e; e = e.next_sibling()) {
        const SingleChildren c(e, kEntryNames);
        if (!c[Platform]) continue;
        const QString p = getText(c[Platform], report);
        if (!equalsNoCase(p, kThisPlatform)) continue;
        if (!c[Product]) continue;
        const QString a = getText(c[Product], report);
        if (!equalsNoCase(a, kThisProduct)) continue;

        UpdateObj u;
        u.Platform = p;
        u.App = a;
        const auto text = [&](EntryChild k, QString& field) {
            if (c[k]) field = getText(c[k], report);
        };
        // A missing or repeated number leaves the field at 0, so an entry without a usable
        // buildnum fails the rule for a running build of 0 or higher.
        const auto number = [&](EntryChild k, Integer& field) {
            if (c[k]) field = qs::leadingInteger(getText(c[k], report));
        };
        text(Title, u.Title);
        text(Description, u.Description);
        text(WebFilename, u.WebFilename);
        text(WebFolder, u.WebFolder);
        text(InstalledName, u.InstalledName);
        number(MajorVer, u.MajorVer);
        number(MinorVer, u.MinorVer);
        number(BugVer, u.BugVer);
        number(BuildNum, u.BuildNum);
        if (passesVersionRule(u, app)) r.updates.push_back(std::move(u));
    }
}

// An element with a messagestamp starts a new record; one without it writes to the latest record,
// whose text it replaces if it has a message of its own.
void readMessages(pugi::xml_node list, ListReading& r, const XML_Utilities::Report& report)
{
    // Without a stamp first there is no record for a message's text to go
    // to: that is the list's fault, and the reading fails.
    const auto current = [&r]() -> MessageObj& {
        // Tested first because back() on an empty vector is undefined.
        if (r.messages.empty())
            throw NilObjectException(QStringLiteral("a message before any messagestamp"));
        return r.messages.back();
    };
    for (pugi::xml_node n = list.first_child(); n; n = n.next_sibling()) {
        const SingleChildren c(n, kMessageNames);
        if (c[Stamp]) {
            MessageObj m;
            m.IDStamp = qs::oneLine(getText(c[Stamp], report));
            r.messages.push_back(std::move(m));
        }
        if (c[Once] && equalsNoCase(getText(c[Once], report), "true")) current().OnlyOnce = true;
        if (c[Text]) current().Message = getText(c[Text], report);
    }
}

} // namespace

// Exclusive-or with the same byte twice gives back the input: '<' is 0x3C, becomes 0x99, and 0x99
// ^ 0xA5 is 0x3C again. The output is as long as the input; its buffer can start uninitialized
// because the two loops between them write every byte.
QByteArray ConvertString(QByteArrayView s)
{
    QByteArray out(s.size(), Qt::Uninitialized);
    const auto* in = reinterpret_cast<const unsigned char*>(s.data());
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    // Eight bytes at a time, the same byte in every lane.
    constexpr quint64 kWord = 0x0101010101010101ull * kScrambleByte;
    qsizetype i = 0;
    // For 20 bytes this loop handles 0 to 15 in two rounds and stops at i = 16; the loop below
    // does the last four.
    for (; i + 8 <= s.size(); i += 8) {
        quint64 w;
        // Copied with memcpy because the input may start at an address not aligned for a quint64.
        // Byte order does not matter, as the mask is the same in all eight bytes.
        std::memcpy(&w, in + i, 8);
        w ^= kWord;
        std::memcpy(o + i, &w, 8);
    }
    for (; i < s.size(); ++i) o[i] = in[i] ^ kScrambleByte;
    return out;
}

ListForm classifyList(QByteArrayView body)
{
    if (body.size() < 14 || startsWithNoCase(body, "<!DOCTYPE HTML")) return ListForm::Ignored;
    if (startsWithNoCase(body, "<?xml versio")) return ListForm::Plain;
    return ListForm::Scrambled;
}

// With 3.2.1 build 100 running, 3.2.1 build 101 and 3.3.0 build 101 pass; 3.1.9 build 200 fails on
// the minor version and 4.0.0 on the major. The bug version counts only when the minor versions
// are equal.
bool passesVersionRule(const UpdateObj& e, const qs::VersionData& app)
{
    if (e.MajorVer != app.MajorVersion) return false;
    if (e.BuildNum <= app.NonReleaseVersion) return false;
    return e.MinorVer > app.MinorVersion || (e.MinorVer == app.MinorVersion && e.BugVer >= app.BugVersion);
}


ListReading readUpdateList(QByteArrayView body, const qs::VersionData& app)
{
    ListReading r;
    const XML_Utilities::Report report = [&r](const QString& text) { r.notes.append(text); };
    try {
        // Checked before the body is unscrambled or parsed. The throw makes the reading Failed
        // with neither list reached, so the former lists stay.
        if (body.size() > kMaxListBytes) throw OutOfBoundsException(QStringLiteral("list larger than 1 MiB"));
        const ListForm form = classifyList(body);
        if (form == ListForm::Ignored) return r;
        // Declared outside the branch because body becomes a view of it and is still read by the
        // parser.
        QByteArray unscrambled;
        if (form == ListForm::Scrambled) {
            unscrambled = ConvertString(body);
            body = unscrambled;
        }
        pugi::xml_document doc;
        QString why;
        const bool parsed = XML_Utilities::parseDocument(doc, body, &why);
        if (!parsed) throw XmlException(why);

        // Set before the entries are looked for, so a parsed document without an updatelist clears
        // earlier offers.
        r.updatesReached = true;
        if (findOne(doc, "//updateinfo", report)) {
            const pugi::xml_node list = findOne(doc, "//updatelist", report);
            if (list && XML_Utilities::hasChildren(list, true)) readEntries(list, r, app, report);
        }
        r.messagesReached = true;
        const pugi::xml_node messages = findOne(doc, "//messagelist", report);
        if (messages && XML_Utilities::hasChildren(messages, true)) readMessages(messages, r, report);

        if (const pugi::xml_node n = findOne(doc, "//contactemail", report)) r.contactEmail = qs::oneLine(getText(n, report));
        if (const pugi::xml_node n = findOne(doc, "//contactphone", report)) r.contactPhone = qs::oneLine(getText(n, report));
        // Reached only when no step has thrown; a body that is ignored has already returned above.
        r.outcome = ListReading::Read;
    } catch (const RuntimeException& e) {
        // What was read before the failure stays in r with its flags, for applyListReading to use.
        r.outcome = ListReading::Failed;
        r.failure = QString::fromLatin1(e.kindName()) + QStringLiteral(": ") + e.message();
    } catch (const std::exception& e) {
        r.outcome = ListReading::Failed;
        r.failure = QString::fromLocal8Bit(e.what());
    }
    return r;
}

// An ignored reading has both flags false and changes nothing. A failed one may replace the lists
// but leaves the contact and the check date as they were.
bool applyListReading(const ListReading& r, QDate today)
{
    if (r.updatesReached) gUpdatesAvail.raw() = r.updates;
    if (r.messagesReached) gMessagesAvail.raw() = r.messages;
    if (r.outcome != ListReading::Read) return false;
    // An empty or unsuitable address leaves the former one in place.
    if (!r.contactEmail.isEmpty() && qs::isPlainMailAddress(r.contactEmail)) Globals::gEmailStr = r.contactEmail;
    if (!r.contactPhone.isEmpty()) Globals::gPhoneStr = r.contactPhone;
    gLastUpdateCheckDate = checkDateValue(today);
    return true;
}

} // namespace VersionChecking
