/*
 * Checks the timeline window, its exports and statistics, the link load marks, run pacing and Step
 * against real runs. Most tests use TimedRun, which writes the ClockedRun template and deployment
 * into the fixture's directory, registers them and runs them in the window. The clocks that the
 * script prints, read back with printedClock, give the expected start and end of each recorded
 * event. After a run, the RunRecord held by the timeline view or by the controller's analysis is
 * compared with the output lines, the exported files and the widgets. Timers started before run
 * sample or drive the run from inside its event loop.
 */
#include <QAction>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextEdit>
#include <QStatusBar>
#include <QTimer>
#include <QXmlStreamReader>

#include "app/netsmith.h"
#include "editor/selection.h"
#include "graphs/runrecord.h"
#include "graphs/timelineview.h"
#include "model/designercomponent.h"
#include "model/link.h"
#include "rundisplay/linkloaddisplay.h"
#include "rundisplay/runcontroller.h"
#include "rundisplay/runspeedcontrol.h"
#include "rundisplay/runwatch.h"
#include "rundisplay/timelinewindow.h"
#include "support/modalscript.h"
#include "support/networkbuilder.h"
#include "support/runwindow.h"
#include "support/testsettings.h"
#include "support/clockedrun.h"

using ClockedRun::printedClock;
using ClockedRun::timedDeployment;
using ClockedRun::timedTemplate;

namespace {

// The record's only event of that kind on host.
const RunRecord::Event *onlyEvent(const RunRecord &record, RunRecord::Kind kind, const QString &host)
{
    // Scans ids from firstId up to, but not including, endId. A second match returns null at once,
    // so null means either no match or more than one.
    const RunRecord::Event *found = nullptr;
    for (qint64 id = record.firstId(); id < record.endId(); ++id) {
        const RunRecord::Event &e = record.event(id);
        if (e.kind == kind && record.name(e.host) == host) {
            if (found)
                return nullptr;
            found = &e;
        }
    }
    return found;
}

struct TimedRun
{
    // Sets the flags, then writes and registers the timed script and deployment; run() then starts
    // it with those same three strings.
    TimedRun()
    {
        RunWindow::setFlags(true, true, true, false, false);
        script = f.writeFile("timed.py", QString::fromLatin1(timedTemplate));
        deployment = f.writeFile("timed.xml", QString::fromLatin1(timedDeployment));
        entry = RunWindow::addTemplate(script);
    }
    void run() { f.window().run(entry, script, deployment); }
    Netsmith &window() { return f.window(); }
    // The controller's analysis, which the tests compare with the timeline and with the printed
    // statistics.
    const RunAnalysis &analysis() { return f.window().runController()->analysis(); }

    RunWindow f;
    QString script;
    QString deployment;
    QString entry;
};

// No quoting is handled, so each comma starts a new field. For example, "a,b\n\n c,d \n" gives
// [[a,b],[c,d]]: the blank line is skipped and the spaces are trimmed.
QList<QStringList> csvRows(const QByteArray &data)
{
    QList<QStringList> rows;
    for (const QByteArray &line : data.split('\n')) {
        if (!line.trimmed().isEmpty())
            rows << QString::fromUtf8(line.trimmed()).split(QLatin1Char(','));
    }
    return rows;
}

} // namespace

// Watching a run in the window with the real SimGrid: the timeline of its trace, its
// exports and statistics, the load of the links, the run speed and Step.
class TstRunWatch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { resetTestSettings(); }

    void timelineShowsTheTraceLive();
    void clickingABarSelectsAndCentresItsHost();
    void exportsHoldTheRunsEvents_data();
    void exportsHoldTheRunsEvents();
    void statisticsEndTheOutput();
    void pacedRunShowsTheLinksLoad();
    void stepShowsOneEventAndHoldsAgain();
    void resultsQuestionOffersTheTimeline();
};

void TstRunWatch::timelineShowsTheTraceLive()
{
    TimedRun t;
    QVERIFY(t.f.isValid());
    // Triggering the action opens the window before the run starts, so it can follow the run live.
    t.window().runWatch().timelineAction()->trigger();
    TimelineWindow *timeline = t.window().runWatch().timeline();
    QVERIFY(timeline && timeline->isVisible());
    // The view follows the run while it goes.
    qint64 eventsSeenLive = 0;
    QTimer sampler;
    // Keeps the highest event count seen only while the controller reports running, so a positive
    // value shows that the view filled during the run and not after it.
    QObject::connect(&sampler, &QTimer::timeout, timeline, [&] {
        if (t.window().runController()->isRunning())
            eventsSeenLive = qMax(eventsSeenLive, timeline->view()->frame().record->totalCount());
    });
    sampler.start(1);
    t.run();
    sampler.stop();

    const QStringList lines = t.f.outputLines();
    QVERIFY2(lines.contains("Main function returned 0"), qPrintable(lines.join('\n')));
    QVERIFY(eventsSeenLive > 0);
    // One row per grid node, in the network's order.
    QCOMPARE(timeline->view()->hosts(), (QStringList{"Alpha", "Beta", "Gamma"}));

    const RunRecord &record = *timeline->view()->frame().record;
    // Clocks printed by the script at its marks; computed must be 1 s and is the end of Alpha's
    // execution.
    const double computed = printedClock(lines, "computed");
    const double received = printedClock(lines, "received");
    const double done = printedClock(lines, "done");
    QCOMPARE(computed, 1.0);
    QVERIFY(received > computed && done > received);

    // Alpha executes from 0 to computed and Beta from received to done; Gamma has no execution at
    // all.
    const RunRecord::Event *alpha = onlyEvent(record, RunRecord::Execution, "Alpha");
    QVERIFY(alpha);
    QCOMPARE(alpha->start, 0.0);
    QCOMPARE(alpha->end, computed);
    const RunRecord::Event *beta = onlyEvent(record, RunRecord::Execution, "Beta");
    QVERIFY(beta);
    QCOMPARE(beta->start, received);
    QCOMPARE(beta->end, done);
    // The transfer is one event from sender to receiver, drawn on both rows.
    const RunRecord::Event *transfer = onlyEvent(record, RunRecord::Transfer, "Alpha");
    QVERIFY(transfer);
    QCOMPARE(record.name(transfer->peer), QStringLiteral("Beta"));
    QCOMPARE(transfer->start, computed);
    QCOMPARE(transfer->end, received);
    // The 2e6 bytes of the single transfer must match both hosts' byte statistics.
    QCOMPARE(transfer->amount, 2e6);
    const RunRecord::HostStatistics beta_ = record.statistics("Beta");
    QCOMPARE(beta_.bytesReceived, 2e6);
    QCOMPARE(record.statistics("Alpha").bytesSent, 2e6);
    QCOMPARE(onlyEvent(record, RunRecord::Execution, "Gamma"), nullptr);

    // The window's note says what its counts count, beside the statistics' count of trace
    // events (which once read as a contradiction: 39 events recorded against 81).
    const QString note = timeline->findChild<QLabel *>(QStringLiteral("timelineNote"))->text();
    QVERIFY2(note.contains(QStringLiteral("This run: 2 executions and 1 transfer, drawn as bars.")), qPrintable(note));
    // The listed count is the record's id range, endId minus firstId, while the trace event count
    // comes from the analysis.
    QVERIFY2(note.contains(QStringLiteral("lists %1:").arg(record.endId() - record.firstId())), qPrintable(note));
    QVERIFY2(note.contains(QStringLiteral("count %1 trace events").arg(t.analysis().eventCount())), qPrintable(note));
}

void TstRunWatch::clickingABarSelectsAndCentresItsHost()
{
    TimedRun t;
    QVERIFY(t.f.isValid());
    t.run();
    t.window().runWatch().showTimeline();
    TimelineWindow *timeline = t.window().runWatch().timeline();
    QVERIFY(QTest::qWaitForWindowExposed(timeline));
    QGraphicsView *drawing = t.window().ui().graphicsView;
    DesignerComponent *beta = findComponent(t.window().scene(), "Beta");
    // The drawing looks far away from Beta first.
    t.window().scene()->setSceneRect(-5000, -5000, 12000, 12000);
    drawing->centerOn(-4000, -4000);
    QVERIFY(!drawing->viewport()->rect().contains(drawing->mapFromScene(beta->sceneBoundingRect().center())));

    const TimelineFrame frame = timeline->view()->frame();
    const RunRecord::Event *execution = onlyEvent(*frame.record, RunRecord::Execution, "Beta");
    QVERIFY(execution);
    // x is the middle of Beta's bar in time, and y is the middle of row 1, the second row, since
    // hosts() orders the rows Alpha, Beta, Gamma.
    const QPoint onBar(int(frame.xOf((execution->start + execution->end) / 2)),
                       frame.rowTop(1) + TimelineFrame::RowHeight / 2);
    QTest::mouseClick(timeline->view()->viewport(), Qt::LeftButton, {}, onBar);

    const Selection &selection = t.window().selection();
    QCOMPARE(selection.size(), 1);
    QVERIFY(selection.contains(beta));
    const QPoint shown = drawing->mapFromScene(beta->sceneBoundingRect().center());
    // After the click, Beta's centre must lie within 4 pixels (Manhattan distance) of the
    // viewport's centre.
    QVERIFY((shown - drawing->viewport()->rect().center()).manhattanLength() < 4);
}

void TstRunWatch::exportsHoldTheRunsEvents_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addRow("png") << "png";
    QTest::addRow("svg") << "svg";
    QTest::addRow("csv") << "csv";
}

void TstRunWatch::exportsHoldTheRunsEvents()
{
    QFETCH(QString, suffix);
    TimedRun t;
    QVERIFY(t.f.isValid());
    t.run();
    t.window().runWatch().showTimeline();
    TimelineView *view = t.window().runWatch().timeline()->view();
    // writeFile with an empty string yields the target path; saveAs then overwrites that file in
    // the format named by the row's suffix.
    const QString path = t.f.writeFile("run." + suffix, QString());
    QString error;
    QVERIFY2(view->saveAs(path, &error), qPrintable(error));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray data = file.readAll();
    const RunRecord &record = t.analysis().record();
    if (suffix == "png") {
        QImage image;
        QVERIFY(image.loadFromData(data, "PNG"));
        // The image must be wider than 100 px and taller than three rows, one row per host.
        QVERIFY(image.width() > 100 && image.height() > 3 * TimelineFrame::RowHeight);
    } else if (suffix == "svg") {
        QXmlStreamReader xml(data);
        QStringList texts;
        // Collects every non-whitespace text node; each host name must appear among them.
        while (!xml.atEnd()) {
            if (xml.readNext() == QXmlStreamReader::Characters && !xml.isWhitespace())
                texts << xml.text().toString().trimmed();
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        for (const QString &host : {"Alpha", "Beta", "Gamma"})
            QVERIFY2(texts.contains(host), qPrintable(texts.join('|')));
    } else {
        const QList<QStringList> rows = csvRows(data);
        // One header row, plus one row per recorded event in id order.
        QCOMPARE(rows.size(), 1 + int(record.totalCount()));
        QCOMPARE(rows.first().mid(0, 5), (QStringList{"kind", "host", "actor", "start", "end"}));
        int transfers = 0;
        for (qint64 id = record.firstId(); id < record.endId(); ++id) {
            const RunRecord::Event &e = record.event(id);
            // The row index is the event's offset from firstId, plus one for the header.
            const QStringList &row = rows.at(int(id - record.firstId()) + 1);
            QCOMPARE(row.at(0), RunRecord::kindName(e.kind));
            QCOMPARE(row.at(1), record.name(e.host));
            QCOMPARE(row.at(3).toDouble(), e.start);
            if (e.kind == RunRecord::Transfer) {
                ++transfers;
                QCOMPARE(row.at(4).toDouble(), e.end);
                // Columns 5 and 6 hold the peer and the amount, and they are checked only for the
                // single transfer, from Alpha to Beta.
                QCOMPARE(row.at(5), QStringLiteral("Beta"));
                QCOMPARE(row.at(6).toDouble(), 2e6);
            }
        }
        QCOMPARE(transfers, 1);
    }
}

// The summary block closes the run's output, and the statistics table holds the same numbers.
void TstRunWatch::statisticsEndTheOutput()
{
    TimedRun t;
    QVERIFY(t.f.isValid());
    t.run();
    const QStringList lines = t.f.outputLines();
    const double done = printedClock(lines, "done");
    const double received = printedClock(lines, "received");
    // The block starts at the first matching line, and the three host lines follow it in network
    // order.
    const int first = lines.indexOf(QRegularExpression("^Run statistics: .*"));
    QVERIFY2(first >= 0, qPrintable(lines.join('\n')));
    QVERIFY(lines.at(first).contains(QString::number(done, 'g', 6) + " s of simulated time"));
    QVERIFY(lines.at(first).contains(QString::number(t.analysis().eventCount()) + " trace events"));
    // Alpha computes 1 s, Beta from "received" to "done".
    const auto busy = [&](double fraction) { return QString::number(fraction * 100, 'f', 1) + " %"; };
    QCOMPARE(lines.at(first + 1), "  Alpha: busy " + busy(1.0 / done) + " of the time, 2000000 bytes sent, 0 bytes received");
    QCOMPARE(lines.at(first + 2),
             "  Beta: busy " + busy((done - received) / done) + " of the time, 0 bytes sent, 2000000 bytes received");
    QCOMPARE(lines.at(first + 3), "  Gamma: busy 0.0 % of the time, 0 bytes sent, 0 bytes received");

    t.window().runWatch().showTimeline();
    const QString path = t.f.writeFile("statistics.csv", QString());
    QString error;
    QVERIFY2(t.window().runWatch().timeline()->saveStatisticsAs(path, &error), qPrintable(error));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<QStringList> rows = csvRows(file.readAll());
    double simulated = -1;
    for (const QStringList &row : rows) {
        // The simulated time row is found by its first field and read from its third.
        if (row.size() == 3 && row.at(0) == "simulated time (s)")
            simulated = row.at(2).toDouble();
    }
    QCOMPARE(simulated, done);
    QVERIFY(rows.contains(QStringList{"bytes sent", "Alpha", "2000000"}));
    QVERIFY(rows.contains(QStringList{"bytes received", "Beta", "2000000"}));
    bool busyRow = false;
    for (const QStringList &row : rows) {
        // The exported busy fraction is a plain ratio rather than a percentage, and it must be
        // within 1e-12 of 1/done.
        if (row.size() == 3 && row.at(0) == "busy fraction" && row.at(1) == "Alpha")
            busyRow = qAbs(row.at(2).toDouble() - 1.0 / done) < 1e-12;
    }
    QVERIFY(busyRow);
}

// Paced at a few events a second, the run shows the transfer's load on its links while it
// moves: its own rate fills LA and LB, the slowest links of its route, and a tenth of the
// backbone; the links look as always once it has arrived.
void TstRunWatch::pacedRunShowsTheLinksLoad()
{
    TimedRun t;
    QVERIFY(t.f.isValid());
    RunSpeed speed;
    speed.mode = RunSpeed::EventsPerSecond;
    speed.amount = 20;
    t.window().runWatch().speedControl()->setSpeed(speed);
    // The value set on the speed control must then be the controller's run speed.
    QCOMPARE(t.window().runController()->runSpeed(), speed);

    QHash<QString, double> highest;
    QString toolTip;
    QTimer sampler;
    // Every 5 ms, reads each link's load mark, if there is one, and keeps the highest utilisation
    // per name; LC gets no entry unless a mark ever appears on it.
    QObject::connect(&sampler, &QTimer::timeout, &t.window(), [&] {
        for (const QString &name : {"LA", "Backbone", "LB", "LC"}) {
            const auto *link = static_cast<Link *>(findComponent(t.window().scene(), name));
            if (const LinkLoadMark *mark = LinkLoadDisplay::markOf(link)) {
                highest[name] = qMax(highest.value(name), mark->utilisation());
                if (name == QLatin1String("LA"))
                    toolTip = mark->toolTip();
            }
        }
    });
    sampler.start(5);
    QElapsedTimer wall;
    wall.start();
    t.run();
    const qint64 elapsed = wall.elapsed();
    sampler.stop();

    QVERIFY2(t.f.outputLines().contains("Main function returned 0"), qPrintable(t.f.outputLines().join('\n')));
    // Paced: every shown trace event but the first waits its twentieth of a second.
    int shown = 0;
    for (const QString &line : t.f.outputLines())
        shown += line.contains(QRegularExpression("^(Alpha|Beta|Gamma): ")) ? 1 : 0;
    QVERIFY(shown >= 4);
    // At 20 events a second each wait is 50 ms, with 20 ms of slack; for example, 6 shown lines
    // need at least 230 ms.
    QVERIFY2(elapsed >= (shown - 1) * 50 - 20, qPrintable(QString::number(elapsed)));

    QCOMPARE(highest.value("LA"), 1.0);
    QCOMPARE(highest.value("LB"), 1.0);
    QVERIFY(qAbs(highest.value("Backbone") - 0.1) < 1e-9);
    QVERIFY(!highest.contains("LC"));
    QVERIFY2(toolTip.contains("100"), qPrintable(toolTip));
    // No mark is left after the run on the links that carried the transfer.
    for (const QString &name : {"LA", "Backbone", "LB"})
        QCOMPARE(LinkLoadDisplay::markOf(static_cast<Link *>(findComponent(t.window().scene(), name))), nullptr);
}

// Paused, Step lets the run go on to its next trace event and holds it there again, and the
// status bar names the event it stopped after; Resume then runs it to its end.
void TstRunWatch::stepShowsOneEventAndHoldsAgain()
{
    TimedRun t;
    QVERIFY(t.f.isValid());
    RunController *run = t.window().runController();
    QAction *step = t.window().runWatch().stepAction();
    // F10 is the Step shortcut, and Step starts disabled while no run is held.
    QCOMPARE(step->shortcut(), QKeySequence(Qt::Key_F10));
    QVERIFY(!step->isEnabled());

    // The analysis's event count, used as the number of trace events shown so far.
    const auto traceLines = [&t] { return int(t.analysis().eventCount()); };
    // Trace events shown when the run held, then after each step once it had a moment to go
    // further than it should.
    QList<int> shownAtHold;
    QStringList statusAtHold;
    bool enabledWhileHeld = true;
    QTimer driver;
    driver.setInterval(10);
    int waited = 0;
    bool pauseAsked = false;
    // On the first tick while the run is going, a pause is requested once; after that, ticks act
    // only while the controller is paused.
    QObject::connect(&driver, &QTimer::timeout, &t.window(), [&] {
        if (!pauseAsked && run->isRunning()) {
            pauseAsked = true;
            run->changePauseState();
        }
        if (!run->isPaused())
            return;
        // Acts at the first hold. After a step it acts only once the count has risen past the last
        // hold and 30 more paused ticks (about 300 ms) have passed; waited counts only the ticks
        // after that rise and is reset each time.
        if (shownAtHold.isEmpty() || (traceLines() > shownAtHold.last() && ++waited >= 30)) {
            // Held and settled for 300 ms: note what it shows, then step, or run to the end
            // as fast as it goes.
            shownAtHold << traceLines();
            statusAtHold << t.window().statusBar()->currentMessage();
            waited = 0;
            enabledWhileHeld = enabledWhileHeld && step->isEnabled();
            // Steps three times after the first hold; at the fourth hold it restores the default
            // speed and resumes the run.
            if (shownAtHold.size() < 4) {
                step->trigger();
            } else {
                driver.stop();
                t.window().runWatch().speedControl()->setSpeed(RunSpeed());
                run->changePauseState();
            }
        }
    });
    // Paced, the run is still going when the first tick pauses it.
    RunSpeed slow;
    slow.mode = RunSpeed::EventsPerSecond;
    // At 5 events a second, the run is still going when the 10 ms driver first ticks.
    slow.amount = 5;
    t.window().runWatch().speedControl()->setSpeed(slow);
    driver.start();
    t.run();

    QVERIFY2(t.f.outputLines().contains("Main function returned 0"), qPrintable(t.f.outputLines().join('\n')));
    QVERIFY(enabledWhileHeld);
    QVERIFY(!step->isEnabled());
    QCOMPARE(shownAtHold.size(), 4);
    for (int i = 1; i < shownAtHold.size(); ++i)
        QCOMPARE(shownAtHold.at(i), shownAtHold.at(i - 1) + 1);
    QVERIFY(traceLines() > shownAtHold.last());
    // Captures the event number in the status text, which must equal the number of events shown at
    // that hold.
    const QRegularExpression held("^Paused at [^,]+, after event ([0-9]+): .+$");
    for (int i = 0; i < statusAtHold.size(); ++i) {
        if (shownAtHold.at(i) == 0) { // held before anything happened
            QVERIFY2(QRegularExpression("^Paused at [^,]+$").match(statusAtHold.at(i)).hasMatch(),
                     qPrintable(statusAtHold.at(i)));
            continue;
        }
        const QRegularExpressionMatch match = held.match(statusAtHold.at(i));
        QVERIFY2(match.hasMatch(), qPrintable(statusAtHold.at(i)));
        QCOMPARE(match.captured(1).toInt(), shownAtHold.at(i));
    }
}

// A run that built graphs and had executions offers its timeline next to its results.
void TstRunWatch::resultsQuestionOffersTheTimeline()
{
    RunWindow f;
    QVERIFY(f.isValid());
    RunWindow::setFlags(true, true, false, false, false);
    const QString graphs = RunWindow::examplesDir() + "/graphs.py";
    const QString entry = RunWindow::addTemplate(graphs);
    // Answers each modal shown during the run: a message box that has showTimelineButton gets that
    // button clicked, and any other dialog is rejected.
    ModalScript script;
    script.then([](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (auto *button = box ? box->findChild<QPushButton *>("showTimelineButton") : nullptr)
            button->click();
        else if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
    });
    f.window().run(entry, graphs, RunWindow::examplesDir() + "/master_worker_deployment.xml");
    // Exactly one modal, the results question, must have appeared.
    QCOMPARE(script.seen().size(), 1);
    QCOMPARE(script.seen().first().text, QStringLiteral("Do you want to display results?"));
    TimelineWindow *timeline = f.window().runWatch().timeline();
    QVERIFY(timeline && timeline->isVisible());
    QVERIFY(f.window().runController()->analysis().hasExecutions());
}

QTEST_MAIN(TstRunWatch)
#include "tst_runwatch.moc"
