/*
 * Keeps a window of simulated time (t0 to t1) and a first visible row, packs them with the
 * viewport's size into a TimelineFrame for every paint, hit test and export, and leaves the
 * drawing to TimelinePainter. Wheel, mouse and scroll-bar input all end in setTimeRange or fit,
 * which store the window, call updateScrollBars and ask for a repaint. updateScrollBars raises
 * syncingBars while it moves the bars, so that scrollContentsBy, which those moves trigger, does
 * not write the window back. While following is set, each frame timer tick stretches t1 to the
 * run's end; setTimeRange clears following and fit sets it again.
 */
#include "graphs/timelineview.h"

#include <QBuffer>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

#include "graphs/exportfile.h"
#include "graphs/runrecord.h"

namespace {

// The single-shot frame timer's interval: at most about sixty repaints a second while the record
// grows.
constexpr int FrameMs = 16;
// Each wheel notch (120 units of angle delta) multiplies the span by this: one notch forward shows
// 80% of the window, one back 125%.
constexpr double ZoomPerNotch = 0.8;
// Scroll bar steps over the whole run.
constexpr int ScrollSteps = 10000;
// A drag shorter than this is a click.
constexpr int DragThreshold = 4;
// The narrowest window, in seconds and as a share of the run.
constexpr double SmallestWindow = 1e-12;
// setTimeRange widens a window narrower than the larger limit around its middle; for a runEnd of
// 10 s the limit is 1e-8 s.
constexpr double SmallestShare = 1e-9;
// Room right of the run's last moment when the whole run is shown.
constexpr double FitHeadroom = 1.02;

} // namespace

TimelineView::TimelineView(QWidget *parent)
    : QAbstractScrollArea(parent)
{
    // Without tracking, moves arrive only while a button is held, the only time mouseMoveEvent
    // acts.
    viewport()->setMouseTracking(false);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    frameTimer.setObjectName(QStringLiteral("frameTimer"));
    frameTimer.setParent(this);
    // recordChanged starts the timer only when it is idle, so a burst of growth yields one
    // showFrame.
    frameTimer.setSingleShot(true);
    frameTimer.setInterval(FrameMs);
    connect(&frameTimer, &QTimer::timeout, this, &TimelineView::showFrame);
    horizontalScrollBar()->setRange(0, 0);
    verticalScrollBar()->setRange(0, 0);
    setMinimumSize(320, 160);
}

void TimelineView::setRecord(const RunRecord *newRecord, const QStringList &hosts)
{
    record = newRecord;
    rows = hosts;
    const QFontMetrics metrics(font());
    int widest = 0;
    for (const QString &host : hosts)
        widest = std::max(widest, metrics.horizontalAdvance(host));
    // The label column is the widest host name plus 20 px, held within 70 to 220: a widest name of
    // 30 px gives 70.
    labelWidth = std::clamp(widest + 20, 70, 220);
    fit();
}

TimelineFrame TimelineView::frame() const
{
    TimelineFrame f;
    f.record = record;
    f.hosts = rows;
    f.t0 = t0;
    f.t1 = t1;
    f.size = viewport()->size();
    // The vertical bar's value is the top row; rows are never scrolled as pixels.
    f.firstRow = verticalScrollBar()->value();
    f.labelWidth = labelWidth;
    return f;
}

double TimelineView::runEnd() const
{
    const double end = record ? record->lastTime() : 0;
    // Last moment plus 2% room: 50 s gives 51. No record, or no positive time, gives 1 s, so the
    // window never has zero span.
    return end > 0 ? end * FitHeadroom : 1;
}

void TimelineView::fit()
{
    following = true;
    t0 = 0;
    t1 = runEnd();
    updateScrollBars();
    viewport()->update();
}

void TimelineView::setTimeRange(double start, double end)
{
    // Empty, reversed, NaN or infinite windows are ignored and the view keeps its window.
    if (!(end > start) || !std::isfinite(start) || !std::isfinite(end))
        return;
    // With runEnd 10 s, a 1e-13 s window around 5 s becomes 5 ± 5e-9 s.
    const double smallest = std::max(SmallestWindow, runEnd() * SmallestShare);
    if (end - start < smallest) {
        const double middle = (start + end) / 2;
        start = middle - smallest / 2;
        end = middle + smallest / 2;
    }
    following = false;
    t0 = start;
    t1 = end;
    updateScrollBars();
    viewport()->update();
}

void TimelineView::recordChanged()
{
    if (!frameTimer.isActive())
        frameTimer.start();
}

void TimelineView::showFrame()
{
    // Only a following view stretches; a zoomed window stays put, though its scroll bar is
    // rescaled to the new run end.
    if (following)
        t1 = runEnd();
    updateScrollBars();
    viewport()->update();
}

void TimelineView::updateScrollBars()
{
    syncingBars = true;
    const TimelineFrame f = frame();
    // Rows that fit wholly, at least one; 10 hosts with 4 full rows give the range 0 to 6, so the
    // last row can reach the bottom.
    const int fullRows = std::max(1, f.plotRect().height() / TimelineFrame::RowHeight);
    QScrollBar *vertical = verticalScrollBar();
    vertical->setRange(0, std::max(0, int(rows.size()) - fullRows));
    vertical->setPageStep(fullRows);

    // The horizontal bar spans the run; its handle is the window.
    QScrollBar *horizontal = horizontalScrollBar();
    const double end = runEnd();
    const double span = t1 - t0;
    // A following window or one covering the whole run leaves the bar an empty range, with nothing
    // to scroll.
    if (following || span >= end) {
        horizontal->setRange(0, 0);
    } else {
        // Run end 100 s, window 30 to 40 s: page 1000, range 0 to 9000, value 3000, single step
        // 100.
        const int page = std::max(1, int(ScrollSteps * span / end));
        horizontal->setRange(0, std::max(0, ScrollSteps - page));
        horizontal->setPageStep(page);
        horizontal->setSingleStep(std::max(1, page / 10));
        horizontal->setValue(int(std::lround(ScrollSteps * t0 / end)));
    }
    syncingBars = false;
}

void TimelineView::scrollContentsBy(int, int)
{
    // The bars say which rows and which stretch of time to show; nothing is scrolled as
    // pixels.
    if (!syncingBars && horizontalScrollBar()->maximum() > 0) {
        // The bar's value maps back to a start time with the span kept; a non-zero maximum means
        // the bar is in use, and the vertical bar needs only the repaint, since frame() reads it.
        const double span = t1 - t0;
        t0 = horizontalScrollBar()->value() * runEnd() / ScrollSteps;
        t1 = t0 + span;
    }
    viewport()->update();
}

void TimelineView::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    const TimelineFrame f = frame();
    TimelinePainter::paint(painter, f);
    // The selection band is clamped to the plot and drawn over the timeline.
    if (drag == Drag::Select) {
        const QRect plot = f.plotRect();
        const int left = std::clamp(std::min(dragStart.x(), dragNow.x()), plot.left(), plot.right());
        const int right = std::clamp(std::max(dragStart.x(), dragNow.x()), plot.left(), plot.right());
        const QRect band(left, plot.top(), right - left, plot.height());
        painter.fillRect(band, QColor(52, 120, 200, 40));
        painter.setPen(QColor(52, 120, 200));
        painter.drawRect(band.adjusted(0, 0, -1, -1));
    }
}

void TimelineView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The number of rows that fit changes with the height, and with it the vertical bar's range.
    updateScrollBars();
}

void TimelineView::zoomAround(double time, double factor)
{
    // A span reaching the whole run fits and follows again instead.
    const double span = (t1 - t0) * factor;
    if (span >= runEnd()) {
        fit();
        return;
    }
    const double anchor = std::clamp(time, t0, t1);
    // The anchor keeps its place on screen: window 0 to 10 s, anchor 5 s, factor 0.8 gives span 8
    // and window 1 to 9 s.
    const double start = std::clamp(anchor - (anchor - t0) * factor, 0.0, runEnd() - span);
    setTimeRange(start, start + span);
}

void TimelineView::wheelEvent(QWheelEvent *event)
{
    const int delta = event->angleDelta().y();
    if (event->modifiers() & Qt::ControlModifier) {
        if (delta != 0)
            zoomAround(frame().timeAt(event->position().x()), std::pow(ZoomPerNotch, delta / 120.0));
        event->accept();
        return;
    }
    if (event->modifiers() & Qt::ShiftModifier) {
        // A notch moves by a tenth of the span; forward (positive delta) moves earlier in time.
        const double shift = -(t1 - t0) * delta / 1200.0;
        const double start = std::clamp(t0 + shift, 0.0, std::max(0.0, runEnd() - (t1 - t0)));
        setTimeRange(start, start + (t1 - t0));
        event->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}

void TimelineView::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    // Presses on the labels, header or axis go to the base class.
    if (!frame().plotRect().contains(pos)) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    dragStart = dragNow = pos;
    // The pan is measured from the press, not added up move by move, so rounding does not drift.
    dragT0 = t0;
    if (event->button() == Qt::LeftButton)
        drag = Drag::Select;
    else if (event->button() == Qt::MiddleButton)
        drag = Drag::Pan;
    event->accept();
}

void TimelineView::mouseMoveEvent(QMouseEvent *event)
{
    if (drag == Drag::None)
        return;
    dragNow = event->position().toPoint();
    if (drag == Drag::Pan) {
        const double span = t1 - t0;
        // Pixels to seconds: with a 10 s span over 500 px, a 50 px drag to the right moves the
        // window 1 s earlier.
        const double shift = (dragStart.x() - dragNow.x()) * span / frame().plotRect().width();
        const double start = std::clamp(dragT0 + shift, 0.0, std::max(0.0, runEnd() - span));
        setTimeRange(start, start + span);
    }
    viewport()->update();
}

void TimelineView::mouseReleaseEvent(QMouseEvent *event)
{
    const Drag was = drag;
    // Cleared first so the repaint drops the band.
    drag = Drag::None;
    dragNow = event->position().toPoint();
    viewport()->update();
    if (was != Drag::Select)
        return;
    // A release at least 4 px from the press zooms to the dragged range, clamped to the plot's
    // edges; a shorter one is a click.
    if (std::abs(dragNow.x() - dragStart.x()) >= DragThreshold) {
        const TimelineFrame f = frame();
        const double a = f.timeAt(std::max(std::min(dragStart.x(), dragNow.x()), f.plotRect().left()));
        const double b = f.timeAt(std::min(std::max(dragStart.x(), dragNow.x()), f.plotRect().right()));
        setTimeRange(a, b);
        return;
    }
    const TimelineFrame f = frame();
    // eventAt found an event under the point, so the row at that height names the host.
    if (TimelinePainter::eventAt(f, dragNow) >= 0)
        Q_EMIT hostClicked(rows.at(f.rowAt(dragNow.y())));
}

void TimelineView::mouseDoubleClickEvent(QMouseEvent *event)
{
    drag = Drag::None;
    fit();
    event->accept();
}

void TimelineView::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu menu(this);
    menu.addAction(tr("&Fit Whole Run"), this, &TimelineView::fit);
    menu.addAction(tr("&Save View As..."), this, &TimelineView::saveView);
    menu.exec(event->globalPos());
}

bool TimelineView::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const qint64 id = TimelinePainter::eventAt(frame(), help->pos());
        if (id >= 0) {
            // Returning true in both cases keeps the base class from handling the tool tip itself.
            QToolTip::showText(help->globalPos(), TimelinePainter::describe(*record, id),
                               viewport());
        } else {
            QToolTip::hideText();
            event->ignore();
        }
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

QSize TimelineView::pictureSize() const
{
    // Tall enough for every row: 10 hosts give 26 + 260 + 36 = 322 px.
    return QSize(viewport()->width(), TimelineFrame::HeaderHeight
                                          + int(rows.size()) * TimelineFrame::RowHeight
                                          + TimelineFrame::AxisHeight);
}

QByteArray TimelineView::pngData() const
{
    TimelineFrame f = frame();
    f.size = pictureSize();
    // Exports start at the first host whatever the vertical scroll.
    f.firstRow = 0;
    return ExportFile::png(f.size, [&f](QPainter &painter) { TimelinePainter::paint(painter, f); });
}

QByteArray TimelineView::svgData() const
{
    TimelineFrame f = frame();
    f.size = pictureSize();
    f.firstRow = 0;
    return ExportFile::svg(f.size, tr("Timeline"),
                           [&f](QPainter &painter) { TimelinePainter::paint(painter, f); });
}

bool TimelineView::writeCsv(QIODevice *device) const
{
    // No record gives false.
    return record && record->writeCsv(device);
}

bool TimelineView::saveAs(const QString &path, QString *error) const
{
    QByteArray data;
    switch (ExportFile::formatOf(path)) {
    case ExportFile::Png:
        data = pngData();
        break;
    case ExportFile::Svg:
        data = svgData();
        break;
    case ExportFile::Csv: {
        // The CSV is written to memory, then saved the same way as the pictures.
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        if (!writeCsv(&buffer)) {
            *error = tr("There are no events to save.");
            return false;
        }
        break;
    }
    case ExportFile::Unknown:
        *error = tr("%1 does not end in .png, .svg or .csv: the timeline can be saved as a PNG "
                    "image, an SVG drawing or a CSV table of its events.")
                     .arg(path);
        return false;
    }
    return ExportFile::save(path, data, error);
}

void TimelineView::saveView()
{
    // Offers timeline.png first; saveAs picks the format from the chosen suffix.
    ExportFile::saveResult(this, tr("Save Timeline"), tr("timeline.png"), ExportFile::pictureKinds(),
                           [this](const QString &path, QString *error) { return saveAs(path, error); });
}
