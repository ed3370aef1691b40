#pragma once

#include <QDomDocument>
#include <QDomElement>
#include <QGraphicsItem>
#include <QObject>
#include <QRectF>

#include "model/numbertext.h"

class ElementWriter;
class QGraphicsRectItem;

// Base of every element of a network drawing. Items keep their own selected flag and markers;
// the editor decides from mouse events what is selected and moved, so no item flags are set.
class DesignerItem : public QObject, public QGraphicsItem
{
    Q_OBJECT
    Q_INTERFACES(QGraphicsItem)

public:
    enum { Type = UserType + 1 };
    // Graphics-item data key that tags selection markers; hit tests skip tagged items.
    enum { MarkerDataKey = 2321 };

    DesignerItem(QGraphicsScene *scene, int id);
    ~DesignerItem() override;

    int id() const { return itemId; }
    int type() const override { return Type; }

    virtual void setSelected(bool on, const QRectF &area = QRectF());
    virtual bool isSelected() const { return selectedFlag; }
    virtual DesignerItem *clone() = 0;
    virtual bool isComponent() const { return false; }
    virtual void moveBy(qreal dx, qreal dy);
    virtual QString typeName() const = 0;
    // Writes the item's element of a network document; nothing for an item that has none.
    virtual void write(ElementWriter &writer) const = 0;
    // The item's element, appended to parent; null when it writes none.
    QDomElement save(QDomDocument &doc, QDomElement &parent) const;
    virtual void showSelectionMarkers(bool on);

    // A network item has a type above UserType; a component one of at least UserType + 100.
    static bool isNetworkItem(const QGraphicsItem *item) { return item && item->type() > UserType; }
    static bool isComponentItem(const QGraphicsItem *item) { return item && item->type() >= UserType + 100; }

    // A selection marker whose 3 x 3 area has its top-left corner at `at`, in the parent's
    // coordinates; it is drawn larger, centred on that area.
    static QGraphicsRectItem *createMarker(QGraphicsItem *parent, const QPointF &at);
    // Deletes a marker (null is ignored). It leaves the scene first: an item deleted while in
    // the scene makes the scene's index sweep all its items at the next addition, and markers
    // come and go by the thousand when a large selection changes.
    static void deleteMarker(QGraphicsRectItem *marker);

Q_SIGNALS:
    void moved();

protected:
    bool selectedFlag = false;

private:
    int itemId;
};
