#pragma once

#include <QColor>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

class QPainter;
class RunRecord;

// Where a timeline is drawn: the record, its rows (hosts, in order), the window of simulated
// time shown and the size of the picture. Rows start below a header with the legend; the
// time axis runs along the bottom; host names sit left of the plot.
struct TimelineFrame
{
    static constexpr int HeaderHeight = 26;
    static constexpr int AxisHeight = 36;
    static constexpr int RowHeight = 26;

    const RunRecord *record = nullptr;
    QStringList hosts;
    double t0 = 0;
    double t1 = 1;
    QSize size;
    int firstRow = 0; // the row drawn at the top of the plot
    int labelWidth = 80;

    QRect plotRect() const;
    int rowTop(int row) const;
    int rowAt(double y) const; // -1 outside the rows
    double xOf(double time) const;
    double timeAt(double x) const;
    int visibleRows() const; // rows that fit the plot, counting a partly shown one
};

// Paints a run's timeline: executions as bars in the computing colour, transfers as bars in
// the communicating colour on the sender's and the receiver's rows, and transfers whose end
// is not known as arrows from the sender's row to the receiver's. Bars and arrows are cut at
// the plot's edges by hand, since an SVG painter has no clip. Draws only what lies in the
// window, and bars closer than a pixel as one, so that its cost follows the picture's width,
// not the number of events.
class TimelinePainter
{
public:
    static const QColor &computingColour();
    static const QColor &communicatingColour();

    static void paint(QPainter &painter, const TimelineFrame &frame);

    // The event drawn under a point of the picture, or -1.
    static qint64 eventAt(const TimelineFrame &frame, const QPointF &point);
    // A description of an event for its tool tip.
    static QString describe(const RunRecord &record, qint64 id);
    // A time as the timeline writes it, in seconds.
    static QString timeText(double seconds);

private:
    static void paintRow(QPainter &painter, const TimelineFrame &frame, int row);
    // True when at least one arrow was drawn.
    static bool paintArrows(QPainter &painter, const TimelineFrame &frame);
    static void paintAxis(QPainter &painter, const TimelineFrame &frame);
    // The legend names arrows only when some are drawn.
    static void paintLegend(QPainter &painter, const TimelineFrame &frame, bool arrows);
};
