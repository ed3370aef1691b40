#pragma once

#include <QList>
#include <QPixmap>

#include "model/designeritem.h"
#include "model/elementwriter.h"
#include "model/networkcontent.h"

class ComponentLabel;
class QGraphicsPixmapItem;
class QGraphicsTextItem;

// A network component: a picture with its name label centred under it, a message a simulation
// shows above it (until the run's results are cleared), and the red level with which a
// simulation shows its load. The label may also show the component's values in small type
// (View > Show Parameters, see ParameterNotes).
class DesignerComponent : public DesignerItem
{
    Q_OBJECT

public:
    enum { Type = UserType + 100 };

    DesignerComponent(const QPixmap &picture, QGraphicsScene *scene, int id);
    ~DesignerComponent() override;

    int type() const override { return Type; }

    // Takes position and name from a document's element (the name only when it gives one);
    // the subclasses then take their values. Positions are set directly: no connection exists yet.
    virtual void load(const NetworkContent::Component &element);
    bool isComponent() const override { return true; }
    void moveBy(qreal dx, qreal dy) override;
    // The element named after the type with x, y and name, then the subclass's values.
    void write(ElementWriter &writer) const override;
    void showSelectionMarkers(bool on) override;

    virtual void setRedLevel(int level);
    virtual int redLevel() const { return level; }

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    QString name() const;
    // Sets the name where the item stands: the wider of picture and name starts at the item's
    // position (see layOut), so a name wider than the picture moves the picture within it.
    void setName(const QString &name);
    // The user's renaming, which never moves the picture in the scene: the label grows or
    // shrinks on both sides of it. The item's position moves by what the picture moved within
    // it, and moved() is emitted so that connections follow.
    void rename(const QString &name);
    // Places the item exactly there and emits moved(), as moveBy does.
    void moveTo(const QPointF &position);
    // The width of the picture and the name laid out together, the note left out: connections
    // meet the component at the middle of it.
    qreal layoutWidth() const;
    // Shows the component's values under its name when its scene shows parameters, and
    // nothing otherwise; the subclasses call it whenever a value changes.
    void refreshNote();
    void setMessage(const QString &text);
    int iconHeight() const;

    QGraphicsPixmapItem *pictureItem() const { return picture; }
    ComponentLabel *labelItem() const { return label; }
    // Null until the first setMessage.
    QGraphicsTextItem *messageItem() const { return message; }

    // The resource path of one of the component pictures, by file name.
    static QString picturePath(const QString &fileName)
    {
        return QStringLiteral(":/Netsmith/images/images/") + fileName;
    }
    // The picture at a resource path, loaded once and then shared by every component showing
    // it; on a HiDPI screen its sharper "@2x" twin where there is one, which keeps the
    // picture's size in device-independent pixels.
    static QPixmap sharedPicture(const QString &path);

    // A component item seen through its QGraphicsItem base; null for any other item.
    static DesignerComponent *fromItem(QGraphicsItem *item)
    {
        return isComponentItem(item) ? static_cast<DesignerComponent *>(item) : nullptr;
    }

Q_SIGNALS:
    // The signal connections follow; only moveBy emits it, never a direct setPos.
    void moved();

protected:
    // Writes the children that follow x, y and name in the component's element.
    virtual void writeValues(ElementWriter &writer) const = 0;
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;
    // Replaces the picture, announcing the geometry change when its size differs.
    void setPicture(const QPixmap &pixmap);
    // Gives a drag-preview clone this component's position, z-value, visibility and name.
    void copyLookTo(DesignerComponent *clone) const;

private:
    // The wider of picture and name starts at x = 0, the narrower one is centred on it.
    void layOut();
    QPointF picturePosition() const;
    QPointF labelPosition() const;
    void refreshMarkers();

    QGraphicsPixmapItem *picture;
    ComponentLabel *label;
    QGraphicsTextItem *message = nullptr;
    QList<QGraphicsRectItem *> markers;
    int level = 0;
};
