/*
 * Shows the check frequency as four radio buttons and writes a click straight into
 * gUpdateFrequency, so OK has nothing to save and only closes. The constructor builds the controls
 * from a table, then lets Event_Open select the button that matches the stored setting. Check Now
 * prepares the module state, starts the check and closes the window.
 */
#include "updates/versioncheckwnd.h"
#include "platform/windowref.h"
#include "shell/windowbuilder.h"
#include "shell/windowhelpers.h"
#include "updates/updatecheck.h"
#include "updates/updatesettings.h"
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {
using namespace qs::ui;
using W = VersionCheckWnd;

// The second column is the index within UpdatesCheckBtn, or -1 for a control that stands alone.
// The button's index is also the frequency stored, so the order Never, Daily, Weekly, Monthly must
// match the numbers FNCheckDue tests.
const Row<W> kControls[] = {
    {"UpdatesCheckBtn", 0, Kind::RadioButton, "Never", 53, 50, 217, 20, 0, 0, to<&W::UpdatesCheckBtn>,
     on<&W::UpdatesCheckBtn_Action>},
    {"UpdatesCheckBtn", 1, Kind::RadioButton, "Daily", 53, 75, 217, 20, 1, 0, to<&W::UpdatesCheckBtn>,
     on<&W::UpdatesCheckBtn_Action>},
    {"UpdatesCheckBtn", 2, Kind::RadioButton, "Weekly", 53, 100, 217, 20, 2, Checked, to<&W::UpdatesCheckBtn>,
     on<&W::UpdatesCheckBtn_Action>},
    {"UpdatesCheckBtn", 3, Kind::RadioButton, "Monthly", 53, 126, 217, 20, 3, 0, to<&W::UpdatesCheckBtn>,
     on<&W::UpdatesCheckBtn_Action>},
    {"StaticText1", -1, Kind::Label, "Automatically check for software updates:", 20, 18, 329, 20, 4, SingleLine,
     to<&W::StaticText1>},
    {"CheckNowBtn", -1, Kind::PushButton, "Check Now for Updates", 20, 167, 323, 24, 5, 0, to<&W::CheckNowBtn>,
     on<&W::CheckNowBtn_Action>},
    {"OKBtn", -1, Kind::PushButton, "OK", 141, 211, 80, 24, 6, DefaultButton, to<&W::OKBtn>, on<&W::OKBtn_Action>},
};
} // namespace

VersionCheckWnd::VersionCheckWnd(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                          | Qt::WindowMinimizeButtonHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("VersionCheckWnd"));
    setWindowTitle(QStringLiteral("Software Updates"));
    setFixedSize(363, 255);
    setWindowModality(Qt::ApplicationModal);
    // This fills the control pointers, which Event_Open then uses, so the two calls cannot change
    // places.
    qs::ui::build(*this, this, kControls, QStringLiteral("VersionCheckWnd"));
    Event_Open();
    qs::ui::centreOnScreen(this);
}

void VersionCheckWnd::Event_Open()
{
    qs::shell::setFullScreenAuxiliary(this);
    QS3::AdjustButtonHeights(this);
    const Integer f = VersionChecking::gUpdateFrequency;
    if (f >= 0 && f <= 3) {
        UpdatesCheckBtn[std::size_t(f)]->setChecked(true);
    } else {
        // A frequency from a damaged preferences file shows no choice; it
        // stays as it is until the user picks one.
        for (QRadioButton* b : UpdatesCheckBtn) {
            // Qt does not let the checked button of an exclusive group be unchecked, and the table
            // starts with Weekly checked. Exclusiveness is therefore lifted for the moment of
            // clearing.
            b->setAutoExclusive(false);
            b->setChecked(false);
            b->setAutoExclusive(true);
        }
    }
}

void VersionCheckWnd::UpdatesCheckBtn_Action(Integer index)
{
    VersionChecking::gUpdateFrequency = index;
}

void VersionCheckWnd::CheckNowBtn_Action()
{
    // Both values are set before the check starts. With the flag up FNCheckDue answers true even
    // when the frequency is 0.
    VersionChecking::gLastUpdateCheckDate = -1;
    VersionChecking::gShowAllUpdateResults = true;
    VersionChecking::CheckForUpdate();
    close();
}

void VersionCheckWnd::OKBtn_Action() { close(); }

void VersionCheckWnd::keyPressEvent(QKeyEvent* e)
{
    // OK is both the default and the cancel button.
    if (qs::shell::pressForKey(e, OKBtn, OKBtn)) e->accept();
    else QWidget::keyPressEvent(e);
}

void VersionCheckWnd::closeEvent(QCloseEvent* e)
{
    // Deletion on close comes later, from the event loop; until then the mark lets
    // qs::isWindowClosed tell this window from an open one.
    qs::markWindowClosed(this);
    e->accept();
}
