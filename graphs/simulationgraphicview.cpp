#include "graphs/simulationgraphicview.h"

#include <QCheckBox>
#include <QEvent>
#include <QFontMetricsF>
#include <QGraphicsItemGroup>
#include <QGraphicsLineItem>
#include <QGraphicsPathItem>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <QPainter>
#include <QPushButton>
#include <QTextDocument>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

#include "graphs/axisticks.h"
#include "graphs/exportfile.h"
#include "graphs/graphlegend.h"
#include "graphs/preparedcurve.h"
#include "graphs/preparedgraph.h"
#include "graphs/showpoints.h"
#include "graphs/simulationgraphic.h"

namespace {

// Space around the drawing area inside the widget: the drawing area is the widget's size
// less these margins, which leave room for the check box row and the axis labels.
constexpr int WidthMargin = 25;
constexpr int HeightMargin = 105;
// Scene x of the vertical axis when its labels fit left of it; wider labels move it right.
constexpr double AxisX = 20;
// Room between the vertical axis's text and the top of the plot.
constexpr double YTextGap = 8;
// Room around the title above a saved picture.
constexpr double TitleGap = 12;
constexpr double TickLength = 10;
// Room that a tick needs on each axis, so that labels neither crowd nor overlap.
constexpr int VerticalTickSpacing = 40;
constexpr int HorizontalTickSpacing = 80;
// A curve with at most this many points in the shown range gets a marker on each point.
constexpr int MarkedPointLimit = 30;
constexpr double MarkerRadius = 3;
// Delay before a layout that follows a resize; the first layout runs at once.
constexpr int RelayoutDelayMs = 200;
// One notch of the wheel shows this share of the horizontal range.
constexpr double ZoomPerNotch = 0.8;
// The narrowest zoom, as a share of the whole range.
constexpr double SmallestZoom = 1e-9;

const QColor GridColor(228, 228, 228);

// How far a vertical label's item reaches right of its tick: its empty margin, less a gap of
// two pixels between the glyphs and the tick.
double labelInset()
{
    return -(QTextDocument().documentMargin() - 2);
}

// A limit the script set, unless it cannot be drawn; otherwise the limit the points give.
double effectiveLimit(bool set, double value, double running)
{
    return set && PreparedCurve::isDrawable(value) ? value : running;
}

// The area a text item's glyphs cover, without the item's empty margin.
QRectF glyphRect(const QGraphicsTextItem *item)
{
    const double m = item->document()->documentMargin();
    return item->sceneBoundingRect().adjusted(m, m, -m, -m);
}

// A group that shows its children only within a rectangle: a zoomed curve must not be drawn
// beyond the axes.
class ClippingGroup : public QGraphicsItemGroup
{
public:
    explicit ClippingGroup(const QRectF &clip)
        : clip(clip)
    {
        setFlag(ItemClipsChildrenToShape);
    }
    QRectF boundingRect() const override { return clip; }
    QPainterPath shape() const override
    {
        QPainterPath path;
        path.addRect(clip);
        return path;
    }

private:
    QRectF clip;
};

} // namespace

SimulationGraphicView::SimulationGraphicView(QWidget *parent)
    : QWidget(parent)
    , zoomLow(qQNaN())
    , zoomHigh(qQNaN())
{
    ui.setupUi(this);
    scene = new QGraphicsScene(ui.graphicsView);
    ui.graphicsView->setScene(scene);
    ui.graphicsView->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ui.graphicsView->setRenderHint(QPainter::Antialiasing);
    ui.graphicsView->viewport()->installEventFilter(this);
    relayoutTimer.setObjectName(QStringLiteral("relayoutTimer"));
    relayoutTimer.setParent(this);
    relayoutTimer.setSingleShot(true);
    connect(&relayoutTimer, &QTimer::timeout, this, &SimulationGraphicView::updateScene);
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
    // A graph given again replaces the old one, layout and zoom included; the next layout is
    // a first one.
    deleteLayout();
    delete prepared;
    prepared = nullptr;
    matrix.reset();
    drawnWidth = 0;
    drawnHeight = 0;
    zoomLow = zoomHigh = qQNaN();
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
            maxX = std::max(maxX, p.x());
            maxY = std::max(maxY, p.y());
            minX = std::min(minX, p.x());
            minY = std::min(minY, p.y());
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

double SimulationGraphicView::shownMinX() const
{
    return isZoomed() ? zoomLow : (prepared ? prepared->minX : 0);
}

double SimulationGraphicView::shownMaxX() const
{
    return isZoomed() ? zoomHigh : (prepared ? PreparedGraph::headroomEnd(prepared->maxX) : 1);
}

bool SimulationGraphicView::isZoomed() const
{
    return !std::isnan(zoomLow);
}

void SimulationGraphicView::updateScene()
{
    relayoutTimer.stop();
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

    // The plot reaches 10 per cent beyond the maxima, unless the horizontal range is zoomed.
    const double xLow = shownMinX();
    const double xHigh = shownMaxX();
    const double yLow = prepared->minY;
    const double yHigh = PreparedGraph::headroomEnd(prepared->maxY);
    scene->setSceneRect(-AxisX, 0, areaWidth, areaHeight);
    // xLow lands on the vertical axis, xHigh on the right edge of the drawing area, yLow on
    // its bottom edge and yHigh on the top of the plot, below the vertical axis's text. An
    // area too small for a plot still gets a positive scale, so that nothing is drawn
    // mirrored.
    const double top = plotTop();
    const double left = axisX(yLow, yHigh, int(areaHeight - top));
    const double sx = std::max(areaWidth - left, 1.0) / (xHigh - xLow);
    const double sy = std::max(areaHeight - top, 1.0) / (yHigh - yLow);
    matrix = QTransform(sx, 0, 0, -sy, left - xLow * sx, top + yHigh * sy);
    const QRectF plot(QPointF(left, top), QPointF(std::max(areaWidth, left + 1), std::max(areaHeight, top + 1)));

    layOutAxes(w, plot, xLow, xHigh, yLow, yHigh);
    layOutCurves(plot, xLow, xHigh);

    drawnWidth = areaWidth;
    drawnHeight = areaHeight;
    updatePending = false;
}

double SimulationGraphicView::plotTop() const
{
    // The vertical axis's text stands above the plot, where neither the axis nor the legend
    // reaches it, with room for half of the top tick's label below it.
    if (prepared->yText.isEmpty())
        return 0;
    QGraphicsTextItem measure(prepared->yText);
    return measure.boundingRect().height() + YTextGap;
}

double SimulationGraphicView::axisX(double yLow, double yHigh, int areaHeight) const
{
    // The vertical axis's labels end just left of its ticks and must not start left of the
    // drawing area.
    const AxisTicks ticks(yLow, yHigh, std::max(2, areaHeight / VerticalTickSpacing));
    double widest = 0;
    QGraphicsTextItem measure;
    for (double value : ticks.values()) {
        measure.setPlainText(ticks.label(value));
        widest = std::max(widest, measure.boundingRect().width());
    }
    return std::max(AxisX, widest + TickLength - labelInset() - AxisX);
}

void SimulationGraphicView::layOutAxes(int width, const QRectF &plot, double xLow, double xHigh,
                                       double yLow, double yHigh)
{
    auto *axes = new QGraphicsItemGroup;
    scene->addItem(axes);
    prepared->axesGroup = axes;
    axes->setZValue(-1); // the grid lies under the curves

    const QPen pen(Qt::darkGray, 1);
    const QPen gridPen(GridColor, 1);
    const QColor textColor(32, 32, 32, 255);
    auto addLine = [axes](const QLineF &line, const QPen &linePen) {
        auto *item = new QGraphicsLineItem(line);
        item->setPen(linePen);
        axes->addToGroup(item);
    };

    // The axis texts come first; a tick label that would overlap a text placed before it is
    // left out.
    QList<QRectF> taken;
    auto *yText = new QGraphicsTextItem(prepared->yText);
    yText->setDefaultTextColor(textColor);
    yText->setPos(-10, 0);
    axes->addToGroup(yText);
    auto *xText = new QGraphicsTextItem(prepared->xText);
    xText->setDefaultTextColor(textColor);
    xText->setPos(width - 45 - xText->boundingRect().width(), plot.bottom() + 28);
    axes->addToGroup(xText);
    for (const QGraphicsTextItem *text : {yText, xText}) {
        if (!text->toPlainText().isEmpty())
            taken << glyphRect(text);
    }
    auto addLabel = [axes, &taken](const QString &text, const QPointF &anchor,
                                   Qt::Alignment alignment) {
        auto *label = new QGraphicsTextItem(text);
        const QRectF r = label->boundingRect();
        label->setPos(alignment & Qt::AlignRight ? anchor.x() - r.width()
                                                 : anchor.x() - r.width() / 2,
                      alignment & Qt::AlignVCenter ? anchor.y() - r.height() / 2 : anchor.y());
        const QRectF glyphs = glyphRect(label);
        for (const QRectF &other : std::as_const(taken)) {
            if (glyphs.intersects(other)) {
                delete label;
                return;
            }
        }
        taken << glyphs;
        axes->addToGroup(label);
    };

    const AxisTicks vertical(yLow, yHigh, std::max(2, int(plot.height()) / VerticalTickSpacing));
    for (double value : vertical.values()) {
        const double y = matrix.map(QPointF(xLow, value)).y();
        if (value != yLow)
            addLine(QLineF(plot.left(), y, plot.right(), y), gridPen);
        addLine(QLineF(plot.left() - TickLength, y, plot.left(), y), pen);
        addLabel(vertical.label(value), QPointF(plot.left() - TickLength - labelInset(), y),
                 Qt::AlignRight | Qt::AlignVCenter);
    }
    const AxisTicks horizontal(xLow, xHigh,
                               std::max(2, int(plot.width()) / HorizontalTickSpacing));
    for (double value : horizontal.values()) {
        const double x = matrix.map(QPointF(value, yLow)).x();
        if (value != xLow)
            addLine(QLineF(x, plot.top(), x, plot.bottom()), gridPen);
        addLine(QLineF(x, plot.bottom() + TickLength, x, plot.bottom()), pen);
        addLabel(horizontal.label(value), QPointF(x, plot.bottom() + 13), Qt::AlignHCenter);
    }

    addLine(QLineF(plot.bottomLeft(), plot.topLeft()), pen);
    addLine(QLineF(plot.bottomLeft(), plot.bottomRight()), pen);
}

void SimulationGraphicView::layOutCurves(const QRectF &plot, double xLow, double xHigh)
{
    auto *legend = new QGraphicsItemGroup;
    scene->addItem(legend);
    prepared->legendGroup = legend;
    // Lines stay within the plot (a dot on its edge shows whole); a zoomed range cuts them
    // at the axes.
    const double spill = isZoomed() ? 0 : 2 * MarkerRadius;
    auto *curves = new ClippingGroup(plot.adjusted(-spill, -2 * MarkerRadius, spill, spill));
    scene->addItem(curves);
    prepared->curvesGroup = curves;

    QVector<QVector<QPolygonF>> lines;
    for (PreparedCurve *curve : std::as_const(prepared->curves)) {
        const QPainterPath mapped = curve->mappedPath(matrix);
        curve->pathItem = new QGraphicsPathItem(mapped);
        curve->pathItem->setPen(curve->pen);
        curves->addToGroup(curve->pathItem);
        lines.append(mapped.toSubpathPolygons().toVector());

        // Few points in the shown range: each gets a marker, so that a short series reads as
        // measurements and not as a smooth line.
        QList<QPointF> shown;
        for (const QPointF &p : std::as_const(curve->points)) {
            if (PreparedCurve::isDrawable(p) && p.x() >= xLow && p.x() <= xHigh)
                shown.append(p);
        }
        if (shown.isEmpty() || shown.size() > MarkedPointLimit)
            continue;
        QPainterPath markers;
        for (const QPointF &p : std::as_const(shown))
            markers.addEllipse(matrix.map(p), MarkerRadius, MarkerRadius);
        auto *markerItem = new QGraphicsPathItem(markers, curve->pathItem);
        QPen markerPen = curve->pen;
        markerPen.setStyle(Qt::SolidLine);
        markerItem->setPen(markerPen);
        markerItem->setBrush(Qt::white);
    }

    // The graphics view shows the scene from its left edge on; the plot may reach beyond
    // what it shows on the right and at the bottom, the legend must not.
    const QWidget *viewport = ui.graphicsView->viewport();
    const QRectF shown(-AxisX, 0, viewport->width(), viewport->height());
    GraphLegend::layOut(legend, prepared->curves, lines, plot.intersected(shown));
    legend->setZValue(1);
    legend->setVisible(ui.showRefCheck->isChecked());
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
    for (PreparedCurve *curve : std::as_const(prepared->curves))
        curve->pathItem = nullptr;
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

bool SimulationGraphicView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != ui.graphicsView->viewport() || !prepared || !prepared->axesGroup)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::Wheel) {
        auto *wheel = static_cast<QWheelEvent *>(event);
        if (!(wheel->modifiers() & Qt::ControlModifier) || wheel->angleDelta().y() == 0)
            return false;
        const QPointF scenePoint = ui.graphicsView->mapToScene(wheel->position().toPoint());
        zoom(matrix.inverted().map(scenePoint).x(), wheel->angleDelta().y());
        return true;
    }
    if (event->type() == QEvent::MouseButtonDblClick && isZoomed()) {
        zoomLow = zoomHigh = qQNaN();
        relayOut();
        return true;
    }
    return false;
}

void SimulationGraphicView::zoom(double anchorX, int wheelDelta)
{
    const double fullLow = prepared->minX;
    const double fullHigh = PreparedGraph::headroomEnd(prepared->maxX);
    const double low = shownMinX();
    const double high = shownMaxX();
    const double factor = std::pow(ZoomPerNotch, wheelDelta / 120.0);
    const double span = (high - low) * factor;
    if (span >= fullHigh - fullLow) {
        zoomLow = zoomHigh = qQNaN();
    } else {
        if (span < (fullHigh - fullLow) * SmallestZoom)
            return;
        // The value under the pointer stays under it; the range stays within the graph's.
        const double anchor = std::clamp(anchorX, low, high);
        double newLow = anchor - (anchor - low) * factor;
        newLow = std::clamp(newLow, fullLow, fullHigh - span);
        zoomLow = newLow;
        zoomHigh = newLow + span;
    }
    relayOut();
}

void SimulationGraphicView::relayOut()
{
    drawnWidth = drawnHeight = -1; // the size is the same, the range is not
    updateScene();
}

void SimulationGraphicView::scheduleUpdate()
{
    // At most one layout is pending; it uses the size current when it runs.
    if (updatePending)
        return;
    updatePending = true;
    relayoutTimer.start(drawnHeight == 0 ? 0 : RelayoutDelayMs);
}

QString SimulationGraphicView::title() const
{
    return prepared ? prepared->title : QString();
}

QRectF SimulationGraphicView::pictureRect() const
{
    // The drawing area with the labels and texts that reach beyond it.
    return scene->sceneRect().united(scene->itemsBoundingRect()).adjusted(-4, -4, 4, 4);
}

QFont SimulationGraphicView::titleFont() const
{
    QFont font = this->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.2);
    return font;
}

QSize SimulationGraphicView::pictureSize() const
{
    const QSizeF drawing = pictureRect().size();
    const double band = prepared->title.isEmpty() ? 0 : QFontMetricsF(titleFont()).height() + TitleGap;
    return QSizeF(drawing.width(), drawing.height() + band).toSize();
}

void SimulationGraphicView::paintPicture(QPainter &painter, const QSize &size) const
{
    // A saved picture stands on its own: the graph's title, which the window shows in its
    // title bar, goes above the drawing.
    const QRectF source = pictureRect();
    const double band = size.height() - source.height();
    if (band > 0) {
        painter.save();
        painter.setFont(titleFont());
        painter.setPen(QColor(32, 32, 32));
        const QRectF line(0, 0, size.width(), band);
        const QString title = QFontMetricsF(painter.font()).elidedText(prepared->title, Qt::ElideRight, line.width() - 8);
        painter.drawText(line, Qt::AlignCenter, title);
        painter.restore();
    }
    scene->render(&painter, QRectF(QPointF(0, band), source.size()), source);
}

QByteArray SimulationGraphicView::pngData() const
{
    if (!prepared || !prepared->axesGroup)
        return QByteArray();
    const QSize size = pictureSize();
    return ExportFile::png(size, [this, size](QPainter &painter) { paintPicture(painter, size); });
}

QByteArray SimulationGraphicView::svgData() const
{
    if (!prepared || !prepared->axesGroup)
        return QByteArray();
    const QSize size = pictureSize();
    return ExportFile::svg(size, prepared->title, [this, size](QPainter &painter) { paintPicture(painter, size); });
}

bool SimulationGraphicView::writeCsv(QIODevice *device) const
{
    return prepared && prepared->writeCsv(device);
}
