#pragma once

#include <QTransform>
#include <QWidget>

#include "graphs/simulationgraphicviewui.h"

struct PreparedGraph;
class QFontMetrics;
class QGraphicsScene;
class SimulationGraphic;

// Draws one result graph: tick marks and end values on both axes, the axis texts, one line
// per curve and a legend that can be hidden. The graph is prepared once (paths in data
// coordinates, axis limits); each change of size lays it out again, at most every 200 ms.
class SimulationGraphicView : public QWidget
{
    Q_OBJECT

public:
    explicit SimulationGraphicView(QWidget *parent = nullptr);
    ~SimulationGraphicView() override;

    void setGraphic(SimulationGraphic *graphic);

public Q_SLOTS:
    void viewPoints();
    void updateScene();
    void showRefStateChanged(int state);

protected:
    bool event(QEvent *event) override;

private:
    void deleteLayout();
    void layOutAxes(double width);
    void layOutCurves(int width, int height);
    int legendX(int width, int visibleRight, const QFontMetrics &metrics) const;
    void scheduleUpdate();

    SimulationGraphicViewUi ui;
    QGraphicsScene *scene = nullptr; // owned by the form's graphics view
    QTransform matrix;               // data coordinates to scene coordinates
    PreparedGraph *prepared = nullptr; // owned; null until a graph is given
    // Running limits while a graph is being prepared, over its drawable points.
    double maxX = 0;
    double maxY = 0;
    double minX = 0;
    double minY = 0;
    double drawnWidth = 0;  // size of the drawing area at the last layout
    double drawnHeight = 0;
    bool updatePending = false; // a layout has been scheduled and has not run yet
};
