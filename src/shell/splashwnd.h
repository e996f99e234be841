#pragma once
// The splash window at start-up and, with its mode switched, the About box:
// the logo, the name, the version text and the maker's lines.
#include <QWidget>
#include "platform/canvas.h"

class QLabel;
class QPainter;

class SplashWnd : public QWidget {
    Q_OBJECT
public:
    explicit SplashWnd(QWidget* parent = nullptr);
    ~SplashWnd() override;

    // True: the start-up splash; False: the About box.
    bool Splash = false;
    // The clock reading (seconds) of the first wait check.
    double TimeOpened = 0;
    // A mouse or key press has ended the wait.
    bool TheyClicked = false;

    // ---- controls ----
    qs::Canvas* Canvas1 = nullptr;
    QLabel* StaticText1 = nullptr;
    QLabel* Lbl_Version = nullptr;
    QLabel* Lbl_Tolm = nullptr;
    QLabel* Lbl_Tolm1 = nullptr;
    QLabel* WebLbl = nullptr;

    void Canvas1_Paint(QPainter& g);
    bool Event_MouseDown(int x, int y);
    bool Event_KeyDown(const QString& key);
    void Event_Open();
    // The start-up wait, then the start-up library and the first display.
    // Does nothing in About mode.
    void Init();
    // Closes the window in either mode (the start-up's first display closes
    // the splash; the user cannot).
    void closeWindow();

    // Whether the first wait check has run (the clock may read 0 then).
    bool waitStarted() const { return waitStarted_; }

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    friend bool FNSplashWaitCheck(SplashWnd* w);
    bool waitStarted_ = false;
    bool closingByProgram_ = false;
};

namespace QS3 {
// The wait check: True once 4 seconds have passed since its first call for w.
bool FNSplashWait(SplashWnd* w);
} // namespace QS3
