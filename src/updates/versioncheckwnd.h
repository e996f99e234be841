#pragma once
// The small modal dialog "Software Updates" (Help > Software Updates...):
// how often the program may look for updates by itself, written the moment
// a radio button is clicked, and Check Now, which looks at once.
#include <QWidget>
#include <array>
#include "platform/types.h"

class QLabel;
class QPushButton;
class QRadioButton;

class VersionCheckWnd : public QWidget {
    Q_OBJECT
public:
    explicit VersionCheckWnd(QWidget* parent = nullptr);

    // ---- controls ----
    std::array<QRadioButton*, 4> UpdatesCheckBtn{};   // Never, Daily, Weekly, Monthly
    QLabel* StaticText1 = nullptr;
    QPushButton* CheckNowBtn = nullptr;
    QPushButton* OKBtn = nullptr;

    void UpdatesCheckBtn_Action(Integer index);
    void CheckNowBtn_Action();
    void OKBtn_Action();
    void Event_Open();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
};
