#pragma once
// Update lists for the tests: entries and messages written the way the
// server writes them, values directly inside their tags.
#include <QByteArray>
#include <QString>

namespace qs::test {

struct ListEntry {
    QByteArray platform = "Linux";
    QByteArray product = "Quellspan";
    QByteArray version = "64.0.1";   // major.minor.bug; "" leaves all three out
    QByteArray build = "102";        // "" leaves buildnum out
    QByteArray title = "Quellspan 64.0.1";
    QByteArray extra;                // more children, written as they stand
};

inline QByteArray entryXml(const ListEntry& e)
{
    QByteArray x = "<item>";
    if (!e.platform.isNull()) x += "<platform>" + e.platform + "</platform>";
    if (!e.product.isNull()) x += "<appitappliesto>" + e.product + "</appitappliesto>";
    x += "<title>" + e.title + "</title><description>Fixes the printing of the section view.</description>"
         "<websitename>Quellspan-64.0.1.tar.gz</websitename><websitefolder>downloads</websitefolder>"
         "<installedname>Quellspan</installedname>";
    const QList<QByteArray> v = e.version.split('.');
    if (v.size() == 3)
        x += "<majorver>" + v[0] + "</majorver><minorver>" + v[1] + "</minorver><bugver>" + v[2] + "</bugver>";
    if (!e.build.isEmpty()) x += "<buildnum>" + e.build + "</buildnum>";
    return x + e.extra + "</item>\n";
}

inline QByteArray messageXml(const QByteArray& stamp, const QByteArray& text, const QByteArray& once = "true")
{
    QByteArray x = "<item>";
    if (!stamp.isNull()) x += "<messagestamp>" + stamp + "</messagestamp>";
    if (!once.isNull()) x += "<messageonce>" + once + "</messageonce>";
    if (!text.isNull()) x += "<message>" + text + "</message>";
    return x + "</item>\n";
}

inline QByteArray listXml(const QByteArray& entries, const QByteArray& messages,
                          const QByteArray& contact = "<contactemail>support@example.org</contactemail>\n"
                                                      "<contactphone>+1 555 0100</contactphone>\n")
{
    return "<?xml version=\"1.0\"?>\n<updateinfo>\n<updatelist>\n" + entries + "</updatelist>\n<messagelist>\n"
           + messages + "</messagelist>\n" + contact + "</updateinfo>\n";
}

// The list of the format's own example, for this platform: one entry and
// one message for version 64.0.0 build 101.
inline QByteArray exampleList()
{
    return listXml(entryXml({}), messageXml("spring-notice-1", "New instrument libraries are available."));
}

} // namespace qs::test
