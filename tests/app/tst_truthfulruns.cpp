#include <QAction>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include "app/netsmith.h"
#include "support/modalscript.h"
#include "support/runwindow.h"
#include "support/simulationfixture.h"
#include "support/testsettings.h"

// What the window says at the end of a run is true: a failed run ends "with Errors" and offers
// no results, a stopped run says it was stopped and leaves no process behind, and whatever a
// run prints, the window keeps answering.
class TstTruthfulRuns : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { resetTestSettings(); }

    void failuresEndWithErrorsAndOfferNoResults_data();
    void failuresEndWithErrorsAndOfferNoResults();
    void aStoppedRunSaysSoAndLeavesNothing();
    void whateverARunPrintsTheWindowAnswers_data();
    void whateverARunPrintsTheWindowAnswers();
};

namespace {

const char twoActors[] =
    "<?xml version='1.0'?>\n"
    "<!DOCTYPE platform SYSTEM \"https://simgrid.org/simgrid.dtd\">\n"
    "<platform version=\"4.1\">\n"
    "    <actor host=\"Alpha\" function=\"master\"/>\n"
    "    <actor host=\"Beta\" function=\"worker\"/>\n"
    "</platform>\n";

// A template that builds a graph (so that a run that went through would offer results), then
// does what the row says in its master actor.
QString graphingTemplate(const QString &topLevel, const QString &masterStatement)
{
    return QStringLiteral("import os, signal, subprocess, sys, time\n"
                          "import gridsim\n"
                          "from simgrid import Mailbox, this_actor\n"
                          "from sg_script_api import SimgridSimulationInterface\n"
                          "%1\n"
                          "def master():\n"
                          "    SimgridSimulationInterface.instance().createGraphic().setTitle('g')\n"
                          "    this_actor.execute(1e9)\n"
                          "    %2\n"
                          "\n"
                          "def worker():\n"
                          "    Mailbox.by_name('w').get()\n"
                          "\n"
                          "def main(platform, deployment):\n"
                          "    return gridsim.run(platform, deployment)\n")
        .arg(topLevel, masterStatement);
}

// The highest gap, in milliseconds, between the ticks of a 10 ms timer of the GUI thread
// while it lives.
class GapMeter
{
public:
    GapMeter()
    {
        QObject::connect(&timer, &QTimer::timeout, &timer, [this] {
            if (clock.isValid())
                worst = qMax(worst, clock.restart());
            else
                clock.start();
        });
        timer.start(10);
    }
    qint64 worstGap() const { return worst; }

private:
    QTimer timer;
    QElapsedTimer clock;
    qint64 worst = 0;
};

} // namespace

void TstTruthfulRuns::failuresEndWithErrorsAndOfferNoResults_data()
{
    QTest::addColumn<QString>("topLevel");
    QTest::addColumn<QString>("statement");
    QTest::addColumn<bool>("withDeployment");
    QTest::addColumn<QString>("told"); // a pattern of the output panel
    QTest::addRow("an actor raises") << "" << "raise ValueError('bad input')" << true
                                     << "Error in actor master on host Alpha(.|\\n)*ValueError: bad input";
    QTest::addRow("an actor aborts") << "" << "os.abort()" << true
                                     << "ended abnormally during the simulation: signal 6 \\(SIGABRT\\)";
    QTest::addRow("an actor leaves early") << "" << "os._exit(3)" << true << "exit code 3";
    QTest::addRow("the template aborts when imported") << "os.abort()" << "pass" << true
                                                       << "while importing the template: signal 6";
    QTest::addRow("no deployment for a main that needs one")
        << "" << "pass" << false << "needs a deployment file";
}

void TstTruthfulRuns::failuresEndWithErrorsAndOfferNoResults()
{
    QFETCH(QString, topLevel);
    QFETCH(QString, statement);
    QFETCH(bool, withDeployment);
    QFETCH(QString, told);
    RunWindow f;
    QVERIFY(f.isValid());
    RunWindow::setFlags(true, true, false, false, false);
    const QString module = QString::fromLatin1(QTest::currentDataTag()).replace(QRegularExpression("[^a-z]+"), "_");
    const QString script = f.writeFile(module + ".py", graphingTemplate(topLevel, statement));
    const QString deployment = withDeployment ? f.writeFile("two_actors.xml", QLatin1String(twoActors)) : QString();
    Netsmith &w = f.window();

    ModalScript modals; // with no steps: any question would be recorded and refused
    w.run(RunWindow::addTemplate(script), script, deployment);

    QCOMPARE(w.statusBar()->currentMessage(), QStringLiteral("Simulation Finished with Errors"));
    QVERIFY2(modals.seen().isEmpty(), qPrintable(modals.seen().value(0).text));
    QVERIFY(!w.ui().actionDisplay_Graphics->isEnabled());
    const QString output = w.ui().outputEdit->toPlainText();
    QVERIFY2(QRegularExpression(told).match(output).hasMatch(), qPrintable(output));
    QVERIFY(w.ui().actionRun->isEnabled());
    QTRY_COMPARE_WITH_TIMEOUT(SimulationFixture::processesMentioning(module), QStringList(), 5000);
}

// Stop ends a template that ignores SIGTERM and keeps a process of its own: the run is reported
// as stopped, with no result of main, and nothing of it is left.
void TstTruthfulRuns::aStoppedRunSaysSoAndLeavesNothing()
{
    RunWindow f;
    QVERIFY(f.isValid());
    RunWindow::setFlags(true, true, false, false, false);
    const QString script = f.writeFile(
        "stubborn.py",
        graphingTemplate("signal.signal(signal.SIGTERM, signal.SIG_IGN)",
                         "subprocess.Popen(['sleep', '1000'], preexec_fn=lambda: signal.signal(signal.SIGTERM, "
                         "signal.SIG_IGN))\n    print('holding', flush=True)\n    while True:\n        pass"));
    const QString deployment = f.writeFile("two_actors.xml", QLatin1String(twoActors));
    Netsmith &w = f.window();
    QElapsedTimer sinceStop;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, &w, [&] {
        if (sinceStop.isValid() || !w.ui().outputEdit->toPlainText().contains("holding"))
            return;
        sinceStop.start();
        w.ui().actionStop->trigger();
    });
    watcher.start(5);
    ModalScript modals;
    w.run(RunWindow::addTemplate(script), script, deployment);

    QVERIFY(sinceStop.isValid());
    QVERIFY2(sinceStop.elapsed() < 1500, qPrintable(QString::number(sinceStop.elapsed())));
    QCOMPARE(w.statusBar()->currentMessage(), QStringLiteral("Simulation Stopped"));
    QVERIFY(f.hasBoldLine("User Break."));
    QVERIFY(!w.ui().outputEdit->toPlainText().contains("Main function returned"));
    // The graphs the script built before it was stopped are offered, as after any run
    // without an error.
    for (const ModalScript::Seen &seen : modals.seen())
        QCOMPARE(seen.text, QStringLiteral("Do you want to display results?"));
    QTRY_COMPARE_WITH_TIMEOUT(SimulationFixture::processesMentioning("sleep 1000"), QStringList(), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(SimulationFixture::processesMentioning("stubborn"), QStringList(), 5000);
}

void TstTruthfulRuns::whateverARunPrintsTheWindowAnswers_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("shownLast"); // a pattern of the panel's last lines
    QTest::addRow("one line of 50 MB") << "print('x' * 50_000_000)"
                                       << "x{10000}… \\(49990000 more characters\\)";
    QTest::addRow("a million short lines") << "for i in range(1_000_000):\n        print('line', i)"
                                           << "line 999999";
}

void TstTruthfulRuns::whateverARunPrintsTheWindowAnswers()
{
    QFETCH(QString, statement);
    QFETCH(QString, shownLast);
    RunWindow f;
    QVERIFY(f.isValid());
    RunWindow::setFlags(true, true, false, false, false);
    const QString module = QString::fromLatin1(QTest::currentDataTag()).replace(QRegularExpression("[^a-z0-9]+"), "_");
    const QString script = f.writeFile(module + ".py", graphingTemplate("", statement));
    const QString deployment = f.writeFile("two_actors.xml", QLatin1String(twoActors));
    Netsmith &w = f.window();
    ModalScript modals;
    modals.then(ModalScript::click(QMessageBox::No)); // the results question of a run that went through
    GapMeter meter;
    w.run(RunWindow::addTemplate(script), script, deployment);

    QCOMPARE(w.statusBar()->currentMessage(), QStringLiteral("Simulation Finished"));
    const QString output = w.ui().outputEdit->toPlainText();
    QVERIFY2(QRegularExpression(shownLast).match(output).hasMatch(), qPrintable(output.right(300)));
    QVERIFY2(meter.worstGap() < 100, qPrintable(QStringLiteral("%1 ms").arg(meter.worstGap())));
}

QTEST_MAIN(TstTruthfulRuns)
#include "tst_truthfulruns.moc"
