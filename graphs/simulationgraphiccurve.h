#pragma once

#include <QByteArray>
#include <QList>
#include <QPen>
#include <QPointF>

// One curve of a result graph: the points a script added, the pen it is drawn with and its
// name. Filled by the script during a run, read by the graph views after it.
class SimulationGraphicCurve final
{
public:
    // The values are Qt's pen styles Qt::SolidLine to Qt::DashDotDotLine.
    enum LineStyle {
        _solid_line = 1,
        _dash_line = 2,
        _dot_line = 3,
        _dash_dot_line = 4,
        _dash_dot_dot_line = 5
    };

    SimulationGraphicCurve();

    virtual void addPoint(double x, double y);
    virtual bool removePoint(double x, double y);
    virtual void setColor(int r, int g, int b, int a = 255);
    virtual void setStyle(LineStyle style);
    virtual void setWidth(int width);
    virtual void setText(const char *text);
    virtual const char *text();

    QList<QPointF> points() const { return pointList; }
    QPen pen() const { return curvePen; }

private:
    QList<QPointF> pointList;
    QPen curvePen;
    // The name as the script passed it (UTF-8 bytes); the views decode it with fromUtf8.
    QByteArray name;
};
