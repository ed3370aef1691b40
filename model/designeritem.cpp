#include "model/designeritem.h"

#include <QGraphicsRectItem>
#include <QGraphicsScene>

#include "model/domelementwriter.h"
#include "model/selectionmarker.h"

DesignerItem::DesignerItem(QGraphicsScene *scene, int id)
    : QObject(nullptr), QGraphicsItem(nullptr), itemId(id)
{
    // The scene indexes a new item only later, so adding a not yet complete item is safe.
    if (scene)
        scene->addItem(this);
}

DesignerItem::~DesignerItem()
{
    // The markers are child items and go with the item.
    selectedFlag = false;
}

void DesignerItem::setSelected(bool on, const QRectF &)
{
    if (on == selectedFlag)
        return;
    selectedFlag = on;
    showSelectionMarkers(on);
}

void DesignerItem::moveBy(qreal dx, qreal dy)
{
    QGraphicsItem::moveBy(dx, dy);
}

void DesignerItem::showSelectionMarkers(bool)
{
}

QGraphicsRectItem *DesignerItem::createMarker(QGraphicsItem *parent, const QPointF &at)
{
    auto *marker = new SelectionMarker(QRectF(at, QSizeF(3, 3)), parent);
    marker->setData(MarkerDataKey, true);
    return marker;
}

QDomElement DesignerItem::save(QDomDocument &doc, QDomElement &parent) const
{
    DomElementWriter writer(doc, parent);
    write(writer);
    return writer.firstElement();
}

void DesignerItem::deleteMarker(QGraphicsRectItem *marker)
{
    if (!marker)
        return;
    if (QGraphicsScene *scene = marker->scene())
        scene->removeItem(marker);
    delete marker;
}
