#include "graphs/simulationgraphicview.h"

#include <QCheckBox>
#include <QEvent>
#include <QFontMetrics>
#include <QGraphicsItemGroup>
#include <QGraphicsLineItem>
#include <QGraphicsPathItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <QPainter>
#include <QPushButton>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>
#include <cmath>

#include "graphs/preparedcurve.h"
#include "graphs/preparedgraph.h"
#include "graphs/showpoints.h"
#include "graphs/simulationgraphic.h"

namespace {

// Space around the drawing area inside the widget: the drawing area is the widget's size
// less these margins, which leave room for the check box row and the axis labels.
constexpr int WidthMargin = 25;
constexpr int HeightMargin = 105;
// Scene x of the vertical axis; the end values of that axis sit left of it.
constexpr double AxisX = 20;
constexpr int TickCount = 20;
constexpr double TickLength = 10;
constexpr int LegendRowHeight = 15;
// Delay before a layout that follows a resize; the first layout runs at once.
constexpr int RelayoutDelayMs = 200;

QString numberText(double value)
{
    return QStringLiteral("%1").arg(value);
}

// A limit the script set, unless it cannot be drawn; otherwise the limit the points give.
double effectiveLimit(bool set, double value, double running)
{
    return set && PreparedCurve::isDrawable(value) ? value : running;
}

} // namespace

SimulationGraphicView::SimulationGraphicView(QWidget *parent)
    : QWidget(parent)
{
    ui.setupUi(this);
    scene = new QGraphicsScene(ui.graphicsView);
    ui.graphicsView->setScene(scene);
    ui.graphicsView->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ui.graphicsView->setRenderHint(QPainter::Antialiasing);
    connect(ui.viewResultsBtn, &QPushButton::clicked, this, &SimulationGraphicView::viewPoints);
    connect(ui.showRefCheck, &QCheckBox::stateChanged, this,
            &SimulationGraphicView::showRefStateChanged);
}

SimulationGraphicView::~SimulationGraphicView()
{
    delete prepared;
}

void SimulationGraphicView::setGraphic(SimulationGraphic *graphic)
{
    // A graph given again replaces the old one, layout included; the next layout is a first
    // one.
    deleteLayout();
    delete prepared;
    prepared = nullptr;
    matrix.reset();
    drawnWidth = 0;
    drawnHeight = 0;
    if (!graphic)
        return;

    prepared = new PreparedGraph;
    prepared->title = QString::fromUtf8(graphic->title());

    // Points that cannot be drawn (NaN, infinite, huge) are listed in the point table but
    // count for no limit.
    bool first = true;
    for (int i = 0; i < graphic->curveCount(); ++i) {
        SimulationGraphicCurve *curve = graphic->curve(i);
        auto *preparedCurve = new PreparedCurve;
        preparedCurve->pen = curve->pen();
        preparedCurve->text = QString::fromUtf8(curve->text());
        const QList<QPointF> points = curve->points();
        for (const QPointF &p : points) {
            preparedCurve->addPoint(p);
            if (!PreparedCurve::isDrawable(p))
                continue;
            if (first) {
                maxX = minX = p.x();
                maxY = minY = p.y();
                first = false;
                continue;
            }
            if (p.x() > maxX)
                maxX = p.x();
            if (p.y() > maxY)
                maxY = p.y();
            if (p.x() < minX)
                minX = p.x();
            if (p.y() < minY)
                minY = p.y();
        }
        prepared->curves.append(preparedCurve);
    }
    prepared->xText = QString::fromUtf8(graphic->xText());
    prepared->yText = QString::fromUtf8(graphic->yText());

    // Without a drawable point a limit the script did not set stays missing (NaN) until
    // fitAxis gives the axis a range.
    const double none = qQNaN();
    prepared->maxX = effectiveLimit(graphic->maxXSet(), graphic->maxX(), first ? none : maxX);
    prepared->maxY = effectiveLimit(graphic->maxYSet(), graphic->maxY(), first ? none : maxY);
    prepared->minX = effectiveLimit(graphic->minXSet(), graphic->minX(), first ? none : minX);
    prepared->minY = effectiveLimit(graphic->minYSet(), graphic->minY(), first ? none : minY);
    PreparedGraph::fitAxis(prepared->minX, prepared->maxX);
    PreparedGraph::fitAxis(prepared->minY, prepared->maxY);

    // A view already on screen gets no resize that would lay the new graph out.
    if (isVisible())
        scheduleUpdate();
}

void SimulationGraphicView::updateScene()
{
    if (!prepared) {
        updatePending = false;
        return;
    }
    const int w = width();
    const int h = height();
    const double areaWidth = w - WidthMargin;
    const double areaHeight = h - HeightMargin;
    if (prepared->axesGroup && areaWidth == drawnWidth && areaHeight == drawnHeight) {
        updatePending = false;
        return;
    }

    deleteLayout();
    if (!prepared->title.isEmpty())
        setWindowTitle(prepared->title);

    const double maxXs = PreparedGraph::headroomEnd(prepared->maxX);
    const double maxYs = PreparedGraph::headroomEnd(prepared->maxY);
    scene->setSceneRect(-AxisX, 0, areaWidth, areaHeight);
    // minX lands on the vertical axis, maxXs on the right edge of the drawing area, minY on
    // its bottom edge and maxYs on its top edge. An area too small for a plot still gets a
    // positive scale, so that nothing is drawn mirrored.
    const double sx = std::max(areaWidth - AxisX, 1.0) / (maxXs - prepared->minX);
    const double sy = std::max(areaHeight, 1.0) / (maxYs - prepared->minY);
    matrix = QTransform(sx, 0, 0, -sy, AxisX - prepared->minX * sx, maxYs * sy);

    layOutAxes(w);
    layOutCurves(w, h);

    drawnWidth = areaWidth;
    drawnHeight = areaHeight;
    updatePending = false;
}

void SimulationGraphicView::layOutAxes(double width)
{
    auto *axes = new QGraphicsItemGroup;
    scene->addItem(axes);
    prepared->axesGroup = axes;

    const QPen pen(Qt::darkGray, 1);
    const double minX = prepared->minX;
    const double minY = prepared->minY;
    const double maxX = prepared->maxX;
    const double maxY = prepared->maxY;
    // Ticks and end values cover the limits, not the headroom beyond the maxima.
    for (int i = 0; i <= TickCount; ++i) {
        const bool end = i == 0 || i == TickCount;

        const QPointF v = matrix.map(QPointF(minX, minY + i * (maxY - minY) / TickCount));
        auto *verticalTick = new QGraphicsLineItem(v.x() - TickLength, v.y(), v.x(), v.y());
        verticalTick->setPen(pen);
        axes->addToGroup(verticalTick);
        if (end) {
            auto *value = new QGraphicsTextItem(numberText(i == 0 ? minY : maxY));
            value->setPos(-AxisX, v.y() - value->boundingRect().height() / 2);
            axes->addToGroup(value);
        }

        const QPointF u = matrix.map(QPointF(minX + i * (maxX - minX) / TickCount, minY));
        auto *horizontalTick = new QGraphicsLineItem(u.x(), u.y() + TickLength, u.x(), u.y());
        horizontalTick->setPen(pen);
        axes->addToGroup(horizontalTick);
        if (end) {
            auto *value = new QGraphicsTextItem(numberText(i == 0 ? minX : maxX));
            value->setPos(u.x() - value->boundingRect().width() / 2, u.y() + 13);
            axes->addToGroup(value);
        }
    }

    // The axis lines join the ticks from the origin to the last tick.
    const QPointF origin = matrix.map(QPointF(minX, minY));
    auto *verticalAxis = new QGraphicsLineItem(QLineF(origin, matrix.map(QPointF(minX, maxY))));
    verticalAxis->setPen(pen);
    axes->addToGroup(verticalAxis);
    auto *horizontalAxis = new QGraphicsLineItem(QLineF(origin, matrix.map(QPointF(maxX, minY))));
    horizontalAxis->setPen(pen);
    axes->addToGroup(horizontalAxis);

    const QColor textColor(32, 32, 32, 255);
    const double originY = origin.y();
    auto *yText = new QGraphicsTextItem(prepared->yText);
    yText->setDefaultTextColor(textColor);
    yText->setPos(-10, 0);
    axes->addToGroup(yText);
    auto *xText = new QGraphicsTextItem(prepared->xText);
    xText->setDefaultTextColor(textColor);
    xText->setPos(width - 45 - xText->boundingRect().width(), originY + 28);
    axes->addToGroup(xText);
}

void SimulationGraphicView::layOutCurves(int width, int height)
{
    auto *legend = new QGraphicsItemGroup;
    scene->addItem(legend);
    prepared->legendGroup = legend;
    auto *curves = new QGraphicsItemGroup;
    scene->addItem(curves);
    prepared->curvesGroup = curves;

    // The item's own font (the application's) at point size 8.
    QFont font;
    font.setPointSize(8);
    const QFontMetrics metrics(font);
    const int visibleRight = ui.graphicsView->viewport()->width() - int(AxisX);
    const int lx = legendX(width, visibleRight, metrics);
    auto legendText = [legend, &font, &metrics, lx, visibleRight](const QString &text,
                                                                  const QString &toolTip) {
        auto *item = new QGraphicsTextItem;
        item->setFont(font);
        const int room = visibleRight - (lx + 15) - 2 * int(item->document()->documentMargin());
        item->setPlainText(metrics.elidedText(text, Qt::ElideRight, std::max(room, 0)));
        item->setToolTip(toolTip);
        legend->addToGroup(item);
        return item;
    };

    const double axisY = matrix.map(QPointF(prepared->minX, prepared->minY)).y();
    for (int k = 0; k < prepared->curves.size(); ++k) {
        PreparedCurve *curve = prepared->curves.at(k);
        curve->pathItem = new QGraphicsPathItem(curve->mappedPath(matrix));
        curve->pathItem->setPen(curve->pen);
        curves->addToGroup(curve->pathItem);
        if (curve->text.isEmpty())
            continue;

        // Every curve has its row, so an unnamed curve leaves an empty one. Rows that would
        // come near the horizontal axis give way to a single "..." row.
        const int ly = height / 2 + LegendRowHeight * k;
        if (ly < axisY - LegendRowHeight) {
            curve->legendLine = new QGraphicsLineItem(lx, ly, lx + 10, ly);
            curve->legendLine->setPen(curve->pen);
            curve->legendLine->setToolTip(curve->text);
            legend->addToGroup(curve->legendLine);
            curve->legendText = legendText(curve->text, curve->text);
            curve->legendText->setPos(lx + 15, ly - curve->legendText->boundingRect().height() / 2);
        } else if (ly < axisY) {
            curve->legendText = legendText(tr("..."), curve->text);
            curve->legendText->setPos(lx + 15,
                                      ly - curve->legendText->boundingRect().height() / 2 - 5);
        }
    }
    // The legend lies over the plot: a light box behind its rows keeps them readable where a
    // curve passes under them.
    if (!legend->childItems().isEmpty()) {
        QRectF frame = legend->childrenBoundingRect().adjusted(-4, -1, 2, 1);
        frame.setBottom(std::min(frame.bottom(), axisY - 1)); // the axis stays in sight
        auto *box = new QGraphicsRectItem(frame);
        box->setPen(QPen(QColor(200, 200, 200), 1));
        box->setBrush(QColor(255, 255, 255, 220));
        box->setZValue(-1);
        legend->addToGroup(box);
    }
    legend->setZValue(1);
    legend->setVisible(ui.showRefCheck->isChecked());
}

int SimulationGraphicView::legendX(int width, int visibleRight, const QFontMetrics &metrics) const
{
    // Four fifths of the way across, unless the widest name would run past the right edge of
    // what the graphics view shows: then further left, but not beyond the middle. A name that
    // is still too wide is cut short; its tool tip keeps it whole.
    int widest = 0;
    for (const PreparedCurve *curve : std::as_const(prepared->curves))
        widest = std::max(widest, metrics.horizontalAdvance(curve->text));
    QTextDocument document;
    const int fitting = visibleRight - 15 - 2 * int(document.documentMargin()) - widest - 2;
    return std::max(std::min((4 * width) / 5, fitting), width / 2);
}

void SimulationGraphicView::deleteLayout()
{
    if (!prepared)
        return;
    delete prepared->legendGroup;
    delete prepared->axesGroup;
    delete prepared->curvesGroup;
    prepared->legendGroup = nullptr;
    prepared->axesGroup = nullptr;
    prepared->curvesGroup = nullptr;
    for (PreparedCurve *curve : std::as_const(prepared->curves)) {
        curve->pathItem = nullptr;
        curve->legendLine = nullptr;
        curve->legendText = nullptr;
    }
}

void SimulationGraphicView::showRefStateChanged(int state)
{
    if (!prepared || !prepared->legendGroup)
        return;
    prepared->legendGroup->setVisible(state == Qt::Checked);
}

void SimulationGraphicView::viewPoints()
{
    if (!prepared)
        return;
    ShowPoints dialog(this, prepared);
    dialog.exec();
}

bool SimulationGraphicView::event(QEvent *event)
{
    if (event->type() == QEvent::Resize
        && (width() - WidthMargin != drawnWidth || height() - HeightMargin != drawnHeight))
        scheduleUpdate();
    return QWidget::event(event);
}

void SimulationGraphicView::scheduleUpdate()
{
    // At most one layout is pending; it uses the size current when it runs.
    if (updatePending)
        return;
    updatePending = true;
    QTimer::singleShot(drawnHeight == 0 ? 0 : RelayoutDelayMs, this,
                       &SimulationGraphicView::updateScene);
}
