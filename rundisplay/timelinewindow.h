#pragma once

#include <QWidget>

class EditingContext;
class QGraphicsView;
class QLabel;
class RunAnalysis;
class TimelineView;

// The timeline of the last run in a window of its own: a row per grid node of the network,
// in the network's order, with the executions and transfers of each host along simulated
// time; it follows the run while it goes. Clicking a bar selects its host on the drawing and
// brings it into view. The view can be saved as a picture, its events and the run's
// statistics as tables.
class TimelineWindow : public QWidget
{
    Q_OBJECT

public:
    TimelineWindow(const RunAnalysis *analysis, EditingContext *document, QGraphicsView *drawing,
                   QWidget *parent);

    TimelineView *view() const { return timeline; }

    // The run's statistics as a CSV table; false with a message for the user.
    bool saveStatisticsAs(const QString &path, QString *error) const;

public Q_SLOTS:
    // A run begins, or its record was cleared: the rows are the record's hosts again.
    void reset();
    // The record has grown.
    void update();
    // Selects the grid node of that name on the drawing, alone, and shows it in the middle
    // of the view.
    void showHost(const QString &host);
    // Asks for a file and saves the statistics there.
    void saveStatistics();

private:
    void updateNote();

    const RunAnalysis *analysis; // not owned
    EditingContext *document;    // not owned
    QGraphicsView *drawing;      // not owned
    TimelineView *timeline = nullptr;
    QLabel *note = nullptr;
};
