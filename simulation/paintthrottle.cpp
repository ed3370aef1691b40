/*
 * Disables updates on the widgets while the throttle lives and repaints them at once in frame(),
 * only after noteChange().
 */
#include "simulation/paintthrottle.h"

PaintThrottle::PaintThrottle(const QList<QWidget *> &widgets)
{
    for (QWidget *widget : widgets) {
        // Widgets already disabled are skipped, so the destructor never enables one it did not
        // disable.
        if (widget && widget->updatesEnabled()) {
            widget->setUpdatesEnabled(false);
            held.append(widget);
        }
    }
}

PaintThrottle::~PaintThrottle()
{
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
    for (const QPointer<QWidget> &widget : std::as_const(held)) {
        if (!widget)
            continue;
        widget->setUpdatesEnabled(true);
        widget->repaint();
        widget->setUpdatesEnabled(false);
    }
}
