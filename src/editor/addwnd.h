#pragma once
// The instrument type editor: one type's name, other information, class,
// narrow-focus and wide-focus figures, opened to add a type or to change the
// type shown in the main window. It is modeless: the main window stays
// usable while it is open.
#include <QWidget>
#include <array>
#include "editor/typestore.h"
#include "platform/types.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPainter;
class QPushButton;
class QRadioButton;
namespace qs {
class Canvas;
}

class AddWnd : public QWidget {
    Q_OBJECT
public:
    explicit AddWnd(QWidget* parent = nullptr);
    ~AddWnd() override;

    // ---- controls ----
    QLineEdit* InstrumentNameEF = nullptr;
    QLineEdit* OtherInfoEF = nullptr;
    QLineEdit* CandleEF = nullptr;
    QLineEdit* AddFieldDegsEF = nullptr;
    QLineEdit* AddBeamDegsEF = nullptr;
    QPushButton* NarrowAsstBtn = nullptr;
    QLineEdit* CandleWideEF = nullptr;
    QLineEdit* AddWFieldDegsEF = nullptr;
    QLineEdit* AddWBeamDegsEF = nullptr;
    QPushButton* WideAsstBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* OKBtn = nullptr;
    QCheckBox* ZoomBtn = nullptr;
    std::array<QRadioButton*, 5> TypeBtns{};
    QRadioButton* TypeBtn(Integer index) const; // checked index 0..4
    QLabel* WideCBCPTxt = nullptr;
    QLabel* Wide1 = nullptr;
    QLabel* Wide4 = nullptr;
    QLabel* Wide3 = nullptr;
    QLabel* Wide2 = nullptr;
    QLabel* Wide5 = nullptr;
    QLabel* NarrowCBCPTxt = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label12 = nullptr;
    QLabel* Label10 = nullptr;
    QLabel* Label21 = nullptr;
    QLabel* Label11 = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* Label1 = nullptr;
    qs::Canvas* Canvas1 = nullptr;

    // The ten controls of the wide-focus block, in the order they switch.
    std::array<QWidget*, 10> wideBlock() const;
    void setWideBlockEnabled(bool on);

    // ---- handlers ----
    void NarrowAsstBtn_Action();
    void WideAsstBtn_Action();
    void CancelBtn_Action();
    void OKBtn_Action();
    void ZoomBtn_Action();
    void TypeBtn_Action(Integer index);
    void Canvas1_Paint(QPainter& g);
    void Event_Open();

    // Loads the type at gCurrentInst (0..kMaxTypes; any other value changes
    // nothing). An edit's OK stores into the type loaded last.
    void Init();
    // The editor: the open one, else a new one, loaded with the current type
    // and kept in gAddWnd.
    static AddWnd* editor();
    // Selects the button of class c and clears the others (all five for a
    // class outside 0..4).
    void selectClass(Integer c);
    // The entries as OK reads them.
    QS3::TypeEntries entries() const;
    // The type Init loaded last: the type an edit stores into.
    QString editedName() const { return edited_.name; }

    // Shown without blocking the other windows, or blocking them (the
    // assistant's Cancel); never in a loop of its own.
    void showModeless();
    void showModal();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void showWith(Qt::WindowModality modality);
    void openAssistant(Integer which);
    void rebuildMainList(const QString& name);
    QS3::EditedType edited_;
};
