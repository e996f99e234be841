#pragma once
// A radio button that goes at the keyboard as radio buttons do on the
// desktop. The auto-exclusive buttons of one parent form a row. Qt lets Tab
// enter such a row at the first button of the focus chain rather than at the
// ticked one, and an arrow key moves the tick only when the focused button is
// the ticked one, so the focus ring and the tick part and the user cannot see
// which choice holds. Here the ticked button is the row's one Tab stop, an
// arrow ticks the button it moves the focus to (Qt chooses that button by
// position, with no wrap at the ends), Space ticks the focused button as in
// Qt, and a tick set from code takes along a focus that was on the row.
#include <QRadioButton>

namespace qs {

class RadioButton : public QRadioButton {
    Q_OBJECT
public:
    explicit RadioButton(const QString& text, QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;

private:
    // The buttons of the row, this one included.
    QList<RadioButton*> row() const;
    // This button becomes the only one of its row that Tab stops at.
    void takeTabStop();
    void ticked();
};

} // namespace qs
