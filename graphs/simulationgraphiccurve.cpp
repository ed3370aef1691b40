#include "graphs/simulationgraphiccurve.h"

#include <QColor>

SimulationGraphicCurve::SimulationGraphicCurve()
    : curvePen(QColor(Qt::gray), 1, Qt::SolidLine)
{
}

void SimulationGraphicCurve::addPoint(double x, double y)
{
    pointList.append(QPointF(x, y));
}

bool SimulationGraphicCurve::removePoint(double x, double y)
{
    // Exact comparison on purpose: a script removes the very values it added.
    const auto removed = pointList.removeIf([x, y](const QPointF &p) {
        return p.x() == x && p.y() == y;
    });
    return removed > 0;
}

void SimulationGraphicCurve::setColor(int r, int g, int b, int a)
{
    QColor color;
    color.setRgb(r, g, b, a);
    // An out-of-range component leaves the colour invalid; the pen keeps its previous one.
    if (color.isValid())
        curvePen.setColor(color);
}

void SimulationGraphicCurve::setStyle(LineStyle style)
{
    // Scripts can pass any integer here; only the five line styles reach the pen, since Qt
    // has no drawing for a style outside its enumeration.
    if (style < _solid_line || style > _dash_dot_dot_line)
        return;
    curvePen.setStyle(static_cast<Qt::PenStyle>(style));
}

void SimulationGraphicCurve::setWidth(int width)
{
    curvePen.setWidth(width);
}

void SimulationGraphicCurve::setText(const char *text)
{
    name = QByteArray(text ? text : "");
}

const char *SimulationGraphicCurve::text()
{
    return name.constData();
}
