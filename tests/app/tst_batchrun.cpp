#include <QApplication>
#include <QBuffer>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

#include "app/netsmith.h"
#include "batch/runprocess.h"
#include "settings/settingsstore.h"
#include "simulation/runanalysis.h"
#include "simulation/runcontroller.h"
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
};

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
    const QString entry = RunWindow::addTemplate(scriptPath);
    // The results question, when the template built graphs, is answered no.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
            box->button(QMessageBox::No)->click();
    });
    answer.start(50);
    f.window().run(entry, scriptPath, deployPath);
    answer.stop();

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

QTEST_MAIN(TstBatchRun)
#include "tst_batchrun.moc"
