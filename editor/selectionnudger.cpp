/*
 * Turns arrow keys on the view into moves of the selection and merges a burst of keys into one
 * MoveItems command. The first key of a burst executes a new command and keeps it; later keys
 * extend that command with moveFurther as long as the selection stays the same. A single-shot
 * timer, a mouse press on the viewport, or the context's gesture interruption ends the burst by
 * forgetting the command.
 */
#include "editor/selectionnudger.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QKeyEvent>

#include "editor/editingcontext.h"
#include "editor/moveitems.h"
#include "editor/selection.h"
#include "editor/selectiondragger.h"

SelectionNudger::SelectionNudger(EditingContext *context, QGraphicsView *view, QObject *parent)
    : QObject(parent)
    , context(context)
    , view(view)
{
    // The timer is restarted on every key, so a burst ends BurstPause milliseconds after its last
    // key, not after its first.
    pause.setSingleShot(true);
    pause.setInterval(BurstPause);
    connect(&pause, &QTimer::timeout, this, &SelectionNudger::endBurst);
    // Every command, undo, redo, save and clearing of the network interrupts the gestures.
    connect(context, &EditingContext::gesturesInterrupted, this, &SelectionNudger::endBurst);
    view->installEventFilter(this);
    view->viewport()->installEventFilter(this);
}

bool SelectionNudger::nudge(const QPointF &delta)
{
    const Selection &selection = context->selection();
    if (selection.isEmpty())
        return false;
    // Another selection must not be added to the old command, so the burst ends and a new command
    // is made below.
    if (burst && selection.items() != burstItems)
        endBurst();
    if (burst) {
        burst->moveFurther(delta);
        context->extendSceneRect();
        context->scene()->update();
    } else {
        const ItemSet moving = SelectionDragger::movingItems(selection);
        // The key is still consumed (true) even though nothing moves, so the view does not scroll.
        if (!moving.hasMovableContent())
            return true;
        auto *command = new MoveItems(context, moving, delta);
        // Executing interrupts the gestures, which ends any burst: this one starts after it.
        context->executeCommand(command);
        burst = command;
        burstItems = selection.items();
    }
    pause.start();
    return true;
}

void SelectionNudger::endBurst()
{
    burst = nullptr;
    burstItems.clear();
    pause.stop();
}

bool SelectionNudger::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == view->viewport()) {
        if (event->type() == QEvent::MouseButtonPress)
            endBurst();
        // False lets the press go on to the view, so the click still works as usual.
        return false;
    }
    if (watched != view || event->type() != QEvent::KeyPress)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if (modifiers != Qt::NoModifier && modifiers != Qt::ShiftModifier)
        return false;
    // Shift+Left, for example, gives step 10 and a delta of (-10, 0).
    const qreal step = modifiers == Qt::ShiftModifier ? LargeStep : Step;
    switch (key->key()) {
    case Qt::Key_Left:
        return nudge(QPointF(-step, 0));
    case Qt::Key_Right:
        return nudge(QPointF(step, 0));
    case Qt::Key_Up:
        return nudge(QPointF(0, -step));
    case Qt::Key_Down:
        return nudge(QPointF(0, step));
    default:
        return false;
    }
}
