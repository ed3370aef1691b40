/*
 * Draws a fixed square of 7 units centred on the marker's rectangle, whatever that rectangle's
 * size. boundingRect covers the square and its rim, so that the scene repaints all of it.
 */
#include "model/selectionmarker.h"

#include <QPainter>
#include <QPen>

namespace {

const qreal side = 7;

} // namespace

SelectionMarker::SelectionMarker(const QRectF &area, QGraphicsItem *parent)
    : QGraphicsRectItem(area, parent)
{
}

QColor SelectionMarker::color()
{
    return QColor(0, 90, 215);
}

QRectF SelectionMarker::drawnRect() const
{
    QRectF square(QPointF(), QSizeF(side, side));
    square.moveCenter(rect().center());
    return square;
}

QRectF SelectionMarker::boundingRect() const
{
    // Half a unit for the rim's stroke outside the square.
    return drawnRect().adjusted(-0.5, -0.5, 0.5, 0.5);
}

void SelectionMarker::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    // save and restore keep the pen and brush set here from reaching items painted after the
    // marker.
    painter->save();
    painter->setPen(QPen(Qt::white, 1));
    painter->setBrush(color());
    painter->drawRect(drawnRect());
    painter->restore();
}
