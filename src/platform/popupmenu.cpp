#include "platform/popupmenu.h"
#include <QSignalBlocker>

namespace qs {

PopupMenu::PopupMenu(QWidget* parent) : QComboBox(parent)
{
    setEditable(false);
    connect(this, &QComboBox::currentIndexChanged, this, [this](int) {
        if (!quiet_ && onChange) onChange();
    });
}

void PopupMenu::removeAllRows()
{
    QSignalBlocker b(this);
    clear();
    setCurrentIndex(-1);
}

void PopupMenu::addRow(const QString& text)
{
    QSignalBlocker b(this);
    const int before = currentIndex();
    addItem(text);
    // QComboBox selects the first row added to an empty box; the list code
    // expects no selection until it chooses one.
    if (before < 0) setCurrentIndex(-1);
}

void PopupMenu::setListIndex(int i)
{
    if (i < -1 || i >= count()) i = -1;
    setCurrentIndex(i); // emits currentIndexChanged synchronously when it changes
}

} // namespace qs
