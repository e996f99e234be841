#pragma once
// The small frameless window that shows a transfer with the update server:
// during the update check a busy bar and "Checking for updates..." without
// a Cancel button; during a download which file of how many, a bar, the
// bytes received against the total and the time remaining, with Cancel.
// Creating the window shows it. The user cannot close or move it; the
// program closes it when the transfer ends.
//
// It belongs to the main window (the window manager keeps it over that
// window) rather than staying on top of everything: a modal window, and any
// window opened after it, lies over it, so that its Cancel is never stuck
// under a box that blocks it.
#include <QDateTime>
#include <QWidget>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class VersionCheckingClass;

class FTProgressWnd : public QWidget {
    Q_OBJECT
public:
    // With no parent given, the window belongs to the main window.
    explicit FTProgressWnd(QWidget* parent = nullptr);

    QDateTime MyDate;      // when the window opened
    double StartTime = 0;  // the same moment in seconds: the start of the time estimate
    // The download whose window this is (none for the update check's).
    std::weak_ptr<VersionCheckingClass> MySocket;

    // ---- controls ----
    QProgressBar* MyProgressBar = nullptr;
    QLabel* ProgressTxt = nullptr;
    QPushButton* CancelBtn = nullptr;
    QLabel* ByteStatusTxt = nullptr;
    QLabel* TimeStatusTxt = nullptr;

    void Event_Open();
    // Asks for the end of this window's own download (730); a window with no
    // download asks for nothing. The window stays until that command closes it.
    void CancelBtn_Action();

    // Sets MyDate and StartTime to now.
    void startClock();
    // Shows the window if it is not showing yet, in front but under a modal
    // window that is up; a window already showing stays where it is.
    void showOnce();

    // Shows received out of total on the bar; a total of 0 makes it a busy
    // bar. Totals beyond the bar's range are scaled down with received.
    void setProgress(qint64 received, qint64 total);

    // The clock the window's times are read from, in seconds with fraction.
    static double secondsOf(const QDateTime& d);

protected:
    // Moves the window, just placed, off the progress windows of other
    // downloads that are showing, so that each one's Cancel can be reached.
    void keepClearOfOthers();

    void keyPressEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
};
