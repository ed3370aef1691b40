#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QVector>
#include <QPolygonF>

struct PreparedCurve;
class QGraphicsItemGroup;

// The legend ("references") of a graph view: one row per named curve, a sample of the
// curve's line and its name, in a light box placed in the corner of the plot that the curves
// cross least. Rows that do not fit the plot's height give way to a single "..." row whose
// tool tip names the curves left out.
class GraphLegend
{
public:
    static constexpr int RowHeight = 15;
    static constexpr int PointSize = 8;

    // Adds the legend's items to the group. curveLines holds each curve's line in scene
    // coordinates, one polygon per stretch, to find the emptiest corner.
    static void layOut(QGraphicsItemGroup *group, const QVector<PreparedCurve *> &curves,
                       const QVector<QVector<QPolygonF>> &curveLines, const QRectF &plot);

    // The top left point of a box of that size in the corner of the plot that the fewest
    // segments of the lines cross. Ties go to the top right, then the top left, the bottom
    // right and the bottom left corner.
    static QPointF emptiestCorner(const QSizeF &box, const QRectF &plot,
                                  const QVector<QVector<QPolygonF>> &curveLines);
};
