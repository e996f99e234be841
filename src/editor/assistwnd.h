#pragma once
// The calculation assistant: measurements in, candlepower and angles out,
// written into the editor block whose "Assist Me..." button opened it. A new
// one is made for every opening, so its fields always start empty.
#include <QWidget>
#include "editor/assisting.h"

class QLabel;
class QLineEdit;
class QPainter;
class QPushButton;
namespace qs {
class Canvas;
}

class AssistWnd : public QWidget {
    Q_OBJECT
public:
    explicit AssistWnd(QWidget* parent = nullptr);
    ~AssistWnd() override;

    // ---- controls ----
    QLineEdit* AsstFootsEF = nullptr;
    QLineEdit* AsstFCThrowEF = nullptr;
    QLineEdit* AsstFieldWideEF = nullptr;
    QLineEdit* AsstFieldThrowEF = nullptr;
    QLineEdit* AsstBeamWideEF = nullptr;
    QLineEdit* AsstBeamThrowEF = nullptr;
    QPushButton* AsstCancelBtn = nullptr;
    QPushButton* AsstOKBtn = nullptr;
    QWidget* Line2 = nullptr;
    QWidget* Line1 = nullptr;
    QWidget* Line3 = nullptr;
    QWidget* Line4 = nullptr;
    QLabel* BeamThrowTxt = nullptr;
    QLabel* BeamWideTxt = nullptr;
    QLabel* FieldThrowTxt = nullptr;
    QLabel* FieldWideTxt = nullptr;
    QLabel* Label10 = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* FootcandlesThrowTxt = nullptr;
    QLabel* fcTxt = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label1 = nullptr;
    qs::Canvas* Canvas1 = nullptr;

    void AsstCancelBtn_Action();
    void AsstOKBtn_Action();
    void Canvas1_Paint(QPainter& g);
    void Event_Open();

    // The six entries as typed.
    QS3::AssistEntries entries() const;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
};

namespace QS3 {
// The unit captions of the open assistant, in feet or in metres.
void SetAssistTxt();
// Computes from the open assistant's entries, closes it and writes the
// figures into the editor (made anew and loaded when it is gone), which is
// then shown modeless. Nothing happens without an open assistant.
void DoAssisting();
} // namespace QS3
