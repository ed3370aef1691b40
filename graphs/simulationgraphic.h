#pragma once

#include <QByteArray>
#include <QList>

#include "graphs/simulationgraphiccurve.h"

// A result graph built by a simulation script: title, axis texts, optional fixed axis limits
// and its curves. Owned by the main window's graph list; owns its curves.
class SimulationGraphic final
{
public:
    SimulationGraphic() = default;
    ~SimulationGraphic();
    SimulationGraphic(const SimulationGraphic &) = delete;
    SimulationGraphic &operator=(const SimulationGraphic &) = delete;

    virtual void setTitle(const char *title);
    virtual const char *title() const;
    virtual SimulationGraphicCurve *createCurve();
    virtual int curveCount() const;
    virtual SimulationGraphicCurve *curve(int index);
    virtual void setXText(const char *text);
    virtual const char *xText() const;
    virtual void setYText(const char *text);
    virtual const char *yText() const;
    virtual void setMaxX(double value);
    virtual double maxX();
    virtual bool maxXSet();
    virtual void setMaxY(double value);
    virtual double maxY();
    virtual bool maxYSet();
    virtual void setMinX(double value);
    virtual double minX();
    virtual bool minXSet();
    virtual void setMinY(double value);
    virtual double minY();
    virtual bool minYSet();

private:
    QList<SimulationGraphicCurve *> curves; // owned, in creation order
    // Texts as the script passed them (UTF-8 bytes); the views decode them with fromUtf8.
    QByteArray titleText;
    QByteArray xAxisText;
    QByteArray yAxisText;
    double maxXValue = 0;
    double maxYValue = 0;
    double minXValue = 0;
    double minYValue = 0;
    bool maxXFlag = false;
    bool maxYFlag = false;
    bool minXFlag = false;
    bool minYFlag = false;
};
