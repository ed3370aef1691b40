/*
 * Holds back the painting of the given widgets and keeps one edit block open on the log's
 * document. Each frame that has changes closes the block, paints the widgets and opens a new
 * block. The destructor closes the last block and turns updates back on.
 */
#include "rundisplay/paintthrottle.h"

#include <QScrollBar>
#include <QTextEdit>

PaintThrottle::PaintThrottle(const QList<QWidget *> &widgets, QTextEdit *log)
    : log(log)
{
    beginBatch();
    // Only widgets whose updates were on are held, so the destructor never turns on updates that
    // something else turned off.
    for (QWidget *widget : widgets) {
        if (widget && widget->updatesEnabled()) {
            widget->setUpdatesEnabled(false);
            held.append(widget);
        }
    }
}

PaintThrottle::~PaintThrottle()
{
    endBatch();
    for (const QPointer<QWidget> &widget : std::as_const(held)) {
        if (widget)
            widget->setUpdatesEnabled(true); // also schedules a full repaint
    }
}

void PaintThrottle::frame()
{
    if (!changed)
        return;
    changed = false;
    endBatch();
    beginBatch();
    for (const QPointer<QWidget> &widget : std::as_const(held)) {
        if (!widget)
            continue;
        widget->setUpdatesEnabled(true);
        // repaint paints at once, while updates are briefly on. A scheduled update would come
        // after they are off again.
        widget->repaint();
        widget->setUpdatesEnabled(false);
    }
}

void PaintThrottle::beginBatch()
{
    if (!log)
        return;
    batch = QTextCursor(log->document());
    batch.beginEditBlock();
}

void PaintThrottle::endBatch()
{
    if (!log || batch.isNull())
        return;
    QScrollBar *bar = log->verticalScrollBar();
    // Read before the edit block closes, because laying out the new lines raises the maximum. A
    // log that was at its end is moved back to the new end.
    const bool atEnd = bar->value() >= bar->maximum();
    batch.endEditBlock();
    batch = QTextCursor();
    if (atEnd)
        bar->setValue(bar->maximum());
}
