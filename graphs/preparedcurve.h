#pragma once

#include <QList>
#include <QPainterPath>
#include <QPen>
#include <QPointF>
#include <QString>

class QGraphicsPathItem;
class QTransform;

// One curve of a graph as a graph view has prepared it: the curve's points as a path in data
// coordinates, its pen and name, and its scene item in the view's last layout.
struct PreparedCurve
{
    // Finite and small enough for QPainterPath, which silently drops larger coordinates.
    static bool isDrawable(double coordinate);
    static bool isDrawable(const QPointF &point);

    // Appends a point in data coordinates. A point that cannot be drawn stays in the list
    // but leaves a gap in the path: the next drawable point starts a new stretch of line.
    void addPoint(const QPointF &point);

    // The path through the transformation. A stretch that collapses to one scene point gets a
    // small circle, since a path of a lone point draws nothing; points that map out of the
    // drawable range leave a gap like undrawable data points do.
    QPainterPath mappedPath(const QTransform &transform) const;

    // The curve's item in the view's last layout; the scene owns it.
    QGraphicsPathItem *pathItem = nullptr;

    QPainterPath path;     // drawable points in data coordinates, in the order they were added
    QList<QPointF> points; // every point in the order it was added, for the point table
    QPen pen;
    QString text;

private:
    bool lineOpen = false; // the next drawable point continues the current stretch
};
