#include <QAction>
#include <QElapsedTimer>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include "app/netsmith.h"
#include "rundisplay/runcontroller.h"
#include "simulation/simgridsimulation.h"
#include "support/runwindow.h"
#include "support/testsettings.h"

// Quitting the application ends every event loop, the run's own included. A run held at an
// event must then be stopped and its thread released, or the window could never go.
// Its own program: once the application has been told to quit, no event loop runs again.
class TstRunClose : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void quittingDuringAPausedRunEndsIt();
};

void TstRunClose::quittingDuringAPausedRunEndsIt()
{
    resetTestSettings();
    QElapsedTimer sinceQuit;
    {
        RunWindow f;
        QVERIFY(f.isValid());
        RunWindow::setFlags(true, true, true, false, false);
        const QString script = RunWindow::examplesDir() + "/master_worker.py";
        const QString deployment = RunWindow::examplesDir() + "/master_worker_deployment.xml";
        Netsmith &w = f.window();
        QTextEdit *output = w.ui().outputEdit;
        bool paused = false;
        // Pause once the run shows its first progress line; the run holds at the next event.
        QTimer watcher;
        QObject::connect(&watcher, &QTimer::timeout, &w, [&] {
            if (paused || !output->toPlainText().contains("Alpha: "))
                return;
            paused = true;
            w.ui().actionPause->trigger();
            QTimer::singleShot(0, &w, [&] {
                QTRY_VERIFY_WITH_TIMEOUT(w.runController()->isPaused(), 2000);
                sinceQuit.start();
                QCoreApplication::exit(0);
            });
        });
        watcher.start(1);
        w.run(RunWindow::addTemplate(script), script, deployment);
        QVERIFY(paused);
        QVERIFY(sinceQuit.isValid());
        QVERIFY2(sinceQuit.elapsed() < 5000, qPrintable(QString::number(sinceQuit.elapsed())));
        QVERIFY(!w.simulation()->isRunning());
        // The run reports its end (the child may have finished before it was stopped).
        const QString last = f.outputLines().value(f.outputLines().size() - 2);
        QVERIFY2(f.hasBoldLine(last) && (last == "User Break." || last.startsWith("SimulationTime: ")),
                 qPrintable(last));
        QVERIFY(w.ui().actionRun->isEnabled());
    }
    // The window is gone without waiting for anything.
    QVERIFY(sinceQuit.elapsed() < 5000);
}

QTEST_MAIN(TstRunClose)
#include "tst_runclose.moc"
