/*
 * Paints a run's timeline: one row per host, with execution bars in an upper band and transfer
 * bars in a thinner lower band, plus a time axis below and a legend above. TimelineFrame maps
 * simulated time to pixels across the plot rectangle, and rows to heights starting at firstRow.
 * paint shades alternate rows and draws the axis, then each visible row's bars from the
 * RunRecord's intervals, arrows for transfers without an end, the host names and the legend.
 * eventAt finds the event under a point within a few pixels, and describe turns an event into
 * lines of text.
 */
#include "graphs/timelinepainter.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QHash>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>

#include "graphs/axisticks.h"
#include "graphs/runrecord.h"

namespace {

// Bands of a row: executions above, transfers in a thinner band below.
constexpr int ExecutionTop = 4;
// Within a row, the execution band spans y 4 to 16 and the transfer band spans y 18 to 23, leaving
// a gap that eventAt splits at its middle, 17.
constexpr int ExecutionHeight = 12;
constexpr int TransferTop = 18;
constexpr int TransferHeight = 5;
constexpr int RightMargin = 12;
// Distance in pixels within which the pointer finds an event.
constexpr double HitSlack = 3;

const QColor TextColour(32, 32, 32);
const QColor GridColour(232, 232, 232);
const QColor ShadeColour(246, 247, 250);

// A free helper, since this namespace has no QObject; every string here is translated under the
// context TimelineView.
QString tr(const char *text)
{
    return QCoreApplication::translate("TimelineView", text);
}

// Ten significant digits: 0.1 gives "0.1" and 12345678901 gives "1.23456789e+10".
QString number(double value)
{
    return QString::number(value, 'g', 10);
}

// Draws a row's bars of one kind, joining bars that come within a pixel of each other, and
// cuts them at the plot's edges: an SVG painter keeps no clip, so nothing may be drawn beyond.
class BarRun
{
public:
    BarRun(QPainter &painter, const QColor &colour, double top, double height, const QRectF &plot)
        : painter(painter), colour(colour), top(top), height(height), plot(plot)
    {
    }
    // The destructor draws the last open run, so each row's final bars appear when paintRow
    // returns.
    ~BarRun() { flush(); }
    void add(double x1, double x2)
    {
        // A bar from 10.2 to 10.5 becomes 10.2 to 11.2.
        x2 = std::max(x2, x1 + 1); // a bar shorter than a pixel still shows
        // With a run open from 10 to 20, a bar from 20.8 to 25 extends it to 25, while a bar from
        // 22 to 25 draws the run and opens a new one.
        if (open && x1 <= right + 1) {
            right = std::max(right, x2);
            return;
        }
        flush();
        left = x1;
        right = x2;
        open = true;
    }

private:
    void flush()
    {
        if (!open)
            return;
        open = false;
        // A run wholly outside the plot intersects to an empty rectangle and is skipped.
        const QRectF bar = QRectF(left, top, right - left, height).intersected(plot);
        if (!bar.isEmpty())
            painter.fillRect(bar, colour);
    }
    QPainter &painter;
    QColor colour;
    double top, height;
    QRectF plot;
    double left = 0, right = 0;
    bool open = false;
};

void drawArrowHead(QPainter &painter, const QPointF &tip, bool down)
{
    // For a head pointing down, d is -1, so the base sits 6 pixels above the tip; for a head
    // pointing up, the base sits 6 pixels below it.
    const double d = down ? -1 : 1;
    QPainterPath head;
    head.moveTo(tip);
    head.lineTo(tip.x() - 3.5, tip.y() + 6 * d);
    head.lineTo(tip.x() + 3.5, tip.y() + 6 * d);
    head.closeSubpath();
    painter.fillPath(head, painter.pen().color());
}

} // namespace

QRect TimelineFrame::plotRect() const
{
    // The right edge is kept at least at labelWidth + 1 and the bottom at least at HeaderHeight +
    // 1, so the width that xOf and timeAt divide by stays positive even in a tiny widget.
    return QRect(QPoint(labelWidth, HeaderHeight),
                 QPoint(std::max(labelWidth + 1, size.width() - RightMargin),
                        std::max(HeaderHeight + 1, size.height() - AxisHeight)));
}

int TimelineFrame::rowTop(int row) const
{
    // Rows before firstRow get tops above the header.
    return HeaderHeight + (row - firstRow) * RowHeight;
}

int TimelineFrame::rowAt(double y) const
{
    if (y < HeaderHeight || y > plotRect().bottom())
        return -1;
    // A point 2.5 rows below the header lands in row firstRow + 2; points below the plot or past
    // the last host give -1.
    const int row = firstRow + int((y - HeaderHeight) / RowHeight);
    return row < hosts.size() ? row : -1;
}

double TimelineFrame::xOf(double time) const
{
    const QRect plot = plotRect();
    // t0 maps to the plot's left pixel and t1 to plot.left() + width, one pixel past plot.right().
    return plot.left() + (time - t0) * plot.width() / (t1 - t0);
}

double TimelineFrame::timeAt(double x) const
{
    const QRect plot = plotRect();
    return t0 + (x - plot.left()) * (t1 - t0) / plot.width();
}

int TimelineFrame::visibleRows() const
{
    // Rounds up, so a row that is only partly shown still counts: were the height 50 and RowHeight
    // 24, this would give 3.
    return (plotRect().height() + RowHeight - 1) / RowHeight;
}

const QColor &TimelinePainter::computingColour()
{
    static const QColor colour(52, 120, 200);
    return colour;
}

const QColor &TimelinePainter::communicatingColour()
{
    static const QColor colour(232, 135, 30);
    return colour;
}

QString TimelinePainter::timeText(double seconds)
{
    return tr("%1 s").arg(number(seconds));
}

void TimelinePainter::paint(QPainter &painter, const TimelineFrame &frame)
{
    painter.save();
    const QRect plot = frame.plotRect();
    // last is one past the final row drawn, capped by the number of hosts.
    const int last = std::min<int>(frame.hosts.size(), frame.firstRow + frame.visibleRows());
    for (int row = frame.firstRow; row < last; ++row) {
        const QRect band(0, frame.rowTop(row), frame.size.width(), TimelineFrame::RowHeight);
        // Odd rows are shaded across the full width, names included, but cut to the plot's height
        // so the shade stays out of the header and the axis.
        if (row % 2)
            painter.fillRect(band.intersected(QRect(0, plot.top(), frame.size.width(),
                                                    plot.height())), ShadeColour);
    }
    // The grid is drawn before the bars, so the bars cover it.
    paintAxis(painter, frame);
    bool arrows = false;
    if (frame.record) {
        for (int row = frame.firstRow; row < last; ++row)
            paintRow(painter, frame, row);
        arrows = paintArrows(painter, frame);
    }

    // Host names, cut short when they are wider than their column.
    painter.setPen(TextColour);
    const QFontMetrics metrics(painter.font());
    for (int row = frame.firstRow; row < last; ++row) {
        const QRect label(6, frame.rowTop(row), frame.labelWidth - 12, TimelineFrame::RowHeight);
        // A partly shown last row gets its bars but no name once its label would pass the plot's
        // bottom.
        if (label.bottom() > plot.bottom() + 1)
            break;
        painter.drawText(label, Qt::AlignVCenter | Qt::AlignLeft,
                         metrics.elidedText(frame.hosts.at(row), Qt::ElideMiddle, label.width()));
    }
    painter.setPen(QColor(170, 170, 170));
    // Drawn after the bars, so the left edge stays visible over them.
    painter.drawLine(plot.bottomLeft(), plot.topLeft());
    paintLegend(painter, frame, arrows);
    painter.restore();
}

void TimelinePainter::paintRow(QPainter &painter, const TimelineFrame &frame, int row)
{
    const RunRecord &record = *frame.record;
    const QString &host = frame.hosts.at(row);
    const double top = frame.rowTop(row);
    const QVector<qint64> ids = record.intervals(host, frame.t0, frame.t1);
    const QRectF plot = frame.plotRect();
    BarRun executions(painter, computingColour(), top + ExecutionTop, ExecutionHeight, plot);
    BarRun transfers(painter, communicatingColour(), top + TransferTop, TransferHeight, plot);
    for (qint64 id : ids) {
        const RunRecord::Event &e = record.event(id);
        const double x1 = frame.xOf(e.start);
        const double x2 = frame.xOf(record.shownEnd(e));
        if (e.kind == RunRecord::Execution)
            executions.add(x1, x2);
        else if (!std::isnan(e.end))
            transfers.add(x1, x2);
    }
}

bool TimelinePainter::paintArrows(QPainter &painter, const TimelineFrame &frame)
{
    // Transfers without an end: an arrow from the sender's row down (or up) to the
    // receiver's, at the moment the task was sent. One arrow per pixel and pair of rows.
    // Arrows are cut at the plot's edges by hand, as the bars are; a head on the left edge
    // shows whole.
    const RunRecord &record = *frame.record;
    const QRect plot = frame.plotRect();
    const double top = plot.top();
    const double bottom = plot.bottom() + 1;
    // Every host is mapped, not only the visible ones, so an arrow to a row scrolled out of view
    // still points toward it.
    QHash<qint32, int> rows; // by the host's name number
    for (int row = 0; row < frame.hosts.size(); ++row)
        rows.insert(record.nameNumber(frame.hosts.at(row)), row);
    QPen pen(communicatingColour().darker(115), 1);
    painter.setPen(pen);
    bool drawn = false;
    QHash<qint64, int> lastX; // by pair of rows
    // All rows are walked, so an arrow from a sender outside the view is still drawn where it
    // crosses the rows shown.
    for (int row = 0; row < frame.hosts.size(); ++row) {
        const QVector<qint64> ids = record.intervals(frame.hosts.at(row), frame.t0, frame.t1);
        for (qint64 id : ids) {
            const RunRecord::Event &e = record.event(id);
            // An arrow is drawn only from the row of the event's own host.
            if (e.kind != RunRecord::Transfer || !std::isnan(e.end)
                || rows.value(e.host, -1) != row)
                continue;
            // to is -1 when the peer is not a listed host; the line then only spans the sender's
            // transfer band and gets no head.
            const int to = rows.value(e.peer, -1);
            const int x = int(std::lround(frame.xOf(e.start)));
            if (x < plot.left() || x > plot.right() + 1)
                continue;
            // For row 2 and target 5 the key is 2000011. Only the last x of each pair is kept, so
            // only successive arrows on the same pixel collapse into one.
            const qint64 pair = qint64(row) * 1000003 + to;
            auto seen = lastX.find(pair);
            if (seen != lastX.end() && seen.value() == x)
                continue;
            lastX.insert(pair, x);
            const double fromY = frame.rowTop(row) + TransferTop + TransferHeight;
            double start = frame.rowTop(row) + TransferTop;
            double tip = fromY;
            const bool down = to > row;
            if (to >= 0) {
                start = down ? fromY : frame.rowTop(row) + TransferTop;
                // A downward arrow ends one pixel above the target's execution band; an upward one
                // ends one pixel below the target's transfer band.
                tip = down ? frame.rowTop(to) + ExecutionTop - 1
                           : frame.rowTop(to) + TransferTop + TransferHeight + 1;
            }
            const double y1 = std::clamp(start, top, bottom);
            const double y2 = std::clamp(tip, top, bottom);
            if (y1 == y2)
                continue; // wholly above or below the rows shown
            painter.drawLine(QPointF(x, y1), QPointF(x, y2));
            drawn = true;
            // A head is drawn only when the tip was not clamped and the head's base, 6 pixels back
            // from the tip, lies inside the plot.
            const double headEnd = tip + (down ? -6 : 6);
            if (to >= 0 && y2 == tip && headEnd >= top && headEnd <= bottom)
                drawArrowHead(painter, QPointF(x, tip), down);
        }
    }
    return drawn;
}

void TimelinePainter::paintAxis(QPainter &painter, const TimelineFrame &frame)
{
    const QRect plot = frame.plotRect();
    // About one tick per 90 pixels, and at least 2: a plot 450 pixels wide asks for 5.
    const AxisTicks ticks(frame.t0, frame.t1, std::max(2, plot.width() / 90));
    const QFontMetrics metrics(painter.font());
    for (double value : ticks.values()) {
        const double x = frame.xOf(value);
        painter.setPen(GridColour);
        painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        painter.setPen(QColor(120, 120, 120));
        painter.drawLine(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + 5));
        const QString label = ticks.label(value);
        const int w = metrics.horizontalAdvance(label);
        painter.setPen(TextColour);
        painter.drawText(QPointF(x - w / 2.0, plot.bottom() + 7 + metrics.ascent()), label);
    }
    painter.setPen(QColor(120, 120, 120));
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    const QString title = tr("Simulated time (s)");
    painter.setPen(TextColour);
    // The axis title is right-aligned to the plot's right edge, with its baseline just above the
    // widget's bottom.
    painter.drawText(QPointF(plot.right() - metrics.horizontalAdvance(title),
                             frame.size.height() - metrics.descent() - 1),
                     title);
}

void TimelinePainter::paintLegend(QPainter &painter, const TimelineFrame &frame, bool arrows)
{
    const QFontMetrics metrics(painter.font());
    const int middle = TimelineFrame::HeaderHeight / 2;
    double x = frame.labelWidth;
    // Each entry draws its sample at x and its text 20 pixels further right, then moves past the
    // text plus 18: with "Computing" 60 pixels wide, the next entry starts 98 pixels on.
    auto entry = [&](const QString &text, const std::function<void(double)> &sample) {
        sample(x);
        x += 20;
        painter.setPen(TextColour);
        painter.drawText(QPointF(x, middle + metrics.ascent() / 2.0 - 1), text);
        x += metrics.horizontalAdvance(text) + 18;
    };
    entry(tr("Computing"), [&](double at) {
        painter.fillRect(QRectF(at, middle - 6, 14, ExecutionHeight), computingColour());
    });
    entry(tr("Communicating"), [&](double at) {
        painter.fillRect(QRectF(at, middle - 2, 14, TransferHeight), communicatingColour());
    });
    // Arrows are drawn only for transfers whose end is not traced, which most runs have none of.
    if (arrows) {
        entry(tr("Task sent"), [&](double at) {
            painter.setPen(QPen(communicatingColour().darker(115), 1));
            painter.drawLine(QPointF(at + 7, middle - 7), QPointF(at + 7, middle + 5));
            drawArrowHead(painter, QPointF(at + 7, middle + 7), true);
        });
    }
    if (frame.record && frame.record->summarisedCount() > 0) {
        // The count is capped at INT_MAX because the %n plural form takes an int.
        const int count = int(std::min<qint64>(frame.record->summarisedCount(), INT_MAX));
        const QString note =
            QCoreApplication::translate("TimelineView", "%n oldest event(s), up to %1, left out",
                                        nullptr, count)
                .arg(timeText(frame.record->summarisedUntil()));
        painter.setPen(QColor(170, 30, 30));
        // The note is right-aligned against the right margin, but it never starts left of the
        // legend's end, so a long note runs past the widget's edge.
        painter.drawText(QPointF(std::max(x, frame.size.width() - RightMargin
                                                 - double(metrics.horizontalAdvance(note))),
                                 middle + metrics.ascent() / 2.0 - 1),
                         note);
    }
}

qint64 TimelinePainter::eventAt(const TimelineFrame &frame, const QPointF &point)
{
    const int row = frame.rowAt(point.y());
    // Gives -1 without a record, or when the point is outside the rows or the plot.
    if (!frame.record || row < 0 || !frame.plotRect().contains(point.toPoint()))
        return -1;
    const RunRecord &record = *frame.record;
    // HitSlack converted from pixels to time: 3 pixels on a plot 600 pixels wide showing 0 to 60 s
    // gives 0.3 s.
    const double slack = HitSlack * (frame.t1 - frame.t0) / frame.plotRect().width();
    const double t = frame.timeAt(point.x());
    const double inRow = point.y() - frame.rowTop(row);
    // A point in the upper 17 pixels of a row looks only at executions; one below looks only at
    // transfers.
    const bool executionBand = inRow < (ExecutionTop + ExecutionHeight + TransferTop) / 2.0;
    qint64 best = -1;
    // Starting at the slack limits the search to HitSlack pixels. The <= lets a distance of
    // exactly slack match, and among equal distances the later id wins.
    double bestDistance = slack;
    const QVector<qint64> ids = record.intervals(frame.hosts.at(row), t - slack, t + slack);
    for (qint64 id : ids) {
        const RunRecord::Event &e = record.event(id);
        if ((e.kind == RunRecord::Execution) != executionBand)
            continue;
        const double end = record.shownEnd(e);
        // The distance is zero inside the event: for an event from 5 to 7, t = 4.8 gives 0.2 and t
        // = 6 gives 0.
        const double distance = t < e.start ? e.start - t : (t > end ? t - end : 0);
        if (distance <= bestDistance) {
            best = id;
            bestDistance = distance;
        }
    }
    return best;
}

QString TimelinePainter::describe(const RunRecord &record, qint64 id)
{
    const RunRecord::Event &e = record.event(id);
    QStringList lines;
    const double end = e.end;
    auto timing = [&] {
        lines << tr("Start: %1").arg(timeText(e.start));
        // A NaN end reads as "still running" for an execution and as "not traced" for a transfer,
        // and it leaves out the duration.
        if (std::isnan(end)) {
            lines << (e.kind == RunRecord::Execution ? tr("End: still running")
                                                     : tr("End: not traced"));
        } else {
            lines << tr("End: %1").arg(timeText(end));
            lines << tr("Duration: %1").arg(timeText(end - e.start));
        }
    };
    if (e.kind == RunRecord::Execution) {
        lines << tr("Execution on %1").arg(record.name(e.host));
        lines << tr("Actor: %1 (%2)").arg(record.name(e.actor)).arg(e.actorId);
        timing();
        if (!std::isnan(e.amount))
            lines << tr("Flops: %1").arg(number(e.amount));
        // Only codes above Done are reported; Done and those below add no line.
        if (e.code > RunRecord::Done)
            lines << tr("Ended with code %1").arg(int(e.code));
    } else {
        lines << tr("Transfer from %1 to %2").arg(record.name(e.host), record.name(e.peer));
        lines << tr("Task: %1").arg(record.name(e.text));
        lines << (std::isnan(e.amount) ? tr("Size: not traced")
                                       : tr("Size: %1 bytes").arg(number(e.amount)));
        timing();
    }
    return lines.join(QLatin1Char('\n'));
}
