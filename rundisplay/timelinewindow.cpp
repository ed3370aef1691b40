/*
 * Shows a RunAnalysis record in its own window: a TimelineView bound to the record and its hosts,
 * a toolbar to fit, save the view, or save the statistics, and a note counting what is drawn.
 * reset binds the view to the record again, update only tells it the record grew, and both rewrite
 * the note. A click on a host's bar goes through showHost to select that grid node in the document
 * and centre the drawing on it. The analysis, document and drawing are not owned and must outlive
 * the window.
 */
#include "rundisplay/timelinewindow.h"

#include <QAction>
#include <QBuffer>
#include <QGraphicsView>
#include <QLabel>
#include <QToolBar>
#include <QVBoxLayout>


#include "editor/editingcontext.h"
#include "graphs/exportfile.h"
#include "graphs/timelineview.h"
#include "model/gridnode.h"
#include "model/itemqueries.h"
#include "rundisplay/runanalysis.h"

// Qt::Window makes it a separate top-level window even though it has a parent.
TimelineWindow::TimelineWindow(const RunAnalysis *analysis, EditingContext *document,
                               QGraphicsView *drawing, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , analysis(analysis)
    , document(document)
    , drawing(drawing)
{
    setObjectName(QStringLiteral("timelineWindow"));
    setWindowTitle(tr("Timeline"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);

    timeline = new TimelineView(this);
    timeline->setObjectName(QStringLiteral("timelineView"));

    auto *tools = new QToolBar(this);
    tools->setObjectName(QStringLiteral("timelineTools"));
    QAction *fit = tools->addAction(tr("&Fit Whole Run"), timeline, &TimelineView::fit);
    fit->setObjectName(QStringLiteral("actionTimelineFit"));
    fit->setToolTip(tr("Show the whole run, and follow it while it goes (double click)"));
    QAction *save = tools->addAction(tr("&Save View As..."), timeline, &TimelineView::saveView);
    save->setObjectName(QStringLiteral("actionTimelineSave"));
    save->setToolTip(tr("Save the view as a PNG or SVG picture, or the run's events as a CSV table"));
    QAction *statistics = tools->addAction(tr("Save S&tatistics As..."), this, &TimelineWindow::saveStatistics);
    statistics->setObjectName(QStringLiteral("actionTimelineStatistics"));
    statistics->setToolTip(tr("Save the run's statistics as a CSV table"));
    layout->addWidget(tools);
    layout->addWidget(timeline, 1);

    note = new QLabel(this);
    note->setObjectName(QStringLiteral("timelineNote"));
    note->setWordWrap(true);
    layout->addWidget(note);

    connect(timeline, &TimelineView::hostClicked, this, &TimelineWindow::showHost);
    resize(900, 420);
    // Called last, once the view and the note exist.
    reset();
}

void TimelineWindow::reset()
{
    // The view keeps a pointer to the record, which the analysis must keep alive.
    timeline->setRecord(&analysis->record(), analysis->hosts());
    updateNote();
}

void TimelineWindow::update()
{
    timeline->recordChanged();
    updateNote();
}

void TimelineWindow::updateNote()
{
    const RunRecord &record = analysis->record();
    QString text;
    // No hosts means no run has been recorded yet.
    if (analysis->hosts().isEmpty()) {
        text = tr("No run yet: the timeline shows the next run of a template.");
    } else {
        const qint64 executions = record.countOf(RunRecord::Execution);
        const qint64 transfers = record.countOf(RunRecord::Transfer);
        // An execution or a transfer is one event here, from its start to its end; the run's
        // statistics count every trace event, a start and an end apart.
        text = tr("This run: %1 and %2, drawn as bars. The CSV table of its events lists %3: these, the "
                  "actors' starts and ends, and the lines printed. The run statistics count %4 trace "
                  "events, where each start, each end and each task sent counts apart.")
                   .arg(executions == 1 ? tr("1 execution") : tr("%1 executions").arg(executions),
                        transfers == 1 ? tr("1 transfer") : tr("%1 transfers").arg(transfers))
                   .arg(record.endId() - record.firstId())
                   .arg(analysis->eventCount());
        // A very long run keeps only its newest events in detail.
        if (record.summarisedCount() > 0)
            text += tr(" The first %1, up to %2 s, are left out of the timeline and its CSV table; the statistics count them.")
                        .arg(record.summarisedCount())
                        .arg(QString::number(record.summarisedUntil(), 'g', 6));
    }
    // The help on the mouse is added in both cases.
    text += tr(" Ctrl and the wheel zoom, a drag selects a stretch of time, a double click "
               "shows the whole run; a click on a bar selects its host on the drawing.");
    note->setText(text);
}

void TimelineWindow::showHost(const QString &host)
{
    // Only grid nodes are searched, by name; a host no longer on the drawing gives null, and
    // nothing changes.
    DesignerItem *node = ItemQueries::itemsOfType(document->scene(), GridNode::Type).findComponentByName(host);
    if (!node)
        return;
    // Any gesture under way on the drawing is interrupted before the selection becomes this node
    // alone.
    document->interruptGestures();
    ItemSet selected;
    selected.insert(node->id(), node);
    document->selection().setSelection(selected, true);
    drawing->centerOn(node);
}

bool TimelineWindow::saveStatisticsAs(const QString &path, QString *error) const
{
    // The table is written to memory first, so no file is written when there is no run or writing
    // fails.
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    if (analysis->hosts().isEmpty() || !analysis->writeStatisticsCsv(&buffer)) {
        *error = tr("There are no statistics to save: no run has been recorded.");
        return false;
    }
    return ExportFile::save(path, data, error);
}

void TimelineWindow::saveStatistics()
{
    // Offers statistics.csv under one CSV filter; a failure's message comes from saveStatisticsAs.
    ExportFile::saveResult(this, tr("Save Statistics"), tr("statistics.csv"),
                           {{tr("CSV table (*.csv)"), QStringLiteral("csv")}},
                           [this](const QString &path, QString *error) { return saveStatisticsAs(path, error); });
}
