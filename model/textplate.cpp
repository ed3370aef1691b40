#include "model/textplate.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>

namespace {

// Slightly translucent: a line under the plate stays faintly visible, the text stays clear.
const int plateAlpha = 232;
const qreal radius = 3;
// The width of the strip at the left of a run's message.
const qreal stripWidth = 2.5;

} // namespace

QColor TextPlate::fillColor(Kind kind)
{
    QColor color = kind == RunMessage ? QColor(255, 246, 196) : QColor(252, 252, 250);
    color.setAlpha(plateAlpha);
    return color;
}

void TextPlate::paint(QPainter *painter, const QRectF &itemRect, Kind kind)
{
    const QRectF plate = itemRect.adjusted(1, 1, -1, -1);
    if (plate.isEmpty())
        return;
    // The border's stroke runs half a unit inside the plate's edge, so all of it lies within.
    const QRectF outline = plate.adjusted(0.5, 0.5, -0.5, -0.5);
    const QColor border = kind == RunMessage ? QColor(205, 150, 30) : QColor(150, 155, 160, 200);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(border, 1));
    painter->setBrush(fillColor(kind));
    painter->drawRoundedRect(outline, radius, radius);
    if (kind == RunMessage) {
        // The strip tells a run's message from a name at a glance.
        QPainterPath rounded;
        rounded.addRoundedRect(outline, radius, radius);
        QPainterPath left;
        left.addRect(QRectF(plate.topLeft(), QSizeF(stripWidth, plate.height())));
        painter->setPen(Qt::NoPen);
        painter->setBrush(border);
        painter->drawPath(rounded.intersected(left));
    }
    painter->restore();
}
