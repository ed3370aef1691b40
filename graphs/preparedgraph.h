#pragma once

#include <QString>
#include <QVector>

struct PreparedCurve;
class QGraphicsItemGroup;
class QIODevice;

// A graph as a graph view has prepared it once: its curves as paths in data coordinates, its
// texts and the effective axis limits, plus the scene groups of the view's last layout.
struct PreparedGraph
{
    PreparedGraph() = default;
    ~PreparedGraph();
    PreparedGraph(const PreparedGraph &) = delete;
    PreparedGraph &operator=(const PreparedGraph &) = delete;

    // Turns the limits of one axis into a range that can be scaled: low < high, both finite,
    // at least MinimumExtent apart. A missing limit is NaN. No limit at all gives 0 to 1; one
    // limit gives a range of its own size on its side (5 gives 5 to 10 as a minimum, 0 to 5
    // as a maximum); limits the wrong way round are swapped; equal limits are widened by half
    // their value to each side (by 1 around zero).
    static void fitAxis(double &low, double &high);

    // The end of an axis with its headroom: 10 per cent beyond a positive maximum, none
    // beyond a zero or negative one (a product there would cut the plot short instead).
    static double headroomEnd(double maximum);

    // Every point of every curve as CSV, one row per point: curve name, x and y, under a
    // header row that names the axes ("x" and "y" when they have no text). False when the
    // device refused a write.
    bool writeCsv(QIODevice *device) const;

    // Limits closer than this count as equal; it keeps every scale factor finite.
    static constexpr double MinimumExtent = 1e-100;

    // Scene items of the last layout, null before it; the scene owns them.
    QGraphicsItemGroup *legendGroup = nullptr;
    QGraphicsItemGroup *axesGroup = nullptr;
    QGraphicsItemGroup *curvesGroup = nullptr;

    QVector<PreparedCurve *> curves; // owned, in the graph's order
    QString xText;
    QString yText;
    QString title;
    double maxX = 1;
    double maxY = 1;
    double minX = 0;
    double minY = 0;
};
