#pragma once

#include <QPoint>
#include <QPointF>
#include <Qt>

class QGraphicsView;

// Drives a graphics view the way a hand on the mouse does: press, move and release events go
// to the view's viewport at scene positions, and the view turns them into scene events. A
// release where the pointer did not move to first is preceded by a move there, as a real
// pointer would be; moves carry the buttons still held.
class ViewMouse
{
public:
    explicit ViewMouse(QGraphicsView *view);

    void press(const QPointF &scenePos, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void move(const QPointF &scenePos, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void release(const QPointF &scenePos, Qt::MouseButton button = Qt::LeftButton,
                 Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void click(const QPointF &scenePos, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Press, release, double-click, release: what the window system sends for a double-click.
    void doubleClick(const QPointF &scenePos);
    // Press at from, steps moves evenly to to, release there.
    void drag(const QPointF &from, const QPointF &to, int steps = 4,
              Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Opens the context menu at a scene position; the menu blocks until something closes it.
    void contextMenu(const QPointF &scenePos);

    QPoint viewportPos(const QPointF &scenePos) const;

private:
    void send(int type, const QPointF &scenePos, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);

    QGraphicsView *view;
    Qt::MouseButtons held = Qt::NoButton;
    QPoint last{-1, -1};
};
