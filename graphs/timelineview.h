#pragma once

#include <QAbstractScrollArea>
#include <QStringList>
#include <QTimer>

#include "graphs/timelinepainter.h"

class QIODevice;
class RunRecord;

// A run's timeline: one row per host, executions and transfers as bars along simulated time
// (see TimelinePainter). Ctrl and the wheel zoom the time axis around the pointer, dragging
// across the plot zooms to the range dragged over, the horizontal scroll bar, Shift and the
// wheel or a drag with the middle button pan, a double click fits the whole run. A click on
// a bar reports its row's host. While the record grows the view repaints at most once per
// frame and, until the user zooms, keeps the whole run in view.
class TimelineView : public QAbstractScrollArea
{
    Q_OBJECT

public:
    explicit TimelineView(QWidget *parent = nullptr);

    // The record to show (not owned; it must outlive the view or be replaced first) and its
    // rows, in order.
    void setRecord(const RunRecord *record, const QStringList &hosts);
    const QStringList &hosts() const { return rows; }

    double timeStart() const { return t0; }
    double timeEnd() const { return t1; }
    // Shows that window of simulated time; the view no longer follows the run's growth.
    void setTimeRange(double start, double end);
    bool isFollowing() const { return following; }

    // The frame the viewport paints, with the geometry of its rows and time axis.
    TimelineFrame frame() const;

    // The whole timeline at the current time window and the viewport's width, every row.
    QByteArray pngData() const;
    QByteArray svgData() const;
    // The record's events as CSV; false when a write failed.
    bool writeCsv(QIODevice *device) const;
    // Saves by the file's suffix: png, svg or csv. False with a message for the user.
    bool saveAs(const QString &path, QString *error) const;

public Q_SLOTS:
    // Shows the whole run and follows its growth again.
    void fit();
    // The record has grown: the view repaints within a frame.
    void recordChanged();
    // Asks for a file and saves the view or the events there.
    void saveView();

Q_SIGNALS:
    void hostClicked(const QString &host);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void showFrame();
    double runEnd() const;
    void zoomAround(double time, double factor);
    void updateScrollBars();
    QSize pictureSize() const;

    const RunRecord *record = nullptr; // not owned
    QStringList rows;
    int labelWidth = 80;
    double t0 = 0;
    double t1 = 1;
    bool following = true;
    QTimer frameTimer; // runs while a repaint for a grown record is due
    bool syncingBars = false; // the scroll bars are being set from the window, not by the user
    // A drag over the plot: where it began, and what kind of drag it is.
    enum class Drag { None, Select, Pan } drag = Drag::None;
    QPoint dragStart;
    QPoint dragNow;
    double dragT0 = 0;
};
