#pragma once
// The window "Software Updates" that lists the updates the last check
// found, one row per entry of gUpdatesAvail with a check box, its title and
// its description. Its buttons only post commands: Download Now hands the
// ticks to the download (723) or asks for the window's end (721), Cancel
// asks for the end; the command queue closes the window at its next tick.
// The close box closes it at once.
#include <QWidget>
#include <vector>
#include "platform/types.h"
#include "updates/updaterecords.h"

class QLabel;
class QPushButton;
class QTableWidget;

class UpdatesAvailWnd : public QWidget {
    Q_OBJECT
public:
    explicit UpdatesAvailWnd(QWidget* parent = nullptr);

    // ---- controls ----
    QLabel* StaticText1 = nullptr;
    QTableWidget* UpdatesListBox = nullptr;
    QPushButton* InstallBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QLabel* StaticText2 = nullptr;
    QLabel* SorryTxt = nullptr;

    // Fills the list from gUpdatesAvail, every row unticked.
    void Init();
    // Download Now: the user's ticks become the download's choice.
    void InstallBtn_Action();
    void CancelBtn_Action();
    void Event_Open();

    // The check box of row r (counted from 0); a row that does not exist is
    // never ticked.
    bool isTicked(Integer r) const;
    void setTicked(Integer r, bool ticked);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    // The entries the rows show, as Init found them: a list read while the
    // window is up replaces gUpdatesAvail, not what the user ticks here.
    std::vector<UpdateObj> entries_;
    // The window has asked for its end (Download Now's 723 or 721, or
    // Cancel's 721 is queued): Download Now starts nothing more.
    bool endAsked_ = false;
};

namespace VersionChecking {
// Makes the updates window for the command that shows the check's result.
void installUpdatesWindow();
} // namespace VersionChecking
