#include "mainwindow/search.h"
#include "library/globals.h"
#include "library/instrumentlist.h"
#include "library/measure.h"
#include "library/ordering.h"
#include "mainwindow/mainwnd.h"
#include "messages/msgbox.h"
#include "photometrics/calc.h"
#include "platform/cursor.h"
#include "platform/guard.h"
#include "platform/numbers.h"
#include <QLabel>
#include <QLineEdit>
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <optional>

namespace Search {

using namespace Globals;

namespace {

// Angles are whole degrees; a result rounded down never reaches undefined
// behaviour, whatever was typed.
Integer floorToInteger(double v) { return qs::truncToInteger(std::floor(v)); }

// The angles of the kind the search compares (primary) and of the other kind
// (companion), narrow and wide end.
struct Pair {
    Integer narrow;
    Integer wide;
};

} // namespace

Single toSingle(double v)
{
    if (std::isfinite(v) && std::fabs(v) > double(FLT_MAX)) v = std::copysign(double(FLT_MAX), v);
    return Single(v);
}

double throwDistance(const Geometry& g)
{
    const double rise = g.trim - g.focus;
    return std::sqrt(rise * rise + g.floor * g.floor);
}

Query queryFromGeometry(const Geometry& g, Integer picky, bool beamMode)
{
    const double throwFt = throwDistance(g);
    const double pi = 4 * std::atan(1.0);
    // An instrument at the focus point itself lights the whole half space:
    // the cone is 180 degrees wide.
    const double halfTan = throwFt > 0 ? g.width / 2 / throwFt
                                       : std::copysign(std::numeric_limits<double>::infinity(), g.width);
    Query q;
    q.wanted = (2 * std::atan(halfTan)) * (180 / pi);
    q.tolerance = q.wanted * (double(picky) / 100);
    q.beamMode = beamMode;
    q.precision = Precision::Double;
    return q;
}

Query queryFromAngle(Single wanted, Integer picky, bool beamMode)
{
    Query q;
    q.wanted = wanted;
    q.tolerance = toSingle(double(wanted) * double(picky) / 100);
    q.beamMode = beamMode;
    q.precision = Precision::Single;
    return q;
}

bool passesAngleFilter(const Query& q, bool zoom, Integer own, Integer narrow, Integer wide)
{
    if (q.precision == Precision::Single) {
        const Single w = toSingle(q.wanted), t = toSingle(q.tolerance);
        if (zoom) return toSingle(double(narrow)) - t <= w && w <= toSingle(double(wide)) + t;
        const Single a = toSingle(double(own));
        return w - t <= a && a <= w + t;
    }
    const double w = q.wanted, t = q.tolerance;
    if (zoom) return double(narrow) - t <= w && w <= double(wide) + t;
    const double a = double(own);
    return w - t <= a && a <= w + t;
}

ZoomSetting zoomSetting(const Query& q, Integer beam, Integer beamWide, Integer field, Integer fieldWide)
{
    const Pair primary = q.beamMode ? Pair{beam, beamWide} : Pair{field, fieldWide};
    const Pair companion = q.beamMode ? Pair{field, fieldWide} : Pair{beam, beamWide};

    // The primary angle is the wanted one, held within the type's range.
    Integer p = floorToInteger(q.wanted);
    if (p < primary.narrow) p = primary.narrow;
    if (primary.wide < p) p = primary.wide;

    // The companion angle sits at the same zoom position r in its own range,
    // so that it agrees with what the zoom slider shows at that position (and,
    // in field mode, so the slider is put where the ranking assumed).
    // Library figures may lie anywhere in the 64-bit range: spans in double.
    const double span = double(primary.wide) - double(primary.narrow);
    const double companionSpan = double(companion.wide) - double(companion.narrow);
    Integer c;
    if (q.precision == Precision::Single) {
        const Single r = span > 0 ? (toSingle(q.wanted) - toSingle(double(primary.narrow))) / toSingle(span)
                                  : Single(1);
        c = floorToInteger(double(toSingle(double(companion.narrow)) + r * toSingle(companionSpan)));
    } else {
        const double r = span > 0 ? (q.wanted - double(primary.narrow)) / span : 1.0;
        c = floorToInteger(double(companion.narrow) + r * companionSpan);
    }
    if (c < companion.narrow) c = companion.narrow;
    if (companion.wide < c) c = companion.wide;

    return q.beamMode ? ZoomSetting{p, c} : ZoomSetting{c, p};
}

void clearResults()
{
    for (Integer i = 1; i <= gTypesTotal; ++i) {
        gTypeHowBright(i) = 0;
        gTypeSuitable(i) = 0;
        gTypeHowClose(i) = 0;
        gZoomBeam(i) = 0;
        gZoomField(i) = 0;
    }
}

Integer markSuitable(const Query& q, Integer viewGroups, const QSArray<Integer>& currentClass)
{
    Integer listed = 0;
    const Single wantedSingle = toSingle(q.wanted);
    for (Integer i = 1; i <= gTypesTotal; ++i) {
        if (!Globals::passesViewFilter(gTypeGroup(i), viewGroups)) continue;

        const bool zoom = gTypeZoomFlag(i) == kTrue;
        // A type whose angle of the searched kind is unknown (0) is compared by
        // its other angle.
        Integer own = q.beamMode ? gTypeBeam(i) : gTypeField(i);
        if (own == 0) own = q.beamMode ? gTypeField(i) : gTypeBeam(i);
        const Integer narrow = q.beamMode ? gTypeBeam(i) : gTypeField(i);
        const Integer wide = q.beamMode ? gTypeBeamWide(i) : gTypeFieldWide(i);
        if (!passesAngleFilter(q, zoom, own, narrow, wide)) continue;

        // Checked: a class code from a damaged library has no box.
        if (currentClass(gTypeClass(i)) != kTrue) continue;

        gTypeSuitable(i) = kTrue;
        if (zoom) {
            const ZoomSetting z = zoomSetting(q, gTypeBeam(i), gTypeBeamWide(i), gTypeField(i), gTypeFieldWide(i));
            gZoomBeam(i) = z.beam;
            gZoomField(i) = z.field;
        }
        gTypeHowBright(i) = QS1::CalcTolmMeasure(i, wantedSingle);
        ++listed;
    }
    QS1::SpecialSort();
    return listed;
}

QStringList listedNames()
{
    QStringList names;
    for (Integer i = 1; i <= gTypesTotal; ++i)
        if (gTypeSuitable(i) == kTrue) names << gTypeNameStr(i);
    return names;
}

} // namespace Search

// ---- the two handlers of the main window ----

namespace {

using namespace Globals;

// Where the two searches differ. Find Best Match works its angle out from the
// mounting geometry in double precision and writes the default focus height
// and area width into empty fields; Find Others Like This reads the angle of
// the mode's angle field and compares in single precision (queryFromGeometry
// and queryFromAngle hold the precision). Their names for the error handler
// and their messages are below; everything else is runSearch.
struct SearchKind {
    const char* location;     // for the error handler
    const char* nothingFound; // the message when no type is listed
};
constexpr SearchKind kFindBestMatch{"MainWnd.FindBtn.Action", "Nothing suitable found"};
constexpr SearchKind kFindOthers{"MainWnd.FindOthersBtn.Action", "Nothing similar found"};

// What a search read from the window: leave quietly (nothing entered),
// nothing usable (the message), or the angle to look for.
struct Request {
    bool leaveQuietly = false;
    std::optional<Search::Query> query;
};

void showCount(MainWnd& w)
{
    w.FoundTxt->setText(QString::number(w.InstrumentNameBtn->listCount()) + QStringLiteral(" found"));
}

// An empty search list shows no results. No list fill ran, so a "No matches
// found" still in the message line belongs to an earlier list, and goes too.
void showNothingListed(MainWnd& w)
{
    w.showFirstListed();
    w.MessagesEF->clear();
}

// The steps both searches share: the ignore flag, clearing the list and the
// search fields, the walk, the popup in the new table order and the first
// type shown, or the message.
template <class Read>
void runSearch(MainWnd& w, const SearchKind& kind, Read read)
{
    float marker = 0;
    bool waitShown = false;
    qs::guarded(kind.location, marker, [&] {
        if (gIgnoreAction) return;
        w.TypeOtherTxt->setText(QString());
        qs::setAppCursor(Qt::WaitCursor);
        waitShown = true;
        QS1::ClearTheList();
        Search::clearResults();

        const Request req = read();
        if (req.leaveQuietly) {
            showCount(w);
            showNothingListed(w);
            qs::clearAppCursor();
            return;
        }
        if (req.query) Search::markSuitable(*req.query, gViewGroups, gCurrentClass);

        gCurrentInst = -1;
        w.InstrumentNameBtn->removeAllRows();
        for (const QString& name : Search::listedNames()) {
            w.InstrumentNameBtn->addRow(name);
            gCurrentInst = 1; // a row was added; the selection handler finds the real index
        }
        showCount(w);
        if (gCurrentInst < 0 || gCurrentInst > kMaxTypes) {
            showNothingListed(w);
            qs::clearAppCursor();
            VBMsgBoxNew::vbMsgBox(QStringLiteral("Sorry!\r\n\r\n") + QLatin1String(kind.nothingFound),
                                  VBMsgBoxNew::vbExclamation, nullptr);
            return;
        }
        // Selecting shows the type (at its zoom setting) and calculates it
        // before it returns.
        w.InstrumentNameBtn->setListIndex(0);
        w.InstrumentNameBtn->update();
        QS3::DoCalcs();
        w.SectionPict->update();
        w.PlanPict->update();
        qs::clearAppCursor();
    });
    // After a failure the wait cursor must not stay behind.
    if (waitShown) qs::clearAppCursor();
}

} // namespace

void MainWnd::FindBtn_Action()
{
    runSearch(*this, kFindBestMatch, [this] {
        Request req;
        const Single trim = QS1::FNMeasureGet(TrimHeightEF->text());
        const Single floor = QS1::FNMeasureGet(FloorDistanceEF->text());
        if (trim == 0 && floor == 0) {
            req.leaveQuietly = true;
            return req;
        }
        // No instrument position above or beside the focus point: nothing to look for.
        if (!(std::max(trim, floor) > 0)) return req;

        Single focus = QS1::FNMeasureGet(DesiredHeightEF->text());
        if (focus == 0) {
            focus = 6;
            DesiredHeightEF->setText(QS1::FNMeasureMakeStr(6, true));
        }
        Single width = QS1::FNMeasureGet(DesiredWidthEF->text());
        if (width == 0) {
            width = 8;
            DesiredWidthEF->setText(QS1::FNMeasureMakeStr(8, true));
        }
        req.query = Search::queryFromGeometry({trim, floor, focus, width}, gPicky, gUseBeamAngles == -1);
        return req;
    });
}

void MainWnd::FindOthersBtn_Action()
{
    runSearch(*this, kFindOthers, [this] {
        Request req;
        const bool beamMode = gUseBeamAngles == -1;
        const QString text = beamMode ? BeamAngleEF->text() : FieldAngleEF->text();
        const Single wanted = Search::toSingle(qs::leadingNumber(text.trimmed()));
        if (wanted > 0) req.query = Search::queryFromAngle(wanted, gPicky, beamMode);
        return req;
    });
}
