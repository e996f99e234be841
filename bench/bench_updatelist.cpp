// Reception of a full-size update list (just under its 1 MiB limit, 2,000
// entries and 200 messages), plain and scrambled: classification,
// unscrambling, the parse, the entries with their filter and the messages.
#include <benchmark/benchmark.h>
#include <QByteArray>
#include "updates/updatelist.h"

using namespace VersionChecking;

namespace {

// The text is built on the first call and kept in a static, so later calls hand out the same
// bytes. Both benchmarks fetch it before their timed loop, which keeps the building out of the
// measurements.
QByteArray fullList()
{
    static const QByteArray list = [] {
        QByteArray x = "<?xml version=\"1.0\"?>\n<updateinfo>\n<updatelist>\n";
        for (int i = 0; i < 2000; ++i) {
            // Every tenth entry is for this platform and newer; the rest are
            // for other platforms or older builds.
            const bool offered = i % 10 == 0;
            // The condition groups as (offered || i % 3). Entry 10 is offered: Linux, build 112.
            // Entry 1 is Linux but build 100, and entry 3 is Mac with build 100. That leaves 2000
            // / 10 = 200 entries to pass the filter, the count check() expects.
            x += "<item>\n<platform>" + QByteArray(offered || i % 3 ? "Linux" : "Mac")
                 + "</platform>\n<appitappliesto>Quellspan</appitappliesto>\n<title>Quellspan 64.0."
                 + QByteArray::number(i) + "</title>\n<description>Fixes the printing of the section view and "
                 "the \xC2\xAB" "zoom\xC2\xBB slider of the main window, entry " + QByteArray::number(i)
                 + ".</description>\n<websitename>Quellspan-64.0." + QByteArray::number(i)
                 + ".tar.gz</websitename>\n<websitefolder>downloads</websitefolder>\n<installedname>Quellspan"
                 "</installedname>\n<majorver>64</majorver>\n<minorver>0</minorver>\n<bugver>"
                 + QByteArray::number(i) + "</bugver>\n<buildnum>" + QByteArray::number(offered ? 102 + i : 100)
                 + "</buildnum>\n</item>\n";
        }
        x += "</updatelist>\n<messagelist>\n";
        for (int i = 0; i < 200; ++i)
            x += "<item>\n<messagestamp>notice-" + QByteArray::number(i) + "</messagestamp>\n<messageonce>true"
                 "</messageonce>\n<message>New instrument libraries are available for download, number "
                 + QByteArray::number(i) + ".</message>\n</item>\n";
        x += "</messagelist>\n<contactemail>support@example.org</contactemail>\n<contactphone>+1 555 0100"
             "</contactphone>\n</updateinfo>\n";
        const QByteArray comment = "<!--";
        // The 8 is four bytes for the comment's opening and four for its close with the line end,
        // so the padded list comes to exactly kMaxListBytes. The filler holds no hyphen, which
        // keeps the comment well-formed, and XML allows a comment after the root element.
        const qsizetype room = kMaxListBytes - x.size() - 8;
        if (room > 0) x += comment + QByteArray(room, 'p') + "-->\n";
        return x;
    }();
    return list;
}

// Without this, a list refused early would pass for a fast run.
void check(benchmark::State& state, const ListReading& r)
{
    if (r.outcome != ListReading::Read || r.updates.size() != 200 || r.messages.size() != 200)
        state.SkipWithError("the list did not read as expected");
}

void BM_ReceptionPlain(benchmark::State& state)
{
    const QByteArray body = fullList();
    for (auto _ : state) {
        const ListReading r = readUpdateList(body);
        // Keeps the optimiser from dropping the reading as unused.
        benchmark::DoNotOptimize(r.updates.data());
        check(state, r);
    }
    state.SetBytesProcessed(state.iterations() * body.size());
}
BENCHMARK(BM_ReceptionPlain)->Unit(benchmark::kMillisecond);

void BM_ReceptionScrambled(benchmark::State& state)
{
    // Scrambled once, outside the loop, so the gap to the plain benchmark is the cost of
    // recognising and undoing the scrambling.
    const QByteArray body = ConvertString(fullList());
    for (auto _ : state) {
        const ListReading r = readUpdateList(body);
        benchmark::DoNotOptimize(r.updates.data());
        check(state, r);
    }
    state.SetBytesProcessed(state.iterations() * body.size());
}
BENCHMARK(BM_ReceptionScrambled)->Unit(benchmark::kMillisecond);

} // namespace
