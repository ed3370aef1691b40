#include "model/designercomponent.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsRectItem>
#include <QGraphicsTextItem>
#include <QFile>
#include <QGuiApplication>
#include <QPixmapCache>

#include "model/componentlabel.h"
#include "model/numbertext.h"
#include "model/parameternotes.h"
#include "model/parametertext.h"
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
    refreshMarkers();
}

void DesignerComponent::rename(const QString &name)
{
    // The picture's place in the item moves when the wider of picture and name changes.
    const qreal pictureLeft = picturePosition().x();
    setName(name);
    const qreal shift = picture->x() - pictureLeft;
    if (shift != 0)
        moveTo(QPointF(x() - shift, y()));
}

void DesignerComponent::moveTo(const QPointF &position)
{
    setPos(position);
    Q_EMIT moved();
}

void DesignerComponent::refreshMarkers()
{
    if (!isSelected())
        return;
    if (markers.size() != 4) {
        showSelectionMarkers(false);
        showSelectionMarkers(true);
        return;
    }
    // The same four markers, moved to the corners: cheaper than new ones in the scene.
    const QRectF b = boundingRect();
    const QPointF corners[] = {b.topLeft(), QPointF(b.right() - 3, b.top()), QPointF(b.left(), b.bottom() - 3),
                               QPointF(b.right() - 3, b.bottom() - 3)};
    for (int i = 0; i < 4; ++i)
        markers.at(i)->setRect(QRectF(corners[i], QSizeF(3, 3)));
}

qreal DesignerComponent::layoutWidth() const
{
    return qMax(picture->boundingRect().width(), label->nameSize().width());
}

QPointF DesignerComponent::picturePosition() const
{
    return QPointF((layoutWidth() - picture->boundingRect().width()) / 2, 0);
}

QPointF DesignerComponent::labelPosition() const
{
    const QRectF p = picture->boundingRect();
    return QPointF((layoutWidth() - label->nameSize().width()) / 2, p.y() + p.height() + 2);
}

void DesignerComponent::layOut()
{
    picture->setPos(picturePosition());
    label->setPos(labelPosition());
}

// Computed from where layOut puts picture and label, not from where they are: a component
// that was never named has not been laid out yet.
QRectF DesignerComponent::boundingRect() const
{
    return picture->boundingRect().translated(picturePosition())
        | label->boundingRect().translated(labelPosition());
}

void DesignerComponent::refreshNote()
{
    const bool shown = ParameterNotes::shownIn(scene());
    if (!shown && label->note().isEmpty())
        return;
    const QStringList lines = shown ? QStringList{ParameterText::shortLine(this)} : QStringList();
    if (lines == label->note())
        return;
    // A new value often leaves the note as wide as it was, and the component as large.
    const bool resized = label->boundsWithNote(lines) != label->boundingRect();
    if (resized)
        prepareGeometryChange();
    label->setNote(lines);
    // A component that was never named was never laid out either.
    layOut();
    if (resized)
        refreshMarkers();
}

QVariant DesignerComponent::itemChange(GraphicsItemChange change, const QVariant &value)
{
    // A component brought into a scene (drawn, pasted, brought back by undo) shows its values
    // as that scene does.
    if (change == ItemSceneHasChanged && scene())
        refreshNote();
    return DesignerItem::itemChange(change, value);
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
    // A clone has no values of its own; it shows the original's.
    clone->prepareGeometryChange();
    clone->label->setNote(label->note());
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
