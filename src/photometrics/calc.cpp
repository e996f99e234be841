#include "photometrics/calc.h"
#include "library/globals.h"
#include "library/instrumentlist.h"
#include "library/measure.h"
#include "mainwindow/mainwnd.h"
#include "photometrics/sliders.h"
#include "platform/guard.h"
#include "platform/numbers.h"
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSlider>
#include <algorithm>
#include <cmath>
#include <utility>

namespace QS3 {

using namespace Globals;

namespace {

// The slider whose next change handler keeps its field's text (see
// setGeometrySlider). One main window, one user-interface thread.
const QSlider* gKeepFieldFor = nullptr;

// How many HoldGeometrySliders stand.
int gSlidersHeld = 0;

const QString kDegree = QStringLiteral("\u00B0");

// A displayed diameter read back into feet. The display groups thousands
// ("2,286'"); the number reader stops at the first comma, so the separators
// are dropped first, or a diameter of 1000 or more would read as 1 or 2.
Single readDisplayedLength(const QString& caption)
{
    QString t = caption;
    t.remove(QLatin1Char(','));
    return QS1::FNMeasureGet(t);
}

// The diameter of a pool at the throw for a whole angle in degrees, shown as
// a length. Only an angle from 0 up to (not including) 180 degrees lights a
// pool of finite size: any other shows no diameter.
QString poolDiameterText(Single throwFt, Single angle, double pi)
{
    if (!(angle >= 0 && angle < 180)) return QString();
    const Single half = Single((pi / 180.0) * double(angle) / 2.0);
    Single d = Single(double(throwFt) * std::tan(double(half)));
    d = Single(double(d) * 2.0);
    if (!(d >= 0) || !std::isfinite(d)) return QString();
    return QS1::FNMeasureMakeStr(d, true);
}

Single leadingAngle(const QLineEdit* e)
{
    return Single(qs::leadingNumber(e->text().trimmed()));
}

// A change of units reaches the four length fields at once, whether or not a
// type is shown: an entry typed afterwards is read in the unit it shows, so
// none may be left in the old one.
void applyUnitSwitch(MainWnd& w)
{
    if (gConvertFieldsTo == 0) return;
    for (QLineEdit* e : {w.DesiredWidthEF, w.DesiredHeightEF, w.FloorDistanceEF, w.TrimHeightEF})
        e->setText(QS1::FNMeasureConvertStr(e->text()));
    gConvertFieldsTo = 0;
}

void calculate(MainWnd& w)
{
    gDontDrawNow = true;
    applyUnitSwitch(w);

    // Find the current type again by the name the popup shows: the table may
    // have been reordered since it was selected.
    gCurrentInst = findType(w.InstrumentNameBtn->text());
    if (gCurrentInst < 0 || gCurrentInst > kMaxTypes) {
        emptyResults(w);
        gDontDrawNow = false;
        return;
    }

    // The four length fields as the calculation reads them: trimmed.
    w.DesiredWidthEF->setText(w.DesiredWidthEF->text().trimmed());
    w.DesiredHeightEF->setText(w.DesiredHeightEF->text().trimmed());
    Single focus = QS1::FNMeasureGet(w.DesiredHeightEF->text());
    if (focus == 0) {
        focus = 6;
        w.DesiredHeightEF->setText(QS1::FNMeasureMakeStr(6, true));
    }
    w.FloorDistanceEF->setText(w.FloorDistanceEF->text().trimmed());
    w.TrimHeightEF->setText(w.TrimHeightEF->text().trimmed());
    const Single trim = QS1::FNMeasureGet(w.TrimHeightEF->text());

    // Figures that stayed from an earlier geometry would read as this one's.
    if (!(trim > 0 && double(trim) <= 101.0 + double(focus) && gCurrentInst > 0)) {
        emptyResults(w);
        gDontDrawNow = false;
        return;
    }

    // The lengths are calculated as typed; the sliders only show them.
    followLength(w.VScroll, trim);
    const Single rise = trim - focus;

    const Single floor = QS1::FNMeasureGet(w.FloorDistanceEF->text());
    if (!(floor >= 0 && floor <= 101)) {
        emptyResults(w);
        gDontDrawNow = false;
        return;
    }
    followLength(w.HScroll, floor);

    const Single sumSq = rise * rise + floor * floor;
    const Single throwFt = Single(std::sqrt(double(sumSq)));
    if (throwFt <= 0) {
        emptyResults(w);
        return; // gDontDrawNow stays set until the next paint clears it
    }
    w.ThrowEF->setText(QS1::FNMeasureMakeStr(throwFt, true));

    const Integer i = gCurrentInst;
    Integer cp;
    if (gTypeZoomFlag(i) == -1) {
        const Single fraction = Single(double(gZoomAmt) / 200.0);
        cp = qs::addSaturating(qs::partWay(gTypeFC(i), gTypeFCWide(i), double(fraction)), 1);
    } else {
        cp = gTypeFC(i);
    }

    const Single throwSq = throwFt * throwFt;
    Integer shownValue = qs::truncToInteger(double(cp) / double(throwSq));
    if (gUseMetric == -1) {
        const Single luxPerFc = 10.76f;
        shownValue = qs::truncToInteger(double(shownValue) * double(luxPerFc));
    }
    w.FootcandlesEF->setText(QS1::FormatMask(double(shownValue), QStringLiteral("##,###,###")).trimmed());
    w.CtrFootcandlesLabel->setText(gUseMetric == -1 ? QStringLiteral("Center lux:")
                                                    : QStringLiteral("Center footcandles:"));

    const double pi = 4.0 * std::atan(1.0);
    const Single beamAngle = leadingAngle(w.BeamAngleEF);
    w.BeamDiameterEF->setText(poolDiameterText(throwFt, beamAngle, pi));

    Single fieldAngle = leadingAngle(w.FieldAngleEF);
    if (fieldAngle == 0) {
        w.FieldAngleEF->setText(w.BeamAngleEF->text());
        fieldAngle = beamAngle;
    }
    w.FieldDiameterEF->setText(poolDiameterText(throwFt, fieldAngle, pi));

    Single incidence;
    if (floor > 0) {
        incidence = Single(std::atan(double(rise) / double(floor)));
        incidence = Single(double(incidence) * (180.0 / pi));
    } else {
        incidence = 90;
    }
    w.AngleIncidenceEF->setText(
        QS1::WithZeroShown(QS1::FormatMask(double(incidence), QStringLiteral("###")).trimmed() + kDegree));

    // Wash spacing from the diameters as displayed; without both diameters
    // there is no spacing to give.
    if (w.BeamDiameterEF->text().isEmpty() || w.FieldDiameterEF->text().isEmpty()) {
        w.MessagesEF->setText(QString());
        gDontDrawNow = false;
        return;
    }
    const Single b = readDisplayedLength(w.BeamDiameterEF->text());
    const Single f = readDisplayedLength(w.FieldDiameterEF->text());
    double spacing;
    if (f != b) spacing = double(b) + (double(f) - double(b)) / 2.0;
    else spacing = double(b) - double(b) / 4.0;
    w.MessagesEF->setText(QS1::FNMeasureMakeStr(Single(spacing), true));

    gDontDrawNow = false;
}

} // namespace

void setGeometrySlider(QSlider* s, Integer v)
{
    const Integer lo = s->minimum();
    const Integer hi = s->maximum();
    if (v >= lo && v <= hi) {
        s->setValue(int(v));
        return;
    }
    const QSlider* saved = std::exchange(gKeepFieldFor, s);
    s->setValue(int(v < lo ? lo : hi));
    gKeepFieldFor = saved;
}

void followLength(QSlider* s, Single feet)
{
    if (gSlidersHeld > 0 || std::isnan(feet)) return;
    const double v = std::clamp(std::round(double(feet)), double(s->minimum()), double(s->maximum()));
    const QSignalBlocker quiet(s);
    s->setValue(int(v));
}

HoldGeometrySliders::HoldGeometrySliders() { ++gSlidersHeld; }
HoldGeometrySliders::~HoldGeometrySliders() { --gSlidersHeld; }

void emptyResults(MainWnd& w)
{
    for (QLabel* l : {w.ThrowEF, w.FootcandlesEF, w.BeamDiameterEF, w.FieldDiameterEF, w.AngleIncidenceEF})
        l->clear();
    // The message line shows the wash spacing, or the list's word that it
    // lists nothing; only the figure goes.
    if (w.MessagesEF->text() != QLatin1String(QS1::kNoMatchesFound)) w.MessagesEF->clear();
}

bool takeKeepFieldText(const QSlider* s)
{
    if (s == nullptr || gKeepFieldFor != s) return false;
    gKeepFieldFor = nullptr;
    return true;
}

void DoCalcs()
{
    MainWnd* w = gMainWnd.get();
    if (w == nullptr) return;
    float marker = 0;
    qs::guarded("QS3.DoCalcs", marker, [&] { calculate(*w); });
}

} // namespace QS3
