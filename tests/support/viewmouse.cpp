/*
 * Turns scene positions into viewport points through mapFromScene and sends synthesized mouse
 * events straight to the viewport. The set of held buttons and the last point sent are kept
 * between calls. click, doubleClick and drag are sequences of press, move and release.
 */
#include "support/viewmouse.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QGraphicsView>
#include <QMouseEvent>

ViewMouse::ViewMouse(QGraphicsView *view)
    : view(view)
{
}

QPoint ViewMouse::viewportPos(const QPointF &scenePos) const
{
    return view->mapFromScene(scenePos);
}

void ViewMouse::send(int type, const QPointF &scenePos, Qt::MouseButton button,
                     Qt::KeyboardModifiers modifiers)
{
    const QPoint local = viewportPos(scenePos);
    QWidget *viewport = view->viewport();
    // The event carries held, which press has already widened and release already narrowed, so a
    // left release reports no buttons held.
    QMouseEvent event(QEvent::Type(type), QPointF(local), QPointF(viewport->mapToGlobal(local)), button, held,
                      modifiers);
    QApplication::sendEvent(viewport, &event);
    last = local;
}

void ViewMouse::press(const QPointF &scenePos, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    held |= button;
    send(QEvent::MouseButtonPress, scenePos, button, modifiers);
}

void ViewMouse::move(const QPointF &scenePos, Qt::KeyboardModifiers modifiers)
{
    send(QEvent::MouseMove, scenePos, Qt::NoButton, modifiers);
}

void ViewMouse::release(const QPointF &scenePos, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    // A release away from the last point sent moves there first, so hover and drag handlers see
    // the pointer arrive.
    if (viewportPos(scenePos) != last)
        move(scenePos, modifiers);
    held &= ~button;
    send(QEvent::MouseButtonRelease, scenePos, button, modifiers);
}

void ViewMouse::click(const QPointF &scenePos, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    press(scenePos, button, modifiers);
    release(scenePos, button, modifiers);
}

void ViewMouse::doubleClick(const QPointF &scenePos)
{
    click(scenePos);
    // The double-click event counts as a press, so the left button is marked held until the final
    // release.
    held |= Qt::LeftButton;
    send(QEvent::MouseButtonDblClick, scenePos, Qt::LeftButton, Qt::NoModifier);
    release(scenePos);
}

void ViewMouse::drag(const QPointF &from, const QPointF &to, int steps, Qt::KeyboardModifiers modifiers)
{
    press(from, Qt::LeftButton, modifiers);
    for (int i = 1; i <= steps; ++i)
        move(from + (to - from) * i / steps, modifiers);
    release(to, Qt::LeftButton, modifiers);
}

void ViewMouse::contextMenu(const QPointF &scenePos)
{
    const QPoint local = viewportPos(scenePos);
    QWidget *viewport = view->viewport();
    QContextMenuEvent event(QContextMenuEvent::Mouse, local, viewport->mapToGlobal(local));
    QApplication::sendEvent(viewport, &event);
}
