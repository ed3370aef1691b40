#include "editor/viewnavigator.h"

#include <QCoreApplication>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <cmath>

#include "editor/scenegeometry.h"

namespace {

// The zooms that Zoom In and Zoom Out step through.
const double zoomSteps[] = {0.1, 0.15, 0.2, 0.25, 0.33, 0.5, 0.67, 0.75, 1, 1.25, 1.5, 2, 3, 4, 6, 8};
// One notch of the wheel (120 units of angle) zooms by this factor.
const double wheelFactor = 1.2;
// Room left around the network by Fit Network, in pixels of the view.
const int fitMargin = 16;

// Sent to the views of a scene that starts afresh; their navigators take it on the way.
QEvent::Type showFromStartEvent()
{
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

} // namespace

ViewNavigator::ViewNavigator(QGraphicsView *view, QObject *parent)
    : QObject(parent)
    , view(view)
{
    // The zoom keeps whatever point it is told to keep; Qt's own anchor would move it again.
    view->setTransformationAnchor(QGraphicsView::NoAnchor);
    // Pictures drawn at another size than their own stay smooth.
    view->setRenderHint(QPainter::SmoothPixmapTransform);
    view->installEventFilter(this);
    view->viewport()->installEventFilter(this);
    lastSceneRect = view->scene() ? view->scene()->sceneRect() : QRectF();
    if (view->scene())
        connect(view->scene(), &QGraphicsScene::sceneRectChanged, this, &ViewNavigator::followSceneRect);
}

void ViewNavigator::makeRoomToCentre(const QPointF &centre)
{
    const QSizeF half = QSizeF(view->viewport()->size()) / zoom() / 2;
    const QRectF needed(centre - QPointF(half.width(), half.height()), 2 * half);
    if (!view->sceneRect().contains(needed))
        view->setSceneRect(view->sceneRect().united(needed));
}

// The view's area grows with the scene; when the scene starts afresh (a new or opened
// network), so does the area, which then follows the scene again.
void ViewNavigator::followSceneRect(const QRectF &rect)
{
    if (rect.contains(lastSceneRect))
        view->setSceneRect(view->sceneRect().united(rect));
    else
        view->setSceneRect(QRectF());
    lastSceneRect = rect;
}

double ViewNavigator::zoom() const
{
    return view->transform().m11();
}

QPoint ViewNavigator::viewCentre() const
{
    return view->viewport()->rect().center();
}

void ViewNavigator::zoomIn()
{
    const double current = zoom();
    for (double step : zoomSteps) {
        if (step > current * (1 + 1e-6)) {
            zoomAround(step, viewCentre());
            return;
        }
    }
}

void ViewNavigator::zoomOut()
{
    const double current = zoom();
    for (auto it = std::rbegin(zoomSteps); it != std::rend(zoomSteps); ++it) {
        if (*it < current * (1 - 1e-6)) {
            zoomAround(*it, viewCentre());
            return;
        }
    }
}

void ViewNavigator::actualSize()
{
    zoomAround(1, viewCentre());
}

void ViewNavigator::zoomAround(double newZoom, const QPoint &viewportPos)
{
    const double before = zoom();
    newZoom = qBound(MinZoom, newZoom, MaxZoom);
    const QPointF kept = view->mapToScene(viewportPos);
    view->setTransform(QTransform::fromScale(newZoom, newZoom));
    // Scroll so that the kept scene point is back under viewportPos, as far as the scroll bars
    // reach (a drawing smaller than the view stays in its top-left corner).
    const QPointF now = view->viewportTransform().map(kept);
    panBy(QPoint(qRound(viewportPos.x() - now.x()), qRound(viewportPos.y() - now.y())));
    if (!qFuzzyCompare(before, newZoom))
        Q_EMIT zoomChanged(newZoom);
}

void ViewNavigator::fitNetwork()
{
    const QRectF bounds = SceneGeometry::networkBounds(view->scene());
    if (bounds.isEmpty()) {
        zoomAround(1, viewCentre());
        view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->minimum());
        view->verticalScrollBar()->setValue(view->verticalScrollBar()->minimum());
        return;
    }
    const QSize room = view->viewport()->size() - QSize(2 * fitMargin, 2 * fitMargin);
    const double fit = std::min(room.width() / bounds.width(), room.height() / bounds.height());
    const double before = zoom();
    const double newZoom = qBound(MinZoom, fit, MaxZoom);
    view->setTransform(QTransform::fromScale(newZoom, newZoom));
    makeRoomToCentre(bounds.center());
    view->centerOn(bounds.center());
    if (!qFuzzyCompare(before, newZoom))
        Q_EMIT zoomChanged(newZoom);
}

void ViewNavigator::showSceneFromStart(QGraphicsScene *scene)
{
    const QList<QGraphicsView *> views = scene->views();
    for (QGraphicsView *view : views) {
        QEvent event(showFromStartEvent());
        QCoreApplication::sendEvent(view, &event);
    }
}

void ViewNavigator::showFromStart()
{
    const double before = zoom();
    view->setTransform(QTransform());
    // The room made to centre components of the previous network goes with it.
    view->setSceneRect(QRectF());
    lastSceneRect = view->scene() ? view->scene()->sceneRect() : QRectF();
    view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->minimum());
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->minimum());
    if (!qFuzzyCompare(before, 1.0))
        Q_EMIT zoomChanged(1.0);
}

void ViewNavigator::centreOn(const QGraphicsItem *item)
{
    const QPointF centre = item->sceneBoundingRect().center();
    makeRoomToCentre(centre);
    view->centerOn(centre);
}

void ViewNavigator::panBy(const QPoint &delta)
{
    QScrollBar *horizontal = view->horizontalScrollBar();
    QScrollBar *vertical = view->verticalScrollBar();
    horizontal->setValue(horizontal->value() - delta.x());
    vertical->setValue(vertical->value() - delta.y());
}

// ---- Events -------------------------------------------------------------------------------

bool ViewNavigator::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == view->viewport())
        return viewportEvent(event);
    if (watched == view)
        return viewEvent(event);
    return false;
}

bool ViewNavigator::viewportEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Wheel: {
        auto *wheel = static_cast<QWheelEvent *>(event);
        if (!(wheel->modifiers() & Qt::ControlModifier) || wheel->angleDelta().y() == 0)
            return false;
        zoomAround(zoom() * std::pow(wheelFactor, wheel->angleDelta().y() / 120.0), wheel->position().toPoint());
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const bool panStart = mouse->button() == Qt::MiddleButton
            || (mouse->button() == Qt::LeftButton && spaceHeld && mouse->buttons() == Qt::LeftButton);
        if (!panStart || isPanning())
            return false;
        panButton = mouse->button();
        panLast = mouse->position().toPoint();
        view->viewport()->setCursor(Qt::ClosedHandCursor);
        return true;
    }
    case QEvent::MouseMove: {
        if (!isPanning())
            return false;
        auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint pos = mouse->position().toPoint();
        panBy(pos - panLast);
        panLast = pos;
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (!isPanning() || mouse->button() != panButton)
            return false;
        endPan();
        return true;
    }
    default:
        return false;
    }
}

bool ViewNavigator::viewEvent(QEvent *event)
{
    if (event->type() == showFromStartEvent()) {
        showFromStart();
        return true;
    }
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_Space || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        if (!key->isAutoRepeat()) {
            spaceHeld = event->type() == QEvent::KeyPress;
            showPanCursor();
        }
        return true;
    }
    case QEvent::FocusOut:
        // The release of Space may go to another widget.
        spaceHeld = false;
        showPanCursor();
        return false;
    default:
        return false;
    }
}

void ViewNavigator::endPan()
{
    panButton = Qt::NoButton;
    showPanCursor();
}

void ViewNavigator::showPanCursor()
{
    if (isPanning())
        return;
    if (spaceHeld)
        view->viewport()->setCursor(Qt::OpenHandCursor);
    else
        view->viewport()->unsetCursor();
}
