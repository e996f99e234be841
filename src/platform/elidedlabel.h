#pragma once
// A label for one line of text from outside (a library's other information)
// that may be longer than the label. The text shows on the label's one line,
// cut at the end with "…" when it does not fit; the whole text is then the
// label's tool tip, which is also what a screen reader gives as its
// description. A text that fits shows as a plain label shows it, with no
// tool tip. text() is always the whole text, as set.
#include <QLabel>

namespace qs {

class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    // QLabel's setText is not virtual: this one also brings the tool tip up
    // to date at once. A text set through a plain QLabel pointer still shows
    // cut; its tool tip follows at the next paint or hover.
    void setText(const QString& text);

    // What the label shows: the text on one line (line breaks read as
    // spaces), cut with "…" to the width the label has for it.
    QString shownText() const;
    // Whether the shown text is cut.
    bool isCut() const;

protected:
    void paintEvent(QPaintEvent* e) override;
    void changeEvent(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool event(QEvent* e) override;

private:
    QString oneLine() const;
    QRect textRect() const;
    void followText();
};

} // namespace qs
