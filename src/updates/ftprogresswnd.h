#pragma once
// The small frameless window that shows a transfer with the update server:
// during the update check a busy bar and "Checking for updates..." without
// a Cancel button; during a download which file of how many, a bar, the
// bytes received against the total and the time remaining, with Cancel.
// Creating the window shows it. The user cannot close or move it; the
// program closes it when the transfer ends.
#include <QDateTime>
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

class FTProgressWnd : public QWidget {
    Q_OBJECT
public:
    explicit FTProgressWnd(QWidget* parent = nullptr);

    QDateTime MyDate;      // when the window opened
    double StartTime = 0;  // the same moment in seconds: the start of the time estimate

    // ---- controls ----
    QProgressBar* MyProgressBar = nullptr;
    QLabel* ProgressTxt = nullptr;
    QPushButton* CancelBtn = nullptr;
    QLabel* ByteStatusTxt = nullptr;
    QLabel* TimeStatusTxt = nullptr;

    void Event_Open();
    // Asks for the end of the download (730) while a download socket exists;
    // the window itself stays until that command closes it.
    void CancelBtn_Action();

    // Shows received out of total on the bar; a total of 0 makes it a busy
    // bar. Totals beyond the bar's range are scaled down with received.
    void setProgress(qint64 received, qint64 total);

    // The clock the window's times are read from, in seconds with fraction.
    static double secondsOf(const QDateTime& d);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
};
