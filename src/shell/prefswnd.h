#pragma once
// The Preferences dialog: beam or field angles for Find Best Match, and
// metric or imperial units. Modeless; OK commits, Cancel drops the choice.
#include <QWidget>
#include <array>
#include "platform/types.h"

class QCheckBox;
class QLabel;
class QPainter;
class QPushButton;
class QRadioButton;
namespace qs {
class Canvas;
}

class PrefsWnd : public QWidget {
    Q_OBJECT
public:
    explicit PrefsWnd(QWidget* parent = nullptr);
    ~PrefsWnd() override;

    // ---- controls ----
    QCheckBox* MetricBtn = nullptr;
    QPushButton* PrefsOKBtn = nullptr;
    QPushButton* PrefsCancelBtn = nullptr;
    std::array<QRadioButton*, 2> FieldBtns{};
    QRadioButton* FieldBtn(Integer index) const; // checked index 0..1
    QWidget* Line4 = nullptr;
    QWidget* Line3 = nullptr;
    QWidget* Line2 = nullptr;
    QWidget* Line1 = nullptr;
    QLabel* Label1 = nullptr;
    qs::Canvas* Canvas1 = nullptr;

    void PrefsOKBtn_Action();
    void PrefsCancelBtn_Action();
    void Canvas1_Paint(QPainter& g);
    void Event_Open();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
};
