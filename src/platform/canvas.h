#pragma once
// A canvas control: the owner draws it in its Paint handler and receives its
// mouse events. Qt sends no Leave while a button is held, so a drag that
// leaves the canvas is reported as an exit here.
#include <QWidget>
#include <functional>

class QPainter;

namespace qs {

class Canvas : public QWidget {
    Q_OBJECT
public:
    explicit Canvas(QWidget* parent = nullptr);

    std::function<void(QPainter&)> onPaint;
    std::function<void()> onMouseEnter;
    std::function<bool(int x, int y)> onMouseDown;  // True: the drag is ours
    std::function<void(int x, int y)> onMouseDrag;
    std::function<void(int x, int y)> onMouseUp;
    std::function<void()> onMouseExit;

    // Repaint with the background erased (the framework's Refresh).
    void refresh() { update(); }

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    bool dragging_ = false;
    bool inside_ = false;
};

} // namespace qs
