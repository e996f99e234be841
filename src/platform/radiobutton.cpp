#include "platform/radiobutton.h"
#include <QKeyEvent>
#include <QPointer>

namespace qs {

RadioButton::RadioButton(const QString& text, QWidget* parent) : QRadioButton(text, parent)
{
    connect(this, &QAbstractButton::toggled, this, [this](bool on) {
        if (on) ticked();
    });
    // A button added beside a ticked one is no Tab stop of its own.
    for (RadioButton* b : row()) {
        if (b != this && b->isChecked()) {
            b->takeTabStop();
            break;
        }
    }
}

QList<RadioButton*> RadioButton::row() const
{
    if (QWidget* p = parentWidget()) return p->findChildren<RadioButton*>(Qt::FindDirectChildrenOnly);
    return {const_cast<RadioButton*>(this)};
}

void RadioButton::takeTabStop()
{
    for (RadioButton* b : row()) {
        const Qt::FocusPolicy p = b->focusPolicy();
        b->setFocusPolicy(b == this ? Qt::FocusPolicy(p | Qt::TabFocus) : Qt::FocusPolicy(p & ~Qt::TabFocus));
    }
}

void RadioButton::ticked()
{
    takeTabStop();
    // The focus ring stays with the tick, also when code moves the tick.
    auto* focus = qobject_cast<RadioButton*>(window()->focusWidget());
    if (focus && focus != this && row().contains(focus)) setFocus(Qt::OtherFocusReason);
}

void RadioButton::focusInEvent(QFocusEvent* e)
{
    // Qt makes the focused button the row's Tab stop; a ticked one keeps it.
    QRadioButton::focusInEvent(e);
    for (RadioButton* b : row()) {
        if (b->isChecked()) {
            b->takeTabStop();
            break;
        }
    }
}

void RadioButton::keyPressEvent(QKeyEvent* e)
{
    const int k = e->key();
    const bool arrow = k == Qt::Key_Up || k == Qt::Key_Down || k == Qt::Key_Left || k == Qt::Key_Right;
    QPointer<QWidget> w = window();
    QRadioButton::keyPressEvent(e);
    if (!arrow || !w) return;
    // Qt has moved the focus, and ticked the new button only when the
    // focus came from the ticked one.
    auto* to = qobject_cast<RadioButton*>(w->focusWidget());
    if (to && to != this && !to->isChecked() && to->row().contains(this)) to->click();
}

} // namespace qs
