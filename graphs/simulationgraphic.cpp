/*
 * Keeps what a script sets on one graph: its curves, title, axis texts and up to four fixed axis
 * limits. createCurve adds a curve to the list, and the destructor deletes every curve in it. Each
 * text setter copies the bytes it is given and stores a null pointer as an empty text, so the
 * getters never return null. Each limit setter stores the value and raises that limit's flag.
 */
#include "graphs/simulationgraphic.h"

SimulationGraphic::~SimulationGraphic()
{
    qDeleteAll(curves);
}

void SimulationGraphic::setTitle(const char *title)
{
    // Copied, so the caller's buffer need not outlive the call.
    titleText = QByteArray(title ? title : "");
}

const char *SimulationGraphic::title() const
{
    // Points into titleText; it stays valid only until the next setTitle or the graphic's
    // destruction.
    return titleText.constData();
}

SimulationGraphicCurve *SimulationGraphic::createCurve()
{
    curves.append(new SimulationGraphicCurve);
    return curves.last();
}

int SimulationGraphic::curveCount() const
{
    return int(curves.size());
}

SimulationGraphicCurve *SimulationGraphic::curve(int index)
{
    // An index outside 0..curveCount() - 1 gives null rather than failing.
    if (index < 0 || index >= curveCount())
        return nullptr;
    return curves.at(index);
}

void SimulationGraphic::setXText(const char *text)
{
    xAxisText = QByteArray(text ? text : "");
}

const char *SimulationGraphic::xText() const
{
    return xAxisText.constData();
}

void SimulationGraphic::setYText(const char *text)
{
    yAxisText = QByteArray(text ? text : "");
}

const char *SimulationGraphic::yText() const
{
    return yAxisText.constData();
}

void SimulationGraphic::setMaxX(double value)
{
    maxXValue = value;
    // A separate flag, because 0 is also a possible limit; no method lowers it again.
    maxXFlag = true;
}

double SimulationGraphic::maxX()
{
    return maxXValue;
}

bool SimulationGraphic::maxXSet()
{
    return maxXFlag;
}

void SimulationGraphic::setMaxY(double value)
{
    maxYValue = value;
    maxYFlag = true;
}

double SimulationGraphic::maxY()
{
    return maxYValue;
}

bool SimulationGraphic::maxYSet()
{
    return maxYFlag;
}

void SimulationGraphic::setMinX(double value)
{
    minXValue = value;
    minXFlag = true;
}

double SimulationGraphic::minX()
{
    return minXValue;
}

bool SimulationGraphic::minXSet()
{
    return minXFlag;
}

void SimulationGraphic::setMinY(double value)
{
    minYValue = value;
    minYFlag = true;
}

double SimulationGraphic::minY()
{
    return minYValue;
}

bool SimulationGraphic::minYSet()
{
    return minYFlag;
}
