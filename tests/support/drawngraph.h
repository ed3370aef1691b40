#pragma once

#include <QList>
#include <QRectF>
#include <QSize>
#include <QString>

class QGraphicsLineItem;
class QGraphicsPathItem;
class QGraphicsScene;
class QGraphicsTextItem;
class SimulationGraphicView;

// What a graph view's scene holds after a layout, sorted by role. Legend items are told from
// axis items by their tool tips, which only legend items carry.
struct DrawnGraph
{
    explicit DrawnGraph(SimulationGraphicView &view);

    // The end value or axis text with exactly this text, null when there is none or several.
    QGraphicsTextItem *axisText(const QString &text) const;
    // Whether every item position, line, path element and bounding rectangle is finite.
    bool allFinite() const;

    QGraphicsScene *scene = nullptr;
    QList<QGraphicsPathItem *> curves;      // in the order of the graph's curves
    QList<QGraphicsLineItem *> axisLines;   // ticks and axis lines
    QList<QGraphicsTextItem *> axisTexts;   // end values and axis texts
    QList<QGraphicsLineItem *> legendLines; // top to bottom
    QList<QGraphicsTextItem *> legendTexts; // top to bottom
};

// The scene of a graph view's form.
QGraphicsScene *sceneOf(SimulationGraphicView &view);

// Shows the view at that size and waits until its layout fills the drawing area that belongs
// to the size.
bool showLaidOut(SimulationGraphicView &view, const QSize &size);

// The scene rectangle of a layout at that widget size.
QRectF drawingAreaFor(const QSize &size);
