#include <QApplication>
#include <QBuffer>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

#include "app/netsmith.h"
#include "batch/runprocess.h"
#include "settings/settingsstore.h"
#include "rundisplay/runanalysis.h"
#include "rundisplay/runcontroller.h"
#include "support/runwindow.h"
#include "support/testsettings.h"

// tarvello-run prints the lines the window's output panel shows for a run of the same
// template on the same network, under the same preferences (it reads the same settings), and
// keeps the same record of the run: the same events CSV, row for row.
class TstBatchRun : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { resetTestSettings(); }
    void sameLinesAsTheWindow_data();
    void sameLinesAsTheWindow();
    void sameVerdictAsTheWindow_data();
    void sameVerdictAsTheWindow();
};

namespace {

const char oneActor[] = R"(<?xml version='1.0'?>
<!DOCTYPE platform SYSTEM "https://simgrid.org/simgrid.dtd">
<platform version="4.1">
  <actor host="Alpha" function="worker"/>
</platform>
)";

// A template whose worker computes once and then does `actor`, with `top` at the top of the
// module and `main` as the body of its main.
QString verdictTemplate(const QString &top, const QString &actor, const QString &main)
{
    return QStringLiteral("import os\nimport gridsim\nfrom simgrid import this_actor\n%1\n\n"
                          "def worker():\n    this_actor.execute(1e9)\n    %2\n\n\n%3")
        .arg(top, actor.isEmpty() ? QStringLiteral("pass") : actor, main);
}

// Runs the template in the window; the results question, when the template built graphs, is
// answered no.
void runAnsweringNo(RunWindow &f, const QString &script, const QString &deployment)
{
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
            box->button(QMessageBox::No)->click();
    });
    answer.start(50);
    f.window().run(RunWindow::addTemplate(script), script, deployment);
}

// The lines after "Running...", with the wall time of the statistics taken out.
QStringList runLines(QStringList lines)
{
    const qsizetype running = lines.indexOf("Running...");
    lines = running < 0 ? lines : lines.mid(running + 1);
    lines.replaceInStrings(QRegularExpression(" in [0-9.]+ s, "), " in (wall time) s, ");
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

void TstBatchRun::sameLinesAsTheWindow_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("deployment");
    QTest::addColumn<bool>("progress");
    QTest::addColumn<bool>("debug");
    QTest::addRow("master and workers") << "master_worker.py" << "master_worker_deployment.xml" << true << false;
    QTest::addRow("ping pong, debug mode") << "ping_pong.py" << "ping_pong_deployment.xml" << true << true;
    QTest::addRow("components, output only") << "components.py" << "master_worker_deployment.xml" << false << false;
    QTest::addRow("graphs") << "graphs.py" << "master_worker_deployment.xml" << true << false;
}

void TstBatchRun::sameLinesAsTheWindow()
{
    QFETCH(QString, script);
    QFETCH(QString, deployment);
    QFETCH(bool, progress);
    QFETCH(bool, debug);

    RunWindow f;
    QVERIFY(f.isValid());
    RunWindow::setFlags(true, true, progress, false, false);
    setDebugMode(debug);
    const QString scriptPath = RunWindow::examplesDir() + "/" + script;
    const QString deployPath = RunWindow::examplesDir() + "/" + deployment;
    runAnsweringNo(f, scriptPath, deployPath);

    QStringList window = f.outputLines();
    const qsizetype running = window.indexOf("Running...");
    QVERIFY2(running > 0, qPrintable(window.join('\n')));
    window = window.mid(running + 1);
    QVERIFY(window.contains("Main function returned 0"));
    QByteArray windowEvents;
    {
        QBuffer buffer(&windowEvents);
        QVERIFY(buffer.open(QIODevice::WriteOnly));
        QVERIFY(f.window().runController()->analysis().record().writeCsv(&buffer));
    }

    QTemporaryDir folder;
    const QString events = folder.filePath("events.csv");
    const RunProcess::Result result =
        RunProcess::run({RunWindow::examplesDir() + "/grid.net", scriptPath, deployPath, "--events", events});
    QCOMPARE(result.exitCode, 0);
    QStringList batch = result.outLines();
    // The printed text ends with a line feed; the panel's last paragraph has none.
    QCOMPARE(batch.takeLast(), QString());
    // Both end with the run's statistics, a line and one per host; only the wall time differs.
    const QRegularExpression wallTime(" in [0-9.]+ s, ");
    for (QStringList *lines : {&window, &batch})
        lines->replaceInStrings(wallTime, " in (wall time) s, ");
    QVERIFY2(batch.filter(QRegularExpression("^Run statistics: ")).size() == 1, qPrintable(batch.join('\n')));
    QCOMPARE(batch, window);

    const QStringList windowRows = QString::fromUtf8(windowEvents).split('\n');
    const QStringList batchRows = QString::fromUtf8(RunProcess::readFile(events)).split('\n');
    QVERIFY(windowRows.size() > 10);
    QCOMPARE(batchRows, windowRows);
}

// Each way a template can end gets the same verdict from the window and from tarvello-run: the
// window's status and tarvello-run's exit code, the reason, and the same lines in the same
// order, the reason's line among them.
void TstBatchRun::sameVerdictAsTheWindow_data()
{
    QTest::addColumn<QString>("top");
    QTest::addColumn<QString>("actor");
    QTest::addColumn<QString>("main");
    QTest::addColumn<QString>("reason"); // empty: the run succeeds
    const QString run = "def main(platform, deployment):\n    gridsim.run(platform, deployment)\n";
    QTest::addRow("main returns 0") << "" << "" << "def main(platform, deployment):\n    return gridsim.run(platform, deployment)\n"
                                    << "";
    QTest::addRow("main returns nothing") << "" << "" << run << "";
    QTest::addRow("main returns 3") << "" << "" << run + "    return 3\n" << "the template's main returned 3";
    QTest::addRow("main raises") << "" << "" << run + "    raise RuntimeError('after the run')\n"
                                 << "the template's main raised an error";
    QTest::addRow("an actor raises") << "" << "raise ValueError('bad input')" << run
                                     << "the simulation failed (the error lines above say why)";
    QTest::addRow("lines between events, then a raise")
        << "" << "for i in range(500):\n        print('line', i)\n    this_actor.execute(1e9)\n    raise ValueError('late')"
        << run << "the simulation failed (the error lines above say why)";
    QTest::addRow("no main") << "" << "" << "" << "the template has no main function";
    QTest::addRow("the import raises") << "raise ImportError('no helper')" << "" << run
                                       << "the template could not be imported";
    QTest::addRow("the child dies in the import") << "os._exit(4)" << "" << run
                                                  << "the simulation could not go on (the error lines above say why)";
    QTest::addRow("an infinite clock") << "" << "this_actor.sleep_for(1e308)\n    this_actor.sleep_for(1e308)" << run
                                       << "its simulated time grew beyond any number (inf); an amount, a duration or a "
                                          "value of the template is too large for SimGrid to compute with";
}

void TstBatchRun::sameVerdictAsTheWindow()
{
    QFETCH(QString, top);
    QFETCH(QString, actor);
    QFETCH(QString, main);
    QFETCH(QString, reason);

    RunWindow f;
    QVERIFY(f.isValid());
    RunWindow::setFlags(true, true, true, false, false);
    const QString module = QString::fromLatin1(QTest::currentDataTag()).replace(QRegularExpression("[^a-z0-9]+"), "_");
    const QString script = f.writeFile(module + ".py", verdictTemplate(top, actor, main));
    const QString deployment = f.writeFile("one_actor.xml", QLatin1String(oneActor));
    runAnsweringNo(f, script, deployment);
    const QStringList window = runLines(f.outputLines());
    const QString status = f.window().statusBar()->currentMessage();

    const RunProcess::Result result = RunProcess::run({RunWindow::examplesDir() + "/grid.net", script, deployment});
    const QStringList batch = runLines(result.outLines());

    if (reason.isEmpty()) {
        QCOMPARE(status, QStringLiteral("Simulation Finished"));
        QCOMPARE(result.exitCode, 0);
        QVERIFY(!window.join('\n').contains("The run failed"));
    } else {
        QCOMPARE(status, QStringLiteral("Simulation Finished with Errors"));
        QCOMPARE(result.exitCode, 1);
        QCOMPARE(result.errLines().last(), "tarvello-run: the run failed: " + reason + ".");
        QVERIFY2(window.contains("The run failed: " + reason + "."), qPrintable(window.join('\n')));
    }
    // SimGrid's own log lines come on the child's error stream, beside the records of the run:
    // where they fall among the other lines is not fixed, so they are compared apart (and the
    // addresses they may name differ from process to process).
    const auto simgridLog = [](const QString &line) { return line.startsWith('['); };
    const auto split = [&](const QStringList &lines, bool log) {
        QStringList part;
        for (const QString &line : lines) {
            if (simgridLog(line) == log)
                part << line;
        }
        if (log) {
            part.replaceInStrings(QRegularExpression("0x[0-9a-f]+"), "0x...");
            part.sort();
        }
        return part;
    };
    QCOMPARE(split(batch, false), split(window, false));
    QCOMPARE(split(batch, true), split(window, true));
}

QTEST_MAIN(TstBatchRun)
#include "tst_batchrun.moc"
