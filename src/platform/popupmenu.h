#pragma once
// A popup menu of texts with the behaviour the program's list code relies on:
// removing all rows and appending rows select nothing and run no handler;
// setting the selected row runs the change handler before it returns;
// choosing a row with the mouse or keyboard runs it too.
#include <QComboBox>
#include <functional>

namespace qs {

class PopupMenu : public QComboBox {
    Q_OBJECT
public:
    explicit PopupMenu(QWidget* parent = nullptr);

    void removeAllRows();
    void addRow(const QString& text);
    int listCount() const { return count(); }
    // -1 when no row is selected.
    int listIndex() const { return currentIndex(); }
    // Selects row i (-1 for none) and runs onChange when the row changes.
    void setListIndex(int i);
    // Text of the selected row, empty when none is selected.
    QString text() const { return currentIndex() < 0 ? QString() : currentText(); }
    QString rowText(int i) const { return itemText(i); }

    std::function<void()> onChange;

private:
    bool quiet_ = false;
};

} // namespace qs
