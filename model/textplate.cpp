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

QRectF TextPlate::rect(const QRectF &itemRect)
{
    return itemRect.adjusted(1, 1, -1, -1);
}

QColor TextPlate::fillColor(Kind kind)
{
    QColor color = kind == RunMessage ? QColor(255, 246, 196) : QColor(252, 252, 250);
    color.setAlpha(plateAlpha);
    return color;
}

void TextPlate::paint(QPainter *painter, const QRectF &itemRect, Kind kind)
{
    const QRectF plate = rect(itemRect);
    if (plate.isEmpty())
        return;
    const QColor border = kind == RunMessage ? QColor(205, 150, 30) : QColor(150, 155, 160, 200);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // The border's half width inside the plate keeps the whole stroke within the item.
    QPen pen(border, 1);
    painter->setPen(pen);
    painter->setBrush(fillColor(kind));
    painter->drawRoundedRect(plate.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    if (kind == RunMessage) {
        // The strip says "left by the last run" at a glance, next to the names' grey plates.
        QPainterPath strip;
        strip.addRoundedRect(plate.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
        QPainterPath left;
        left.addRect(QRectF(plate.topLeft(), QSizeF(stripWidth, plate.height())));
        painter->setPen(Qt::NoPen);
        painter->setBrush(border);
        painter->drawPath(strip.intersected(left));
    }
    painter->restore();
}
