#pragma once

#include <QObject>
#include <QPoint>
#include <QRectF>

class QGraphicsItem;
class QGraphicsScene;
class QGraphicsView;

// Zoom and pan of the network view. Ctrl+wheel zooms around the pointer; zoom in and out go
// by steps around the middle of the view; the actual size and a fit of the whole network are
// one step each. The middle button, or the left one while Space is held, drags the drawing in
// every editing mode. The events that pan and zoom use go no further, so a gesture in progress
// (a drag, a connection being drawn) goes on afterwards as if nothing had happened.
class ViewNavigator : public QObject
{
    Q_OBJECT

public:
    static constexpr double MinZoom = 0.1;
    static constexpr double MaxZoom = 8.0;

    // Watches the view's events; the view stays the caller's.
    explicit ViewNavigator(QGraphicsView *view, QObject *parent = nullptr);

    // Has the navigator of every view of the scene show it from the start (showFromStart): a
    // new or opened network is never shown where the previous one was scrolled or zoomed to.
    static void showSceneFromStart(QGraphicsScene *scene);

    QGraphicsView *graphicsView() const { return view; }
    // 1 is the actual size.
    double zoom() const;
    bool isPanning() const { return panButton != Qt::NoButton; }

public Q_SLOTS:
    void zoomIn();
    void zoomOut();
    void actualSize();
    // Shows every item of the network with a margin around it, as large as the view allows
    // within the zoom bounds; an empty network is shown at its actual size from the top left.
    void fitNetwork();
    // Sets the zoom (bounded) so that the scene point under viewportPos stays where it is.
    void zoomAround(double zoom, const QPoint &viewportPos);
    // Scrolls the item to the middle of the view, even when it lies at an edge of the scene.
    void centreOn(const QGraphicsItem *item);
    // Shows the whole scene's area from its top-left corner at the actual size, whatever the
    // zoom and scrolling were.
    void showFromStart();

Q_SIGNALS:
    void zoomChanged(double zoom);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Lets the view scroll far enough to show centre in its middle at the current zoom: the
    // area the scroll bars reach grows beyond the scene where needed, until the scene is reset.
    void makeRoomToCentre(const QPointF &centre);
    void followSceneRect(const QRectF &rect);
    bool viewportEvent(QEvent *event);
    bool viewEvent(QEvent *event);
    void panBy(const QPoint &delta);
    void endPan();
    void showPanCursor();
    QPoint viewCentre() const;

    QGraphicsView *view;
    // The button that drags the drawing, NoButton while it is not dragged.
    Qt::MouseButton panButton = Qt::NoButton;
    QPoint panLast;
    bool spaceHeld = false;
    QRectF lastSceneRect;
};
