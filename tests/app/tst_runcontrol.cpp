/*
 * Drives whole runs through the main window's run commands and checks what they leave behind:
 * output lines, status bar text, action states and the red level of grid nodes. Each test builds a
 * RunWindow fixture, registers a template and calls run, which returns only after the run has
 * ended. Timers started before that call fire inside the run's event loop, so they can watch or
 * steer the run while it goes. initTestCase measures the master–worker example's final clock once,
 * and the tests compare the printed SimulationTime against it. init resets the test settings
 * before every test.
 */
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QGraphicsScene>
#include <QStatusBar>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <ctime>

#include "app/netsmith.h"
#include "model/designercomponent.h"
#include "settings/settingsstore.h"
#include "rundisplay/runcontroller.h"
#include "support/networkbuilder.h"
#include "support/runwindow.h"
#include "support/strayboxguard.h"
#include "support/testsettings.h"

namespace {

// Names of the grid nodes that the tests look up in the scene with findComponent to read their red
// level.
const QStringList hosts{"Alpha", "Beta", "Gamma"};

// A template whose single actor computes for ever.
const char loopingTemplate[] =
    "import gridsim\n"
    "from simgrid import this_actor\n"
    "\n"
    "def spinner():\n"
    "    while True:\n"
    "        this_actor.execute(1e9)\n"
    "\n"
    "def main(platform, deployment):\n"
    "    return gridsim.run(platform, deployment)\n"
    "\n"
    "def stop():\n"
    "    gridsim.stop()\n";

// Places the single spinner actor on Alpha, so the run never ends by itself and only Stop can end
// it.
const char loopingDeployment[] =
    "<?xml version='1.0'?>\n"
    "<!DOCTYPE platform SYSTEM \"https://simgrid.org/simgrid.dtd\">\n"
    "<platform version=\"4.1\">\n"
    "    <actor host=\"Alpha\" function=\"spinner\"/>\n"
    "</platform>\n";

// A template whose master fails after a second of work, with the statement given.
QString failingTemplate(const QString &statement)
{
    // The statement replaces %1 as the master's line after its single execute; the workers only
    // wait on their own host's mailbox, which the master never sends to.
    return QStringLiteral(
    "import os\n"
    "import gridsim\n"
    "from simgrid import Mailbox, this_actor\n"
    "\n"
    "def master(*args):\n"
    "    this_actor.execute(1e9)\n"
    "    %1\n"
    "\n"
    "def worker():\n"
    "    Mailbox.by_name(this_actor.get_host().name).get()\n"
    "\n"
    "def main(platform, deployment):\n"
    "    return gridsim.run(platform, deployment)\n").arg(statement);
}

// Paths to the master–worker example and its deployment; every run here that is expected to
// succeed uses this pair.
QString masterWorker()
{
    return RunWindow::examplesDir() + QStringLiteral("/master_worker.py");
}

QString masterWorkerDeployment()
{
    return RunWindow::examplesDir() + QStringLiteral("/master_worker_deployment.xml");
}

// CPU time used by the calling thread alone, in seconds; the Stop test sets it against wall time
// to tell waiting apart from busy polling.
double threadCpuSeconds()
{
    timespec now{};
    // CLOCK_THREAD_CPUTIME_ID counts only this thread, so work done by other threads is left out.
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    // For example, 2 s and 500000000 ns give 2.5.
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

} // namespace

class TstRunControl : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    // Runs before each test, so a setting changed in one test, such as the output window option,
    // does not carry into the next.
    void init() { resetTestSettings(); }

    void masterWorkerShowsItsRun();
    void stopEndsARunThatShowsNothing();
    void pauseHoldsTheDisplayUntilResumed();
    void failuresEndWithErrorLinesAndTheNextRunWorks_data();
    void failuresEndWithErrorLinesAndTheNextRunWorks();
    void unsavedNetworkEndsTheRunEarly();
    void runAgainWithoutTemplateDoesNothing();

private:
    // Final simulated clock of the master–worker example, set once by initTestCase; it stays -1
    // until then, and initTestCase fails if the value is not positive.
    double referenceClock = -1;
};

void TstRunControl::initTestCase()
{
    // The expected SimulationTime lines are built from this measured value rather than from a
    // fixed number.
    referenceClock = RunWindow::referenceClock(masterWorker(), masterWorkerDeployment(), {"master", "worker"});
    QVERIFY(referenceClock > 0);
}

void TstRunControl::masterWorkerShowsItsRun()
{
    RunWindow f;
    QVERIFY(f.isValid());
    // The guard's stray() list must be empty at the end of the test.
    StrayBoxGuard boxes;
    RunWindow::setFlags(true, true, true, false, true);
    const QString entry = RunWindow::addTemplate(masterWorker());

    // The highest red level seen on any node while the run shows its events.
    int highest = 0;
    Netsmith &w = f.window();
    // Sampled all through the run, between the events the window shows.
    QTimer sampler;
    // The window is the connection's context, so the slot is no longer called once the window is
    // gone.
    QObject::connect(&sampler, &QTimer::timeout, &w, [&] {
        for (const QString &host : hosts)
            highest = qMax(highest, findComponent(w.scene(), host)->redLevel());
    });
    // A 1 ms interval samples between almost every pair of shown events while run spins its loop.
    sampler.start(1);
    bool runningStateSeen = false;
    // The zero-delay shot fires from inside run's event loop, so it records the actions of a live
    // run: Run and Clear off, Stop and Pause on. It fires only once, during the first round.
    QTimer::singleShot(0, &w, [&] {
        runningStateSeen = !w.ui().actionRun->isEnabled() && w.ui().actionStop->isEnabled()
            && w.ui().actionPause->isEnabled() && !w.ui().actionClear->isEnabled();
    });

    // Two runs in a row: the second starts again from clock 0.
    for (int round = 0; round < 2; ++round) {
        // Each round clears the output, so the checks below see only that round's lines.
        w.ui().outputEdit->clear();
        w.run(entry, masterWorker(), masterWorkerDeployment());
        const QStringList lines = f.outputLines();
        QVERIFY2(lines.contains("The master sent 12 tasks to 3 workers."), qPrintable(lines.join('\n')));
        QVERIFY(lines.contains("The worker on Beta computed 4 tasks."));
        QVERIFY(lines.contains("Alpha: Put task Task 1 in host Beta"));
        QVERIFY(!lines.filter(QRegularExpression("^Gamma: Executing task ")).isEmpty());
        QVERIFY(lines.contains("Main function returned 0"));
        // Every run begins with a line naming its template and the time it started.
        QVERIFY2(QRegularExpression("^——— .+, \\d\\d:\\d\\d:\\d\\d ———$").match(lines.first()).hasMatch(),
                 qPrintable(lines.first()));
        QVERIFY(f.hasBoldLine(lines.first()));
        QCOMPARE(lines.mid(1, 6), (QStringList{"Saving network...", "Building Platform file...", "Done.",
                                               "Initializing Python...", "Done.", "Running..."}));
        // 'g' with 6 significant digits; for example, a clock of 1.23456789 is printed as 1.23457.
        const QString timeLine = QStringLiteral("SimulationTime: %1").arg(QString::number(referenceClock, 'g', 6));
        // The output ends with a blank line, the clock line and another blank line.
        QCOMPARE(lines.mid(lines.size() - 3), (QStringList{"", timeLine, ""}));
        QVERIFY(f.hasBoldLine(timeLine));
        QCOMPARE(w.statusBar()->currentMessage(), QStringLiteral("Simulation Finished"));
    }
    QVERIFY(runningStateSeen);
    // Level 5 or higher must have been reached while events showed, yet every node is back at 0
    // after the run.
    QVERIFY(highest >= 5);
    for (const QString &host : hosts)
        QCOMPARE(findComponent(w.scene(), host)->redLevel(), 0);
    QVERIFY(w.ui().actionRun->isEnabled());
    QVERIFY(w.ui().actionRunAgain->isEnabled());
    QVERIFY(!w.ui().actionStop->isEnabled());
    QVERIFY(!w.ui().actionPause->isEnabled());
    QVERIFY(!w.ui().actionDisplay_Graphics->isEnabled()); // no graphs were built
    QVERIFY(boxes.stray().isEmpty());
}

// A run that shows nothing at all (no output, no progress) and never ends by itself: Stop must
// still end it, while the status bar keeps showing the clock and the window does not spin.
void TstRunControl::stopEndsARunThatShowsNothing()
{
    RunWindow f;
    QVERIFY(f.isValid());
    RunWindow::setFlags(false, false, false, false, false);
    const QString script = f.writeFile("looping.py", loopingTemplate);
    const QString deployment = f.writeFile("looping.xml", loopingDeployment);
    const QString entry = RunWindow::addTemplate(script);
    Netsmith &w = f.window();

    QString statusWhileRunning;
    QElapsedTimer sinceStop;
    // Two seconds in, note the status text of the still-running loop and press Stop; sinceStop
    // then measures how long the run takes to end.
    QTimer::singleShot(2000, &w, [&] {
        statusWhileRunning = w.statusBar()->currentMessage();
        sinceStop.start();
        w.ui().actionStop->trigger();
    });
    QElapsedTimer wall;
    wall.start();
    // Only the GUI thread's CPU time is measured, across the whole blocking run call.
    const double cpuBefore = threadCpuSeconds();
    w.run(entry, script, deployment);
    const double cpu = threadCpuSeconds() - cpuBefore;
    const qint64 elapsed = wall.elapsed();

    QVERIFY(sinceStop.isValid());
    // The run must end within one second of Stop.
    QVERIFY2(sinceStop.elapsed() < 1000, qPrintable(QString::number(sinceStop.elapsed())));
    QVERIFY(f.hasBoldLine("User Break."));
    QCOMPARE(w.statusBar()->currentMessage(), QStringLiteral("Simulation Stopped"));
    QVERIFY(statusWhileRunning.startsWith("Simulating ... "));
    // section(' ', 2) takes the text from the third space-separated field onward, which is the
    // clock. For example, "Simulating ... 3.5" gives 3.5, and it must be positive.
    QVERIFY2(statusWhileRunning.section(' ', 2).toDouble() > 0, qPrintable(statusWhileRunning));
    // The GUI thread waits for the run instead of polling it without pause.
    QVERIFY2(cpu < 0.5 * elapsed / 1000.0, qPrintable(QStringLiteral("%1 s of %2 ms").arg(cpu).arg(elapsed)));
    QVERIFY(w.ui().actionRun->isEnabled());
}

void TstRunControl::pauseHoldsTheDisplayUntilResumed()
{
    RunWindow f;
    QVERIFY(f.isValid());
    StrayBoxGuard boxes;
    RunWindow::setFlags(true, true, true, true, true);
    // With the open-output option set, the output dock must still be shown at the end, as checked
    // below.
    setOpenOutputWindow(true);
    const QString entry = RunWindow::addTemplate(masterWorker());
    Netsmith &w = f.window();
    QTextEdit *output = w.ui().outputEdit;

    bool pausePressed = false;
    QString lineAtPause;
    bool pausedState = false;
    bool heldWhilePaused = false;
    bool stateWhilePaused = false;
    bool pauseShownChecked = false;
    bool resumeOffered = false;
    QString statusWhilePaused;
    int levelBeforeClear = -1;
    int levelAfterClear = -1;
    // Pause once the run shows its first progress line; the run holds at the next event.
    QTimer watcher;
    // Polls every millisecond until Alpha's first progress line appears, then presses Pause once;
    // pausePressed makes later ticks do nothing.
    QObject::connect(&watcher, &QTimer::timeout, &w, [&] {
        if (pausePressed || !output->toPlainText().contains("Alpha: "))
            return;
        pausePressed = true;
        w.ui().actionPause->trigger();
        // The checks run in a later zero-delay shot rather than in this slot, so the pause request
        // is handled first; QTRY waits up to 2 s for the controller to report that it is paused.
        QTimer::singleShot(0, &w, [&] {
            QTRY_VERIFY_WITH_TIMEOUT(w.runController()->isPaused(), 2000);
            pausedState = w.runController()->isPaused();
            lineAtPause = f.outputLines().last();
            const QString before = output->toPlainText();
            // qWait spins the event loop for 700 ms; if the output is unchanged afterwards, the
            // held run added nothing in that time.
            QTest::qWait(700);
            heldWhilePaused = output->toPlainText() == before;
            stateWhilePaused = w.ui().actionPause->isEnabled() && w.ui().actionStop->isEnabled()
                && !w.ui().actionRun->isEnabled();
            pauseShownChecked = w.ui().actionPause->isChecked();
            resumeOffered = w.ui().actionResume->isEnabled();
            statusWhilePaused = w.statusBar()->currentMessage();
            // Clear is refused while the run goes on: the display stays as it is.
            DesignerComponent *alpha = findComponent(w.scene(), "Alpha");
            // Sets a known level, so a clear that took effect would show up as a changed level.
            alpha->setRedLevel(15);
            levelBeforeClear = alpha->redLevel();
            w.clearSimulation();
            levelAfterClear = alpha->redLevel();
            // Restores Alpha, then triggers Pause again; this toggles it off and the run goes on,
            // as the unchecked action and the unpaused controller show afterwards.
            alpha->setRedLevel(0);
            w.ui().actionPause->trigger();
        });
    });
    watcher.start(1);
    w.run(entry, masterWorker(), masterWorkerDeployment());

    QVERIFY(pausePressed);
    QVERIFY(pausedState);
    QVERIFY2(QRegularExpression("^(Alpha|Beta|Gamma): ").match(lineAtPause).hasMatch(), qPrintable(lineAtPause));
    QVERIFY(heldWhilePaused);
    QVERIFY(stateWhilePaused);
    QVERIFY(pauseShownChecked);
    QVERIFY(resumeOffered);
    QVERIFY2(statusWhilePaused.startsWith(QLatin1String("Paused at ")), qPrintable(statusWhilePaused));
    QVERIFY(!w.ui().actionPause->isChecked());
    QVERIFY(!w.ui().actionResume->isEnabled());
    // Equal levels mean that clearSimulation left the display as it was during the run.
    QCOMPARE(levelAfterClear, levelBeforeClear);
    QVERIFY(!w.ui().dockOutput->isHidden());
    QVERIFY(f.outputLines().contains(
        QStringLiteral("SimulationTime: %1").arg(QString::number(referenceClock, 'g', 6))));
    QVERIFY(!w.runController()->isPaused());
    QVERIFY(boxes.stray().isEmpty());
}

void TstRunControl::failuresEndWithErrorLinesAndTheNextRunWorks_data()
{
    // An empty errorLine means the row is checked for SIGABRT in the output instead of a bold
    // error line.
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("errorLine");
    QTest::addRow("exception in an actor") << "1 / 0" << "ZeroDivisionError: division by zero";
    // os.abort raises SIGABRT, so no Python error line is expected for this row.
    QTest::addRow("child aborts") << "os.abort()" << "";
}

void TstRunControl::failuresEndWithErrorLinesAndTheNextRunWorks()
{
    QFETCH(QString, statement);
    QFETCH(QString, errorLine);
    RunWindow f;
    QVERIFY(f.isValid());
    StrayBoxGuard boxes;
    RunWindow::setFlags(true, true, false, false, true);
    // One module name per row: a module once imported is not read again.
    const QString module = QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_');
    // For example, the tag "child aborts" becomes child_aborts.py.
    const QString script = f.writeFile(module + ".py", failingTemplate(statement));
    const QString entry = RunWindow::addTemplate(script);
    Netsmith &w = f.window();

    w.run(entry, script, masterWorkerDeployment());
    const QStringList lines = f.outputLines();
    if (!errorLine.isEmpty())
        QVERIFY2(f.hasBoldLine(errorLine), qPrintable(lines.join('\n')));
    else
        QVERIFY2(lines.join('\n').contains("SIGABRT"), qPrintable(lines.join('\n')));
    QVERIFY(w.ui().actionRun->isEnabled());
    for (const QString &host : hosts)
        QVERIFY(findComponent(w.scene(), host)->redLevel() >= 0);

    // The application keeps working: the next run goes through.
    w.ui().outputEdit->clear();
    // The output was cleared and a fresh entry registered, so the clock line found below can only
    // come from this second run.
    const QString good = RunWindow::addTemplate(masterWorker());
    w.run(good, masterWorker(), masterWorkerDeployment());
    QVERIFY2(f.outputLines().contains(QStringLiteral("SimulationTime: %1").arg(QString::number(referenceClock, 'g', 6))),
             qPrintable(f.outputLines().join('\n')));
    QVERIFY(boxes.stray().isEmpty());
}

// With the document commands' own saving, an untitled network goes through Save As first;
// when that does not save, the run ends after its first line.
void TstRunControl::unsavedNetworkEndsTheRunEarly()
{
    // A bare window rather than the fixture; its network has no file path, as the QCOMPARE below
    // asserts.
    Netsmith w;
    RunWindow::setFlags(true, true, false, false, false);
    setOpenOutputWindow(false);
    w.ui().dockOutput->show();
    w.ui().outputEdit->clear();
    QCOMPARE(w.filePath(), QString());
    // The untitled network asks for a file name first; cancelling that dialog saves nothing.
    QTimer cancelSaveAs;
    // Every 20 ms, reject any file dialog that is the active modal widget; the slot does nothing
    // while no dialog is open.
    connect(&cancelSaveAs, &QTimer::timeout, &w, [] {
        if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    cancelSaveAs.start(20);
    w.run(RunWindow::addTemplate(masterWorker()), masterWorker(), masterWorkerDeployment());
    cancelSaveAs.stop();
    // section(…, 1) drops the header line, so exactly one line, the saving step, may follow it.
    QCOMPARE(w.ui().outputEdit->toPlainText().section(QLatin1Char('\n'), 1), QStringLiteral("Saving network..."));
    // Nothing ran: the status bar does not go on saying "Simulating ...".
    QCOMPARE(w.statusBar()->currentMessage(), QString());
    // The dock was shown by hand above, with the open-output option off, and it must be hidden
    // once the run ends early.
    QVERIFY(w.ui().dockOutput->isHidden());
    QVERIFY(w.ui().actionRun->isEnabled());
    QVERIFY(w.ui().actionRunAgain->isEnabled());
    QVERIFY(!w.ui().actionStop->isEnabled());
    QVERIFY(!w.ui().actionPause->isEnabled());
}

void TstRunControl::runAgainWithoutTemplateDoesNothing()
{
    Netsmith w;
    w.ui().outputEdit->clear();
    // No template has been run in this window, so runAgain must print nothing and leave Run
    // enabled.
    w.runAgain();
    QVERIFY(w.ui().outputEdit->toPlainText().isEmpty());
    QVERIFY(w.ui().actionRun->isEnabled());
}

QTEST_MAIN(TstRunControl)
#include "tst_runcontrol.moc"
