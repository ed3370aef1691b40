#pragma once

#include <QGraphicsRectItem>
#include <QList>
#include <QRectF>

#include "model/designeritem.h"

// The selection markers of an item (its child rectangles tagged with the marker key), as
// rectangles in the item's coordinates, in the order they were created.
inline QList<QRectF> markerRects(const QGraphicsItem *item)
{
    QList<QRectF> rects;
    for (QGraphicsItem *child : item->childItems()) {
        auto *marker = qgraphicsitem_cast<QGraphicsRectItem *>(child);
        if (marker && marker->data(DesignerItem::MarkerDataKey).toBool())
            rects << marker->mapRectToParent(marker->rect());
    }
    return rects;
}
