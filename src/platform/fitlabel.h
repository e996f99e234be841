#pragma once
// A one-line label that shows its whole text: a text wider than the label
// is drawn in a smaller size of the label's font, the largest that fits
// (not below 6 points, or 8 pixels for a pixel-sized font). A text that fits
// is drawn as a plain label draws it, in the label's own font, which font()
// always gives.
#include <QLabel>

namespace qs {

class FitLabel : public QLabel {
    Q_OBJECT
public:
    explicit FitLabel(QWidget* parent = nullptr);

    // The font the text is drawn in.
    QFont shownFont() const;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QRect textRect() const;
};

} // namespace qs
