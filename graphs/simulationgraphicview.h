#pragma once

#include <QRectF>
#include <QTimer>
#include <QTransform>
#include <QWidget>

#include "graphs/simulationgraphicviewui.h"

struct PreparedGraph;
class QGraphicsScene;
class QIODevice;
class QPainter;
class SimulationGraphic;

// Draws one result graph: ticks at rounded values with their labels and a light grid on both
// axes, the axis texts, one line per curve (with a marker at each point when a curve has few)
// and a legend, in the plot's emptiest corner, that can be hidden. The graph is prepared once
// (paths in data coordinates, axis limits); each change of size lays it out again, at most
// every 200 ms. Ctrl and the mouse wheel zoom the horizontal range around the pointer; a
// double click shows the whole range again.
class SimulationGraphicView : public QWidget
{
    Q_OBJECT

public:
    explicit SimulationGraphicView(QWidget *parent = nullptr);
    ~SimulationGraphicView() override;

    void setGraphic(SimulationGraphic *graphic);

    // The horizontal range shown: the whole range with its headroom, or the zoomed one.
    double shownMinX() const;
    double shownMaxX() const;
    bool isZoomed() const;

    // The graph as shown, under its title, as PNG or SVG bytes; empty before the first layout.
    QByteArray pngData() const;
    QByteArray svgData() const;
    // Every point of every curve as CSV (see PreparedGraph::writeCsv); false without a graph
    // or when the device refused a write.
    bool writeCsv(QIODevice *device) const;
    // The graph's title, or an empty string.
    QString title() const;

public Q_SLOTS:
    void viewPoints();
    void updateScene();
    void showRefStateChanged(int state);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void deleteLayout();
    void layOutAxes(int width, const QRectF &plot, double xLow, double xHigh, double yLow,
                    double yHigh);
    void layOutCurves(const QRectF &plot, double xLow, double xHigh);
    double plotTop() const;
    double axisX(double yLow, double yHigh, int areaHeight) const;
    void scheduleUpdate();
    void zoom(double anchorX, int wheelDelta);
    void relayOut();
    // The scene's part that a saved picture shows.
    QRectF pictureRect() const;
    // A saved picture: the graph's title (when it has one) above that part of the scene.
    QSize pictureSize() const;
    QFont titleFont() const;
    void paintPicture(QPainter &painter, const QSize &size) const;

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
    QTimer relayoutTimer;       // runs while a layout is pending
    // The zoomed horizontal range; both NaN while the whole range is shown.
    double zoomLow;
    double zoomHigh;
};
