#pragma once

#include <QGraphicsRectItem>

// A selection marker. Its rectangle is the small area that hit tests and the editor look at;
// it is drawn as a larger square centred on that area, in a strong blue with a white rim, so
// that it reads at 100% over pictures, lines and the white of the drawing alike.
class SelectionMarker : public QGraphicsRectItem
{
public:
    SelectionMarker(const QRectF &area, QGraphicsItem *parent);

    static QColor color();

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    // The square drawn, centred on the area, in the marker's coordinates.
    QRectF drawnRect() const;
};
