#include "model/designercomponent.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsRectItem>
#include <QGraphicsTextItem>
#include <QFile>
#include <QGuiApplication>
#include <QPixmapCache>

#include "model/componentlabel.h"
#include "model/numbertext.h"
#include "model/runmessage.h"

DesignerComponent::DesignerComponent(const QPixmap &pixmap, QGraphicsScene *scene, int id)
    : DesignerItem(scene, id),
      picture(new QGraphicsPixmapItem(pixmap, this)),
      label(new ComponentLabel(this))
{
    setZValue(10000);
}

DesignerComponent::~DesignerComponent() = default;

QString DesignerComponent::name() const
{
    return label->text();
}

void DesignerComponent::setName(const QString &name)
{
    prepareGeometryChange();
    label->setText(name);
    layOut();
    if (isSelected()) {
        showSelectionMarkers(false);
        showSelectionMarkers(true);
    }
}

void DesignerComponent::layOut()
{
    const QRectF p = picture->boundingRect();
    const QRectF l = label->boundingRect();
    const qreal labelTop = p.y() + p.height() + 2;
    // Whichever of the two is narrower is centred on the wider one.
    if (p.width() < l.width()) {
        picture->setPos((l.width() - p.width()) / 2, 0);
        label->setPos(0, labelTop);
    } else {
        label->setPos((p.width() - l.width()) / 2, labelTop);
        picture->setPos(0, 0);
    }
}

QRectF DesignerComponent::boundingRect() const
{
    const QRectF p = picture->boundingRect();
    QRectF l = label->boundingRect();
    l.moveTop(p.y() + p.height() + 2);
    return p.united(l);
}

void DesignerComponent::paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *)
{
    // The picture, label and message are child items and draw themselves.
}

void DesignerComponent::setMessage(const QString &text)
{
    if (!message)
        message = new RunMessage(this);
    message->setPlainText(text);
    message->setPos(0, -10);
}

int DesignerComponent::iconHeight() const
{
    return qRound(picture->pixmap().deviceIndependentSize().height());
}

void DesignerComponent::setRedLevel(int newLevel)
{
    level = qMax(newLevel, 0);
}

void DesignerComponent::moveBy(qreal dx, qreal dy)
{
    QGraphicsItem::moveBy(dx, dy);
    Q_EMIT moved();
}

void DesignerComponent::showSelectionMarkers(bool on)
{
    if (!on) {
        for (QGraphicsRectItem *marker : std::as_const(markers))
            deleteMarker(marker);
        markers.clear();
        return;
    }
    // Callers switch the markers off before switching them on again.
    const QRectF b = boundingRect();
    markers << createMarker(this, QPointF(b.left(), b.top()))
            << createMarker(this, QPointF(b.right() - 3, b.top()))
            << createMarker(this, QPointF(b.left(), b.bottom() - 3))
            << createMarker(this, QPointF(b.right() - 3, b.bottom() - 3));
}

QPixmap DesignerComponent::sharedPicture(const QString &path)
{
    // Qt looks for "@2x" twins by itself only when it loads icons, not pixmaps. The twin's
    // file name gives it its device pixel ratio of 2.
    QString file = path;
    if (qApp->devicePixelRatio() > 1) {
        const QString twin = QString(path).replace(QLatin1String(".png"), QLatin1String("@2x.png"));
        if (QFile::exists(twin))
            file = twin;
    }
    // Keyed by the file alone: QPixmap's own file cache looks at the file for every load.
    QPixmap picture;
    if (!QPixmapCache::find(file, &picture)) {
        picture.load(file);
        QPixmapCache::insert(file, picture);
    }
    return picture;
}

void DesignerComponent::setPicture(const QPixmap &pixmap)
{
    if (pixmap.size() != picture->pixmap().size())
        prepareGeometryChange();
    picture->setPixmap(pixmap);
}

void DesignerComponent::copyLookTo(DesignerComponent *clone) const
{
    clone->setPos(pos());
    clone->setZValue(zValue());
    clone->setVisible(isVisible());
    clone->setName(name());
}

void DesignerComponent::load(const NetworkContent::Component &element)
{
    setPos(element.pos);
    if (element.hasName)
        setName(element.name);
}

void DesignerComponent::write(ElementWriter &writer) const
{
    writer.startElement(typeName());
    writer.valueElement(QStringLiteral("x"), numberText(pos().x()));
    writer.valueElement(QStringLiteral("y"), numberText(pos().y()));
    writer.valueElement(QStringLiteral("name"), name());
    writeValues(writer);
    writer.endElement();
}
