#pragma once
// The Groups dialog: six name fields set out as a staircase over the six tick
// columns of a grid with one row per instrument type. The dialog works on a
// copy (the working rows, then the grid's cell tags and the name fields);
// OK, its only way out, writes ticks and names back.
#include <QWidget>
#include <array>
#include "platform/types.h"

class QLabel;
class QLineEdit;
class QPainter;
class QPushButton;
class TVListBox;

class GroupsWnd : public QWidget {
    Q_OBJECT
public:
    explicit GroupsWnd(QWidget* parent = nullptr);
    ~GroupsWnd() override;

    // ---- controls ----
    std::array<QLineEdit*, 6> GroupNameEF{};
    QLabel* StaticText2 = nullptr;
    QPushButton* GroupsOKBtn = nullptr;
    TVListBox* GroupListbox = nullptr;

    // ---- handlers ----
    void GroupsOKBtn_Action();
    bool GroupListbox_MousePressed(Integer row, Integer column);
    bool GroupListbox_ValidateCellData(Integer row, Integer column);
    bool GroupListbox_KeyPressed(const QString& key);
    void GroupListbox_KeyWithoutSelection(const QString& key);
    QString GroupListbox_CellAccessibleName(Integer row, Integer column) const;
    bool GroupListbox_CellBackgroundPaint(QPainter& g, const QSize& size, Integer row, Integer column);
    void Event_Open();
    void Event_Paint(QPainter& g);

    // ---- methods ----
    // Writes every grid row's ticks into the group mask of the row's type.
    void CopyFromGroups();
    // Fills the grid from the working rows and the fields from the names.
    void Init();
    // Toggles the tick of a tick cell (columns 2..7 of an existing row);
    // false for any other cell, which stays as it was.
    bool ToggleTick(Integer row, Integer column);

protected:
    void paintEvent(class QPaintEvent* e) override;
    void closeEvent(class QCloseEvent* e) override;
    void keyPressEvent(class QKeyEvent* e) override;
    void resizeEvent(class QResizeEvent* e) override;

private:
    void setTick(Integer row, Integer column, bool ticked);

    bool closingByOK_ = false;
    int okRightGap_ = 0, okBottomGap_ = 0, gridBottomGap_ = 0;
};

namespace QS3 {
// Copies the six name fields of the open groups window into the group names
// (nothing when no groups window is open).
void GetGroupLabels();
// Fills a grid cell's background with the row shading: yellow for the
// selected row, else cream for even rows and white for odd ones.
void DoTVListShading(QWidget* w, TVListBox* list, QPainter* g, const QSize& size, Integer row, Integer column);
} // namespace QS3
